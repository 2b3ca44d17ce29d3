// The colour-similar view, the precise search's spectrum pass and the CSV transfer
// over a library of 100 000 records.
#include "bench/bench_thumbnails.h"
#include "library/color_search.h"
#include "library/csv_transfer.h"
#include "library/spectrum_search.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kRecords = 100000;
constexpr int kDistinctThumbnails = 64;

// One connected library for the whole program, built on first use: every item with a
// thumbnail and a histogram, a caption, two keywords and a URL.
class TransferLibrary {
public:
    static TransferLibrary& Get()
    {
        static TransferLibrary library;
        return library;
    }

    PictureDb db;
    std::string folder;

private:
    // GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict), which
    // it places at the end of the constructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    TransferLibrary()
    {
        folder = StoredPath(m_dir.path()) + "\\";
        std::mt19937 random(4321);
        std::vector<std::vector<uint8_t>> thumbnails;
        std::vector<ColorHistogram> histograms;
        for (int i = 0; i < kDistinctThumbnails; ++i) {
            thumbnails.push_back(NoisyJpeg(random));
            LorixImage image;
            image.Decode(QByteArrayView(reinterpret_cast<const char*>(thumbnails.back().data()),
                                        qsizetype(thumbnails.back().size())));
            histograms.push_back(ComputeImageHistogram(image));
        }
        db.SetDbFolder(folder);
        db.CreateDbFiles();
        db.Connect();
        for (int i = 0; i < kRecords; ++i) {
            PictureRecord record;
            record.path = "Folder" + std::to_string(i % 300) + "\\picture_" + std::to_string(random() % 1000000) +
                          "_" + std::to_string(i) + ".jpg";
            record.title = "Caption, number " + std::to_string(i);
            record.keywords = {"travel", "k" + std::to_string(i % 50)};
            record.url = "http://www.example.com/" + std::to_string(i) + ".html";
            record.entry.kind = kKindPicture;
            record.entry.time = int32_t(1100000000 + random() % 300000000);
            record.SetStars(int(random() % 6));
            db.Add(record.path, thumbnails[size_t(i % kDistinctThumbnails)], record, 640, 480, 128, 128, -1, false);
            db.GetHistogram(i) = histograms[size_t(i % kDistinctThumbnails)];
        }
        db.FlushDb();
    }
#pragma GCC diagnostic pop

    QTemporaryDir m_dir;
};

void ColorSimilarView(benchmark::State& state)
{
    PictureDb& db = TransferLibrary::Get().db;
    ColorHistogram reference;
    db.ComputeHistogram(12345, &reference);
    for (auto _ : state) {
        state.PauseTiming();
        db.SortByPath();
        state.ResumeTiming();
        db.UpdateColorDistances(&reference, nullptr, kDistanceHueWeighted, false);
        db.SortBySimilarity();
    }
}
BENCHMARK(ColorSimilarView)->Unit(benchmark::kMillisecond);

// One item's share of the spectrum pass: its thumbnail read, decoded and transformed.
void SpectrumOfOneItem(benchmark::State& state)
{
    PictureDb& db = TransferLibrary::Get().db;
    int index = 0;
    for (auto _ : state) {
        LorixImage spectrum;
        if (!FftMagnitudeImage(db, index++ % kMinRefinedItems, spectrum, false))
            state.SkipWithError("no spectrum");
    }
}
BENCHMARK(SpectrumOfOneItem)->Unit(benchmark::kMicrosecond);

// The head of 60 under a fresh colour order, the flush of the whole library included.
void RefineHeadByFft(benchmark::State& state)
{
    PictureDb& db = TransferLibrary::Get().db;
    ColorHistogram reference;
    db.ComputeHistogram(777, &reference);
    for (auto _ : state) {
        state.PauseTiming();
        db.UpdateColorDistances(&reference, nullptr, kDistanceHueWeighted, false);
        state.ResumeTiming();
        RefineByFft(db, true, false, kMinRefinedItems, [](const std::string&) {});
    }
}
BENCHMARK(RefineHeadByFft)->Unit(benchmark::kMillisecond);

void ExportCsvFile(benchmark::State& state)
{
    TransferLibrary& library = TransferLibrary::Get();
    for (auto _ : state) {
        if (!ExportCsv(library.db, library.folder + "export.csv"))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(ExportCsvFile)->Unit(benchmark::kMillisecond);

// Every line names an item: the import's sort, lookups, record updates and flushes.
void ImportCsvFile(benchmark::State& state)
{
    TransferLibrary& library = TransferLibrary::Get();
    ExportCsv(library.db, library.folder + "import.csv");
    std::vector<int> selection = {1, 2, 3};
    for (auto _ : state) {
        const CsvImportReport report =
            ImportCsv(library.db, library.folder + "import.csv", selection, [](const std::string&) {});
        if (report.updated != kRecords)
            state.SkipWithError("import did not update every item");
    }
}
BENCHMARK(ImportCsvFile)->Unit(benchmark::kMillisecond);

}  // namespace
