// The import's cost per item: one thumbnail made from a 512 x 512 page capture
// (decode, squeeze with sharpening, JPEG, histogram; the aim is under 5 ms), and a
// whole import of 1 000 Internet shortcuts with icon thumbnails into an empty library.
#include "image/lorix_image.h"
#include "library/color_histogram.h"
#include "library/import_engine.h"
#include "bench/no_progress.h"
#include "library/item_thumbnail.h"
#include "library/picture_db.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kCaptureSide = 512;
constexpr int kShortcuts = 1000;

// The icon thumbnails draw with the widgets' style, which needs an application.
void EnsureApplication()
{
    // Static because QApplication keeps references to argc and argv, which must stay valid as long
    // as it lives.
    static int argc = 1;
    static char name[] = "bench_import";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so a repeated call must not make a second. The
    // platform is set first, as the constructor reads it.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// Text-like blocks over a gradient, near what a captured page looks like.
LorixImage PageCapture()
{
    // The fixed seed gives the same picture on every run, so timings stay comparable.
    std::mt19937 random(7);
    LorixImage image(kCaptureSide, kCaptureSide);
    for (int y = 0; y < kCaptureSide; ++y)
        for (int x = 0; x < kCaptureSide; ++x) {
            // Every other 12-pixel band holds ink, cut into 7-pixel cells of which each fifth is a
            // gap: on row 0, x 0 to 6 is blank and 7 to 34 inked. About a third of the inked
            // pixels fall back to the background.
            bool ink = (y / 12) % 2 == 0 && (x / 7 + y / 12) % 5 != 0 && random() % 3 != 0;
            // Ink lies in 0 to 59 and background in 230 to 254, so neither overflows the byte.
            uint8_t shade = ink ? uint8_t(random() % 60) : uint8_t(230 + (x + y) % 25);
            image.SetPixel(x, y, RgbColor{shade, shade, uint8_t(shade / 2 + 100)});
        }
    return image;
}

class IconThumbnails : public ImportThumbnailSource {
public:
    bool MakeIconThumbnail(const std::string& path, LorixImage* image) override
    {
        return m_maker.MakeIconThumbnail(path, image);
    }
    // Refusing every web capture keeps page loading out of the measured import.
    bool CaptureWebThumbnail(const std::string&, LorixImage*, std::string*, std::string*) override { return false; }

private:
    ItemThumbnailMaker m_maker;
};

void BM_ThumbnailFromCapture(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.bmp"));
    PageCapture().Save(path, kFormatBmp);
    // Each round loads the BMP anew, so the file read counts in the time along with the decoding.
    for (auto _ : state) {
        LorixImage image;
        image.Load(path, kFormatBmp);
        std::vector<uint8_t> jpeg;
        MakeImportThumbnail(image, 95, &jpeg);
        benchmark::DoNotOptimize(ComputeImageHistogram(image));
        benchmark::DoNotOptimize(jpeg.data());
    }
}
BENCHMARK(BM_ThumbnailFromCapture)->Unit(benchmark::kMillisecond);

void BM_ImportShortcuts(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Must come before the ProgramDir() calls below, as the database and the import both have
        // to land in this round's folder.
        qputenv("LORIX_PROGRAM_DIR", dir.path().toLocal8Bit());
        QDir(dir.path()).mkpath(QStringLiteral("Favorites/links"));
        for (int i = 0; i < kShortcuts; ++i) {
            // The number is padded to four digits: 7 gives site0007.url.
            QFile file(dir.filePath(QStringLiteral("Favorites/links/site%1.url").arg(i, 4, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
            file.write("[InternetShortcut]\r\nURL=http://www.example.com/page" + QByteArray::number(i) + "\r\n");
        }
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        db.CreateDbFiles();
        db.Connect();
        IconThumbnails thumbnails;
        ImportZoneSwitch zone;
        ImportClock clock;
        ImportEngine engine(db, thumbnails, zone, clock);
        engine.options.otherExtensions = {"URL"};
        NoProgress progress;
        state.ResumeTiming();
        ImportResult result = engine.Run(false, ProgramDir() + "Favorites\\", {}, progress);
        state.PauseTiming();
        // Checked with the clock stopped; an import that dropped items would otherwise pass for a
        // fast one.
        if (db.Count() != kShortcuts || result.added != kShortcuts)
            state.SkipWithError("not every shortcut was imported");
        // Closed while its folder still exists: dir is declared first, so it is destroyed last.
        db.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kShortcuts);
}
// The fixed three rounds also bound the untimed set-up, which writes 1 000 files each time.
BENCHMARK(BM_ImportShortcuts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
