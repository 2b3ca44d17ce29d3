#pragma once
// Where the folder pane of the picture window shows a folder's row, as the pane lays it
// out now, for the tests that click the pane.
#include "picture_view/folder_pane.h"
#include "picture_view/picture_wnd.h"

#include <QPoint>

#include <string>

// The row of the folder at that stored path; -1 when the pane shows none.
inline int FolderRowOf(const PictureWnd& window, const std::string& path)
{
    FolderNode node;
    for (int i = 0; window.Folders().GetNode(i, node); ++i)
        if (node.path == path)
            return i;
    return -1;
}

// A point inside the row's label, or inside its expander box, a little in from its left
// edge: the label's width is only known once the pane has been painted.
inline QPoint FolderRowPoint(const PictureWnd& window, int row, bool expander = false)
{
    const FolderRow layout = LayoutFolderRow(window.Folders(), row, 0);
    const FolderBox& box = expander ? layout.expander : layout.labelBox;
    const int top = window.ClientTop() + kFolderRowPitch * row - int(window.FreeCamera().folderPaneY);
    return QPoint(box.left + 3, top + kFolderRowPitch / 2);
}
