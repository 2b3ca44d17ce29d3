/*
 * Computes the strip's geometry, animation steps, drag marks and refresh countdown as plain
 * functions that keep no state; callers pass in sizes, progress and clock values. GetTabRect and
 * TabFromPoint walk the same grid of slots, left to right and wrapping at the right edge, so a
 * change to one walk must be made in the other or clicks miss the drawn tabs.
 */
#include "browser/tab_strip_layout.h"

#include "browser/pane_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr ColorRef kBusyTarget = MakeColorRef(255, 96, 10);
constexpr int kSizeHandle = 8;
constexpr int kSizeCursorSquare = 7;
constexpr int kMinTabWidth = 30;
constexpr int kMinTabHeight = 10;

}  // namespace

QRect GetTabStripRect(const TabStripGeometry& strip)
{
    if (!strip.shown)
        return QRect(QPoint(0, 0), QPoint(strip.right - 1, -1));
    const int rows = CountTabRows(strip.tabCount, strip.left, strip.tabWidth, strip.right);
    return QRect(strip.left, 0, strip.right - strip.left, rows * strip.tabHeight);
}

// The rectangle is written only on success.
bool GetTabRect(const TabStripGeometry& strip, int index, QRect* rect)
{
    if (!strip.shown || strip.tabCount == 0 || !strip.hasCurrent || index < 0 || index >= strip.tabCount)
        return false;
    int x = strip.left;
    int y = 0;
    for (int i = 0; i < index; ++i) {
        x += strip.tabWidth;
        // With the edge at 300 and slots of 140, tabs 0 and 1 share the first row and tab 2 wraps
        // to x = left. A strip narrower than one slot still gets one tab per row.
        if (x + strip.tabWidth > strip.right) {
            x = strip.left;
            y += strip.tabHeight;
        }
    }
    *rect = QRect(x, y, strip.tabWidth - 1, strip.tabHeight);
    return true;
}

int TabFromPoint(const TabStripGeometry& strip, const QPoint& point)
{
    if (!strip.shown || strip.tabCount == 0 || !GetTabStripRect(strip).contains(point))
        return -1;
    int x = strip.left;
    int y = 0;
    for (int i = 0; i < strip.tabCount; ++i) {
        // A 140-pixel slot at 0 hits on x 0 to 138; 139 is the gap.
        if (QRect(x, y, strip.tabWidth - 1, strip.tabHeight).contains(point))
            return i;
        x += strip.tabWidth;
        if (x + strip.tabWidth > strip.right) {
            x = strip.left;
            y += strip.tabHeight;
        }
    }
    return -1;
}

// Growth multiplies, so the start must be above 0. From 0.7 a step gives 0.91, and the next one
// passes 0.95 and snaps to 1.
double AdvanceFade(double alpha)
{
    if (alpha >= 1.0)
        return alpha;
    alpha *= 1.3;
    return alpha > 0.95 ? 1.0 : alpha;
}

int SlotAdvance(int tabWidth, double alpha)
{
    return alpha > 0.99 ? tabWidth : static_cast<int>(tabWidth * alpha);
}

QRect FadedRect(const QRect& rect, double alpha)
{
    if (alpha > 0.99)
        return rect;
    const int left = rect.x();
    const int right = rect.x() + rect.width();
    const int top = rect.y();
    const int bottom = rect.y() + rect.height();
    // At half size a 139 × 28 tab at the origin becomes 69 × 14 at (34, 7); fractions are cut off.
    const int x = static_cast<int>((left + right) / 2 - ((right - left) / 2) * alpha);
    const int y = static_cast<int>((top + bottom) / 2 - ((bottom - top) / 2) * alpha);
    return QRect(x, y, static_cast<int>(rect.width() * alpha), static_cast<int>(rect.height() * alpha));
}

// The drop position counts after the dragged tab's removal, so the gap lies before the drop tab
// when dragging left and behind it when dragging right. Dragging 3 to 1 marks tab 0 on its right
// and tab 1 on its left; dragging 1 to 3 marks tabs 3 and 4.
int DragSideMark(int index, int dragSource, int dropTab, int tabCount)
{
    if (dropTab == -1)
        return index == tabCount - 1 ? 1 : 0;
    if (dropTab == dragSource)
        return 0;
    if (dropTab < dragSource) {
        if (index == dropTab - 1)
            return 1;
        return index == dropTab ? -1 : 0;
    }
    if (index == dropTab)
        return 1;
    return index == dropTab + 1 ? -1 : 0;
}

ColorRef BusyBarColor(ColorRef base, int spinnerTicks)
{
    // The counter is expected within 0 to 8: 8 gives the full target, 4 the midpoint, so a base
    // red of 55 becomes 155.
    const double t = spinnerTicks * 0.125;
    auto channel = [t](int from, int to) { return static_cast<int>(from + (to - from) * t); };
    return MakeColorRef(channel(RedOf(base), RedOf(kBusyTarget)), channel(GreenOf(base), GreenOf(kBusyTarget)),
                        channel(BlueOf(base), BlueOf(kBusyTarget)));
}

double ClosingScaleAt(std::int64_t elapsedMs)
{
    if (elapsedMs >= kClosingMs)
        return 0.0;
    // The root makes the box's area, not its side, shrink evenly: at 45 ms the scale is about
    // 0.71. The check above keeps the root's argument positive.
    return std::sqrt(1.0 - static_cast<double>(std::max<std::int64_t>(elapsedMs, 0)) / kClosingMs);
}

QRect ClosingBox(const QRect& slot, double scale)
{
    // Half the lost size goes to each side: a 140 × 28 slot at scale 0.5 gives a centred 70 × 14
    // box.
    const int dx = static_cast<int>(slot.width() * (1.0 - scale) * 0.5);
    const int dy = static_cast<int>(slot.height() * (1.0 - scale) * 0.5);
    const QRect box = slot.adjusted(dx, dy, -dx, -dy);
    if (box.width() <= 2 || box.height() <= 2)
        return QRect();
    return box;
}

bool InSizeHandle(const QRect& tabRect, const QPoint& point)
{
    const int right = tabRect.x() + tabRect.width();
    const int bottom = tabRect.y() + tabRect.height();
    // Only the near sides are bounded, so callers first make sure the point is on the tab. On a
    // 139 × 28 tab at the origin this takes x from 132 and y from 21.
    return right - point.x() < kSizeHandle && bottom - point.y() < kSizeHandle;
}

bool InSizeCursorSquare(const QRect& tabRect, const QPoint& point)
{
    const int right = tabRect.x() + tabRect.width();
    const int bottom = tabRect.y() + tabRect.height();
    return QRect(right - kSizeCursorSquare, bottom - kSizeCursorSquare, kSizeCursorSquare, kSizeCursorSquare)
        .contains(point);
}

QSize DraggedTabSize(const QSize& start, const QPoint& pressPoint, const QPoint& point)
{
    // Measured from the press, not the previous move, so clamping does not add up: 120 wide
    // dragged 100 left gives 30, and coming back restores 120.
    return QSize(std::max(start.width() + point.x() - pressPoint.x(), kMinTabWidth),
                 std::max(start.height() + point.y() - pressPoint.y(), kMinTabHeight));
}

bool IsRefreshDue(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs)
{
    // Period 0 means no automatic refresh. The product is taken in 64 bits, so long periods do not
    // overflow.
    return periodSeconds != 0 && nowMs - lastRefreshMs >= std::int64_t{periodSeconds} * 1000;
}

int RefreshRemainingSeconds(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs)
{
    // Elapsed time is rounded down, so one millisecond before a refresh is due still reads 1. A
    // last refresh later than now counts as no time passed.
    const std::int64_t elapsed = std::max<std::int64_t>(nowMs - lastRefreshMs, 0) / 1000;
    return static_cast<int>(std::max<std::int64_t>(periodSeconds - elapsed, 0));
}

std::string CountdownText(int periodSeconds, std::int64_t lastRefreshMs, std::int64_t nowMs)
{
    const int remaining = RefreshRemainingSeconds(periodSeconds, lastRefreshMs, nowMs);
    char text[32];
    // 125 seconds read 2:05; minutes run on past the hour, so 3600 read 60:00.
    std::snprintf(text, sizeof text, "%d:%02d", remaining / 60, remaining % 60);
    return text;
}
