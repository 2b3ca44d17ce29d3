// Geometry of the list layouts: cells from the zoom, columns and left edge, group
// headers, the compact and detail hit areas, and what an unloaded thumbnail leaves.
#include "picture_view/list_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

// The stride has no column of its own because the test expects it to be cell + 6 in each row.
struct GeometryCase {
    const char* name;
    double zoom;
    int width;
    bool compact;
    bool detail;
    ListStyle style;
    int cell;
    int columns;
    int leftX;
    int rowHeight;
};

// The expected numbers hang together: at width 800 the cell is 47 and the stride 53, and 14
// columns leave (800 - 14 * 53 + 6) / 2 = 32 on the left. At width 99 a single 128 cell gives (99
// - 134 + 6) / 2 = -14.5, which must come out as -14, not -15.
TEST(ListGeometryTest, CellColumnsAndLeftEdge)
{
    const GeometryCase cases[] = {
        {"grid at the slider's low end", 0.9, 800, false, false, ListStyle::kGrid, 47, 14, 32, 65},
        {"grid at full size", 10.0, 1920, false, false, ListStyle::kGrid, 128, 14, 25, 146},
        {"a larger zoom keeps 128", 25.0, 1920, false, false, ListStyle::kGrid, 128, 14, 25, 146},
        {"narrower than a cell: one column, negative left", 10.0, 100, false, false, ListStyle::kGrid, 128, 1, -14, 146},
        {"odd width truncates toward zero", 10.0, 99, false, false, ListStyle::kGrid, 128, 1, -14, 146},
        {"detail list", 5.0, 800, false, true, ListStyle::kDetail, 84, 1, 4, 95},
        {"compact list", 5.0, 800, true, false, ListStyle::kCompact, 16, 1, 8, 18},
        {"compact wins over detail", 5.0, 800, true, true, ListStyle::kCompact, 16, 1, 8, 18},
    };
    for (const GeometryCase& c : cases) {
        const ListGeometry g = ComputeListGeometry(c.zoom, c.width, c.compact, c.detail);
        EXPECT_EQ(g.style, c.style) << c.name;
        EXPECT_EQ(g.cell, c.cell) << c.name;
        EXPECT_EQ(g.stride, c.cell + 6) << c.name;
        EXPECT_EQ(g.columns, c.columns) << c.name;
        EXPECT_EQ(g.leftX, c.leftX) << c.name;
        EXPECT_EQ(g.rowHeight, c.rowHeight) << c.name;
    }
}

// Labels by index; every record loaded unless listed in `unloaded`.
ListEntryFeed Labelled(std::vector<std::string> labels, std::vector<int> unloaded = {}, int titleWidth = 0)
{
    // The captures are copies because the feed is called after this function has returned and its
    // parameters are gone. Labels are read without a bounds check, so a test must pass at least as
    // many labels as the list length it gives to LayOutList.
    return [labels, unloaded, titleWidth](int index) {
        ListEntry entry;
        entry.grouped = true;
        entry.label = labels[size_t(index)];
        entry.loaded = std::find(unloaded.begin(), unloaded.end(), index) == unloaded.end();
        entry.titleWidth = titleWidth;
        return entry;
    };
}

std::map<int, ItemRect> CellsByIndex(const ListLayout& layout)
{
    // Keyed by record index, so a test can ask for a record's cell without knowing its position in
    // layout.cells, which shifts when the walk starts later or skips records.
    std::map<int, ItemRect> cells;
    for (const CellPlacement& cell : layout.cells)
        cells[cell.index] = cell.image;
    return cells;
}

ListGeometry Grid()
{
    // The tests below write 47, 53 and 32 straight into their expected rectangles, so a change of
    // these arguments means changing those numbers too.
    return ComputeListGeometry(0.9, 800, false, false);  // cell 47, stride 53, 14 columns, left 32
}

struct CompleteCase {
    int areaBottom;
    bool complete;
    friend void PrintTo(const CompleteCase& c, std::ostream* os) { *os << "bottom" << c.areaBottom; }
};

class ListCompleteTest : public ::testing::TestWithParam<CompleteCase> {};

// Four listed records in compact rows 18 pixels apart (cells end at 16, 34, 52, 70),
// then a skipped one, which leaves nothing to scroll to.
TEST_P(ListCompleteTest, TellsWhetherAnythingLiesBeyondTheArea)
{
    const ListEntryFeed feed = [](int index) {
        ListEntry entry;
        entry.kind = index == 4 ? ListEntry::kSkipped : ListEntry::kListed;
        entry.loaded = true;
        return entry;
    };
    // The entries are not grouped, so no header takes up space and the first row starts at 0.
    const ListLayout layout = LayOutList(ComputeListGeometry(5.0, 800, true, false), 0, 5, GetParam().areaBottom, feed);
    EXPECT_EQ(layout.complete, GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Areas, ListCompleteTest, ::testing::Values(
    CompleteCase{100, true},
    CompleteCase{71, true},    // the last row's step leaves the area, its cell does not
    CompleteCase{60, false},   // the last cell is cut
    CompleteCase{40, false})); // a listed record is left below

TEST(ListLayoutTest, GroupStartingInABegunRowGoesBelowIt)
{
    const ListLayout layout = LayOutList(Grid(), 0, 5, 10000, Labelled({"A", "A", "A", "B", "B"}));
    ASSERT_EQ(layout.headers.size(), 2u);
    EXPECT_EQ(layout.headers[0].y, 10);  // the very start of the list
    // The begun row's cells end at 35 + 47 = 82 and the header follows 46 below that, at 128. Its
    // own cells start 25 further down, at 153.
    EXPECT_EQ(layout.headers[1].y, 35 + 47 + 46);
    const auto cells = CellsByIndex(layout);
    EXPECT_EQ(cells.at(0), (ItemRect{32, 35, 79, 82}));
    EXPECT_EQ(cells.at(2), (ItemRect{32 + 2 * 53, 35, 32 + 2 * 53 + 47, 82}));
    EXPECT_EQ(cells.at(3), (ItemRect{32, 128 + 25, 79, 128 + 25 + 47}));
}

TEST(ListLayoutTest, GroupAfterAFullRowStartsTenBelowTheNextRow)
{
    // The width is the smallest that holds three columns: three strides of 53 plus 6. The three
    // "A" records then fill the row exactly, and "B" finds no begun row to clear.
    const ListGeometry grid = ComputeListGeometry(0.9, 3 * 53 + 6, false, false);  // three columns
    ASSERT_EQ(grid.columns, 3);
    const ListLayout layout = LayOutList(grid, 0, 4, 10000, Labelled({"A", "A", "A", "B"}));
    ASSERT_EQ(layout.headers.size(), 2u);
    // The full row starts at 35 and is 65 high, so the next would start at 100; the header goes at
    // 110, not at the 128 used below a begun row.
    EXPECT_EQ(layout.headers[1].y, 35 + 65 + 10);
}

TEST(ListLayoutTest, ScrolledListHeaderSitsAtTheTopAndLabelsCompareWithoutCase)
{
    // The walk starts at record 2, so the "A" group is never met. "b", "B" and "b" count as one
    // group, and its header keeps the spelling of the first record.
    const ListLayout layout = LayOutList(Grid(), 2, 5, 10000, Labelled({"A", "A", "b", "B", "b"}));
    ASSERT_EQ(layout.headers.size(), 1u);
    EXPECT_EQ(layout.headers[0].y, 0);
    EXPECT_EQ(layout.headers[0].label, "b");
    EXPECT_EQ(CellsByIndex(layout).at(2).top, 25);
}

TEST(ListLayoutTest, UnloadedThumbnailKeepsItsCellButIsNotHit)
{
    const ListLayout layout = LayOutList(Grid(), 0, 3, 10000, Labelled({"A", "A", "A"}, {1}));
    const auto cells = CellsByIndex(layout);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.at(2).left, 32 + 2 * 53);
    // The cell is still in the layout, so record 2 stays in the third column, but the point inside
    // it must miss because only loaded records can be hit.
    EXPECT_EQ(HitTestLayout(layout, cells.at(1).left + 5, cells.at(1).top + 5), -1);
    EXPECT_EQ(HitTestLayout(layout, cells.at(2).left + 5, cells.at(2).top + 5), 2);
    EXPECT_EQ(HitTestLayout(layout, cells.at(0).right, cells.at(0).top), -1);  // the right edge is outside
}

TEST(ListLayoutTest, CompactAndDetailHitAreasReachAcross)
{
    const ListGeometry compact = ComputeListGeometry(5.0, 400, true, false);
    const ListLayout list = LayOutList(compact, 0, 2, 10000, Labelled({"A", "A"}, {}, 60));
    ASSERT_EQ(list.hits.size(), 2u);
    // The hit area runs from the left edge 8 over the 16-pixel cell, the 60-pixel title and 4
    // more, so it ends at 88. Clicking the title therefore hits the record.
    EXPECT_EQ(list.hits[0].rect, (ItemRect{8, 35, 8 + 16 + 60 + 4, 35 + 16}));
    EXPECT_EQ(list.hits[1].rect.top, 35 + 18);

    const ListGeometry detail = ComputeListGeometry(5.0, 400, false, true);
    const ListLayout rows = LayOutList(detail, 0, 2, 10000, Labelled({"A", "A"}));
    // The detail hit area is as wide as the whole list, 400, counted from the left edge 4. It is
    // 84 high in rows 95 apart, which leaves 11 pixels between rows that hit nothing.
    EXPECT_EQ(rows.hits[0].rect, (ItemRect{4, 35, 4 + 400, 35 + 84}));
    EXPECT_EQ(rows.hits[1].rect.top, 35 + 95);
}

TEST(ListLayoutTest, WalkStopsBelowTheAreaAndSkipsOrEndsAsTold)
{
    ListEntryFeed feed = [](int index) {
        ListEntry entry;
        entry.loaded = true;
        if (index == 1)
            entry.kind = ListEntry::kSkipped;
        if (index == 40)
            entry.kind = ListEntry::kEnd;
        return entry;
    };
    const ListGeometry grid = ComputeListGeometry(0.9, 3 * 53 + 6, false, false);
    const ListLayout all = LayOutList(grid, 0, 100, 100000, feed);
    // A skipped record uses up no column: record 2 takes the place right after record 0. The end
    // entry at 40 stops the walk although the length given is 100.
    EXPECT_EQ(all.cells.size(), 39u);  // 0 and 2..39
    EXPECT_EQ(all.cells[1].index, 2);
    EXPECT_EQ(all.cells[1].image.left, grid.leftX + 53);

    const ListLayout screen = LayOutList(grid, 0, 100, 130, feed);  // rows at 0, 65, 130 fit; 195 does not
    EXPECT_EQ(screen.cells.size(), 9u);
    // drawnCount is not the size of cells: the nine cells here go with a count of 8.
    EXPECT_EQ(screen.drawnCount, 8);
}

TEST(ListLayoutTest, BandCollectsEveryHitItMeets)
{
    const ListLayout layout = LayOutList(Grid(), 0, 4, 10000, Labelled({"A", "A", "A", "A"}));
    std::vector<int> found;
    // Cell 0 spans x 32 to 79 and cell 1 spans 85 to 132, so 82 is the middle of the gap and the
    // wider band touches both.
    CollectLayoutItemsInRect(layout, BandAroundCenter(82, 50, 20, 10), found);  // across the gap of 0 and 1
    EXPECT_EQ(found, (std::vector<int>{0, 1}));
    // The vector still holds 0 and 1 from the call before, so this also checks that old results
    // are cleared when nothing is met.
    CollectLayoutItemsInRect(layout, BandAroundCenter(82, 50, 2, 2), found);  // only the gap
    EXPECT_TRUE(found.empty());
}

}  // namespace
