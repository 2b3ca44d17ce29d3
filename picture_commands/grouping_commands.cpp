/*
 * Binds a command and an update rule for each entry of the separator table, so a new table entry
 * needs no code here.
 */
#include "picture_commands/grouping_commands.h"

#include "picture_view/picture_wnd.h"
#include "picture_view/separator_table.h"

GroupingCommands::GroupingCommands(PictureWnd& window) : m_window(window) {}

void GroupingCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    for (const SeparatorChoice& choice : kSeparatorChoices) {
        // The code is captured by value, so the handler does not depend on the loop's reference
        // later.
        commands.On(choice.command, [this, code = choice.code] { m_window.SetSeparatorKind(code); });
        commands.OnUpdate(choice.command, [this, code = choice.code](CommandUi& ui) {
            const int mode = m_window.ViewMode();
            ui.Enable(mode == kViewNewest || mode == kViewOldest || mode == kViewSearch);
            ui.SetCheck(m_window.Settings().ViewDivideMode == code ? 1 : 0);
        });
    }
}
