/*
 * Creates the Qt application, starts the program object and runs the event loop. The frame
 * receives its two panes as factories, so the start-up code does not include the browser or
 * picture view headers.
 */
#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "browser/web_dlg.h"
#include "picture_view/picture_wnd.h"

#include <QApplication>

namespace {

FramePanes LorixPanes()
{
    FramePanes panes;
    panes.makeWebWindow = [](CMainFrame* frame) -> WebPane* {
        // mid(1) drops the program's own name from the arguments.
        return new WebDlg(frame, QApplication::arguments().mid(1));
    };
    panes.makePictureWindow = [](WebPane* web) -> PicturePane* { return PictureWnd::Create(web); };
    return panes;
}

}  // namespace

int main(int argc, char** argv)
{
    // The browser engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (!theApp.InitInstance(LorixPanes(), QApplication::arguments().mid(1)))
        return theApp.ExitInstance();
    int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}
