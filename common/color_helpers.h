#pragma once
// Colours as the program stores them: COLORREF values 0x00BBGGRR (red in the low byte),
// in the ini file, the sticky notes and the keyword layout alike.
#include <QColor>
#include <cstdint>

class QPainter;
class QRect;

using ColorRef = std::uint32_t;

constexpr ColorRef MakeColorRef(int red, int green, int blue)
{
    return static_cast<ColorRef>(red & 0xFF) | static_cast<ColorRef>(green & 0xFF) << 8
           | static_cast<ColorRef>(blue & 0xFF) << 16;
}
constexpr int RedOf(ColorRef colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(ColorRef colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef colour) { return static_cast<int>((colour >> 16) & 0xFF); }

inline QColor ToQColor(ColorRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
inline ColorRef ToColorRef(const QColor& colour) { return MakeColorRef(colour.red(), colour.green(), colour.blue()); }

// Each channel times the factor, truncated. A factor up to 1 keeps only the low 8 bits
// of each product; above 1 a product over 255 becomes 255.
ColorRef ScaleColor(ColorRef colour, double factor);

// Fills the rectangle with the background, then paints rows from the top colour down
// towards the bottom colour inside a margin on every side. Rectangles are position and
// size: the right and bottom edges lie outside, as the program's layout arithmetic expects.
void FillVerticalGradient(QPainter& painter, const QRect& rect, ColorRef top, ColorRef bottom, int margin,
                          ColorRef background);

// Fills the rectangle white, then paints columns from the left colour towards the right
// one (quadratic in x) inside a 2-pixel band at the left and right. Returns the x where
// the gradient ends (right - 2), where callers place what follows.
int FillHorizontalGradient(QPainter& painter, const QRect& rect, ColorRef left, ColorRef right);

// The standard HSV to RGB conversion: hue in degrees (any value, taken modulo 360),
// saturation and value in 0..1. Channels come out in 0..value.
void HsvToRgb(double hue, double saturation, double value, double* red, double* green, double* blue);
// The same colour with each channel times 255, truncated.
ColorRef HsvToColorRef(double hue, double saturation, double value);
