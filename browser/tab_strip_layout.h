#pragma once
// The tab strip's arithmetic without widgets: where each tab lies, which tab a point
// hits, how a new tab grows and a closed one shrinks, where the drop marks of a drag
// go and what the automatic-refresh countdown reads.
//
// Rectangles follow the program's convention: right and bottom edges lie outside.
#include "common/color_helpers.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <string>

// The strip as the last layout left it, in the coordinates of the window that holds it.
struct TabStripGeometry {
    bool shown = true;     // the browser side is shown
    int left = 0;          // the picture window's width plus the gap
    int right = 0;         // the client area's right edge
    int tabWidth = 140;
    int tabHeight = 28;
    int tabCount = 0;
    bool hasCurrent = false;
};

// The strip is as many rows high as the tabs need, one row without tabs; empty while
// the browser side is hidden.
QRect GetTabStripRect(const TabStripGeometry& strip);

// Each tab is one pixel narrower than its slot, so neighbours keep a gap that hits no
// tab. False while the browser side is hidden, without tabs, without a current tab
// and for an index beyond the last tab.
bool GetTabRect(const TabStripGeometry& strip, int index, QRect* rect);

// -1 while the browser side is hidden, without tabs, outside the strip and in gaps.
int TabFromPoint(const TabStripGeometry& strip, const QPoint& point);

// One step of the 15-ms animation: a new tab grows by 30 % until it is almost whole.
double AdvanceFade(double alpha);
// The horizontal room a tab takes while it grows in.
int SlotAdvance(int tabWidth, double alpha);
// A growing tab is drawn scaled about its rectangle's centre.
QRect FadedRect(const QRect& rect, double alpha);

// The red mark a tab gets while another is dragged: -1 on its left edge, 1 on its
// right, 0 none. The marks frame the gap the dragged tab would land in.
int DragSideMark(int index, int dragSource, int dropTab, int tabCount);

// The busy bar starts orange at a fresh load event and fades back to the base colour
// as the spinner counter runs down from 8.
ColorRef BusyBarColor(ColorRef base, int spinnerTicks);

// The close animation: a box that shrinks from the closed tab's slot to nothing in
// 90 ms. An empty rectangle when the box is too small to draw.
constexpr int kClosingMs = 90;
double ClosingScaleAt(std::int64_t elapsedMs);
QRect ClosingBox(const QRect& slot, double scale);

// A press this close to the first tab's bottom-right corner drags the tab size.
bool InSizeHandle(const QRect& tabRect, const QPoint& point);
// The smaller square where the pointer shows the size cursor.
bool InSizeCursorSquare(const QRect& tabRect, const QPoint& point);
// The tab size a size drag gives, never below 30 × 10.
QSize DraggedTabSize(const QSize& start, const QPoint& pressPoint, const QPoint& point);

// Automatic refresh on monotonic milliseconds: a tab is due once its period has
// passed since its last refresh.
bool IsRefreshDue(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs);
// Whole seconds left until the next refresh; 0 once it is due, never negative.
int RefreshRemainingSeconds(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs);
// The countdown a tab shows, "m:ss".
std::string CountdownText(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs);
