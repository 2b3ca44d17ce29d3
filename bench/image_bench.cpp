/*
 * Times the two JPEG directions of LorixImage: decoding a 1024 x 768 picture with a 128 x 128
 * thumbnail size asked for, and encoding a 128 x 128 picture at quality 75. Both cases draw on the
 * same computed picture, made before their timed loops start.
 */
#include "image/lorix_image.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>

namespace {

// Something like a page capture: gradients and edges, so the encoder and
// decoder do real work rather than coding a flat field.
QImage CaptureLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue flips between 0 and 200 in 16-pixel squares: on row 0 it is 0 for x 0 to 15 and 200
        // for x 16 to 31.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 16 + y / 16) % 2) * 200);
    }
    return image;
}

const QByteArray& CaptureJpeg()
{
    // Encoded on the first call only, so later calls of the benchmark function reuse the same
    // bytes.
    static const QByteArray bytes = [] {
        LorixImage capture;
        capture.FromQImage(CaptureLike(1024, 768));
        QByteArray jpeg;
        capture.Encode(jpeg, kFormatJpg, 90);
        return jpeg;
    }();
    return bytes;
}

void ThumbnailDecodeOfCapture(benchmark::State& state)
{
    const QByteArray& jpeg = CaptureJpeg();
    for (auto _ : state) {
        LorixImage thumbnail;
        if (!thumbnail.DecodeThumbnail(jpeg, QSize(128, 128), kFormatJpg))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(thumbnail.RowBgr(0));
    }
}
BENCHMARK(ThumbnailDecodeOfCapture)->Unit(benchmark::kMicrosecond);

void JpegEncodeOfThumbnail(benchmark::State& state)
{
    LorixImage thumbnail;
    thumbnail.FromQImage(CaptureLike(128, 128));
    QByteArray jpeg;
    for (auto _ : state) {
        if (!thumbnail.Encode(jpeg, kFormatJpg, 75))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(jpeg.data());
    }
}
BENCHMARK(JpegEncodeOfThumbnail)->Unit(benchmark::kMicrosecond);

}  // namespace
