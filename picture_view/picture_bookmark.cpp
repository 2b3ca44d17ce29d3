// The picture window's side of a web page bookmark: the folder it goes to and the
// library item that receives the page's capture.
#include "picture_view/picture_wnd.h"

#include <QThread>

std::string PictureWnd::CurrentFolderPath() const
{
    FolderNode node;
    if (FolderPaneNode < 0 || !Folders.GetNode(FolderPaneNode, node))
        return {};
    return node.path;
}

// The capture is handed over for this one import only; any later import captures its
// pages itself again.
bool PictureWnd::ImportBookmark(const std::string& shortcutPath, const std::string& title, const LorixImage& capture)
{
    bWebCapture = true;
    WebCaptureImage = &capture;
    ImportFileList({shortcutPath}, false);
    WebCaptureImage = nullptr;
    // The library keeps its items' paths relative to its own folder.
    const std::string stored =
        shortcutPath.starts_with(FavoritesFolder) ? shortcutPath.substr(FavoritesFolder.size()) : shortcutPath;
    const bool captioned = SetCaptionByPath(stored, title);
    bWebCapture = false;
    SaveDatabase();
    ClearSelection();
    LeaveSearchView();
    FlashFolderPaneForBookmark();
    return SelectPictureByPath(stored, false, true) && captioned;
}

void PictureWnd::LeaveSearchView()
{
    if (ViewMode() != kViewSearch && ViewMode() != kViewColorSimilar)
        return;
    UpdateBarStates();
    SetViewMode(kViewFolder);
    UpdateBarStates();
    setFocus();
}

// Three short blinks of the row that received the bookmark, painted at once: the loop
// is over before the event loop would paint them.
void PictureWnd::FlashFolderPaneForBookmark()
{
    for (int blink = 0; blink < 3; ++blink) {
        FolderPaneFlash = 2;
        repaint();
        QThread::msleep(80);
        FolderPaneFlash = 0;
        repaint();
        QThread::msleep(40);
    }
}
