#include "library/color_histogram.h"

#include "image/lorix_image.h"

#include <cstdlib>

namespace {

// A big image could wrap a 16-bit bin onto the absent marker; saturating keeps
// every computed histogram distinguishable from one never computed.
void CountInto(ColorHistogram& histogram, int bin)
{
    if (histogram.bins[bin] < kHistogramAbsent - 1)
        ++histogram.bins[bin];
}

void CountPixel(ColorHistogram& histogram, HslColor hsl)
{
    CountInto(histogram, hsl.hue / 16);
    CountInto(histogram, 16 + hsl.saturation / 16);
    CountInto(histogram, 32 + hsl.lightness / 16);
}

// The sum is cut to an integer after every bin, so the fractions of the weighted
// differences are dropped bin by bin; the keys of earlier libraries depend on it.
// The weights are exact binary fractions (1.5, 0.75, 0.5, 1.25) and every term is
// positive, so cutting each term in integer arithmetic gives the same sums as the
// floating-point cut of the running sum, without its chain of conversions.
struct BinWeight {
    int numerator;
    int denominator;
};

uint32_t WeightedDistance(const ColorHistogram& reference, const ColorHistogram& other, BinWeight hue,
                          BinWeight rest)
{
    int32_t sum = 0;
    for (int i = 0; i < kHistogramBins; ++i) {
        const int difference = std::abs(int(int16_t(other.bins[i])) - int(int16_t(reference.bins[i])));
        const BinWeight weight = i < 16 ? hue : rest;
        sum += difference * weight.numerator / weight.denominator;
    }
    return uint32_t(sum);
}

}  // namespace

ColorHistogram ComputeImageHistogram(const LorixImage& image)
{
    ColorHistogram histogram;
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* row = image.RowBgr(y);
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* pixel = row + 3 * x;
            CountPixel(histogram, LorixImage::RgbToHsl(RgbColor{pixel[2], pixel[1], pixel[0]}));
        }
    }
    return histogram;
}

ColorHistogram SingleColorHistogram(uint32_t colorref)
{
    RgbColor rgb{uint8_t(colorref), uint8_t(colorref >> 8), uint8_t(colorref >> 16)};
    HslColor hsl = LorixImage::RgbToHsl(rgb);
    constexpr uint16_t kThumbnailPixels = 0x4000;
    ColorHistogram histogram;
    histogram.bins[hsl.hue / 16] = kThumbnailPixels;
    histogram.bins[16 + hsl.saturation / 16] = kThumbnailPixels;
    histogram.bins[32 + hsl.lightness / 16] = kThumbnailPixels;
    return histogram;
}

uint32_t HistogramDistance(const ColorHistogram& reference, const ColorHistogram& other)
{
    return WeightedDistance(reference, other, {3, 2}, {3, 4});
}

uint32_t HistogramDistance2(const ColorHistogram& reference, const ColorHistogram& other)
{
    return WeightedDistance(reference, other, {1, 2}, {5, 4});
}
