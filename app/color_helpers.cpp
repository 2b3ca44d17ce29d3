/*
 * Scales colour brightness and paints two-colour gradients one pixel line at a time. Both fills
 * clear the whole rectangle first, so the margins keep the clearing colour, and then blend each
 * line between the two end colours.
 */
#include "app/color_helpers.h"

#include <QPainter>
#include <QRect>

namespace {

int ScaleChannel(int channel, double factor)
{
    // The fraction is cut off, and brightening is capped: 101 at 0.5 gives 50, while 200 at 1.5
    // gives 300 and is held to 255.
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
    // Dividing by span leaves the last row just short of the bottom colour: with 10 rows it is
    // blended at 0.9.
    for (int row = 0; row < span; ++row)
        painter.fillRect(left, rect.y() + margin + row, width, 1, BlendColor(top, bottom, double(row) / span));
}

int FillHorizontalGradient(QPainter& painter, const QRect& rect, ColorRef left, ColorRef right)
{
    painter.fillRect(rect, Qt::white);
    const int span = rect.width() - 4;
    for (int column = 0; column < span; ++column) {
        const double t = double(column) / span;
        // Squaring t holds the left colour longer: halfway across, the blend is only at 0.25.
        painter.fillRect(rect.x() + 2 + column, rect.y(), 1, rect.height(), BlendColor(left, right, t * t));
    }
    return rect.x() + rect.width() - 2;
}
