// A bookmark's thumbnail from a loaded page: how long after the end of the load the
// page's first real frame can be grabbed (the engine still shows a blank view right at
// the end; target: within 100 ms), and what turning that capture into the library's
// 128 x 128 thumbnail costs (square crop, resample, JPEG, colour histogram; target:
// under 5 ms). Each is reported as the median of its repetitions. Runs under a display
// (xvfb-run), as the engine draws nothing offscreen.
#include "browser/page_capture.h"
#include "image/lorix_image.h"
#include "library/color_histogram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>

namespace {

constexpr int kThumbnailSide = 128;

QString ColourfulPage(int n)
{
    return QStringLiteral("<html><body style='margin:0;background:#%1'><h1>Page %2</h1>"
                          "<p style='color:#fff;background:#333'>text text text</p></body></html>")
        .arg(0x204060 + n * 0x010203, 6, 16, QChar(u'0'))
        .arg(n);
}

bool LoadAndWait(QWebEngineView& view, const QString& html)
{
    QEventLoop loop;
    bool ok = false;
    const auto connection = QObject::connect(view.page(), &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    view.setHtml(html);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

void BM_FirstFrameAfterLoad(benchmark::State& state)
{
    QWebEngineView view;
    view.resize(1024, 768);
    view.show();
    int n = 0;
    for (auto _ : state) {
        if (!LoadAndWait(view, ColourfulPage(++n))) {
            state.SkipWithError("the page did not load");
            return;
        }
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        QImage capture;
        CapturePage(view, &capture, 1000);
        state.SetIterationTime(double(sinceLoad.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(capture.constBits());
    }
}
BENCHMARK(BM_FirstFrameAfterLoad)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ThumbnailFromCapture(benchmark::State& state)
{
    QImage page(1024, 768, QImage::Format_RGB888);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    const QImage capture = page.copy(0, 0, CaptureSide(page.width(), page.height()),
                                     CaptureSide(page.width(), page.height()));
    for (auto _ : state) {
        LorixImage image;
        image.FromQImage(capture);
        image.Resample(kThumbnailSide, kThumbnailSide);
        QByteArray jpeg;
        image.Encode(jpeg, kFormatJpg, 90);
        const ColorHistogram histogram = ComputeImageHistogram(image);
        benchmark::DoNotOptimize(jpeg.data());
        benchmark::DoNotOptimize(histogram.bins.data());
    }
}
BENCHMARK(BM_ThumbnailFromCapture)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
