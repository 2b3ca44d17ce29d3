// Star ratings and open counts of the library's items.
#include "picture_commands/rating_commands.h"

#include "common/file_helpers.h"
#include "common/ui_strings.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int kUiResetOpenCounts = 62148;

// The rating entries of the item menus, none to five stars.
constexpr std::pair<int, int> kStarCommands[] = {
    {kCmdSetStars0, 0}, {kCmdSetStars1, 1}, {kCmdSetStars2, 2},
    {kCmdSetStars3, 3}, {kCmdSetStars4, 4}, {kCmdSetStars5, 5},
};

}  // namespace

RatingCommands::RatingCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void RatingCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    for (const auto& [id, stars] : kStarCommands) {
        m_window.BindLibraryChange(id, [this, stars = stars] { SetStars(stars); });
        // The check names the rating of the one selected item; with several there is
        // no single rating to show.
        commands.OnUpdate(id, [this, stars = stars](CommandUi& ui) {
            const std::vector<int>& selection = m_window.Selection();
            PictureRecord record;
            ui.SetCheck(selection.size() == 1 && m_db.GetRecord(selection.front(), record) && record.Stars() == stars);
        });
    }
    m_window.BindLibraryChange(kCmdResetOpenCounts, [this] { OnResetOpenCounts(); });
}

// The lock bit and the unused high bits stay as they are. A record that cannot be
// read goes back unchanged, which the library ignores.
void RatingCommands::SetStars(int stars)
{
    const std::vector<int>& selection = m_window.Selection();
    for (int index : selection) {
        PictureRecord record;
        m_db.GetRecord(index, record);
        record.SetStars(stars);
        m_db.SetRecord(index, record);
    }
    if (m_window.ListGroupedBy(kSeparatorRating))
        m_db.SetDirty();
    m_window.update();
    if (selection.size() == 1)
        m_window.ShowItemTitle(selection.front());
}

// The file's own time is moved along with the record's, so the library and the
// folder agree on when the item was last opened. A library that cannot be written
// counts nothing: the open goes on, and a count shown would be lost at the close.
void RatingCommands::CountOpen(int index, bool toZero)
{
    if (index < 0 || index >= m_db.Count() || m_db.IsReadOnly())
        return;
    if (m_window.Settings().m_AGE) {
        m_db.UpdateOpenRank(index, toZero);
    } else {
        PictureRecord record;
        m_db.GetRecord(index, record);
        // A count at its ceiling stays there: wrapping would drop the most opened
        // item to the bottom of the order by open count.
        if (record.entry.openCount < std::numeric_limits<uint16_t>::max())
            ++record.entry.openCount;
        record.entry.time = int32_t(std::min<int64_t>(std::time(nullptr), std::numeric_limits<int32_t>::max()));
        // The file's time is the library's own for the next import.
        SetFileTimes(m_window.FavoritesFolder() + record.path, record.entry.time);
        m_db.SetRecord(index, record);
    }
    if (m_window.ListGroupedBy(kSeparatorOpenCount))
        m_db.SetDirty();
}

// The times of the files stay: a reset forgets how often, not when.
void RatingCommands::OnResetOpenCounts()
{
    if (!Prompter().AskYesNo(UiString(kUiResetOpenCounts)))
        return;
    WaitCursor wait;
    PictureRecord record;
    for (int i = 0; i < m_db.Count(); ++i) {
        m_db.GetRecord(i, record);
        record.entry.openCount = 0;
        m_db.SetRecord(i, record);
    }
    m_window.repaint();
}
