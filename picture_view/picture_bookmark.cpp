// The picture window's side of a web page bookmark: the folder it goes to and the
// library item that receives the page's capture.
#include "picture_view/picture_wnd.h"

#include <QThread>

std::string PictureWnd::CurrentFolderPath() const
{
    FolderNode node;
    if (m_folderPaneNode < 0 || !m_folders.GetNode(m_folderPaneNode, node))
        return {};
    return node.path;
}

// The capture stands in for the capture program in this one import only.
bool PictureWnd::ImportBookmark(const std::string& shortcutPath, const std::string& title, const LorixImage& capture)
{
    ImportFileList({shortcutPath}, false, &capture);
    // The library keeps its items' paths relative to its own folder.
    const std::string stored =
        shortcutPath.starts_with(m_favoritesFolder) ? shortcutPath.substr(m_favoritesFolder.size()) : shortcutPath;
    const bool captioned = m_db.SetTitleByPath(stored, title);
    SaveDatabase();
    m_actions.clearSelection();
    LeaveSearchView();
    FlashFolderPaneForBookmark();
    return m_actions.selectPictureByPath(stored, false, true) && captioned;
}

// Three short blinks of the row that received the bookmark, painted at once: the loop
// is over before the event loop would paint them.
void PictureWnd::FlashFolderPaneForBookmark()
{
    for (int blink = 0; blink < 3; ++blink) {
        m_folderPaneFlash = 2;
        repaint();
        QThread::msleep(80);
        m_folderPaneFlash = 0;
        repaint();
        QThread::msleep(40);
    }
}
