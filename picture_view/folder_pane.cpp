/*
 * Lays out, draws and hit-tests the rows of a folder tree and the splitter strip at the pane's
 * right edge. One layout function places a row's expander and label boxes for both drawing and hit
 * testing, so the two agree on where a row is. Label widths live in the tree nodes: drawing
 * measures them with the painter's font and stores them, and hit testing reads them back, so it
 * matches the screen only after a draw.
 */
#include "picture_view/folder_pane.h"

#include "common/color_helpers.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLibraryFolderLabel = 62008;
constexpr int kIndentPerLevel = 16;
constexpr int kBoxHeight = 17;  // one more than the pitch, so neighbouring rows share a line
constexpr int kExpanderWidth = 13;
constexpr int kLabelOffset = 12;
constexpr int kLabelPadding = 6;
constexpr int kTextInset = 3;

constexpr ColorRef kPaneBackground = 0xFFFFFF;
constexpr ColorRef kRowFillOnWay = 0xFFFFFF;
constexpr ColorRef kRowFillOther = 0xF0F0F0;
constexpr ColorRef kRowText = 0x000000;
constexpr ColorRef kRowFrame = 0xC8C8C8;
constexpr ColorRef kSelectedFrame = 0xFF0000;
constexpr ColorRef kTreeLine = 0xC8C8C8;
constexpr ColorRef kSplitterFill = 0xE6E6E6;
constexpr ColorRef kSplitterFrame = 0x505050;
// The selected row by flash state: steady, the button bar's flash, the bookmark's flash.
constexpr ColorRef kSelectedFill[] = {0x990000, 0xFFFFFF, 0x00FFFF};
// Read with the same index as kSelectedFill, so both need an entry for each flash state from 0 to
// 2.
constexpr ColorRef kSelectedText[] = {0xFFFFFF, 0xFF0000, 0x000000};

// The path of the root the node hangs below; a broken parent link ends the walk.
const std::string& RootPath(const FolderTree& tree, const FolderNode& node, FolderNode& scratch)
{
    // Each step overwrites scratch, so the result refers either to node or to scratch and is valid
    // only while both live. Counting steps against NodeCount ends the walk even if the parent
    // links form a loop.
    int parent = node.parent;
    const std::string* path = &node.path;
    for (int steps = 0; parent >= 0 && steps < tree.NodeCount() && tree.GetNode(parent, scratch); ++steps) {
        path = &scratch.path;
        parent = scratch.parent;
    }
    return *path;
}

std::string WithoutTrailingBackslash(std::string path)
{
    // In CP932 the byte of a backslash can also be the second half of a double-byte character, so
    // the last byte alone does not prove a separator.
    if (!path.empty() && FindLastBackslash(path) == int(path.size()) - 1)
        path.pop_back();
    return path;
}

// Below the library folder a row shows its path from the library folder's own
// separator on, so each level below it indents once more.
std::string PathToShow(const FolderTree& tree, const FolderNode& node)
{
    if (node.kind != kRootFolderKind)
        return WithoutTrailingBackslash(node.path);
    FolderNode scratch;
    const std::string root = RootPath(tree, node, scratch);
    // With the root "D:\Lib\" the cut is at 6, and "D:\Lib\Cats\" becomes "\Cats": one separator,
    // hence one indent step. The min keeps substr from throwing when a node's path is shorter than
    // the root's.
    const size_t from = root.empty() ? 0 : std::min(root.size() - 1, node.path.size());
    return WithoutTrailingBackslash(node.path.substr(from));
}

void SetLabelAndIndent(const FolderTree& tree, const FolderNode& node, FolderRow& row)
{
    if (node.kind == kRootFolderKind && node.parent < 0) {
        row.label = UiString(kLibraryFolderLabel);
        row.indent = 0;
        return;
    }
    const std::string path = PathToShow(tree, node);
    const int last = FindLastBackslash(path);
    // "C:\Pictures\2020" has two separators, giving an indent of 32 and the label "2020"; a bare
    // "C:" has none and stands at 0.
    row.indent = last < 0 ? 0 : CountBackslashes(path) * kIndentPerLevel;
    row.label = last < 0 ? path : path.substr(size_t(last) + 1);
}

std::string ExpanderSign(const FolderNode& node)
{
    if (!node.hasSubFolders)
        return " ";
    // "+" means there are subfolders but no child nodes in the tree yet; "-" means the children
    // are there.
    return node.children.empty() ? "+" : "-";
}

QRect ToQRect(const FolderBox& box)
{
    return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// A frame drawn inside the box, one pixel wide.
void FrameBox(QPainter& painter, const FolderBox& box, ColorRef colour)
{
    painter.setPen(ToQColor(colour));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the size it is given, so a box 13
    // wide is passed as 12.
    painter.drawRect(QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void FillBox(QPainter& painter, const FolderBox& box, ColorRef colour)
{
    painter.fillRect(ToQRect(box), ToQColor(colour));
}

void WriteText(QPainter& painter, const FolderBox& box, const std::string& text, ColorRef colour)
{
    painter.setPen(ToQColor(colour));
    // The huge area keeps Qt from cutting the text at the box; the inset of 3 on the left is half
    // of kLabelPadding.
    const QRect area(box.left + kTextInset, box.top + kTextInset, 0x7FFF, 0x7FFF);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FromCp932(text));
}

// A line without its end pixel, so two joined lines never paint their corner twice.
void LineWithoutEnd(QPainter& painter, QPoint from, QPoint to)
{
    if (from == to)
        return;
    // The step is the sign of each direction, which backs off exactly one pixel on straight and
    // 45-degree lines, the two kinds DrawTreeLine draws.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    painter.drawLine(from, to - step);
}

struct RowLook {
    ColorRef fill;
    ColorRef text;
    ColorRef frame;
};

RowLook LookOf(const FolderNode& node, int index, const FolderPaneView& view)
{
    if (index == view.selectedNode) {
        const int flash = view.flash >= 0 && view.flash <= 2 ? view.flash : 0;
        return {kSelectedFill[flash], kSelectedText[flash], kSelectedFrame};
    }
    // Without the check for parent >= 0, top-level rows would count as children when selectedNode
    // is -1.
    const bool onWay = node.mark || (node.parent >= 0 && node.parent == view.selectedNode);
    return {onWay ? kRowFillOnWay : kRowFillOther, kRowText, kRowFrame};
}

void DrawTreeLine(QPainter& painter, const FolderNode& node, int index, const FolderRow& row, int y)
{
    if (node.parent < 0)
        return;
    painter.setPen(ToQColor(kTreeLine));
    const QPoint corner(row.indent - 9, y);
    LineWithoutEnd(painter, QPoint(row.indent - 1, y + 8), corner);
    // The line runs up to the bottom of the parent's row: for row 5 under parent 3 it ends one
    // pitch above this row's top. A parent directly above gives length 0, and nothing is drawn.
    LineWithoutEnd(painter, corner, QPoint(row.indent - 9, y + (node.parent - index + 1) * kFolderRowPitch));
}

void DrawRow(QPainter& painter, const FolderNode& node, int index, const FolderRow& row, const FolderPaneView& view,
             int y)
{
    const RowLook look = LookOf(node, index, view);
    // The label box starts one pixel inside the expander box and is painted second, so the two
    // share a single border line. The frame comes last, over the fill and the text.
    for (const auto& [box, text] : {std::pair{row.expander, &row.sign}, std::pair{row.labelBox, &row.label}}) {
        FillBox(painter, box, look.fill);
        WriteText(painter, box, *text, look.text);
        FrameBox(painter, box, look.frame);
    }
    DrawTreeLine(painter, node, index, row, y);
}

void DrawSplitter(QPainter& painter, const FolderPaneView& view)
{
    // Reaching one pixel beyond the pane at top and bottom puts the horizontal frame edges outside
    // the clip, so only the two vertical ones show.
    const FolderBox strip{view.width - kFolderSplitterWidth, -1, view.width, view.height + 1};
    FillBox(painter, strip, kSplitterFill);
    FrameBox(painter, strip, kSplitterFrame);
}

int FirstRowTop(const FolderPaneView& view)
{
    // Drawing and hit testing both start here; at a scroll of 40 the first row's top is at -40.
    return int(-view.scrollY);
}

}  // namespace

FolderRow LayoutFolderRow(const FolderTree& tree, int index, int y)
{
    FolderRow row;
    FolderNode node;
    if (!tree.GetNode(index, node))
        return row;
    row.sign = ExpanderSign(node);
    SetLabelAndIndent(tree, node, row);
    row.expander = {row.indent, y, row.indent + kExpanderWidth, y + kBoxHeight};
    // Uses the width stored in the node, which is why DrawFolderPane lays a row out again after
    // measuring it.
    row.labelBox = {row.indent + kLabelOffset, y, row.indent + kLabelOffset + node.labelWidth + kLabelPadding,
                    y + kBoxHeight};
    return row;
}

// The strip belongs to the pane only: a point right of the pane hits nothing, so a
// press in the item area can never start a splitter drag.
int FolderPaneHitCode(const FolderTree& tree, const FolderPaneView& view, int x, int y)
{
    if (!view.shown || x >= view.width)
        return kFolderHitNothing;
    // Tested before the rows, as the strip is also painted over them: a long label running under
    // it cannot be hit there.
    if (x >= view.width - kFolderSplitterWidth)
        return kFolderHitSplitter;
    int top = FirstRowTop(view);
    for (int i = 0; i < tree.NodeCount(); ++i, top += kFolderRowPitch) {
        const FolderRow row = LayoutFolderRow(tree, i, top);
        // Row 3 answers 6 for its expander and 7 for its label. Where boxes share a line, the
        // first test wins: the upper row before the lower, the expander before the label.
        if (row.expander.Contains(x, y))
            return 2 * i;
        if (row.labelBox.Contains(x, y))
            return 2 * i + 1;
    }
    return kFolderHitNothing;
}

void DrawFolderPane(QPainter& painter, FolderTree& tree, const FolderPaneView& view)
{
    if (!view.shown)
        return;
    painter.save();
    painter.setClipRect(QRect(0, 0, view.width, view.height));
    painter.fillRect(QRect(0, 0, view.width, view.height), ToQColor(kPaneBackground));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(painter.font());
    int top = FirstRowTop(view);
    FolderNode node;
    // Rows outside the visible part are measured as well, so every node's width is up to date
    // after a draw.
    for (int i = 0; i < tree.NodeCount(); ++i, top += kFolderRowPitch) {
        tree.GetNode(i, node);
        FolderRow row = LayoutFolderRow(tree, i, top);
        node.labelWidth = metrics.horizontalAdvance(FromCp932(row.label));
        tree.SetNode(i, node);
        row = LayoutFolderRow(tree, i, top);
        DrawRow(painter, node, i, row, view, top);
    }
    // Comes after the rows so that it covers labels wider than the pane.
    DrawSplitter(painter, view);
    painter.restore();
}
