#pragma once
// Colour histograms of thumbnails and the weighted distances that order the library
// by colour similarity. Hue, saturation and lightness come from the picture class's
// integer HSL conversion on 0..255; stored histograms depend on its exact numbers.
#include <array>
#include <cstdint>

class LorixImage;

inline constexpr int kHistogramBins = 48;
// Bin 0 holding this value marks a histogram that was never computed.
inline constexpr uint16_t kHistogramAbsent = 0xFFFF;
// Similarity key of a record without a histogram: after every possible distance.
inline constexpr uint32_t kNoHistogramKey = 195840;
// Similarity key of a record the similar-thumbnail survey put in no group.
inline constexpr uint32_t kNoGroupKey = 195841;

struct ColorHistogram {
    // Bins 0-15 hue / 16, 16-31 saturation / 16, 32-47 lightness / 16.
    std::array<uint16_t, kHistogramBins> bins{};

    bool IsAbsent() const { return bins[0] == kHistogramAbsent; }
    constexpr void MarkAbsent() { bins.fill(kHistogramAbsent); }
    friend bool operator==(const ColorHistogram&, const ColorHistogram&) = default;
};

// A histogram never computed, to copy from: the records of a large library start out
// with it in one write each rather than zeroed and then marked.
inline constexpr ColorHistogram kAbsentHistogram = [] {
    ColorHistogram absent;
    absent.MarkAbsent();
    return absent;
}();

ColorHistogram ComputeImageHistogram(const LorixImage& image);
// The histogram of a 128 x 128 image of one COLORREF colour (0x00BBGGRR).
ColorHistogram SingleColorHistogram(uint32_t colorref);
// Weights hue 1.5, saturation 0.75, lightness 0.75.
uint32_t HistogramDistance(const ColorHistogram& reference, const ColorHistogram& other);
// Weights hue 0.5, saturation 1.25, lightness 1.25.
uint32_t HistogramDistance2(const ColorHistogram& reference, const ColorHistogram& other);
