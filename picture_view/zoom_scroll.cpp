/*
 * Pure arithmetic for the view's zoom and the list's start index; callers pass in the current
 * values and store the results. Only WheelNotches carries state between calls, the wheel units not
 * yet spent on a whole notch.
 */
#include "picture_view/zoom_scroll.h"

#include "common/math_helpers.h"
#include "common/program_settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomPerUnit = 0.0015;
constexpr double kFreeViewMinZoom = 0.1;
constexpr double kListViewZoomFloor = 0.4;
constexpr double kSliderLowZoom = 0.9;
constexpr double kSliderHighZoom = 10.0;

}  // namespace

bool IsListView(int mode)
{
    return mode == kViewFolder || mode == kViewNewest || mode == kViewOldest || mode == kViewSearch ||
           mode == kViewColorSimilar;
}

double ZoomAfterStep(int viewMode, double zoom, int delta)
{
    // A positive delta shrinks: one notch of 120 takes 0.18 off the zoom.
    const double next = zoom - delta * kZoomPerUnit;
    if (viewMode == kViewFree)
        return std::max(next, kFreeViewMinZoom);
    // Refused, not clamped: from 0.5 a notch of 120 would give 0.32, so 0.5 stays.
    if (IsListView(viewMode) && next > kListViewZoomFloor)
        return next;
    return zoom;
}

int ZoomSliderPosition(double zoom)
{
    return int(std::trunc(InverseLerp(kSliderLowZoom, kSliderHighZoom, zoom) * 100.0));
}

double PullTowardsAnchor(double centre, double anchor, double snap)
{
    // Without the snap, repeated pulls would only approach the anchor, since each leaves 70 % of
    // the distance.
    if (std::fabs(anchor - centre) < snap)
        return anchor;
    return centre + (anchor - centre) * 0.3;
}

int StartAfterScroll(int code, int start, int position, int count, int columns, int drawnCount)
{
    const int last = count - 1;
    int next = start;
    switch (code) {
    case kScrollLineUp: next = start - columns; break;
    case kScrollLineDown: next = start + columns; break;
    case kScrollPageUp: next = start - drawnCount; break;
    case kScrollPageDown: next = start + drawnCount; break;
    case kScrollTop: next = 0; break;
    case kScrollBottom: next = last; break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: next = position; break;
    default: break;
    }
    // The lower bound is applied last, so an empty list, where last is -1, still gives 0.
    return std::max(std::min(last, next), 0);
}

int WheelNotches::Add(int delta)
{
    if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0))
        m_rest = 0;
    m_rest += delta;
    // Division truncates towards zero, so both directions work alike: -150 returns -120 and keeps
    // -30.
    const int whole = m_rest / kWheelNotch * kWheelNotch;
    m_rest -= whole;
    return whole;
}

int StartAfterTimeStep(int start, int count, int columns, int seconds)
{
    start += columns * (seconds / 86400);
    if (start >= count)
        start = count - columns;
    return std::max(start, 0);
}
