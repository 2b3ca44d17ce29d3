#pragma once
// Where a control's text needs more room than its template gives it (a wider stand-in
// font, a longer translation), the control grows and its neighbours make way: the
// controls to its right move right, those below it move down, and a group box around
// it grows with it. Pure geometry, so a test can drive it without widgets.
#include <QRect>
#include <QSize>

#include <vector>

struct FitControl {
    QRect rect;          // in pixels, exclusive right and bottom edges
    QSize need;          // the least size its text needs; 0 where it needs nothing
    bool frames = false; // a group box: it keeps framing the controls it held
};

// Grows every control to its need, in template order, and moves the others so that
// no control that stood clear of another comes to overlap it. Returns how far the
// controls' extent grew to the right and downwards.
QSize FitControls(std::vector<FitControl>& controls);
