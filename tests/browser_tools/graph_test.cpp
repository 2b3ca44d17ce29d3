/*
 * Checks how a graph takes in visited pages: where a new node lands, which visits only refresh or
 * are ignored, how an added node moves into place, and how nodes get their tint and pictures. The
 * graph reaches randomness, the clock and the favicon lookup through replaceable functions, and
 * the tests swap these before adding pages, so that positions and times can be expected exactly. A
 * page without a known referrer lands at 20, 5, and the expected places of linked pages are
 * counted from there.
 */
#include "browser_tools/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

namespace {

// Placement draws from these in order; a draw outside the asked range is a fault.
struct ScriptedRandom {
    // Values for RandomInt, whose bounds are both inclusive. Tests check that this queue ends up
    // empty, so a draw that is skipped shows as well as one too many.
    std::deque<int> ints;
    std::deque<int> rands;
    void InstallIn(Graph& graph)
    {
        // Both functions keep a pointer to this object, so it must neither move nor die while the
        // graph may still draw.
        graph.RandomInt = [this](int a, int b) {
            EXPECT_FALSE(ints.empty()) << "unexpected draw " << a << ".." << b;
            // A spent script has already failed the test above; returning the low bound avoids
            // reading the front of an empty queue and lets the run go on.
            const int value = ints.empty() ? a : ints.front();
            if (!ints.empty())
                ints.pop_front();
            EXPECT_GE(value, a);
            EXPECT_LE(value, b);
            return value;
        };
        graph.Rand = [this] {
            // Unlike the ranged draws, a Rand call without a script is no failure and gives 0.
            const int value = rands.empty() ? 0 : rands.front();
            if (!rands.empty())
                rands.pop_front();
            return value;
        };
    }
};

// A graph without favicon lookup and with its clock stopped at 1000, the start time of any
// animated move. Random draws are not replaced here, so a test that reaches one installs its own
// source.
Graph QuietGraph()
{
    Graph graph;
    graph.FindFavicon = nullptr;
    graph.TickCount = [] { return 1000u; };
    return graph;
}

constexpr const char* kReferrer = "http://a.example/d/page.html";

struct PlacementCase {
    const char* name;
    const char* url;
    const char* referrer;
    std::deque<int> ints;
    std::deque<int> rands;
    int x, y;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};
class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PlacesTheNewNodeByHowItsDirectoryRelatesToTheReferrers)
{
    Graph graph = QuietGraph();
    ScriptedRandom random{GetParam().ints, GetParam().rands};
    random.InstallIn(graph);
    // Wide enough that none of the expected x values is clamped.
    graph.SetViewRect(-1000, 1000);
    ASSERT_TRUE(graph.AddPage(kReferrer, "", "", 100, false));
    ASSERT_TRUE(graph.AddPage(GetParam().url, "", GetParam().referrer, 100, false));
    const GraphNode& node = graph.nodes.back();
    EXPECT_EQ(node.x, GetParam().x);
    EXPECT_EQ(node.y, GetParam().y);
    // The referrer's page was added first and is node 0. A referrer that has no node leaves the
    // new page without links in either direction.
    const bool linked = graph.FindNode(GetParam().referrer) != -1;
    EXPECT_EQ(node.parents, linked ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    EXPECT_EQ(graph.nodes[0].children, linked ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    EXPECT_TRUE(random.ints.empty());
}

// The referrer stands at 20, 5. Going aside adds 140 and 3 and draws nothing; going below adds 57
// to y and the draw to x, as in 20 + 7 = 27. For unrelated pages Rand picks the side by parity: 4
// is even, so 20 - 150 = -130, and 7 is odd, so 20 + 137 = 157.
INSTANTIATE_TEST_SUITE_P(Relations, PlacementTest, ::testing::Values(
    PlacementCase{"SameDirectoryGoesAside", "http://a.example/d/other.html", kReferrer, {}, {}, 160, 8},
    PlacementCase{"SiblingDirectoryCountsAsTheSame", "http://a.example/e/x.html", kReferrer, {}, {}, 160, 8},
    PlacementCase{"DeeperGoesBelow", "http://a.example/d/sub/x.html", kReferrer, {7}, {}, 27, 62},
    PlacementCase{"HigherGoesBelow", "http://a.example/x.html", kReferrer, {-40}, {}, -20, 62},
    PlacementCase{"UnrelatedEvenGoesLeft", "http://b.example/x.html", kReferrer, {150}, {4}, -130, 62},
    PlacementCase{"UnrelatedOddGoesRight", "http://b.example/x.html", kReferrer, {137}, {7}, 157, 62},
    PlacementCase{"NoSlashIsUnrelated", "about:blank", kReferrer, {270}, {1}, 290, 62},
    PlacementCase{"NoReferrerNode", "http://c.example/", "http://gone/", {}, {}, 20, 5}));

TEST(GraphPlacementTest, AStartSpotThatIsTakenWalksDownAndIsClampedToTheView)
{
    Graph graph = QuietGraph();
    // The first draw is the sideways offset of a deeper directory, giving the start 20, 62. The
    // other two belong to the one move away from the taken spot: the step in x, then the extra gap
    // in y.
    ScriptedRandom random{{0, 54, 5}, {}};
    random.InstallIn(graph);
    ASSERT_TRUE(graph.AddPage("http://a/d/1.html", "", "", 100, false));
    GraphNode blocker;
    blocker.x = 20;
    blocker.y = 62;  // right where the new node would start
    // Pushed directly, the blocker draws nothing and takes index 1, so the page added next is node
    // 2.
    graph.nodes.push_back(blocker);
    ASSERT_TRUE(graph.AddPage("http://a/d/2/x.html", "", "http://a/d/1.html", 100, false));
    // One move: x + 54, y + 52 + 5, then x clamped into the view's 0..10.
    EXPECT_EQ(graph.nodes[2].x, 10);
    EXPECT_EQ(graph.nodes[2].y, 119);
    EXPECT_TRUE(random.ints.empty());
}

TEST(GraphPlacementTest, AnEmptyViewRangeLeavesTheRightEdge)
{
    Graph graph = QuietGraph();
    graph.SetViewRect(100, 120);  // right edge 53, below the left edge
    int x = 500, y = 0;
    graph.nodes.push_back(GraphNode{});
    graph.nodes[0].x = 500;
    graph.RandomInt = [](int a, int) { return a; };
    // The spot is changed in place. With the limits crossed both cannot hold, and the right one
    // decides: 500 ends at 53.
    graph.FindSpotBelow(x, y);
    EXPECT_EQ(x, 53);
}

struct SkippedVisitCase {
    const char* name;
    const char* url;
    const char* referrer;
    friend void PrintTo(const SkippedVisitCase& c, std::ostream* os) { *os << c.name; }
};
class SkippedVisitTest : public ::testing::TestWithParam<SkippedVisitCase> {};

TEST_P(SkippedVisitTest, AddsNothingAndRefreshesNothing)
{
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://a/p.html", "Old", "", 100, false));
    // The new title and time differ from the stored ones, so a visit wrongly treated as a refresh
    // would show in the checks below.
    EXPECT_FALSE(graph.AddPage(GetParam().url, "New", GetParam().referrer, 200, false));
    ASSERT_EQ(graph.nodes.size(), 1u);
    EXPECT_EQ(graph.nodes[0].title, "Old");
    EXPECT_EQ(graph.nodes[0].visitTime, 100);
}

// In each pair the url and the referrer are the same page once the fragment is dropped, with a
// fragment on neither, both or just one of them.
INSTANTIATE_TEST_SUITE_P(Fragments, SkippedVisitTest, ::testing::Values(
    SkippedVisitCase{"Self", "http://a/p.html", "http://a/p.html"},
    SkippedVisitCase{"AnotherFragment", "http://a/p.html#b", "http://a/p.html#a"},
    SkippedVisitCase{"FragmentAdded", "http://a/p.html#b", "http://a/p.html"},
    SkippedVisitCase{"FragmentRemoved", "http://a/p.html", "http://a/p.html#a"}));

TEST(GraphTest, AKnownUrlInAnyCaseRefreshesTitleAndTimeButNotPlaceOrLinks)
{
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://a/p.html", "Old", "", 100, false));
    ASSERT_TRUE(graph.AddPage("http://b/q.html", "", "", 100, false));
    // The referrer is a node of the graph, so a link could be made here, but a known page gets
    // none. The result is false because no node was added, even though title and time change.
    EXPECT_FALSE(graph.AddPage("HTTP://A/P.HTML", "New", "http://b/q.html", 300, false));
    EXPECT_EQ(graph.nodes[0].title, "New");
    EXPECT_EQ(graph.nodes[0].visitTime, 300);
    EXPECT_TRUE(graph.nodes[0].parents.empty());
    EXPECT_EQ(graph.nodes[0].x, 20);
    EXPECT_FALSE(graph.AddPage("http://a/p.html", "", "http://b/q.html", 400, false));
    EXPECT_EQ(graph.nodes[0].title, "New");  // an empty title keeps the old one
}

TEST(GraphTest, AnAnimatedAddStartsAtTheOriginAndGrowsIntoItsPlaceWithinASecond)
{
    Graph graph = QuietGraph();
    graph.SetViewRect(-1000, 1000);
    // A zero offset puts the target at 20, 62, straight below the origin, so only y travels, by
    // 57.
    graph.RandomInt = [](int, int) { return 0; };
    ASSERT_TRUE(graph.AddPage("http://a/d/p.html", "", "", 100, false));
    ASSERT_TRUE(graph.AddPage("http://a/d/e/q.html", "", "http://a/d/p.html", 100, true));
    ASSERT_EQ(graph.movingNode, 1);
    EXPECT_EQ(graph.nodes[1].x, 20);
    EXPECT_EQ(graph.nodes[1].y, 5);
    EXPECT_TRUE(graph.AdvanceMove(1000 + 250));  // √0.25: half way
    EXPECT_EQ(graph.nodes[1].y, 5 + 57 / 2);
    // The step that ends the move still reports true, because the node has moved; only the call
    // after it finds nothing to do.
    EXPECT_TRUE(graph.AdvanceMove(1000 + 1001));
    EXPECT_EQ(graph.nodes[1].y, 62);
    EXPECT_EQ(graph.movingNode, -1);
    EXPECT_FALSE(graph.AdvanceMove(5000));
}

struct SiteHashCase {
    std::string site;
    int32_t hash;
    friend void PrintTo(const SiteHashCase& c, std::ostream* os) { *os << c.site.substr(0, 12); }
};
class SiteHashTest : public ::testing::TestWithParam<SiteHashCase> {};

TEST_P(SiteHashTest, SumsSquaredPositionsTimesSignedBytesFromPositionSeven)
{
    EXPECT_EQ(SiteHash(GetParam().site), GetParam().hash);
}

// The one byte at position 7 gives 49 * 97 = 4753, and a b after it adds 64 * 98 = 6272. A site
// shorter than eight bytes has nothing to sum and hashes to 0.
INSTANTIATE_TEST_SUITE_P(Sites, SiteHashTest, ::testing::Values(
    SiteHashCase{"short", 0},
    SiteHashCase{"http://a", 4753},
    SiteHashCase{"http://ab", 11025},
    SiteHashCase{"http://\xff", -49},                          // bytes are signed
    SiteHashCase{"http://" + std::string(3000, 'z'), 1345837928}));  // wraps in 32 bits

TEST(GraphTest, EveryPageOfASiteSharesItsTintAndAnotherSiteDiffers)
{
    Graph graph = QuietGraph();
    graph.RandomInt = [](int a, int) { return a; };
    ASSERT_TRUE(graph.AddPage("http://a.example/x/1.html", "", "", 100, false));
    ASSERT_TRUE(graph.AddPage("http://a.example/y/z/2.html", "", "http://a.example/x/1.html", 100, false));
    ASSERT_TRUE(graph.AddPage("http://b.example/", "", "", 100, false));
    EXPECT_EQ(graph.nodes[0].colour, graph.nodes[1].colour);
    EXPECT_NE(graph.nodes[0].colour, graph.nodes[2].colour);
    // Plain white on every node would also satisfy the check that pages of one site match.
    EXPECT_NE(graph.nodes[0].colour, 0x00FFFFFFu);
}

// Node favicons are clamped to a faint alpha before they are drawn; the tint must still
// find the favicon's opaque pixels afterwards, whichever way the favicon reached the node.
struct TintCase {
    const char* name;
    RgbColor pixel;
    bool fromCache;  // found by the graph at AddPage, else handed over by SetNodeFavicon
    friend void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }
};
class FaviconTintTest : public ::testing::TestWithParam<TintCase> {};

TEST_P(FaviconTintTest, TheNodeTakesTheFaviconsHueThroughTheClamp)
{
    LorixImage favicon(2, 2, 32);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            favicon.SetPixel(x, y, GetParam().pixel);
    // The same page without a favicon gives the colour that the favicon must change.
    Graph plain = QuietGraph();
    ASSERT_TRUE(plain.AddPage("http://a.example/", "", "", 100, false));
    Graph graph = QuietGraph();
    // The lookup has to be in place before the page is added. In the other case it stays empty, so
    // the picture can only come from SetNodeFavicon.
    if (GetParam().fromCache)
        graph.FindFavicon = [&](const std::string&, LorixImage& out) { return out = favicon, true; };
    ASSERT_TRUE(graph.AddPage("http://a.example/", "", "", 100, false));
    if (!GetParam().fromCache) {
        ASSERT_TRUE(graph.SetNodeFavicon("http://a.example/", &favicon));
    }

    const uint32_t tint = graph.nodes[0].colour;
    // Red is in the lowest byte of the colour and blue in the third.
    const int red = tint & 0xFF, green = (tint >> 8) & 0xFF, blue = (tint >> 16) & 0xFF;
    const int strongest = std::max({red, green, blue});
    EXPECT_NE(tint, plain.nodes[0].colour);
    EXPECT_EQ(strongest, GetParam().pixel.red ? red : blue) << std::hex << tint;
    // A grey has equal channels and would pass the check above, so the weakest must be truly
    // lower.
    EXPECT_LT(std::min({red, green, blue}), strongest) << std::hex << tint;
}

INSTANTIATE_TEST_SUITE_P(Favicons, FaviconTintTest, ::testing::Values(
    TintCase{"BlueFromTheCache", RgbColor{0, 0, 255}, true},
    TintCase{"RedFromTheCache", RgbColor{255, 0, 0}, true},
    TintCase{"BlueHandedOver", RgbColor{0, 0, 255}, false}));

TEST(GraphTest, ACaptureKeptInFullLeavesA48PixelThumbnail)
{
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://a/", "", "", 100, false));
    const LorixImage capture(300, 200);
    // Keeping the capture stores it at its own size and makes a square thumbnail, whatever the
    // proportions: 300 by 200 becomes 48 by 48.
    ASSERT_TRUE(graph.SetNodeCapture("http://a/", capture, true));
    EXPECT_EQ(graph.nodes[0].thumbnail.Width(), 48);
    EXPECT_EQ(graph.nodes[0].thumbnail.Height(), 48);
    EXPECT_EQ(graph.nodes[0].capture.Width(), 300);
    EXPECT_TRUE(graph.nodes[0].hasCapture);
    // Without keeping, the picture itself becomes the thumbnail, still 300 wide, and the node no
    // longer counts as having a capture.
    ASSERT_TRUE(graph.SetNodeCapture("http://a/", capture, false));
    EXPECT_EQ(graph.nodes[0].thumbnail.Width(), 300);
    EXPECT_FALSE(graph.nodes[0].hasCapture);
    EXPECT_FALSE(graph.SetNodeCapture("http://none/", capture, false));
}

}  // namespace
