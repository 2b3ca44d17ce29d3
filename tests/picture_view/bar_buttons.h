#pragma once
// The middle of a button of the picture window's bar, as its model hit-tests it, for
// the tests that click the bar.
#include "picture_view/wox_bar.h"

#include <QPoint>

inline QPoint ButtonCentre(const woxBar& bar, int index)
{
    const BarHitRect& hit = bar.Model().Buttons().at(size_t(index)).hit;
    return QPoint((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2);
}
