#include "picture_commands/item_commands.h"

#include "common/globals.h"
#include "picture_view/picture_wnd.h"
#include "resources/command_ids.h"

namespace {

bool IsItemView(int mode)
{
    return mode == kViewFree || mode == kViewFolder || mode == kViewNewest || mode == kViewOldest ||
           mode == kViewSearch || mode == kViewColorSimilar;
}

}  // namespace

ItemCommands::ItemCommands(PictureWnd& window) : m_window(window) {}

void ItemCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    // Deleting needs something to delete, in a view that lists items.
    for (int id : {kCmdDelete, kCmdDeleteFiles})
        commands.OnUpdate(id, [this](CommandUi& ui) {
            ui.Enable(IsItemView(m_window.ViewMode()) && !m_window.Selection().empty());
        });
    // The batch rename is never offered.
    commands.OnUpdate(kCmdBatchRename, [](CommandUi& ui) { ui.Enable(false); });
    // The credits play on the OpenGL drawing, which start-up switches off.
    commands.OnUpdate(kCmdViewCredits, [this](CommandUi& ui) {
        ui.Enable(!m_window.IsBusy() && !m_window.IsCreditsPlaying() && UseOpenGL);
    });
}
