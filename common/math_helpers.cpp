/*
 * Draws random numbers from the program's shared generator and does the small sums for
 * interpolation and distances.
 */
#include "common/math_helpers.h"

#include "platform/msvc_rand.h"

#include <cmath>
#include <cstdlib>

int RandomInt(int a, int b)
{
    // The 64-bit count cannot overflow, even for the whole int range. For 3..7 it is 5, so the
    // draw adds a remainder of 0..4 to 3.
    const long long count = static_cast<long long>(b) - a + 1;
    if (count <= 1)
        return a;
    return static_cast<int>(a + MsvcRand() % count);
}

// Divides by the generator's own maximum, so the result never leaves a..b.
double RandomDouble(double a, double b)
{
    return MsvcRand() / static_cast<double>(kMsvcRandMax) * (b - a) + a;
}

double Lerp(double a, double b, double t)
{
    return (b - a) * t + a;
}

double InverseLerp(double a, double b, double x)
{
    return (x - a) / (b - a);
}

int ManhattanDistance(const QPoint& p, const QPoint& q)
{
    return std::abs(p.x() - q.x()) + std::abs(p.y() - q.y());
}

double Distance3D(double x1, double x2, double y1, double y2, double z1, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}
