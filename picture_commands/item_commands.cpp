#include "picture_commands/item_commands.h"

#include "common/globals.h"
#include "picture_view/picture_wnd.h"

namespace {

constexpr int kCmdDelete = 32775;
constexpr int kCmdDeleteFiles = 32811;
constexpr int kCmdBatchRename = 32960;
constexpr int kCmdCredits = 33013;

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
    commands.OnUpdate(kCmdCredits, [this](CommandUi& ui) {
        ui.Enable(!m_window.IsBusy() && !m_window.IsCreditsPlaying() && UseOpenGL);
    });
}
