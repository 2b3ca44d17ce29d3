#pragma once
// Random numbers from the program's generator (platform/msvc_rand.h, seeded with the
// time at start-up), interpolation and a point distance.
#include <QPoint>

// a..b inclusive; a when b is a or a - 1.
int RandomInt(int a, int b);
// a..b inclusive.
double RandomDouble(double a, double b);

double Lerp(double a, double b, double t);
// Where x lies between a and b (0 at a, 1 at b); callers never pass b equal to a.
double InverseLerp(double a, double b, double x);

int ManhattanDistance(const QPoint& p, const QPoint& q);

double Distance3D(double x1, double x2, double y1, double y2, double z1, double z2);
