// The picture window's command table for the commands on items: which id runs which
// handler, and the update entries that decide, before any run, whether it may.
#include "app/globals.h"
#include "picture_view/picture_wnd.h"

#include <utility>

namespace {

constexpr int kCmdSelectAll = 32776;
constexpr int kCmdSelectAllFromMenu = 33077;
constexpr int kCmdInvertSelection = 32777;
constexpr int kCmdFindActiveTabUrl = 33111;
constexpr int kCmdEditCaption = 32957;
constexpr int kCmdResetOpenCounts = 32875;
constexpr int kCmdDelete = 32775;
constexpr int kCmdDeleteFiles = 32811;
constexpr int kCmdBatchRename = 32960;
constexpr int kCmdCredits = 33013;

// The rating entries of the item menus, none to five stars.
constexpr std::pair<int, int> kStarCommands[] = {
    {33003, 0}, {32998, 1}, {33002, 2}, {33001, 3}, {32999, 4}, {33000, 5},
};

bool IsItemView(int mode)
{
    return mode == kViewFree || mode == kViewFolder || mode == kViewNewest || mode == kViewOldest ||
           mode == kViewSearch || mode == kViewColorSimilar;
}

}  // namespace

void PictureWnd::BindItemCommands()
{
    m_commands.On(kCmdSelectAll, [this] { SelectAll(); });
    m_commands.On(kCmdSelectAllFromMenu, [this] { SelectAll(); });
    m_commands.On(kCmdInvertSelection, [this] { InvertSelection(); });
    m_commands.On(kCmdFindActiveTabUrl, [this] { OnFindActiveTabUrl(); });
    for (const auto& [id, stars] : kStarCommands) {
        m_commands.On(id, [this, stars = stars] { SetStars(stars); });
        // The check names the rating of the one selected item; with several there is
        // no single rating to show.
        m_commands.OnUpdate(id, [this, stars = stars](CommandUi& ui) {
            PictureRecord record;
            ui.SetCheck(Selection.size() == 1 && Db.GetRecord(Selection.front(), record) && record.Stars() == stars);
        });
    }
    m_commands.On(kCmdEditCaption, [this] { OnEditCaption(); });
    m_commands.On(kCmdResetOpenCounts, [this] { OnResetOpenCounts(); });

    // Deleting needs something to delete, in a view that lists items.
    for (int id : {kCmdDelete, kCmdDeleteFiles})
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(IsItemView(ViewMode()) && !Selection.empty()); });
    // The batch rename is never offered.
    m_commands.OnUpdate(kCmdBatchRename, [](CommandUi& ui) { ui.Enable(false); });
    // The credits play on the OpenGL drawing, which start-up switches off.
    m_commands.OnUpdate(kCmdCredits,
                        [this](CommandUi& ui) { ui.Enable(!bBusy && !IsCreditsPlaying() && UseOpenGL); });
}
