// One screen of the thumbnail grid at 1920 x 1080 over a library of 100 000
// bookmark-like records, grouped by month, with the screen's thumbnails decoded: the
// layout pass alone (what every hit test costs), the layout with the painting of the
// whole item area (what every paint costs), the switch to the directory view and a paint
// of it. The budget of a frame is 16 ms. The keys of the search box are timed in the
// program's own window by bench_search_keys.
#include "bench/bench_bookmarks.h"
#include "bench/bench_thumbnails.h"
#include "bench/shared_for_run.h"
#include "image/lorix_image.h"
#include "library/picture_db.h"
#include "picture_view/group_label.h"
#include "picture_view/list_layout.h"
#include "picture_view/list_painter.h"
#include "picture_view/view_list.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>

namespace {

constexpr int kRecords = 100000;
constexpr int kDistinctThumbnails = 16;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kStart = 50000;
constexpr int kDecodedAround = 1000;  // more than the smallest cells show on one screen

class MonthHeaders : public ViewListHost {
public:
    std::string GroupLabel(const PictureRecord& record) const override
    {
        return FormatGroupLabel(record, kSeparatorMonth, true);
    }
    bool GroupSpan(const PictureRecord& record, TimeGroupSpan& span) const override
    {
        return TimeGroupSpanOf(record.entry.time, kSeparatorMonth, span);
    }
    void ShowStatus(const std::string&) override {}
};

// The picture window's list state over the library, built on first use.
struct Screen {
    QTemporaryDir dir;
    PictureDb db;
    ProgramSettings settings;
    std::vector<int> selection{kStart + 3, kStart + 40, kStart + 41};
    std::vector<std::string> terms;
    int matchCount = 0;
    double startOffset = 0.0;
    ViewCamera camera;
    MonthHeaders headers;
    ViewList view{ViewState{db, settings, selection, terms, matchCount, startOffset, camera}, headers};
    QFont font{QStringLiteral("DejaVu Sans")};
    QFont bigFont{QStringLiteral("DejaVu Sans")};

    Screen()
    {
        font.setPixelSize(12);
        bigFont.setPixelSize(20);
        std::mt19937 random(7);
        std::vector<std::vector<uint8_t>> jpegs;
        for (int i = 0; i < kDistinctThumbnails; ++i)
            jpegs.push_back(NoisyJpeg(random));
        db.SetDbFolder(StoredPath(dir.path()) + "\\");
        if (!db.CreateDbFiles() || !db.Connect())
            std::abort();
        for (int i = 0; i < kRecords; ++i) {
            PictureRecord record = BookmarkRecord(random, i);
            record.entry.kind = kKindPicture;
            record.entry.time = 1100000000 + i * 3600;
            if (!db.Add(record.path, jpegs[size_t(i % kDistinctThumbnails)], record, 640, 480, 128, 128, -1, false))
                std::abort();
        }
        settings.PictureDrawMode = kViewNewest;
        settings.ViewDivideMode = kSeparatorMonth;
        view.SortViewList(kViewNewest);
        for (int i = kStart - kDecodedAround; i < kStart + kDecodedAround; ++i)
            db.LoadThumbnail(i);
    }

    ListLayout LayOut(double zoom, bool drawing)
    {
        view.RefreshOrderForDrawing();
        const ListGeometry geometry = ComputeListGeometry(zoom, kScreenWidth, false, false);
        view.Columns = geometry.columns;
        settings.PicStartIndex = kStart;
        view.AlignStartToRow();
        const QFontMetrics metrics(font);
        const TextWidth titleWidth = [&metrics](std::string_view text) {
            return metrics.horizontalAdvance(FromCp932(text));
        };
        return LayOutList(geometry, settings.PicStartIndex, db.Count(), kScreenHeight, [&](int index) {
            return view.LayoutEntry(index, geometry.style, drawing, titleWidth);
        });
    }
};

Screen& TheScreen()
{
    return SharedForRun<Screen>::Get();
}

// The slider position: 0 the smallest cells (most records on screen), 100 the largest.
double ZoomOfSlider(int64_t position)
{
    return 0.9 + (10.0 - 0.9) * double(position) / 100.0;
}

// One screen of the list laid out and painted, as a repaint of the window does.
struct ScreenPainter {
    explicit ScreenPainter(Screen& screen) : screen(screen)
    {
        paint.selection = &screen.selection;
        paint.whiteBackground = true;
        paint.fontNormal = screen.font;
        paint.fontBig = screen.bigFont;
    }

    void Paint(double zoom = ZoomOfSlider(50))
    {
        QPainter painter(&buffer);
        PaintListBackground(painter, ItemRect{0, 0, kScreenWidth, kScreenHeight}, true);
        const ListLayout layout = screen.LayOut(zoom, true);
        PaintListLayout(painter, layout, screen.db, paint);
    }

    Screen& screen;
    QImage buffer{kScreenWidth, kScreenHeight, QImage::Format_RGB32};
    ListPaintState paint;
};

void LayoutPass(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const double zoom = ZoomOfSlider(state.range(0));
    size_t cells = 0;
    for (auto _ : state) {
        const ListLayout layout = screen.LayOut(zoom, false);
        cells = layout.cells.size();
        benchmark::DoNotOptimize(layout.hits.data());
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(LayoutPass)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void PaintScreen(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const double zoom = ZoomOfSlider(state.range(0));
    ScreenPainter screenPainter(screen);
    screenPainter.paint.hotItem = kStart + 5;
    for (auto _ : state)
        screenPainter.Paint(zoom);
}
BENCHMARK(PaintScreen)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// Switching from the newest view to the directory view, up to the painted screen:
// the order by folder and title, the group ordinals, and one screen laid out and
// painted. The library is put back in the newest order outside the timing.
void DirectoryViewSwitch(benchmark::State& state)
{
    Screen& screen = TheScreen();
    ScreenPainter screenPainter(screen);
    for (auto _ : state) {
        state.PauseTiming();
        screen.settings.PictureDrawMode = kViewNewest;
        screen.view.RefreshOrderForDrawing();
        state.ResumeTiming();
        screen.settings.PictureDrawMode = kViewFolder;
        screenPainter.Paint();
    }
    screen.settings.PictureDrawMode = kViewNewest;
}
BENCHMARK(DirectoryViewSwitch)->Unit(benchmark::kMillisecond);

// A paint of the directory view once the switch is done, as every scroll, hover and
// click repaints it: the order stands, so nothing is sorted or counted again.
void DirectoryViewPaint(benchmark::State& state)
{
    Screen& screen = TheScreen();
    ScreenPainter screenPainter(screen);
    screen.settings.PictureDrawMode = kViewFolder;
    screen.LayOut(ZoomOfSlider(50), true);
    for (auto _ : state) {
        screenPainter.Paint();
    }
    screen.settings.PictureDrawMode = kViewNewest;
}
BENCHMARK(DirectoryViewPaint)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts and text need a GUI application; the offscreen platform needs no display.
// The screen goes before the application does.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    return RunBenchmarksThenRelease<Screen>(argc, argv);
}
