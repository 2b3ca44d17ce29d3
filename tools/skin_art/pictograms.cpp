/*
 * Draws the button pictograms as a few lines and solid shapes each, laid out on a grid of 16 by 16
 * units with its origin at the top left. DrawPictogram picks the drawing function and puts the
 * painter's state back afterwards. The functions share one painter and switch it between outlines
 * and solid shapes with UseStroke and UseFill; both set pen and brush, so nothing carries over
 * from the shape before. Position and smoothing are left to the caller, who must set them on the
 * painter first.
 */
#include "tools/skin_art/pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace skin_art {
namespace {

const QColor kInk(246, 246, 240);

// Without clearing the brush, a closed shape drawn after UseFill would come out solid. Round caps
// lengthen a line by half its width at either end.
void UseStroke(QPainter& p, double width = 1.5)
{
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void UseFill(QPainter& p, const QColor& colour = kInk)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
}

void Screen(QPainter& p)
{
    // The outline runs from 1.5 to 14.5 across and 2.5 to 13.5 down, so panes filled from (2, 3)
    // meet its inner edge. It leaves the thin stroke set, so callers choose their own style next.
    UseStroke(p, 1.2);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
}

void PictureOnly(QPainter& p)
{
    Screen(p);
    UseFill(p);
    p.drawPolygon(QPolygonF({QPointF(2.5, 13), QPointF(6.5, 7.5), QPointF(9, 10.5), QPointF(11, 8.5),
                             QPointF(14, 13)}));
    p.drawEllipse(QPointF(11, 5.5), 1.4, 1.4);
}

void FolderPane(QPainter& p)
{
    Screen(p);
    UseFill(p);
    p.drawRect(QRectF(2, 3, 4.5, 10));
}

void Split(QPainter& p)
{
    Screen(p);
    UseFill(p);
    p.drawRect(QRectF(2, 3, 6, 10));
    UseStroke(p, 1.0);
    for (double y : {5.5, 8.0, 10.5})
        p.drawLine(QPointF(9.5, y), QPointF(13, y));
}

void KeywordPane(QPainter& p)
{
    Screen(p);
    UseFill(p);
    // Mirrors FolderPane's pane: that one ends at 6.5, and this one starts at 16 - 6.5 = 9.5.
    p.drawRect(QRectF(9.5, 3, 4.5, 10));
}

void BrowserOnly(QPainter& p)
{
    UseStroke(p, 1.3);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.drawEllipse(QPointF(8, 8), 2.8, 6.3);
    p.drawLine(QPointF(1.7, 8), QPointF(14.3, 8));
    // At this height the circle spans about 2.8 to 13.2, so a line from 3 to 13 stays within it.
    p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
}

void Directory(QPainter& p)
{
    UseFill(p);
    p.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(15, 5.5), QPointF(15, 13.5),
                             QPointF(1, 13.5)}));
    // The half-transparent band darkens the shape beneath instead of replacing it: 246 becomes
    // about 158.
    UseFill(p, QColor(60, 60, 60, 120));
    p.drawRect(QRectF(1, 7, 14, 1));
}

// Bars of falling or rising length with an arrow: the list's order by date.
void DateOrder(QPainter& p, bool newestFirst)
{
    UseFill(p);
    for (int i = 0; i < 3; ++i) {
        // Lengths run 9, 6, 3 or 3, 6, 9. The longest bar ends at x = 10, beyond the arrowhead's
        // left edge at 9.5, so it has to lie at the end away from the head.
        const double length = newestFirst ? 9 - 3 * i : 3 + 3 * i;
        p.drawRect(QRectF(1, 3 + 4 * i, length, 2));
    }
    UseStroke(p, 1.5);
    p.drawLine(QPointF(12.5, 2.5), QPointF(12.5, 13.5));
    UseFill(p);
    if (newestFirst)
        p.drawPolygon(QPolygonF({QPointF(9.5, 11), QPointF(15.5, 11), QPointF(12.5, 15)}));
    else
        p.drawPolygon(QPolygonF({QPointF(9.5, 5), QPointF(15.5, 5), QPointF(12.5, 1)}));
}

void ColourSimilar(QPainter& p)
{
    // These discs need an outline and a fill together, which neither helper gives. Their centres
    // are less than two radii apart, so each later disc overlaps the earlier ones.
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(228, 72, 60));
    p.drawEllipse(QPointF(5, 5.5), 3.5, 3.5);
    p.setBrush(QColor(244, 200, 56));
    p.drawEllipse(QPointF(11, 5.5), 3.5, 3.5);
    p.setBrush(QColor(70, 140, 238));
    p.drawEllipse(QPointF(8, 11), 3.5, 3.5);
}

void Search(QPainter& p)
{
    UseStroke(p, 2.0);
    p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
    // The handle starts just outside the ring, and its round cap carries it from 14.5 to 15.9,
    // barely inside the box.
    UseStroke(p, 2.8);
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

void Detail(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        UseFill(p);
        p.drawRect(QRectF(1.5, 2.5 + 4.5 * i, 2.5, 2.5));
        UseStroke(p, 1.4);
        // 3.75 is the middle of the first square, 2.5 + 1.25, and both step by 4.5 to stay level.
        p.drawLine(QPointF(6, 3.75 + 4.5 * i), QPointF(14.5, 3.75 + 4.5 * i));
    }
}

void Arrow(QPainter& p, bool left)
{
    const double s = left ? 1 : -1;
    // One outline serves both directions: pointing right, x is mirrored within the box, so the tip
    // at 1.5 moves to 14.5.
    auto x = [s](double v) { return s > 0 ? v : 16 - v; };
    UseFill(p);
    p.drawPolygon(QPolygonF({QPointF(x(1.5), 8), QPointF(x(8), 2), QPointF(x(8), 5.5), QPointF(x(14.5), 5.5),
                             QPointF(x(14.5), 10.5), QPointF(x(8), 10.5), QPointF(x(8), 14)}));
}

void NewTab(QPainter& p)
{
    UseStroke(p, 1.3);
    // The outline stays open at the lower right to make room for the plus sign, centred on (12,
    // 11.75).
    p.drawPolyline(QPolygonF({QPointF(1, 14), QPointF(1, 5), QPointF(3, 3), QPointF(9, 3), QPointF(11, 5),
                              QPointF(11, 7)}));
    p.drawLine(QPointF(1, 14), QPointF(8, 14));
    UseStroke(p, 2.0);
    p.drawLine(QPointF(12, 8.5), QPointF(12, 15));
    p.drawLine(QPointF(8.75, 11.75), QPointF(15.25, 11.75));
}

void Refresh(QPainter& p)
{
    UseStroke(p, 2.0);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This one
    // runs from 60 to 340 degrees, leaving a gap of 80 on the right.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
    UseFill(p);
    const double a = 60 * std::numbers::pi / 180;
    // The head sits where the arc starts, at 60 degrees on the same radius of 5.5, about (10.75,
    // 3.24). The sine is subtracted because y grows downwards.
    const QPointF tip(8 + 5.5 * std::cos(a), 8 - 5.5 * std::sin(a));
    p.drawPolygon(QPolygonF({tip + QPointF(-4, -2.5), tip + QPointF(2, 2.5), tip + QPointF(-3.5, 3)}));
}

void QuickTab(QPainter& p)
{
    UseFill(p, QColor(250, 226, 110));
    p.drawPolygon(QPolygonF({QPointF(9.5, 1), QPointF(3, 9), QPointF(7.5, 9), QPointF(5.5, 15), QPointF(13, 6.5),
                             QPointF(8.5, 6.5), QPointF(11, 1)}));
}

void Bookmark(QPainter& p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the outer and inner radius, starting
        // straight up.
        const double radius = i % 2 == 0 ? 7.2 : 3.0;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        // The centre lies at 8.6 because a five-pointed star reaches less far down than up: it
        // spans about 1.4 to 14.4, nearly centred in the box.
        star << QPointF(8 + radius * std::cos(angle), 8.6 + radius * std::sin(angle));
    }
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(252, 214, 80));
    p.drawPolygon(star);
}

void Graph(QPainter& p)
{
    const QPointF a(3, 4), b(12.5, 3), c(8, 12.5), d(14, 11);
    UseStroke(p, 1.2);
    p.drawLine(a, b);
    p.drawLine(a, c);
    p.drawLine(b, c);
    p.drawLine(c, d);
    // The discs come after the lines, to cover their ends.
    UseFill(p);
    for (QPointF node : {a, b, c, d})
        p.drawEllipse(node, 2.1, 2.1);
}

void Page(QPainter& p)
{
    UseStroke(p, 1.2);
    p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(9.5, 1.5), QPointF(13, 5), QPointF(13, 14.5),
                             QPointF(2.5, 14.5)}));
}

void ClosedPages(QPainter& p)
{
    Page(p);
    UseStroke(p, 2.0);
    // The cross is centred across the page but sits below its middle, clear of the cut corner.
    p.drawLine(QPointF(5, 6.5), QPointF(10.5, 12));
    p.drawLine(QPointF(10.5, 6.5), QPointF(5, 12));
}

void VisitedPages(QPainter& p)
{
    UseStroke(p, 1.5);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    UseStroke(p, 1.7);
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11.2, 10));
}

}  // namespace

void DrawPictogram(QPainter& p, Pictogram pictogram)
{
    p.save();
    // A new pictogram needs a case here; a value without one draws nothing.
    switch (pictogram) {
    case Pictogram::kPictureOnly: PictureOnly(p); break;
    case Pictogram::kFolderPane: FolderPane(p); break;
    case Pictogram::kSplit: Split(p); break;
    case Pictogram::kKeywordPane: KeywordPane(p); break;
    case Pictogram::kBrowserOnly: BrowserOnly(p); break;
    case Pictogram::kDirectory: Directory(p); break;
    case Pictogram::kNewest: DateOrder(p, true); break;
    case Pictogram::kOldest: DateOrder(p, false); break;
    case Pictogram::kColourSimilar: ColourSimilar(p); break;
    case Pictogram::kSearch: Search(p); break;
    case Pictogram::kDetail: Detail(p); break;
    case Pictogram::kBack: Arrow(p, true); break;
    case Pictogram::kForward: Arrow(p, false); break;
    case Pictogram::kNewTab: NewTab(p); break;
    case Pictogram::kRefresh: Refresh(p); break;
    case Pictogram::kQuickTab: QuickTab(p); break;
    case Pictogram::kBookmark: Bookmark(p); break;
    case Pictogram::kGraph: Graph(p); break;
    case Pictogram::kClosedPages: ClosedPages(p); break;
    case Pictogram::kVisitedPages: VisitedPages(p); break;
    }
    p.restore();
}

}  // namespace skin_art
