// One tick of the thumbnail prefetch and of the eviction over a library of 100 000
// records whose thumbnails are real JPEG payloads in the data file.
#include "bench/bench_thumbnails.h"
#include "bench/shared_for_run.h"
#include "image/lorix_image.h"
#include "library/picture_db.h"
#include "picture_view/thumbnail_prefetch.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

constexpr int kRecords = 100000;
constexpr int kDistinctThumbnails = 16;
// A screenful of the grid in the middle of the library.
const std::vector<int> kDrawn = [] {
    std::vector<int> drawn;
    for (int i = 50000; i < 50040; ++i)
        drawn.push_back(i);
    return drawn;
}();

// Kept open for every benchmark of the run.
struct PrefetchLibrary {
    QTemporaryDir dir;
    PictureDb db;

    PrefetchLibrary()
    {
        std::mt19937 random(99);
        std::vector<std::vector<uint8_t>> jpegs;
        for (int i = 0; i < kDistinctThumbnails; ++i)
            jpegs.push_back(NoisyJpeg(random));
        db.SetDbFolder(StoredPath(dir.path()) + "\\");
        if (!db.CreateDbFiles() || !db.Connect())
            std::abort();
        for (int i = 0; i < kRecords; ++i) {
            PictureRecord record;
            record.path = "Bench\\item_" + std::to_string(i) + ".url";
            record.entry.kind = kKindFile;
            record.entry.time = 1100000000 + i * 60;
            if (!db.Add(record.path, jpegs[size_t(i % kDistinctThumbnails)], record, 640, 480, 128, 128, -1, false))
                std::abort();
        }
    }
};

PictureDb& Library()
{
    return SharedForRun<PrefetchLibrary>::Get().db;
}

std::chrono::steady_clock::time_point Now()
{
    return std::chrono::steady_clock::now();
}

void FreeAll(PictureDb& db)
{
    for (int i = 0; i < db.Count(); ++i)
        if (db.Record(i).Thumbnail())
            db.FreeThumbnail(i);
}

// The window is already decoded: the tick only walks it.
void PrefetchTickWarm(benchmark::State& state)
{
    PictureDb& db = Library();
    PictureDbThumbnails store(db);
    ThumbnailPrefetch prefetch(store, Now, [] {});
    while (db.LoadedThumbnailCount() < 290)
        prefetch.PrefetchThumbnails(kDrawn);
    for (auto _ : state)
        prefetch.PrefetchThumbnails(kDrawn);
    FreeAll(db);
}
BENCHMARK(PrefetchTickWarm)->Unit(benchmark::kMicrosecond);

// Nothing of the window is decoded: the tick decodes until its time is up.
void PrefetchTickCold(benchmark::State& state)
{
    PictureDb& db = Library();
    PictureDbThumbnails store(db);
    ThumbnailPrefetch prefetch(store, Now, [] {});
    int64_t decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreeAll(db);
        state.ResumeTiming();
        prefetch.PrefetchThumbnails(kDrawn);
        decoded += db.LoadedThumbnailCount();
    }
    state.counters["decodes_per_tick"] = benchmark::Counter(double(decoded) / double(state.iterations()));
    FreeAll(db);
}
BENCHMARK(PrefetchTickCold)->Unit(benchmark::kMillisecond);

// The cache is over its limit but everything held lies near the drawn records, so
// the eviction walks the whole library from both ends and frees nothing: its worst case.
void EvictionTickFullWalk(benchmark::State& state)
{
    PictureDb& db = Library();
    PictureDbThumbnails store(db);
    ThumbnailPrefetch prefetch(store, Now, [] {});
    while (db.LoadedThumbnailCount() < 290)
        prefetch.PrefetchThumbnails(kDrawn);
    for (auto _ : state)
        prefetch.EvictThumbnails(kDrawn, 100);
    FreeAll(db);
}
BENCHMARK(EvictionTickFullWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksThenRelease<PrefetchLibrary>(argc, argv);
}
