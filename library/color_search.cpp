/*
 * Builds a histogram for one colour, picks the distance weighting from that colour's lightness and
 * has the library rekey its records against it.
 */
#include "library/color_search.h"

#include "image/lorix_image.h"

namespace {

constexpr int kDarkestHueLightness = 10;
constexpr int kLightestHueLightness = 245;

}  // namespace

int SingleColorDistanceMode(uint32_t colorref)
{
    // Red is the low byte: 0x0000FF is pure red.
    const RgbColor rgb{uint8_t(colorref & 0xFF), uint8_t((colorref >> 8) & 0xFF), uint8_t((colorref >> 16) & 0xFF)};
    const int lightness = LorixImage::RgbToHsl(rgb).lightness;
    // Both limits are exclusive: 10 and 245 stay hue-weighted, 9 and 246 are tone-weighted.
    return lightness < kDarkestHueLightness || lightness > kLightestHueLightness ? kDistanceToneWeighted
                                                                                  : kDistanceHueWeighted;
}

ColorHistogram SearchBySingleColor(PictureDb& db, uint32_t colorref, const HistogramProgressCallback& progress)
{
    const ColorHistogram reference = SingleColorHistogram(colorref);
    db.UpdateColorDistances(&reference, progress, SingleColorDistanceMode(colorref), false);
    return reference;
}
