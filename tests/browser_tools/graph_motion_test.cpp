/*
 * Checks the helpers that drag, pan, scroll and colour the graph and that filter links for
 * expansion, each called directly on small hand-made input. Graphs are filled in by hand rather
 * than by adding pages, so the expected cells and offsets follow from round numbers. The tests
 * share no state.
 */
#include "browser_tools/colour_field.h"
#include "browser_tools/graph.h"
#include "browser_tools/graph_motion.h"
#include "browser_tools/link_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// 0 at the top with children 1 (below) and 2 (above it); 1 has child 3.
Graph Tree()
{
    Graph graph;
    graph.nodes.resize(4);
    const int ys[] = {100, 200, 50, 300};
    for (int i = 0; i < 4; ++i)
        graph.nodes[size_t(i)].y = ys[i];
    graph.nodes[0].children = {1, 2};
    graph.nodes[1].children = {3, 0};  // a cycle must not loop for ever
    return graph;
}

TEST(DragSetTest, CarriesTheDescendantsAtOrBelowThePressedNodeOnce)
{
    const Graph graph = Tree();
    std::vector<int32_t> set;
    // Node 2 is a child but lies above at y 50, so it stays behind, while node 3 comes along
    // through node 1. Sorting keeps the order of the set out of the check.
    BuildDragSet(graph, 0, graph.nodes[0].y, set);
    std::sort(set.begin(), set.end());
    EXPECT_EQ(set, (std::vector<int32_t>{0, 1, 3}));
    set.clear();
    // Node 0 is a child of the pressed node here, but its y of 100 is above 200, so the cycle does
    // not pull it in.
    BuildDragSet(graph, 1, graph.nodes[1].y, set);
    std::sort(set.begin(), set.end());
    EXPECT_EQ(set, (std::vector<int32_t>{1, 3}));
    set.clear();
    BuildDragSet(graph, 9, 0, set);
    EXPECT_TRUE(set.empty());
}

TEST(PanStepTest, ConvergesOnTheTargetFromEitherSide)
{
    for (const auto& [start, target] : {std::pair{0, 100}, std::pair{100, -37}, std::pair{5, 6}}) {
        int offset = start;
        int steps = 0;
        // The cap ends the loop if the offset never settles. From 5 to 6, 30 % of the distance is
        // less than a pixel, yet the pan must still arrive.
        while (PanStepAxis(offset, target) && steps < 100)
            ++steps;
        EXPECT_EQ(offset, target) << start << " to " << target;
        EXPECT_LT(steps, 30);
    }
    int offset = 0;
    PanStepAxis(offset, 100);
    EXPECT_EQ(offset, 30);  // 30 % of the way
}

TEST(ScrollTargetTest, BringsANodeBeyondAnEdge32PixelsInside)
{
    const ClientRect client{0, 0, 400, 300};
    int tx = 7, ty = 9;
    EXPECT_FALSE(ScrollTargetsFor(100, 100, client, 0, 0, tx, ty));  // fully visible
    EXPECT_EQ(tx, 7);
    EXPECT_TRUE(ScrollTargetsFor(-50, 100, client, 0, 0, tx, ty));
    EXPECT_EQ(tx, 82);  // the box's left edge lands at 32
    EXPECT_TRUE(ScrollTargetsFor(100, 500, client, 0, 0, tx, ty));
    // The 84 is a box height of 52 plus the margin of 32: ty is -284, so the top lands at 216 and
    // the bottom at 268.
    EXPECT_EQ(ty, 300 - 500 - 84);  // the box's bottom edge lands 32 above the bottom
}

TEST(ColourFieldTest, OneNodeColoursSevenByFourCellsGrownByFourOnEverySide)
{
    Graph graph;
    graph.nodes.resize(1);
    graph.nodes[0].x = 24 * 6;
    graph.nodes[0].y = 24 * 6;
    graph.nodes[0].colour = 0x123456;
    ColourField field;
    field.Build(graph, 0, 0, 24 * 30, 24 * 30);
    ASSERT_EQ(field.Width(), 32);
    int coloured = 0;
    for (int i = 0; i < field.Width(); ++i) {
        for (int k = 0; k < field.Height(); ++k) {
            // The node starts at cell 144 / 24 = 6 and covers 6 to 12 by 6 to 9; four more on
            // every side give 2 to 16 by 2 to 13.
            const bool inside = i >= 2 && i <= 16 && k >= 2 && k <= 13;
            EXPECT_EQ(field.Colour(i, k), inside ? 0x123456u : 0u) << i << "," << k;
            coloured += inside;
        }
    }
    // Height is not asserted, so this count catches a grid too short for the whole area.
    EXPECT_EQ(coloured, 15 * 12);
}

TEST(ColourFieldTest, ANodeAtTheEdgeIsCutByTheGrid)
{
    Graph graph;
    graph.nodes.resize(1);
    graph.nodes[0].colour = 0x010203;
    ColourField field;
    field.Build(graph, 0, 0, 100, 50);
    // The grid is 7 by 5 cells, and the grown area reaches past it on every side, so no cell stays
    // uncoloured.
    ASSERT_EQ(field.Width(), (100 - 0 - 1) / 24 + 3);
    ASSERT_EQ(field.Height(), (50 - 1) / 24 + 3);
    for (int i = 0; i < field.Width(); ++i)
        for (int k = 0; k < field.Height(); ++k)
            EXPECT_EQ(field.Colour(i, k), 0x010203u);
}

// Kind 1 asks for pages and kind 2 for pictures.
struct LinkCase {
    const char* link;
    int kind;
    bool passes;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.link << " kind " << c.kind; }
};
class LinkFilterTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkFilterTest, KeepsOnlyPlainPagesOrPictures)
{
    EXPECT_EQ(PassesExpandFilter(GetParam().link, GetParam().kind), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkFilterTest, ::testing::Values(
    LinkCase{"http://a/index.HTML", 1, true},  // the extension in lower case
    LinkCase{"https://a/b.shtml", 1, true},
    LinkCase{"http://a/page.php", 1, false},
    LinkCase{"http://a/page.html?x", 1, false},
    LinkCase{"http://a/page.html#top", 1, false},
    LinkCase{"http://a/dir/", 1, true},  // a directory
    LinkCase{"http://a/dir/", 2, false},
    LinkCase{"http://a/ad/page.html", 1, false},
    LinkCase{"http://a/p.JPG", 2, true},
    LinkCase{"http://a/p.tif", 2, true},
    LinkCase{"http://a/p.gif", 2, false},
    LinkCase{"http://a/p.jpg", 1, false},
    LinkCase{"ftp://a/p.html", 1, false},
    LinkCase{"http://a/x(1).html", 1, false}));

TEST(LinkFilterTest, KeepsTheOrderOfThePassingLinks)
{
    // The z page stays ahead of the b page: the result is filtered, not sorted.
    EXPECT_EQ(FilterExpandLinks({"http://a/z.html", "http://a/x.php", "http://a/b.htm"}, 1),
              (std::vector<std::string>{"http://a/z.html", "http://a/b.htm"}));
}

}  // namespace
