// What one page thumbnail of the import costs: the capture helper started for one page
// and waited for, process start included, as every page once paid; one page handed to a
// helper already running, as the import now hands them; for bare picture addresses,
// where the helper waits until the picture is drawn; and for a page holding a picture
// beside one that never comes, where it waits for the one and not for the other. The
// helper is the one in LORIX_BUILD_BIN when set, so an older build can be compared.
//
// The captures of a first start: 30 Internet shortcuts to loopback pages, each a colour
// of its own, imported with page captures (target: within 0.3 s a page), once through
// one helper run and once with a helper started for every page, in the same run.
//
// A bookmark's thumbnail from a loaded page: how long after the end of the load the
// page's first real frame can be grabbed (the engine still shows a blank view right at
// the end; target: within 100 ms), and what turning that capture into the library's
// 128 x 128 thumbnail costs (square crop, resample, JPEG, colour histogram; target:
// under 5 ms). Each is reported as the median of its repetitions. Runs under a display
// (xvfb-run), as the engine draws nothing offscreen.
#include "browser/page_capture.h"
#include "image/lorix_image.h"
#include "library/capture_request.h"
#include "library/color_histogram.h"
#include "library/import_engine.h"
#include "bench/no_progress.h"
#include "library/item_thumbnail.h"
#include "library/picture_db.h"
#include "platform/native_path.h"
#include "tests/support/loopback_http_server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

enum HelperPage { kLightPage = 0, kJpegPicture = 1, kPngPicture = 2, kPicturePage = 3 };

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

QString BuiltHelper()
{
    return QDir(qEnvironmentVariable("LORIX_BUILD_BIN", QStringLiteral(LORIX_TEST_BUILD_BIN)))
        .filePath(QStringLiteral("dalweb_cui"));
}

void ServeHelperPages(LoopbackHttpServer& server)
{
    server.Serve("/light.html", "<html><body style='margin:0;background:#f4f0e0'><h1>Page</h1>"
                                "<p>text text text</p></body></html>");
    server.Serve("/light.jpg", {.body = PictureBytes("JPG"), .headers = {{"Content-Type", "image/jpeg"}}});
    server.Serve("/light.png", {.body = PictureBytes("PNG"), .headers = {{"Content-Type", "image/png"}}});
    server.Serve("/pictures.html", "<html><body style='margin:0;background:#f4f0e0'><img src='/light.png'>"
                                   "<img src='/missing.png' width=32 height=32></body></html>");
}

// Both capture benchmarks time the same four pages, each by its own clock, five pages a round.
void EveryKindOfPage(benchmark::internal::Benchmark* b)
{
    for (int page : {kLightPage, kJpegPicture, kPngPicture, kPicturePage})
        b->Arg(page);
    b->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

const char* const kHelperPaths[] = {"/light.html", "/light.jpg", "/light.png", "/pictures.html"};

void BM_HelperCapture(benchmark::State& state)
{
    LoopbackHttpServer server;
    ServeHelperPages(server);
    const QString url = QString::fromStdString(server.Url(kHelperPaths[state.range(0)]));
    QTemporaryDir outputs;
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        QProcess process;
        process.start(BuiltHelper(), {url, outputs.filePath(QStringLiteral("page.bmp")), QStringLiteral("512")});
        if (!process.waitForFinished(90000) || process.exitCode() != 0) {
            state.SkipWithError("the helper failed");
            return;
        }
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_HelperCapture)->Apply(EveryKindOfPage);

// One request line to a helper already running, up to its answer; the helper's start
// and its first page are left out.
void BM_ServedCapture(benchmark::State& state)
{
    LoopbackHttpServer server;
    ServeHelperPages(server);
    const QString url = QString::fromStdString(server.Url(kHelperPaths[state.range(0)]));
    QTemporaryDir outputs;
    QProcess helper;
    helper.start(BuiltHelper(), {QString::fromLatin1(kCapturePagesOption)});
    const auto capture = [&] {
        helper.write(CaptureRequestLine({url, outputs.filePath(QStringLiteral("page.bmp")), QStringLiteral("512")}));
        while (!helper.canReadLine())
            if (!helper.waitForReadyRead(90000))
                return false;
        int exitCode = -1;
        return ReadCaptureAnswer(helper.readLine(), &exitCode) && exitCode == 0;
    };
    if (!helper.waitForStarted() || !capture()) {
        state.SkipWithError("the helper failed");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer page;
        page.start();
        if (!capture()) {
            state.SkipWithError("the helper failed");
            return;
        }
        state.SetIterationTime(double(page.nsecsElapsed()) / 1e9);
    }
    helper.closeWriteChannel();
    helper.waitForFinished();
}
BENCHMARK(BM_ServedCapture)->Apply(EveryKindOfPage);

constexpr int kFavorites = 30;
enum HelperRuns { kOneHelperRun = 0, kHelperRunPerPage = 1 };

// Stands in the program folder for the helper. With a helper run for every page it
// starts the real helper once for each request line, as the import did before it kept
// one running, and answers with that run's exit code.
QByteArray HelperStandIn(int runs)
{
    const QByteArray helper = BuiltHelper().toLocal8Bit();
    if (runs == kOneHelperRun)
        return "#!/bin/sh\nexec '" + helper + "' \"$@\"\n";
    return "#!/bin/bash\n"
           "while IFS= read -r line; do\n"
           "  IFS=$'\\t' read -r -a fields <<< \"$line\"\n"
           "  args=()\n"
           "  for field in \"${fields[@]}\"; do args+=(\"$(printf '%b' \"${field//%/\\\\x}\")\"); done\n"
           "  '" + helper + "' \"${args[@]}\" < /dev/null > /dev/null\n"
           "  echo $?\n"
           "done\n";
}

// A first start's captures: the import of 30 shortcuts to pages of their own colour,
// with a page capture for each, into an empty library; once, as 30 pages are already
// a fair sample and a helper run a page makes a round take a minute. Reported a page.
void BM_ImportWithCaptures(benchmark::State& state)
{
    LoopbackHttpServer server;
    for (int i = 0; i < kFavorites; ++i)
        server.Serve("/page" + std::to_string(i) + ".html", ColourfulPage(i).toStdString());
    int failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        qputenv("LORIX_PROGRAM_DIR", dir.path().toLocal8Bit());
        QFile helper(dir.filePath(QStringLiteral("dalweb_cui")));
        helper.open(QIODevice::WriteOnly);
        helper.write(HelperStandIn(int(state.range(0))));
        helper.close();
        helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(dir.path()).mkpath(QStringLiteral("Favorites/links"));
        QDir(dir.path()).mkpath(QStringLiteral("ScreenShots"));
        for (int i = 0; i < kFavorites; ++i) {
            QFile file(dir.filePath(QStringLiteral("Favorites/links/site%1.url").arg(i, 2, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
            file.write("[InternetShortcut]\r\nURL=" +
                       QByteArray::fromStdString(server.Url("/page" + std::to_string(i) + ".html")) + "\r\n");
        }
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        db.CreateDbFiles();
        db.Connect();
        ItemThumbnailMaker thumbnails;
        ImportZoneSwitch zone;
        ImportClock clock;
        ImportEngine engine(db, thumbnails, zone, clock);
        engine.options.otherExtensions = {"URL"};
        engine.options.webCapture = true;
        engine.options.screenShotsFolder = ProgramDir() + "ScreenShots\\";
        NoProgress progress;
        state.ResumeTiming();
        const ImportResult result = engine.Run(false, ProgramDir() + "Favorites\\", {}, progress);
        state.PauseTiming();
        if (db.Count() != kFavorites || result.added != kFavorites)
            state.SkipWithError("not every shortcut was imported");
        failures += kFavorites - int(QDir(dir.filePath(QStringLiteral("ScreenShots"))).entryList(QDir::Files).size());
        db.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFavorites);
    state.counters["per_page"] = benchmark::Counter(double(state.iterations() * kFavorites),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pages_without_capture"] = failures;
}
BENCHMARK(BM_ImportWithCaptures)
    ->Arg(kOneHelperRun)
    ->Arg(kHelperRunPerPage)
    ->Iterations(1)
    ->UseRealTime()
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
