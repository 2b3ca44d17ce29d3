// The navigation graph of a long session: 500 pages with their 48-pixel thumbnails.
// One paint of the graph window at 1200 x 800 must fit a 60 Hz frame (16 ms), as the
// window repaints up to 20 times a second while a node moves; saving and loading the
// tab's graph file run when the program closes and starts, under 50 ms each.
// Saving writes the pages' cache files first; the first save of a session whose pages
// are all new to the cache writes 500 of them.
#include "common/ui_strings.h"
#include "browser_tools/graph.h"
#include "browser_tools/navi_dlg.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kNodes = 500;

Graph SessionGraph()
{
    std::mt19937 random(11);
    Graph graph;
    graph.FindFavicon = nullptr;
    graph.RandomInt = [&random](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    graph.Rand = [&random] { return int(random() & 0x7FFF); };
    graph.SetViewRect(-3000, 3000);
    LorixImage thumbnail(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            thumbnail.SetPixel(x, y, RgbColor{uint8_t(x * 5), uint8_t(y * 5), uint8_t(random())});
    std::string previous;
    for (int i = 0; i < kNodes; ++i) {
        const std::string url = "http://site" + std::to_string(i % 9) + ".example/d" + std::to_string(i % 4) +
                                "/page" + std::to_string(i) + ".html";
        graph.AddPage(url, "Page " + std::to_string(i), i % 5 == 0 ? std::string() : previous, 1000 + i, false);
        graph.SetNodeCapture(url, thumbnail, false);
        previous = url;
    }
    graph.RandomInt = nullptr;
    graph.Rand = nullptr;
    return graph;
}

class BenchHost : public GraphHost {
public:
    Graph graph = SessionGraph();
    Graph* TabGraph(int index) override { return index == 0 ? &graph : nullptr; }
    int CurrentTabIndex() const override { return 0; }
    std::string CurrentTabUrl() const override { return graph.nodes[250].url; }
    bool GetTabTitleByURL(const std::string&, std::string&) const override { return false; }
    bool Animate() const override { return false; }
    HoverPreview* Preview() const override { return nullptr; }
    QRect PageRect() const override { return QRect(0, 0, 1200, 800); }
    std::vector<std::string> PageLinks(int) override { return {}; }
    std::string AddressUrl() const override { return {}; }
    void UpdateBarButtons() override {}
};

void BM_PaintGraphOf500Nodes(benchmark::State& state)
{
    BenchHost host;
    NaviDlg window(nullptr, host, nullptr, false, QRect(0, 0, 1200, 800));
    window.resize(1200, 800);
    window.currentUrl = host.CurrentTabUrl();
    window.SelectTab(0);
    QImage target(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintGraphOf500Nodes)->Unit(benchmark::kMillisecond);

// The pages' cache files are there from the save before: the save at every exit.
void BM_SaveGraphOf500Nodes(benchmark::State& state)
{
    const Graph graph = SessionGraph();
    graph.Save(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph.Save(0));
}
BENCHMARK(BM_SaveGraphOf500Nodes)->Unit(benchmark::kMillisecond);

// A session whose 500 pages all are new to the cache.
void BM_FirstSaveGraphOf500Nodes(benchmark::State& state)
{
    const Graph graph = SessionGraph();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(NativePath(ProgramDir() + "GraphCache")).removeRecursively();
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph.Save(0));
    }
}
BENCHMARK(BM_FirstSaveGraphOf500Nodes)->Unit(benchmark::kMillisecond);

void BM_LoadGraphOf500Nodes(benchmark::State& state)
{
    SessionGraph().Save(1);
    Graph graph;
    for (auto _ : state) {
        graph.Load(1);
        benchmark::DoNotOptimize(graph.nodes.data());
    }
    state.counters["nodes"] = double(graph.nodes.size());
}
BENCHMARK(BM_LoadGraphOf500Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

// Widgets need an application; the graph files go to a program folder of the run.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir programDir;
    qputenv("LORIX_PROGRAM_DIR", programDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    InstallBuiltInResources();
    LoadUiStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
