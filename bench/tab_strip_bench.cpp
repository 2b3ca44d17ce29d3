// One paint of the tab strip with 100 tabs in three rows across a 1920-pixel browser,
// each tab with its page thumbnail and favicon, a few loading or counting down: what
// every animation tick and hover change costs. A frame at 60 Hz allows 16 ms; the
// strip should take well under a quarter of it.
#include "bench/bench_thumbnails.h"
#include "browser/pane_layout.h"
#include "browser/tab_strip_paint.h"
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int kTabs = 100;
constexpr int kStripWidth = 1920;
constexpr int kTabMinWidth = 55;  // 34 tabs a row: three rows for 100 tabs
constexpr int kTabHeight = 28;

TabStripScene HundredTabs()
{
    std::mt19937 random(7);
    QImage thumbnail;
    const std::vector<uint8_t> jpeg = NoisyJpeg(random);
    thumbnail.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()));
    QImage favicon(16, 16, QImage::Format_ARGB32);
    favicon.fill(QColor(30, 120, 200));

    TabStripScene scene;
    scene.tabWidth = ComputeTabWidth(kStripWidth, 0, kTabMinWidth, 0);
    scene.tabMinWidth = kTabMinWidth;
    scene.tabHeight = kTabHeight;
    scene.now = 100000;
    for (int i = 0; i < kTabs; ++i) {
        TabStripTab tab;
        tab.Serial = i + 1;
        tab.OpenerSerial = i % 7 == 0 ? -1 : i / 7 * 7 + 1;
        tab.Title = Utf8ToCp932("ページ " + std::to_string(i) + " の見出し");
        tab.URL = "http://127.0.0.1/pages/" + std::to_string(i) + ".html";
        tab.Thumbnail = thumbnail;
        tab.Favicon = favicon;
        tab.bBusy = i % 10 == 3;
        tab.SpinnerTicks = i % 10 == 3 ? 5 : 0;
        tab.AutoRefreshSeconds = i % 25 == 0 ? 90 : 0;
        tab.bLocked = i % 30 == 1;
        scene.tabs.push_back(tab);
    }
    scene.current = 40;
    scene.hoverTab = 41;
    return scene;
}

void BM_PaintStripOf100Tabs(benchmark::State& state)
{
    const TabStripScene scene = HundredTabs();
    const TabStripLook look = MakeTabStripLook(false, QImage());
    const QSize size(kStripWidth, 3 * kTabHeight);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        PaintTabStrip(painter, QPoint(0, 0), size, scene, look);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintStripOf100Tabs)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts and text need a GUI application; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
