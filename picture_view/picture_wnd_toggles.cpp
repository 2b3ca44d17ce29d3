// The picture window's pane and view toggles, their update entries, and the reload
// of the view after the library changed under it.
#include "resources/command_ids.h"
#include "picture_view/picture_wnd.h"

#include "common/shell_services.h"
#include "platform/wait_cursor.h"

#include <QApplication>

#include <ctime>
#include <utility>

namespace {

constexpr int kFolderPaneBit = 1;
constexpr int kKeywordPaneBit = 2;

// Each view command is checked while its view is the current one.
constexpr std::pair<int, int> kViewChecks[] = {
    {kCmdFreeView, kViewFree},
    {kCmdFolderView, kViewFolder},
    {kCmdNewestView, kViewNewest},
    {kCmdOldestView, kViewOldest},
    {kCmdSearchView, kViewSearch},
    {kCmdSearchView2, kViewSearch},
    {kCmdColorSimilarOfSelected, kViewColorSimilar},
    {kCmdColorSimilarView, kViewColorSimilar},
};

}  // namespace

void PictureWnd::BindToggleCommands()
{
    m_commands.On(kCmdToggleToolBar, [this] { OnToggleToolBar(); });
    m_commands.On(kCmdToggleFolderPane, [this] { OnToggleFolderPane(); });
    m_commands.OnUpdate(kCmdToggleFolderPane,
                        [this](CommandUi& ui) { ui.SetCheck((m_settings.m_PaneMode & kFolderPaneBit) != 0); });
    m_commands.On(kCmdToggleKeywordPane, [this] { OnToggleKeywordPane(); });
    m_commands.OnUpdate(kCmdToggleKeywordPane,
                        [this](CommandUi& ui) { ui.SetCheck((m_settings.m_PaneMode & kKeywordPaneBit) != 0); });
    m_commands.On(kCmdToggleDetail, [this] { OnToggleDetail(); });
    // The free view has no detail list to show.
    m_commands.OnUpdate(kCmdToggleDetail, [this](CommandUi& ui) {
        ui.SetCheck(m_settings.m_DETAIL_REPORT != 0);
        ui.Enable(ViewMode() != kViewFree);
    });
    m_commands.On(kCmdSyncFolderPane, [this] { SyncFolderPane(); });
    m_commands.On(kCmdRedraw, [this] { ReloadView(true); });
    m_commands.On(kCmdRefreshView, [this] { ReloadView(true); });
    for (const auto& [id, mode] : kViewChecks)
        m_commands.OnUpdate(id, [this, mode = mode](CommandUi& ui) { ui.SetCheck(ViewMode() == mode); });
    // The folder pane's menu off every folder has this one entry, which does nothing.
    m_commands.On(kCmdNothingToDo, [] {});
}

void PictureWnd::OnToggleToolBar()
{
    m_settings.m_ToolBar = !m_settings.m_ToolBar;
    if (m_shell)
        m_shell->ShowToolBars(m_settings.m_ToolBar);
}

void PictureWnd::OnToggleFolderPane()
{
    TogglePane(kFolderPaneBit);
}

void PictureWnd::OnToggleKeywordPane()
{
    TogglePane(kKeywordPaneBit);
}

void PictureWnd::OnToggleDetail()
{
    m_settings.m_DETAIL_REPORT = !m_settings.m_DETAIL_REPORT;
    UpdateScrollBar();
    update();
}

void PictureWnd::SyncFolderPane()
{
    PictureRecord record;
    if (m_currentItem == -1 || !m_db.GetRecord(m_currentItem, record))
        return;
    m_settings.m_PaneMode |= kFolderPaneBit;
    ApplyPaneMargins();
    const int node = m_folders.ExpandToPath(m_favoritesFolder + record.path);
    if (node != -1) {
        m_folderPaneNode = node;
        ScrollFolderRowIntoView(node);
    }
    UpdateScrollBar();
    update();
}

// Dates are shown in the zone the system has now, which may have changed since the
// last reload. A sort moves records under the indices of the hot and current items.
void PictureWnd::ReloadView(bool clearSelection)
{
    WaitCursor wait;
    tzset();
    bool sorted = false;
    switch (ViewMode()) {
    case kViewFree:
        sorted = clearSelection ? m_db.SortByDate() : m_db.SortByDateIfNeeded();
        RepaintNowIfVideoSync();
        break;
    case kViewFolder:
        sorted = m_db.SortByFolderTitle(true);
        m_view.BuildGroupOrdinals();
        break;
    case kViewNewest: sorted = m_db.SortByNewestIfNeeded(); break;
    case kViewOldest: sorted = m_db.SortByTimeIfNeeded(); break;
    case kViewSearch: sorted = m_view.SortViewList(kViewSearch); break;
    default: break;
    }
    if (sorted) {
        m_hotItem = -1;
        m_lastHotItem = -2;
        m_currentItem = -1;
    }
    if (clearSelection)
        m_selection.clear();
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    if (m_ready) {
        UpdateScrollBar();
        UpdateBarStates();
        update();
    }
    SyncZoomSlider();
}
