// The graph window's picture: grid paper, the sites' colour map, an overview of the
// whole plane, the links, the help lines, the node boxes and the dock button.
#include "common/color_helpers.h"
#include "common/ui_strings.h"
#include "browser_tools/graph.h"
#include "browser_tools/navi_dlg.h"
#include "platform/codepage.h"

#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace {

// DrawDockButton shows kStringUndock while the window is docked and kStringDock while it floats;
// the two help ids are the texts DrawHelpLines wraps.
constexpr int kStringDock = 62021;
constexpr int kStringUndock = 62022;
constexpr int kStringHelpDrag = 62027;
constexpr int kStringHelpClick = 62028;
constexpr int kHelpMargin = 5;
// Room between the dock button's caption and each edge of its frame.
constexpr int kDockButtonPadding = 6;
// The overview puts a plane point at ((x + 1000) / 24, (y + 200) / 24) of the window, so the
// plane's origin falls at (41, 8). The view frame and the node dots must both use these three
// values, or they stop matching.
constexpr int kOverviewScale = 24;
constexpr int kOverviewShiftX = 1000;
constexpr int kOverviewShiftY = 200;

// Takes the right and bottom edges as x + width and y + height, one pixel past what QRect::right()
// and bottom() give: a box at x 10 with width 100 has its centre at 60.
QPoint BoxCentre(const QRect& box)
{
    const int right = box.x() + box.width();
    const int bottom = box.y() + box.height();
    return QPoint((box.x() + right) / 2, (box.y() + bottom) / 2);
}

// Works on the CP932 bytes and converts once at the end. A title equal to the URL is shown once; a
// URL without "://" is left out, and the title keeps an empty second line.
QString NodeText(const GraphNode& node)
{
    if (node.title == node.url)
        return FromCp932(node.title);
    const size_t scheme = node.url.find("://");
    if (scheme == std::string::npos)
        return FromCp932(node.title + "\n");
    std::string rest = node.url.substr(scheme + 3);
    if (node.title.empty()) {
        std::replace(rest.begin(), rest.end(), '/', ' ');
        return FromCp932(rest);
    }
    return FromCp932(node.title + "\n" + rest);
}

// One paragraph of a node's text broken into the lines of the box's width; a word wider
// than the box breaks where it must, as a long URL does.
QStringList WrappedLines(const QString& paragraph, const QFont& font, QPaintDevice* device, int width)
{
    // The device is passed so that the text is measured at the resolution it is painted at.
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before textStart and textLength are read, because setting it is
        // what fills the line with text.
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The result holds at least one line, so an empty paragraph still takes up a row.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// The node's box is fixed, and the lines of a substitute face are taller than those it
// was made for: the text keeps the whole lines the box holds, the last one ending in an
// ellipsis where text remains, so that no line shows only half its height.
QString FitToBox(const QString& text, QPainter& painter, const QRect& box)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        lines << WrappedLines(paragraph, painter.font(), painter.device(), box.width());
    const QFontMetrics metrics = painter.fontMetrics();
    // Only whole lines count, but at least one even in a box lower than a line. A height of 40
    // with a line spacing of 15 gives room for 2.
    const int room = std::max(1, box.height() / metrics.lineSpacing());
    if (lines.size() > room) {
        const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, room);
        lines.last() = metrics.elidedText(rest, Qt::ElideRight, box.width());
    }
    return lines.join(QLatin1Char('\n'));
}

bool Lists(const std::vector<int32_t>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Fills four strips one pixel thick that lie wholly inside the box. It leaves the painter with
// neither pen nor brush, so a caller must set a pen again before it draws text or lines.
void FrameRect(QPainter& painter, const QRect& box, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(box.x(), box.y(), box.width(), 1);
    painter.drawRect(box.x(), box.y() + box.height() - 1, box.width(), 1);
    painter.drawRect(box.x(), box.y(), 1, box.height());
    painter.drawRect(box.x() + box.width() - 1, box.y(), 1, box.height());
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

// Paints in layers, and the order matters: the colour field is built before DrawColourMap reads
// it, the node boxes cover the link ends that meet at their centres, and the dock button comes
// last, on top of everything. Without a graph only the plain background is painted, and helpLines
// and dockButtonRect keep their earlier values.
void NaviDlg::DrawGraph(QPainter& painter)
{
    const int w = width(), h = height();
    painter.fillRect(rect(), QColor(240, 240, 240));
    const Graph* graph = ShownGraph();
    if (!graph)
        return;
    colourField.Build(*graph, panX, panY, w, h);
    painter.setPen(QPen(QColor(220, 220, 220), 1));
    // The remainder makes the grid move with the pan. For a negative pan it is zero or negative,
    // so the first line starts less than a cell outside the window and no gap opens at the edge.
    for (int x = panX % kColourCell; x < w; x += kColourCell)
        painter.drawLine(x, 0, x, h);
    for (int y = panY % kColourCell; y < h; y += kColourCell)
        painter.drawLine(0, y, w, y);
    DrawColourMap(painter);
    DrawOverview(painter, *graph);
    // Looked up again at each paint, so that DrawNodes marks the right box after currentUrl or the
    // graph has changed.
    currentNode = graph->FindNodeExact(currentUrl);
    DrawLinks(painter, *graph);
    DrawHelpLines(painter);
    DrawNodes(painter, *graph);
    DrawDockButton(painter);
}

namespace {

// The "+" marks are hundreds a paint: one drawn glyph stamps them all.
QImage PlusMark(const QFont& font)
{
    QImage mark(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing them to transparent also lets the cell's
    // colour show around the glyph.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setFont(font);
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(mark.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("+"));
    return mark;
}

}  // namespace

void NaviDlg::DrawColourMap(QPainter& painter)
{
    // Made by the first call and kept from then on, in the font that call's painter had.
    static const QImage plus = PlusMark(painter.font());
    for (int i = 0; i < colourField.Width(); ++i) {
        for (int k = 0; k < colourField.Height(); ++k) {
            const uint32_t colour = colourField.Colour(i, k);
            // Colour 0 means there is nothing to paint here, and the grid paper stays visible.
            if (colour == 0)
                continue;
            const QRect cell(i * kColourCell, k * kColourCell, kColourCell, kColourCell);
            painter.fillRect(cell, ToQColor(colour));
            // Only cells whose column and row are both even or both odd get a mark, as on a
            // chessboard: (0,0) and (1,1) do, (0,1) does not.
            if (i % 2 != k % 2)
                continue;
            if (const LorixImage* favicon = colourField.Favicon(i, k)) {
                painter.save();
                // The clip holds the icon to its 16 pixel square; restore lifts it again before
                // the next cell is filled.
                painter.setClipRect(QRect(cell.topLeft(), QSize(16, 16)));
                favicon->Draw(painter, QRect(cell.topLeft(), QSize(16, 16)), false);
                painter.restore();
            } else {
                painter.drawImage(cell.topLeft(), plus);
            }
        }
    }
    // Region borders where the colour changes to the right or below.
    for (int i = 0; i + 1 < colourField.Width(); ++i) {
        // Both loops stop one short because each cell is compared with its right and lower
        // neighbours. The line is drawn on the last pixel column or row inside the coloured cell.
        for (int k = 0; k + 1 < colourField.Height(); ++k) {
            const uint32_t colour = colourField.Colour(i, k);
            if (colour == 0)
                continue;
            if (colourField.Colour(i + 1, k) != colour)
                painter.fillRect(i * kColourCell + kColourCell - 1, k * kColourCell, 1, kColourCell,
                                 QColor(120, 120, 120));
            if (colourField.Colour(i, k + 1) != colour)
                painter.fillRect(i * kColourCell, k * kColourCell + kColourCell - 1, kColourCell, 1,
                                 QColor(120, 120, 120));
        }
    }
}

// The visible part of the plane, reduced 24 times, with every node as a dot.
void NaviDlg::DrawOverview(QPainter& painter, const Graph& graph)
{
    // The window's left edge lies at -panX on the plane and its right edge at width - panX. With
    // panX -200 and a width of 720 the frame runs from 1200 / 24 = 50 to 1920 / 24 = 80.
    const int left = (kOverviewShiftX - panX) / kOverviewScale;
    const int top = (kOverviewShiftY - panY) / kOverviewScale;
    const int right = (width() - panX + kOverviewShiftX) / kOverviewScale;
    const int bottom = (height() - panY + kOverviewShiftY) / kOverviewScale;
    const QRect view(left, top, right - left, bottom - top);
    painter.fillRect(view, QColor(200, 200, 200));
    FrameRect(painter, view, Qt::black);
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        // The hovered node's green wins over the current node's red.
        const QColor dot = int(i) == hoverNode     ? QColor(0, 255, 0)
                           : int(i) == currentNode ? QColor(255, 0, 0)
                                                   : QColor(0, 0, 0);
        painter.fillRect((graph.nodes[i].x + kOverviewShiftX) / kOverviewScale,
                         (graph.nodes[i].y + kOverviewShiftY) / kOverviewScale, 2, 2, dot);
    }
}

void NaviDlg::DrawLinks(QPainter& painter, const Graph& graph)
{
    const int count = static_cast<int>(graph.nodes.size());
    painter.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < count; ++i) {
        // The parent lists alone supply these lines, and an index outside the node list is
        // skipped.
        for (int32_t parent : graph.nodes[size_t(i)].parents) {
            if (parent >= 0 && parent < count)
                painter.drawLine(BoxCentre(NodeBox(parent)), BoxCentre(NodeBox(i)));
        }
    }
    // hoverNode can also be -1 or kHitDockButton, so it must pass this check before it is used as
    // an index. The links of a hovered node are then drawn once more, thicker, over the others.
    if (!graph.HasNode(hoverNode))
        return;
    painter.setPen(QPen(Qt::black, 3));
    const GraphNode& hovered = graph.nodes[size_t(hoverNode)];
    for (const std::vector<int32_t>* list : {&hovered.parents, &hovered.children}) {
        for (int32_t other : *list) {
            if (other >= 0 && other < count)
                painter.drawLine(BoxCentre(NodeBox(other)), BoxCentre(NodeBox(hoverNode)));
        }
    }
}

void NaviDlg::DrawNodes(QPainter& painter, const Graph& graph)
{
    const QRect client = rect();
    for (int i = 0; i < static_cast<int>(graph.nodes.size()); ++i) {
        const GraphNode& node = graph.nodes[size_t(i)];
        QRect box = NodeBox(i);
        // Boxes outside the window are dropped here, before the costly wrapping of their text.
        if (!box.intersects(client))
            continue;
        // Grey is the default; the current node's yellow takes precedence over the pale tint given
        // to the hovered node's parents and children.
        ColorRef colour = MakeColorRef(192, 192, 192);
        if (i == currentNode)
            colour = MakeColorRef(255, 255, 60);
        else if (graph.HasNode(hoverNode) && (Lists(node.parents, hoverNode) || Lists(node.children, hoverNode)))
            colour = MakeColorRef(230, 230, 192);
        const ColorRef white = MakeColorRef(255, 255, 255);
        if (i == hoverNode) {
            // The local box grows by 2 pixels on each side, and the frame, text and side bars
            // below follow it. The gradient is also turned upside down.
            box.adjust(-2, -2, 2, 2);
            FillVerticalGradient(painter, box, white, colour, 2, white);
        } else {
            FillVerticalGradient(painter, box, colour, white, 2, white);
        }
        const QRect inner = box.adjusted(2, 2, -2, -2);
        QRect textRect = inner;
        if (node.hasThumbnail) {
            const int side = inner.height();
            const QRect square(inner.topLeft(), QSize(side, side));
            painter.save();
            painter.setClipRect(square);
            node.thumbnail.Draw(painter, square, false);
            painter.restore();
            // Moves only the left edge, so the text gets narrower and keeps its right edge. With
            // inner starting at 12 and 40 high, the picture fills 12 to 51 and the text starts at
            // 54.
            textRect.setLeft(inner.left() + side + 2);
        }
        // Needed for each node, since FrameRect took the pen away at the end of the previous one.
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, FitToBox(NodeText(node), painter, textRect));
        FrameRect(painter, box, i == selectedNode ? QColor(255, 0, 0) : QColor(0, 0, 0));
        // The bars beside the box are as many pixels wide as the node has children: 3 children
        // give a 3 pixel bar on either side, outside the frame.
        const int n = static_cast<int>(node.children.size());
        if (n > 0) {
            painter.fillRect(box.x() - n, box.y(), n, box.height(), QColor(100, 100, 100));
            painter.fillRect(box.x() + box.width(), box.y(), n, box.height(), QColor(100, 100, 100));
        }
    }
}

// The help stands at the window's foot, wrapped into the window's width in the face the
// window draws with: the floating window is narrower than one line of it, and a
// substitute face's lines are taller than the fixed steps the lines once took.
void NaviDlg::DrawHelpLines(QPainter& painter)
{
    // At least 1, so that a window narrower than its two margins still gives the wrapping a valid
    // width.
    const int room = std::max(1, width() - 2 * kHelpMargin);
    QStringList lines;
    for (int id : {kStringHelpDrag, kStringHelpClick})
        lines << WrappedLines(FromCp932(UiString(id)), painter.font(), painter.device(), room);
    const int pitch = painter.fontMetrics().lineSpacing();
    // The block is placed from the bottom up, with 5 / 2 = 2 pixels below it: 3 lines of 14 in a
    // window 300 high start at 256 and end at 298.
    int top = height() - kHelpMargin / 2 - int(lines.size()) * pitch;
    // Emptied at each paint, so the list matches what is on screen and does not grow.
    helpLines.clear();
    painter.setPen(QColor(80, 80, 80));
    for (const QString& line : lines) {
        const QRect place(kHelpMargin, top, room, pitch);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        helpLines.emplace_back(place, line);
        top += pitch;
    }
}

// The button grows from its old size to hold its caption in the window's face.
void NaviDlg::DrawDockButton(QPainter& painter)
{
    const QString caption = FromCp932(UiString(docked ? kStringUndock : kStringDock));
    const QFontMetrics metrics = painter.fontMetrics();
    // The size never falls below 80 by 23. A caption 90 wide makes the button 102 wide, while one
    // of 60 would need only 72 and gets 80.
    const QSize size(std::max(80, metrics.horizontalAdvance(caption) + 2 * kDockButtonPadding),
                     std::max(23, metrics.height() + kDockButtonPadding));
    // Anchored 5 pixels from the top and right edges, so a wider caption extends the button to the
    // left. The rectangle is stored, and DockButtonRect() reports it as last painted.
    dockButtonRect = QRect(QPoint(width() - 5 - size.width(), 5), size);
    ColorRef top = docked ? MakeColorRef(255, 255, 255) : MakeColorRef(240, 240, 240);
    ColorRef bottom = docked ? MakeColorRef(192, 192, 192) : MakeColorRef(150, 150, 150);
    // Swapping the two shades shows the hover in either docking state.
    if (hoverNode == kHitDockButton)
        std::swap(top, bottom);
    FillVerticalGradient(painter, dockButtonRect, top, bottom, 2, MakeColorRef(255, 255, 255));
    FrameRect(painter, dockButtonRect, Qt::black);
    painter.setPen(Qt::black);
    painter.drawText(dockButtonRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
}
