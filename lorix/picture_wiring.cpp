/*
 * Builds the picture window's command classes and attaches them to it. MakePictureWindow hands
 * WirePictureCommands to the window's factory as a callback. That makes one PictureCommands object
 * as a child of the window and has its members register themselves; PictureCommandsOf finds the
 * same child again later.
 */
#include "lorix/picture_wiring.h"

#include "picture_view/picture_wnd.h"

// Members are built in the order the class declares them, so ratings must stay declared before
// selection, selection before maintenance and gl, and fusen before opening.
PictureCommands::PictureCommands(PictureWnd& window)
    : QObject(&window), ratings(window, window.Db()), selection(window, window.Db(), ratings),
      captions(window, window.Db()), items(window), maintenance(window, window.Db(), selection),
      fusen(window, window.Db()), opening(window, window.Db(), fusen), transfer(window, window.Db()),
      colorSearch(window, window.Db()),
      keywords(window, window.Db()), grouping(window),
      gl(window, selection),
      folders(window, window.Db()), deleting(window, window.Db()), folderTransfer(window, window.Db()),
      windowCommands(window, window.Db())
{
}

PictureCommands& WirePictureCommands(PictureWnd& window)
{
    auto* commands = new PictureCommands(window);
    commands->ratings.Register();
    commands->selection.Register();
    commands->captions.Register();
    commands->items.Register();
    commands->maintenance.Register();
    commands->fusen.Register();
    commands->opening.Register();
    commands->transfer.Register();
    commands->colorSearch.Register();
    commands->keywords.Register();
    commands->grouping.Register();
    commands->gl.Register();
    commands->folders.Register();
    commands->deleting.Register();
    commands->folderTransfer.Register();
    commands->windowCommands.Register();
    return *commands;
}

PictureCommands* PictureCommandsOf(const PictureWnd& window)
{
    // Only the window's own children are searched, not the widgets below them.
    return window.findChild<PictureCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

PicturePane* MakePictureWindow(WebPane* webWindow, ShellServices& shell)
{
    return PictureWnd::Create(webWindow, shell, [](PictureWnd& window) { WirePictureCommands(window); });
}
