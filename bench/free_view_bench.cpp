// The free view's visible set over a library of 100 000 items spread over ten years,
// about 27 a day, below the axis in five rows: at the zoom a run starts with, at the
// widest zoom the view allows, and the whole ten years in one window.
#include "bench/shared_for_run.h"
#include "image/lorix_image.h"
#include "library/picture_db.h"
#include "picture_view/free_view_rules.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr int kRecords = 100000;
constexpr double kFirstDay = 12000.0;  // 2002
constexpr double kSpanDays = 3650.0;
constexpr double kTimeStepDays = 1.0 / 6.0;

std::vector<uint8_t> SmallJpeg()
{
    LorixImage image(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetPixel(x, y, RgbColor{uint8_t(x * 8), uint8_t(y * 8), 90});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 80);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// One library for the whole program, in date order.
struct TimeAxisLibrary {
    TimeAxisLibrary()
    {
        std::mt19937 random(77);
        std::uniform_real_distribution<double> day(kFirstDay, kFirstDay + kSpanDays);
        const std::vector<uint8_t> jpeg = SmallJpeg();
        db.SetDbFolder(StoredPath(dir.path()) + "\\");
        db.CreateDbFiles();
        db.Connect();
        for (int i = 0; i < kRecords; ++i) {
            PictureRecord record;
            record.path = "Site\\page_" + std::to_string(i) + ".url";
            record.entry.kind = kKindFile;
            record.entry.time = int32_t(day(random) * 86400.0);
            record.entry.y = float(-0.2 - 0.1 * (i % 5));
            record.entry.sourceWidth = 640;
            record.entry.sourceHeight = 480;
            db.Add(record.path, jpeg, record, 640, 480, 32, 32, -1, false);
        }
        db.SortByDate();
    }

    QTemporaryDir dir;
    PictureDb db;
};

ViewCamera CameraAt(double zoom)
{
    ViewCamera camera;
    camera.marginLeft = 160;
    camera.marginTop = 0;
    camera.marginRight = 0;
    camera.marginBottom = 0;
    camera.centerX = kFirstDay + kSpanDays / 2;
    camera.zoom = zoom;
    camera.SetClientSize(1000, 700);
    return camera;
}

// The whole update the window runs: camera, order check, query, box tests and the
// thumbnails of what is in sight. Warm: the thumbnails are in memory from an update
// before the timing, as on every update after the first at one place. Cold: every
// update decodes them all, as the first after a jump does. Left to itself the
// benchmark would time one cold round or many warm ones depending on the machine.
void UpdateVisibleItemsAt(benchmark::State& state, double zoom, bool cold)
{
    PictureDb& db = SharedForRun<TimeAxisLibrary>::Get().db;
    ViewCamera camera = CameraAt(zoom);
    std::vector<int> visible;
    auto freeAll = [&db] {
        for (int i = 0; i < db.Count(); ++i)
            if (db.Record(i).Thumbnail())
                db.FreeThumbnail(i);
    };
    freeAll();
    RefreshVisibleSet(db, camera, kTimeStepDays, visible);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            freeAll();
            state.ResumeTiming();
        }
        RefreshVisibleSet(db, camera, kTimeStepDays, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = double(visible.size());
}

void UpdateVisibleItemsDefaultZoom(benchmark::State& state)
{
    UpdateVisibleItemsAt(state, 0.9, state.range(0) != 0);
}
BENCHMARK(UpdateVisibleItemsDefaultZoom)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void UpdateVisibleItemsWidestViewZoom(benchmark::State& state)
{
    UpdateVisibleItemsAt(state, 0.1, state.range(0) != 0);
}
BENCHMARK(UpdateVisibleItemsWidestViewZoom)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten years in one window put every record in sight. The thumbnails of all of them
// would not fit in memory (100 000 x 48 KB), so this measures the set alone.
void VisibleSetWholeSpan(benchmark::State& state)
{
    PictureDb& db = SharedForRun<TimeAxisLibrary>::Get().db;
    const ViewCamera camera = CameraAt(2.0 / kSpanDays);
    std::vector<int> visible;
    for (auto _ : state) {
        visible.clear();
        CollectVisibleItems(db, camera, kTimeStepDays, visible);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = double(visible.size());
}
BENCHMARK(VisibleSetWholeSpan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksThenRelease<TimeAxisLibrary>(argc, argv);
}
