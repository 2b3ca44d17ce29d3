#pragma once
// The zoom and the list's scroll position as numbers: how a wheel step changes the
// zoom in each view, where the zoom slider stands for a zoom, how the free camera
// leans towards the point of interest before a zoom, and where a scroll-bar action
// puts the start index.

// Wheel units of one notch.
inline constexpr int kWheelNotch = 120;

// The directory, newest, oldest, search and colour-similar views: the wheel scrolls
// them, and their zoom is a thumbnail size.
bool IsListView(int viewMode);

// The zoom after a step of delta wheel units: the free view keeps 0.1 or more, the
// list views take only a value above 0.4 and otherwise keep the old one, any other
// view mode keeps it.
double ZoomAfterStep(int viewMode, double zoom, int delta);

// 0..100 over the zoom 0.9..10, truncated; below 0.9 it is 0 or negative, and every
// position up to 0 is the compact list.
int ZoomSliderPosition(double zoom);

// One axis of the pull towards the anchor: onto it when closer than snap, else 30 %
// of the way.
double PullTowardsAnchor(double centre, double anchor, double snap);

// Codes of the vertical scroll bar's actions.
enum ScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// The new start index for a scroll action, inside 0..count - 1 (0 for an empty
// library). A line is a row of columns, a page the records the last paint drew.
int StartAfterScroll(int code, int start, int position, int count, int columns, int drawnCount);

// Accumulates the wheel's high-resolution deltas into whole notches, so a touchpad's
// small steps scroll a row only once they add up to one.
class WheelNotches {
public:
    // The whole notches (in wheel units) to act on now; the rest is kept. A turn
    // in the other direction drops what was kept.
    int Add(int delta);

private:
    int m_rest = 0;
};

// The list views' answer to a time step: a day is a row of columns. A start past the
// end comes back to the last columns, and never goes below 0.
int StartAfterTimeStep(int start, int count, int columns, int seconds);
