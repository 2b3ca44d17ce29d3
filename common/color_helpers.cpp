/*
 * Does colour arithmetic and gradient fills on packed colours. A colour is split into its three
 * channels, each is worked on as a plain number, and the results are truncated to whole values.
 * Both fills paint the whole rectangle first and then lay one-pixel strips over it, each blended
 * by its distance along the span.
 */
#include "common/color_helpers.h"

#include <QPainter>
#include <cmath>
#include <QRect>

namespace {

int ScaleChannel(int channel, double factor)
{
    // Factor 1.5 turns 200 into 300, which is then cut to 255; factor 0.5 turns 255 into 127.
    const int product = static_cast<int>(channel * factor);
    if (factor <= 1.0)
        return product & 0xFF;
    return product > 255 ? 255 : product;
}

int Blend(int from, int to, double t)
{
    return static_cast<int>(from + (to - from) * t);
}

QColor BlendColor(ColorRef from, ColorRef to, double t)
{
    return QColor(Blend(RedOf(from), RedOf(to), t), Blend(GreenOf(from), GreenOf(to), t),
                  Blend(BlueOf(from), BlueOf(to), t));
}

}  // namespace

ColorRef ScaleColor(ColorRef colour, double factor)
{
    return MakeColorRef(ScaleChannel(RedOf(colour), factor), ScaleChannel(GreenOf(colour), factor),
                        ScaleChannel(BlueOf(colour), factor));
}

void FillVerticalGradient(QPainter& painter, const QRect& rect, ColorRef top, ColorRef bottom, int margin,
                          ColorRef background)
{
    painter.fillRect(rect, ToQColor(background));
    const int left = rect.x() + margin;
    const int width = rect.width() - 2 * margin;
    const int span = rect.height() - 2 * margin;
    if (width <= 0 || span <= 0)
        return;
    // The divisor is the row count, so the last row stops short of the bottom colour: 10 rows end
    // at 0.9.
    for (int row = 0; row < span; ++row)
        painter.fillRect(left, rect.y() + margin + row, width, 1, BlendColor(top, bottom, double(row) / span));
}

int FillHorizontalGradient(QPainter& painter, const QRect& rect, ColorRef left, ColorRef right)
{
    painter.fillRect(rect, Qt::white);
    const int span = rect.width() - 4;
    for (int column = 0; column < span; ++column) {
        // Squaring holds the left colour longer: halfway across, the blend is only 0.25. At a
        // width of 4 or less the loop does not run, so span is never a zero divisor.
        const double t = double(column) / span;
        painter.fillRect(rect.x() + 2 + column, rect.y(), 1, rect.height(), BlendColor(left, right, t * t));
    }
    return rect.x() + rect.width() - 2;
}

void HsvToRgb(double hue, double saturation, double value, double* red, double* green, double* blue)
{
    // fmod keeps the sign, so a hue of -30 needs the added 360 to become 330.
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360.0;
    const double sector = hue / 60.0;
    // Hue 330 gives sector 5.5, so index 5 and fraction 0.5. The modulo covers a tiny negative hue
    // that rounds up to exactly 360.
    const int index = static_cast<int>(sector) % 6;
    const double fraction = sector - static_cast<int>(sector);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * fraction);
    const double t = value * (1 - saturation * (1 - fraction));
    const double channels[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                   {p, q, value}, {t, p, value}, {value, p, q}};
    *red = channels[index][0];
    *green = channels[index][1];
    *blue = channels[index][2];
}

ColorRef HsvToColorRef(double hue, double saturation, double value)
{
    double red, green, blue;
    HsvToRgb(hue, saturation, value, &red, &green, &blue);
    return MakeColorRef(static_cast<int>(red * 255), static_cast<int>(green * 255), static_cast<int>(blue * 255));
}
