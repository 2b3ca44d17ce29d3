#pragma once
// The few window states a test sets up directly because no short input reaches them:
// the records of the last paint, the mouse mode of a drag in progress, the hot item,
// the list form, the folder pane's row and menu folder, the web-capture import, and
// the font of the item texts, which a test reads to know what the window drew.
#include "picture_view/picture_wnd.h"

#include <string>
#include <vector>

class PictureWndProbe {
public:
    static std::vector<int>& DrawnItems(PictureWnd& window) { return window.m_drawnItems; }
    static int& MouseMode(PictureWnd& window) { return window.m_mouseMode; }
    static int& HotItem(PictureWnd& window) { return window.m_hotItem; }
    static bool& CompactList(PictureWnd& window) { return window.m_compactList; }
    static int& FolderPaneNode(PictureWnd& window) { return window.m_folderPaneNode; }
    static std::string& FolderPaneMenuPath(PictureWnd& window) { return window.m_folderPaneMenuPath; }
    static bool& WebCapture(PictureWnd& window) { return window.m_webCapture; }
    static const QFont& FontNormal(PictureWnd& window) { return window.m_fontNormal; }
};
