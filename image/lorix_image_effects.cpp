/*
 * Resizes, crops, sharpens and edge-detects a LorixImage, converts single colours between RGB and
 * HSL, and draws a picture's Fourier magnitude. Free helpers work on raw planes, rows and number
 * arrays; the members that return bool check their arguments first and give false before any pixel
 * changes. Colour rows are stored bottom row first in blue, green, red order, with alpha in a
 * separate packed plane, so a change of size must treat both planes alike.
 */
#include "image/lorix_image.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// One channel-interleaved plane: the colour rows (3 channels, padded) or the
// alpha plane (1 channel, packed).
struct Plane {
    uint8_t* data;
    int width;
    int height;
    size_t stride;
    int channels;
};

// The resamplers step through the source by its channel count but copy as many channels as the
// target has, so both must agree.
struct ConstPlane {
    const uint8_t* data;
    int width;
    int height;
    size_t stride;
    int channels;
};

// Each target pixel takes the source pixel under its centre: 4 pixels to 2 picks columns 1 and 3.
// As 2x + 1 stays below 2 * dst.width, the index never reaches src.width and needs no clamp.
void ResampleNearest(const ConstPlane& src, const Plane& dst)
{
    std::vector<int> sourceX(dst.width);
    for (int x = 0; x < dst.width; ++x)
        sourceX[x] = static_cast<int>((2LL * x + 1) * src.width / (2LL * dst.width));
    for (int y = 0; y < dst.height; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * src.height / (2LL * dst.height));
        const uint8_t* in = src.data + sy * src.stride;
        uint8_t* out = dst.data + y * dst.stride;
        for (int x = 0; x < dst.width; ++x)
            for (int c = 0; c < dst.channels; ++c)
                out[x * dst.channels + c] = in[sourceX[x] * src.channels + c];
    }
}

// Two source samples and the weight of the second on a 0..256 scale.
struct Tap {
    int first;
    int second;
    int weight;
};

// Pixel centres map onto pixel centres, so a shrink or stretch stays
// centred and the border pixels are repeated rather than faded to black.
std::vector<Tap> BilinearTaps(int sourceLength, int targetLength)
{
    std::vector<Tap> taps(targetLength);
    for (int i = 0; i < targetLength; ++i) {
        // Shrinking 4 to 2 gives s = 0.5 and 2.5, even mixes of two samples. Stretching 2 to 4
        // gives -0.25, 0.25, 0.75 and 1.25, and the outer two are clamped to 0 and 1.
        double s = (i + 0.5) * sourceLength / targetLength - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(sourceLength - 1));
        const int first = static_cast<int>(s);
        // The weight can round up to a full 256, which means the second sample alone. At the last
        // sample, second repeats first to stay inside the row.
        const int weight = static_cast<int>(std::lround((s - first) * 256));
        taps[i] = {first, std::min(first + 1, sourceLength - 1), weight};
    }
    return taps;
}

void ResampleBilinear(const ConstPlane& src, const Plane& dst)
{
    const std::vector<Tap> columns = BilinearTaps(src.width, dst.width);
    const std::vector<Tap> rows = BilinearTaps(src.height, dst.height);
    for (int y = 0; y < dst.height; ++y) {
        const uint8_t* lower = src.data + rows[y].first * src.stride;
        const uint8_t* upper = src.data + rows[y].second * src.stride;
        const int fy = rows[y].weight;
        uint8_t* out = dst.data + y * dst.stride;
        for (int x = 0; x < dst.width; ++x) {
            const int a = columns[x].first * src.channels;
            const int b = columns[x].second * src.channels;
            const int fx = columns[x].weight;
            for (int c = 0; c < dst.channels; ++c) {
                const int low = lower[a + c] * (256 - fx) + lower[b + c] * fx;
                const int high = upper[a + c] * (256 - fx) + upper[b + c] * fx;
                // Both weightings together scale by 65536, which the shift removes after 32768 has
                // rounded to nearest. The largest sum, 255 * 65536 + 32768, fits an int and gives
                // 255, so no clamp is needed.
                out[x * dst.channels + c] = static_cast<uint8_t>((low * (256 - fy) + high * fy + 32768) >> 16);
            }
        }
    }
}

void ResamplePlane(const ConstPlane& src, const Plane& dst, ResampleMode mode)
{
    if (mode == kResampleNearest)
        ResampleNearest(src, dst);
    else
        ResampleBilinear(src, dst);
}

// Dividing by the sum makes the weights add up to 1, which keeps the brightness. Radius 2 gives
// sigma 1 and weights of about 0.054, 0.244, 0.403, 0.244 and 0.054. The radius must be above 0,
// as sigma is a divisor.
std::vector<double> GaussianKernel(double radius)
{
    const int half = std::max(1, static_cast<int>(std::ceil(radius)));
    const double sigma = radius / 2;
    std::vector<double> kernel(2 * half + 1);
    double sum = 0;
    for (int i = -half; i <= half; ++i) {
        kernel[i + half] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[i + half];
    }
    for (double& weight : kernel)
        weight /= sum;
    return kernel;
}

// Both halves of the blur sum a block of neighbouring values at a time, so the
// compiler can vectorise across the block while every single sum still adds
// its terms in kernel order.
constexpr int kBlock = 8;

// Horizontal half of the blur, clamped at the borders so a flat picture blurs
// to itself; each sum runs from the left.
std::vector<double> BlurAcross(const LorixImage& image, const std::vector<double>& kernel)
{
    const int width = image.Width();
    const int height = image.Height();
    const int half = static_cast<int>(kernel.size() / 2);
    const int rowLength = width * 3;
    std::vector<double> across(static_cast<size_t>(rowLength) * height);
    // Inner columns whose whole window lies inside the row.
    const int innerFirst = std::min(half, width);
    // Width 10 with half 2 has inner columns 2 to 7. Width 3 with half 2 has none: both limits are
    // 2, and the edge loops take all three columns.
    const int innerEnd = std::max(innerFirst, width - half);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = image.RowBgr(y);
        double* out = across.data() + static_cast<size_t>(y) * rowLength;
        int i = innerFirst * 3;
        // i counts channel values, not pixels, so a block may start or end inside a pixel; the
        // same channel of the next pixel is 3 values on in any case.
        for (; i + kBlock <= innerEnd * 3; i += kBlock) {
            double sums[kBlock] = {};
            for (int k = -half; k <= half; ++k)
                for (int j = 0; j < kBlock; ++j)
                    sums[j] += kernel[k + half] * row[i + j + k * 3];
            std::copy_n(sums, kBlock, out + i);
        }
        for (; i < innerEnd * 3; ++i) {
            double sum = 0;
            for (int k = -half; k <= half; ++k)
                sum += kernel[k + half] * row[i + k * 3];
            out[i] = sum;
        }
        // The clamped index lets the border pixel stand in for the missing ones: at x = 0 with
        // half 2, columns 0, 0, 0, 1 and 2 are read.
        auto edge = [&](int x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = -half; k <= half; ++k)
                    sum += kernel[k + half] * row[std::clamp(x + k, 0, width - 1) * 3 + c];
                out[x * 3 + c] = sum;
            }
        };
        for (int x = 0; x < innerFirst; ++x)
            edge(x);
        for (int x = innerEnd; x < width; ++x)
            edge(x);
    }
    return across;
}

// Vertical half of the blur for one row; each sum runs from below.
void BlurDown(const std::vector<double>& across, int rowLength, int height, int y,
              const std::vector<double>& kernel, std::vector<double>& out)
{
    const int taps = static_cast<int>(kernel.size());
    const int half = taps / 2;
    // The clamping is done once here, so the sums below need no bounds checks. Row 2 of 3 with
    // five taps reads rows 0, 1, 2, 2 and 2.
    std::vector<const double*> rows(taps);
    for (int k = 0; k < taps; ++k)
        rows[k] = across.data() + static_cast<size_t>(std::clamp(y + k - half, 0, height - 1)) * rowLength;
    int i = 0;
    for (; i + kBlock <= rowLength; i += kBlock) {
        double sums[kBlock] = {};
        for (int k = 0; k < taps; ++k)
            for (int j = 0; j < kBlock; ++j)
                sums[j] += kernel[k] * rows[k][i + j];
        std::copy_n(sums, kBlock, out.begin() + i);
    }
    for (; i < rowLength; ++i) {
        double sum = 0;
        for (int k = 0; k < taps; ++k)
            sum += kernel[k] * rows[k][i];
        out[i] = sum;
    }
}

// std::lround without the library call: halves away from zero. Exact for the
// channel range, where the fraction v - trunc(v) carries no rounding error.
long RoundHalfAway(double value)
{
    // The cast cuts towards zero and the comparisons correct by one: 2.5 gives 2 + 1, and -2.5
    // gives -2 - 1.
    const auto whole = static_cast<long>(value);
    const double fraction = value - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

bool IsPowerOfTwo(int n)
{
    // A power of two has one bit set, so 64 & 63 is 0, while 96 & 95 leaves 64. Zero would pass
    // the bit test, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

// exp(-2 pi i k / n) for k < n / 2, made once per length: a table is both faster and
// more exact than a running product of one step.
const std::vector<std::complex<double>>& Twiddles(size_t n)
{
    // Each power-of-two length has its own slot. The outer vector is never resized, so a returned
    // reference holds while the thread lives, and tables kept per thread need no lock.
    thread_local std::vector<std::vector<std::complex<double>>> tables(64);
    size_t log2 = 0;
    while ((size_t(1) << log2) < n)
        ++log2;
    std::vector<std::complex<double>>& table = tables[log2];
    if (table.size() != n / 2) {
        table.resize(n / 2);
        for (size_t k = 0; k < n / 2; ++k) {
            const double angle = -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
            table[k] = {std::cos(angle), std::sin(angle)};
        }
    }
    return table;
}

// The products are written out: std::complex's operator* guards against infinities
// that these finite values never hold, and costs the spectrum search most of its time.
void Fft(std::vector<std::complex<double>>& data)
{
    // Transforms in place and without scaling, which is left to the caller. The length must be a
    // power of two, because each pass doubles the block length until it reaches n.
    const size_t n = data.size();
    // Puts the values in bit-reversed order, with j as the reversed i. For n = 8, 1 swaps with 4
    // and 3 with 6; the test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // std::complex is laid out as two doubles, real first, which the standard guarantees.
    auto* values = reinterpret_cast<double*>(data.data());
    const auto* twiddles = reinterpret_cast<const double*>(Twiddles(n).data());
    // Each pass joins two transforms of half the length into one. The table is made for n, so
    // shorter lengths skip through it: n = 8 with length 4 has stride 2 and uses entries 0 and 2.
    for (size_t length = 2; length <= n; length <<= 1) {
        const size_t half = length / 2;
        const size_t stride = n / length;
        for (size_t start = 0; start < n; start += length) {
            for (size_t k = 0; k < half; ++k) {
                const double wr = twiddles[2 * k * stride];
                const double wi = twiddles[2 * k * stride + 1];
                double* even = values + 2 * (start + k);
                double* odd = even + 2 * half;
                const double re = odd[0] * wr - odd[1] * wi;
                const double im = odd[0] * wi + odd[1] * wr;
                const double er = even[0];
                const double ei = even[1];
                even[0] = er + re;
                even[1] = ei + im;
                odd[0] = er - re;
                odd[1] = ei - im;
            }
        }
    }
}

// Transforms every row, then every column of the result. Fft needs its values side by side and
// takes the length from the vector, so each line goes through a buffer that is resized between the
// two passes.
void Fft2d(std::vector<std::complex<double>>& data, int width, int height)
{
    std::vector<std::complex<double>> line(width);
    for (int y = 0; y < height; ++y) {
        std::copy_n(data.begin() + static_cast<ptrdiff_t>(y) * width, width, line.begin());
        Fft(line);
        std::copy(line.begin(), line.end(), data.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    line.resize(height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[y] = data[static_cast<size_t>(y) * width + x];
        Fft(line);
        for (int y = 0; y < height; ++y)
            data[static_cast<size_t>(y) * width + x] = line[y];
    }
}

// The weights add up to 1000 and the 500 rounds to nearest: pure red gives 76745 / 1000 = 76, and
// white stays 255.
int GreyOf(RgbColor color)
{
    return (color.red * 299 + color.green * 587 + color.blue * 114 + 500) / 1000;
}

// The classic integer conversion on a 0..255 scale; hue, saturation and
// lightness all share the one maximum.
constexpr int kHslMax = 255;
// Integer division makes a sixth of this scale 42, a half 127 and two thirds 170. Pure blue also
// has hue 170, so a grey is told by its saturation of 0, not by kUndefinedHue.
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHslMax * 2 / 3;

// Climbs from n1 to n2 in the first sixth, holds n2 to the half, falls back by two thirds and then
// stays at n1. HslToRgb shifts the hue by at most 85, so one wrap is enough. From 0 to 255, hue 21
// gives 5376 / 42 = 128.
int HueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += kHslMax;
    if (hue > kHslMax)
        hue -= kHslMax;
    if (hue < kHslMax / 6)
        return n1 + ((n2 - n1) * hue + kHslMax / 12) / (kHslMax / 6);
    if (hue < kHslMax / 2)
        return n2;
    if (hue < kHslMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHslMax * 2 / 3 - hue) + kHslMax / 12) / (kHslMax / 6);
    return n1;
}

uint8_t ToChannel(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

// The result is built in a second image, since the source is read until the end, and then replaces
// this one whole, so size, rows and alpha stay in step.
bool LorixImage::Resample(int width, int height, ResampleMode mode)
{
    if (!IsValid() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (mode != kResampleBilinear && mode != kResampleNearest)
        return false;
    LorixImage target(width, height, HasAlpha() ? 32 : 24);
    ResamplePlane({m_bits.data(), m_width, m_height, static_cast<size_t>(m_rowBytes), 3},
                  {target.m_bits.data(), width, height, static_cast<size_t>(target.m_rowBytes), 3}, mode);
    if (HasAlpha())
        ResamplePlane({m_alpha.data(), m_width, m_height, static_cast<size_t>(m_width), 1},
                      {target.m_alpha.data(), width, height, static_cast<size_t>(width), 1}, mode);
    *this = std::move(target);
    return true;
}

bool LorixImage::Crop(int left, int top, int right, int bottom)
{
    // Clamping first lets the rectangle hang over the border and keeps the part inside; one wholly
    // outside ends up empty and fails. right and bottom are exclusive.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (!IsValid() || left >= right || top >= bottom)
        return false;
    LorixImage cut(right - left, bottom - top, HasAlpha() ? 32 : 24);
    // Arguments count from the top, stored rows from the bottom: at height 100, top 10 and bottom
    // 30 mean stored rows 70 to 89.
    const int firstRow = m_height - bottom;
    for (int y = 0; y < cut.m_height; ++y) {
        std::copy_n(RowBgr(firstRow + y) + left * 3, cut.m_width * 3, cut.RowBgr(y));
        if (HasAlpha())
            std::copy_n(m_alpha.begin() + static_cast<ptrdiff_t>(firstRow + y) * m_width + left, cut.m_width,
                        cut.m_alpha.begin() + static_cast<ptrdiff_t>(y) * cut.m_width);
    }
    *this = std::move(cut);
    return true;
}

HslColor LorixImage::RgbToHsl(RgbColor rgb)
{
    const int r = rgb.red;
    const int g = rgb.green;
    const int b = rgb.blue;
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int lightness = ((high + low) * kHslMax + kRgbMax) / (2 * kRgbMax);
    // Greys must leave before the divisions by spread. Unequal channels also keep high + low
    // between 1 and 509, so neither saturation divisor is 0.
    if (high == low)
        return {kUndefinedHue, 0, static_cast<uint8_t>(lightness)};
    const int spread = high - low;
    const int saturation = lightness <= kHslMax / 2
        ? (spread * kHslMax + (high + low) / 2) / (high + low)
        : (spread * kHslMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
    // A delta is a channel's distance below the maximum, with the full spread as 42. For 255, 128,
    // 0 they are 0, 21 and 42, and red as the maximum gives hue 42 - 21 = 21.
    const int redDelta = ((high - r) * (kHslMax / 6) + spread / 2) / spread;
    const int greenDelta = ((high - g) * (kHslMax / 6) + spread / 2) / spread;
    const int blueDelta = ((high - b) * (kHslMax / 6) + spread / 2) / spread;
    int hue;
    if (r == high)
        hue = blueDelta - greenDelta;
    else if (g == high)
        hue = kHslMax / 3 + redDelta - blueDelta;
    else
        hue = kHslMax * 2 / 3 + greenDelta - redDelta;
    // A red with more blue than green comes out negative: 255, 0, 128 gives 21 - 42 = -21, which
    // wraps to 234.
    if (hue < 0)
        hue += kHslMax;
    if (hue > kHslMax)
        hue -= kHslMax;
    return {static_cast<uint8_t>(hue), ToChannel(saturation), static_cast<uint8_t>(lightness)};
}

RgbColor LorixImage::HslToRgb(HslColor hsl)
{
    const int hue = hsl.hue;
    const int lightness = hsl.lightness;
    const int saturation = hsl.saturation;
    if (saturation == 0) {
        const uint8_t grey = ToChannel(lightness * kRgbMax / kHslMax);
        return {grey, grey, grey};
    }
    // magic2 is the highest channel level and magic1 the lowest, mirrored about the lightness. Hue
    // 21, saturation 255 and lightness 128 give 255 and 1, so 255, 128, 0 returns from a round
    // trip as 255, 128, 1.
    const int magic2 = lightness <= kHslMax / 2
        ? (lightness * (kHslMax + saturation) + kHslMax / 2) / kHslMax
        : lightness + saturation - (lightness * saturation + kHslMax / 2) / kHslMax;
    const int magic1 = 2 * lightness - magic2;
    auto channel = [&](int channelHue) {
        return ToChannel((HueToRgb(magic1, magic2, channelHue) * kRgbMax + kHslMax / 2) / kHslMax);
    };
    return {channel(hue + kHslMax / 3), channel(hue), channel(hue - kHslMax / 3)};
}

bool LorixImage::UnsharpMask(double radius, double amount, int threshold)
{
    // The form !(radius > 0) also refuses NaN. A negative amount is accepted and pulls pixels
    // towards the blur.
    if (!IsValid() || !(radius > 0) || threshold < 0)
        return false;
    const std::vector<double> kernel = GaussianKernel(radius);
    const std::vector<double> across = BlurAcross(*this, kernel);
    // The rows change only after the horizontal pass has read them all, so each
    // row is blurred down and sharpened in turn.
    const int rowLength = m_width * 3;
    std::vector<double> blurred(rowLength);
    for (int y = 0; y < m_height; ++y) {
        BlurDown(across, rowLength, m_height, y, kernel, blurred);
        uint8_t* row = RowBgr(y);
        for (int i = 0; i < rowLength; ++i) {
            // The blur is rounded before the comparison. A 120 over a blur of 100.4 differs by 20:
            // threshold 20 leaves it alone, while threshold 19 with amount 0.5 makes it 130.
            const int difference = row[i] - static_cast<int>(RoundHalfAway(blurred[i]));
            if (std::abs(difference) > threshold)
                row[i] = ToChannel(static_cast<int>(RoundHalfAway(row[i] + amount * difference)));
        }
    }
    return true;
}

bool LorixImage::Edge(int kernelSize)
{
    if (!IsValid() || kernelSize < 1)
        return false;
    LorixImage edges(m_width, m_height, 24);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            uint8_t high[3] = {0, 0, 0};
            uint8_t low[3] = {255, 255, 255};
            // The window runs from the pixel towards higher x and y and is cut off at the borders,
            // so it holds at least the pixel itself. Channel values 10, 40 and 25 give 30;
            // kernelSize 1 gives black.
            for (int wy = y; wy < std::min(y + kernelSize, m_height); ++wy)
                for (int wx = x; wx < std::min(x + kernelSize, m_width); ++wx) {
                    const uint8_t* p = PixelAt(wx, wy);
                    for (int c = 0; c < 3; ++c) {
                        high[c] = std::max(high[c], p[c]);
                        low[c] = std::min(low[c], p[c]);
                    }
                }
            uint8_t* out = edges.PixelAt(x, y);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(high[c] - low[c]);
        }
    // Only the colour rows are taken over, so alpha stays as it was.
    m_bits = std::move(edges.m_bits);
    return true;
}

bool LorixImage::FftMagnitude(LorixImage& magnitude) const
{
    if (!IsValid() || !IsPowerOfTwo(m_width) || !IsPowerOfTwo(m_height))
        return false;
    std::vector<std::complex<double>> spectrum(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* row = RowBgr(y);
        for (int x = 0; x < m_width; ++x) {
            // The grey fills both the real and the imaginary part, which makes each magnitude
            // larger by the square root of 2; largest carries the same factor.
            const double grey = GreyOf({row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
            spectrum[static_cast<size_t>(y) * m_width + x] = {grey, grey};
        }
    }
    Fft2d(spectrum, m_width, m_height);
    // Unitary scaling, then a log scale that maps the largest possible
    // magnitude (a white picture's DC term) to 255.
    const double norm = 1 / std::sqrt(static_cast<double>(m_width) * m_height);
    // A white 8 by 8 picture has a DC magnitude of 64 * 255 * sqrt(2). Scaled by 1/8 it is about
    // 2885, equal to largest, and so maps to 255.
    const double largest = std::numbers::sqrt2 * 255 * std::sqrt(static_cast<double>(m_width) * m_height);
    const double scale = 255 / std::log1p(largest);
    LorixImage result(m_width, m_height, 24);
    for (int y = 0; y < m_height; ++y) {
        // Bins keep the transform's order, so the zero frequency lies in column 0 of stored row 0,
        // the bottom left corner, not in the centre.
        uint8_t* row = result.RowBgr(y);
        for (int x = 0; x < m_width; ++x) {
            const std::complex<double> bin = spectrum[static_cast<size_t>(y) * m_width + x];
            const double length = std::sqrt(bin.real() * bin.real() + bin.imag() * bin.imag());
            const double value = scale * std::log1p(length * norm);
            const uint8_t level = ToChannel(static_cast<int>(RoundHalfAway(value)));
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = level;
        }
    }
    magnitude = std::move(result);
    return true;
}
