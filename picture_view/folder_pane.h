#pragma once
// The folder pane at the left of the picture window: one row per node of the folder
// tree, 16 pixels apart, each an expander box and a label box joined to its parent by
// tree lines, with a splitter strip at the pane's right edge. Drawing and hit testing
// share one layout, so a click always lands on what was drawn.
#include "library/folder_tree.h"

#include <string>

class QPainter;

inline constexpr int kFolderRowPitch = 16;
inline constexpr int kFolderSplitterWidth = 5;
inline constexpr int kFolderHitNothing = -1;
inline constexpr int kFolderHitSplitter = -2;

// Right and bottom edges lie outside the box.
struct FolderBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const FolderBox&, const FolderBox&) = default;
};

struct FolderRow {
    std::string sign;   // "+" closed, "-" open, " " nothing to open
    std::string label;  // CP932
    int indent = 0;
    FolderBox expander;
    FolderBox labelBox;  // as wide as the node's cached label width allows
};

// The pane as the picture window shows it; its top-left corner is the client origin.
struct FolderPaneView {
    bool shown = false;
    int width = 0;
    int height = 0;
    double scrollY = 0.0;  // pixels scrolled down
    int selectedNode = 0;
    // 0 none; 1 the button bar's and 2 the bookmark command's short flash of the selected row.
    int flash = 0;
};

// The row of node index whose top is at y.
FolderRow LayoutFolderRow(const FolderTree& tree, int index, int y);

// kFolderHitNothing (also for a hidden pane), kFolderHitSplitter on the strip at the
// right edge, 2 x row on a row's expander box, 2 x row + 1 on its label. Rows scrolled
// above the top are hit at their negative positions.
int FolderPaneHitCode(const FolderTree& tree, const FolderPaneView& view, int x, int y);

// Paints the pane with the painter's font, measuring each label and keeping its width
// in the node for the hit tests.
void DrawFolderPane(QPainter& painter, FolderTree& tree, const FolderPaneView& view);
