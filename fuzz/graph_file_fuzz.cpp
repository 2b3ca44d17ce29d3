// A tab's graph file, loaded; a graph that loads is saved under another tab position
// and must load back node for node, thumbnails included.
#include "browser_tools/graph.h"
#include "fuzz/fuzz_support.h"
#include "library/rgb_rows.h"

#include <QApplication>

namespace {

// The load shows a wait cursor, which needs the GUI application.
void StartGui()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    QDir().mkpath(NativePath(fuzz::Environment::Get().Stored("Graph")));
}

std::string Pixels(const GraphNode& node)
{
    std::string out;
    if (node.hasThumbnail)
        AppendRgbRows(out, node.thumbnail);
    return out;
}

bool SameNode(const GraphNode& a, const GraphNode& b)
{
    return a.url == b.url && a.title == b.title && a.x == b.x && a.y == b.y && a.colour == b.colour &&
           a.visitTime == b.visitTime && a.parents == b.parents && a.children == b.children &&
           a.hasThumbnail == b.hasThumbnail && a.thumbnail.Width() == b.thumbnail.Width() &&
           a.thumbnail.Height() == b.thumbnail.Height() && Pixels(a) == Pixels(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartGui(), true);
    (void)started;
    if (!fuzz::WriteBytes(fuzz::Environment::Get().Stored("Graph\\tab000.dat"), data, size))
        return 0;
    // Favicons come from a cache this harness does not fill.
    Graph graph;
    graph.FindFavicon = nullptr;
    if (!graph.Load(0))
        return 0;
    if (!graph.Save(1))
        std::abort();
    Graph again;
    again.FindFavicon = nullptr;
    if (!again.Load(1) || again.nodes.size() != graph.nodes.size())
        std::abort();
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        if (!SameNode(graph.nodes[i], again.nodes[i]))
            std::abort();
    }
    return 0;
}
