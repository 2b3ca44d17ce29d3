/*
 * Composes button pictures pixel by pixel: the paste functions differ only in the rule that turns
 * a face pixel and the pixel under it into a new colour. They hand that rule as a lambda to one
 * shared loop, which does the alpha test and the bottom-up placement, and rules that calculate
 * pass their result through one clamp before it becomes a byte. Zooming resamples a copy and then
 * takes the opaque path, while the boxes and the burst clip their own loops to the destination.
 */
#include "picture_view/bar_effects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBurstRadius = 32;

// Truncation toward zero, kept inside a channel: factors outside 0..1 could
// otherwise leave the byte range.
uint8_t Channel(double value)
{
    // The clamp has to come before the cast, because converting a double outside the byte range is
    // undefined: 280.7 becomes 255 and -3.2 becomes 0.
    return static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

template <typename Blend>
void PasteWith(LorixImage& dest, int x, int y, const LorixImage& face, Blend blend)
{
    const int top = y - face.Height();
    for (int i = 0; i < face.Width(); ++i) {
        for (int j = 0; j < face.Height(); ++j) {
            if (face.GetAlpha(i, j) == 0)
                continue;
            const int dx = x + i;
            const int dy = top + j;
            dest.SetPixel(dx, dy, blend(face.GetPixel(i, j), dest.GetPixel(dx, dy)));
        }
    }
}

// The lambdas passed here take int, so a difference such as 10 - 200 stays negative instead of
// wrapping.
template <typename Map>
RgbColor MapChannels(RgbColor a, RgbColor b, Map map)
{
    return {map(a.red, b.red), map(a.green, b.green), map(a.blue, b.blue)};
}

}  // namespace

void PasteOpaque(LorixImage& dest, int x, int y, const LorixImage& face)
{
    PasteWith(dest, x, y, face, [](RgbColor f, RgbColor) { return f; });
}

void PasteBlend(LorixImage& dest, int x, int y, const LorixImage& face, double factor)
{
    // With face 200, destination 100 and factor 0.25 the result is 100 * 0.25 + 100 = 125; factor
    // 0 keeps the destination and 1 gives the face.
    PasteWith(dest, x, y, face, [factor](RgbColor f, RgbColor d) {
        return MapChannels(f, d, [factor](int fc, int dc) { return Channel((fc - dc) * factor + dc); });
    });
}

void PasteAdd(LorixImage& dest, int x, int y, const LorixImage& face, double factor)
{
    PasteWith(dest, x, y, face, [factor](RgbColor f, RgbColor d) {
        return MapChannels(f, d, [factor](int fc, int dc) { return Channel(fc * factor + dc); });
    });
}

void PasteScaled(LorixImage& dest, int x, int y, const LorixImage& face, double factor)
{
    PasteWith(dest, x, y, face, [factor](RgbColor f, RgbColor) {
        return MapChannels(f, f, [factor](int fc, int) { return Channel(fc * factor); });
    });
}

void PasteDimmed(LorixImage& dest, int x, int y, const LorixImage& face, double saturationFactor,
                 double valueFactor)
{
    PasteWith(dest, x, y, face, [=](RgbColor f, RgbColor) {
        HslColor hsl = LorixImage::RgbToHsl(f);
        hsl.saturation = Channel(hsl.saturation * saturationFactor);
        const RgbColor dimmed = LorixImage::HslToRgb(hsl);
        return MapChannels(dimmed, dimmed, [valueFactor](int c, int) { return Channel(c * valueFactor); });
    });
}

void PasteZoomed(LorixImage& dest, int x, int y, const LorixImage& face, double factor)
{
    const int width = static_cast<int>(face.Width() * factor);
    const int height = static_cast<int>(face.Height() * factor);
    // Resample changes the image it is called on, so it works on a copy and the caller's face
    // keeps its size.
    LorixImage zoomed = face;
    if (!zoomed.Resample(width, height, kResampleBilinear))
        return;
    // Half the growth goes to each side: a 40 x 20 face at factor 1.5 becomes 60 x 30, so left
    // moves 10 to the left and top 5 up. A factor below 1 makes both differences negative and
    // moves the corner inward.
    const int left = x - static_cast<int>((width - face.Width()) * 0.5);
    const int top = y + static_cast<int>((height - face.Height()) * 0.5);
    PasteOpaque(dest, left, top, zoomed);
}

void FillBox(LorixImage& dest, int left, int top, int right, int bottom, RgbColor color)
{
    // A box wholly outside the image leaves a start beyond its end, so the loops do not run.
    const int x0 = std::max(left, 0);
    const int x1 = std::min(right, dest.Width() - 1);
    const int y0 = std::max(bottom, 0);
    const int y1 = std::min(top, dest.Height() - 1);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            dest.SetPixel(x, y, color);
}

void FrameBox(LorixImage& dest, int left, int top, int right, int bottom, RgbColor color)
{
    FillBox(dest, left, top, left, bottom, color);
    FillBox(dest, right, top, right, bottom, color);
    FillBox(dest, left, top, right, top, color);
    FillBox(dest, left, bottom, right, bottom, color);
}

void RadialBurst(LorixImage& dest, int x0, int y0, int x1, int y1, double redFactor,
                 double greenFactor, double blueFactor)
{
    const int cx = (x0 + x1) / 2;
    const int cy = (y0 + y1) / 2;
    const int left = std::max(x0 - kBurstRadius, 0);
    const int right = std::min(x1 + kBurstRadius, dest.Width() - 1);
    const int bottom = std::max(y1 - kBurstRadius, 0);
    const int top = std::min(y0 + kBurstRadius, dest.Height() - 1);
    for (int x = left; x <= right; ++x) {
        for (int y = bottom; y <= top; ++y) {
            const int d2 = (cx - x) * (cx - x) + (cy - y) * (cy - y);
            // The centre pixel keeps its colour, since its distance of 0 would divide by zero
            // below.
            if (d2 == 0)
                continue;
            const double m = kBurstRadius / std::sqrt(static_cast<double>(d2));
            if (m < 1.0)
                continue;
            // The gain is 1024 / d2: 4 at distance 16, falling to 1 at the rim, where a channel
            // factor of 1 leaves the pixel unchanged and the disc shows no edge.
            const double k = m * m;
            const RgbColor c = dest.GetPixel(x, y);
            dest.SetPixel(x, y, {Channel((c.red - 127) * k + redFactor * 127),
                                 Channel((c.green - 127) * k + greenFactor * 127),
                                 Channel((c.blue - 127) * k + blueFactor * 127)});
        }
    }
}
