// The picture window's folder pane and its thumbnail prefetch timer.
#include "picture_view/picture_wnd.h"

#include "platform/window_timers.h"

#include <QPainter>

namespace {

constexpr int kPrefetchTimer = 126;
constexpr int kPrefetchPeriodMs = 1100;
constexpr int kFolderPaneBit = 1;

}  // namespace

// The library folder, opened one level, with the way marked from itself.
void PictureWnd::FillFolderTree()
{
    m_folders.AddRootNode(m_favoritesFolder);
    if (m_folders.NodeCount() == 0)
        return;
    m_folders.ExpandNode(0);
    m_folders.MarkAncestors(0);
}

// An import may bring folders in: the favourites of a first start are copied in just
// before theirs. A library folder that had nothing to open is opened as at a start.
void PictureWnd::ReloadFolderTree()
{
    FolderNode root;
    const bool rootWasEmpty = m_folders.GetNode(0, root) && root.hasSubFolders == 0;
    const int selected = m_folders.Reload(m_folderPaneNode);
    m_folderPaneNode = selected >= 0 ? selected : 0;
    if (rootWasEmpty)
        m_folders.ExpandNode(0);
}

void PictureWnd::StartPrefetchTimer()
{
    if (!m_timers)
        m_timers = new WindowTimers([this](int id) { OnTimer(id); }, this);
    m_timers->SetTimer(kPrefetchTimer, kPrefetchPeriodMs);
}

// A tick gives way to a running mouse operation or library operation; the timers
// themselves drop ticks while a long loop pumps messages.
void PictureWnd::OnTimer(int id)
{
    if (id != kPrefetchTimer)
        return;
    PrefetchHold hold;
    hold.busy = m_busy;
    hold.libraryClosed = !m_db.IsOpen();
    hold.mouseOperation = m_mouseMode != 0;
    m_prefetch.OnTick(hold, m_drawnItems, m_settings.m_NUMBEROFCACHE);
    // Found while drawing, where no message may open: made again on the next tick.
    if (m_db.HasDamagedThumbnails() && !m_busy && m_mouseMode == 0)
        RemakeLostThumbnails();
}

FolderPaneView PictureWnd::FolderPane() const
{
    FolderPaneView view;
    view.shown = (m_settings.m_PaneMode & kFolderPaneBit) != 0;
    view.width = m_freeCamera.marginLeft;
    view.height = height() - ClientTop();
    view.scrollY = m_freeCamera.folderPaneY;
    view.selectedNode = m_folderPaneNode;
    view.flash = m_folderPaneFlash;
    return view;
}

// A row out of sight comes to the middle of the pane; a row in sight stays put, so the
// pane does not jump under the user's eyes.
void PictureWnd::ScrollFolderRowIntoView(int node)
{
    const int paneHeight = FolderPane().height;
    const double top = double(kFolderRowPitch) * node - m_freeCamera.folderPaneY;
    if (top < 0 || top + kFolderRowPitch > paneHeight)
        m_freeCamera.folderPaneY = kFolderRowPitch * node - paneHeight / 2;
}

void PictureWnd::PaintFolderPane(QPainter& painter)
{
    painter.save();
    painter.translate(0, ClientTop());
    painter.setFont(m_fontNormal);
    DrawFolderPane(painter, m_folders, FolderPane());
    painter.restore();
}

int PictureWnd::HitTestFolderPane(int x, int y) const
{
    return FolderPaneHitCode(m_folders, FolderPane(), x, y - ClientTop());
}
