#include "picture_view/view_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The centre of the time axis never lies before day 100 (11 April 1970).
constexpr int64_t kEarliestCentreSeconds = 8640000;

// double -> integer, truncated toward zero. Values beyond the target's range
// saturate and NaN gives 0: a huge zoom or a far-off item must not make the
// conversion undefined.
template <typename Int>
Int SaturateTrunc(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= kLow)
        return std::numeric_limits<Int>::min();
    if (value >= kHigh)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// A collapsed view or world window maps everything onto its origin instead of
// dividing by zero.
double Ratio(double numerator, double denominator)
{
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

}  // namespace

double SecondsToDays(double seconds)
{
    return seconds / 86400.0;
}

int64_t DaysToSeconds(double days)
{
    return SaturateTrunc<int64_t>(days * 86400.0);
}

void ViewCamera::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
    Update();
}

void ViewCamera::Update()
{
    viewWidth = std::max(0, clientWidth - marginLeft - marginRight);
    viewHeight = std::max(0, clientHeight - marginTop - marginBottom);
    if (viewWidth == 0 || viewHeight == 0)
        return;
    aspect = static_cast<double>(viewWidth) / viewHeight;
    if (DaysToSeconds(centerX) < kEarliestCentreSeconds)
        centerX = 100.0;
    const double halfWidth = Ratio(1.0, zoom);
    worldLeft = centerX - halfWidth;
    worldRight = centerX + halfWidth;
    const double halfHeight = (worldRight - worldLeft) / aspect * 0.5;
    worldTop = centerY + halfHeight;
    worldBottom = centerY - halfHeight;
}

int ViewCamera::WorldToPixelX(double x) const
{
    return SaturateTrunc<int>(Ratio((x - worldLeft) * viewWidth, worldRight - worldLeft) + marginLeft);
}

// The top margin is added after the truncation.
int ViewCamera::WorldToPixelY(double y) const
{
    const double fromTop = (1.0 - Ratio(y - worldBottom, worldTop - worldBottom)) * viewHeight;
    return SaturateTrunc<int>(SaturateTrunc<int>(fromTop) + static_cast<double>(marginTop));
}

double ViewCamera::PixelToWorldX(int px) const
{
    return Ratio(static_cast<double>(px) - marginLeft, viewWidth) * (worldRight - worldLeft) + worldLeft;
}

double ViewCamera::PixelToWorldY(int py) const
{
    return (1.0 - Ratio(static_cast<double>(py) - marginTop, viewHeight)) * (worldTop - worldBottom) + worldBottom;
}

double ViewCamera::PixelsToWorldWidth(int pixels) const
{
    if (pixels == 0)
        return 0.0;
    return Ratio((worldRight - worldLeft) * pixels, viewWidth);
}

double ViewCamera::WorldWidthToPixels(double length) const
{
    return Ratio(viewWidth * length, worldRight - worldLeft);
}

int ViewCamera::HitRegion(int x, int y) const
{
    const int column = x < marginLeft ? 1 : x < clientWidth - marginRight ? 2 : 3;
    const int row = y < marginTop ? 1 : y < clientHeight - marginBottom ? 2 : 3;
    return column + 3 * (row - 1);
}
