// What one page thumbnail of the import costs: the capture helper started for one page
// and waited for, process start included (target: at most 0.6 s a light page), and the
// same for bare picture addresses, where the helper waits until the picture is drawn.
// The helper is the one in LORIX_BUILD_BIN when set, so an older build can be compared.
//
// A bookmark's thumbnail from a loaded page: how long after the end of the load the
// page's first real frame can be grabbed (the engine still shows a blank view right at
// the end; target: within 100 ms), and what turning that capture into the library's
// 128 x 128 thumbnail costs (square crop, resample, JPEG, colour histogram; target:
// under 5 ms). Each is reported as the median of its repetitions. Runs under a display
// (xvfb-run), as the engine draws nothing offscreen.
#include "browser/page_capture.h"
#include "image/lorix_image.h"
#include "library/color_histogram.h"
#include "tests/support/loopback_http_server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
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

enum HelperPage { kLightPage = 0, kJpegPicture = 1, kPngPicture = 2 };

std::string PictureBytes(const char* format)
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(0xF0, 0xD0, 0x70));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes.toStdString();
}

void BM_HelperCapture(benchmark::State& state)
{
    LoopbackHttpServer server;
    server.Serve("/light.html", "<html><body style='margin:0;background:#f4f0e0'><h1>Page</h1>"
                                "<p>text text text</p></body></html>");
    server.Serve("/light.jpg", {.body = PictureBytes("JPG"), .headers = {{"Content-Type", "image/jpeg"}}});
    server.Serve("/light.png", {.body = PictureBytes("PNG"), .headers = {{"Content-Type", "image/png"}}});
    const char* paths[] = {"/light.html", "/light.jpg", "/light.png"};
    const QString url = QString::fromStdString(server.Url(paths[state.range(0)]));
    const QString helper = QDir(qEnvironmentVariable("LORIX_BUILD_BIN", QStringLiteral(LORIX_TEST_BUILD_BIN)))
                               .filePath(QStringLiteral("dalweb_cui"));
    QTemporaryDir outputs;
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        QProcess process;
        process.start(helper, {url, outputs.filePath(QStringLiteral("page.bmp")), QStringLiteral("512")});
        if (!process.waitForFinished(90000) || process.exitCode() != 0) {
            state.SkipWithError("the helper failed");
            return;
        }
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_HelperCapture)
    ->Arg(kLightPage)
    ->Arg(kJpegPicture)
    ->Arg(kPngPicture)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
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
