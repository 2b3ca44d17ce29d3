#pragma once
// Where the list views put each record: the thumbnail grid, the detail list and the
// compact list, with their group headers. The layout is worked out from the list,
// the zoom, the item area and the text widths alone, so the painting, the hit tests
// and the band selection all see the same cells. Coordinates are those of the item
// area (0 at the folder pane's right edge); rectangles exclude their right and
// bottom edges.
#include <functional>
#include <string>
#include <vector>

struct ItemRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const ItemRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    friend bool operator==(const ItemRect&, const ItemRect&) = default;
};

// A record's place for hit tests.
struct HitRect {
    ItemRect rect;
    int index = -1;
};

enum class ListStyle { kGrid, kDetail, kCompact };

struct ListGeometry {
    ListStyle style = ListStyle::kGrid;
    int cell = 16;   // side of the thumbnail box
    int stride = 22; // cell + 6
    int columns = 1;
    int leftX = 0;
    int rowHeight = 18;
    int itemWidth = 0;
};

// The compact list wins over the detail list when both are on.
ListGeometry ComputeListGeometry(double zoom, int itemWidth, bool compactList, bool detailList);

// What the walk needs of one record.
struct ListEntry {
    enum Kind { kListed, kSkipped, kEnd };
    Kind kind = kListed;
    bool grouped = false;  // the view puts headers between groups
    std::string label;     // header text, when grouped
    bool loaded = false;   // the thumbnail is in memory
    int titleWidth = 0;    // measured in the compact list only
};

using TextWidth = std::function<int(std::string_view text)>;
using ListEntryFeed = std::function<ListEntry(int index)>;

struct CellPlacement {
    int index = -1;
    ItemRect image;
    int titleWidth = 0;
    bool loaded = false;  // an unloaded record keeps its cell but shows and hits nothing
};

struct HeaderPlacement {
    int y = 0;  // written at x 5
    std::string label;
};

struct ListLayout {
    ListGeometry geometry;
    std::vector<CellPlacement> cells;  // in drawing order
    std::vector<HeaderPlacement> headers;
    std::vector<HitRect> hits;
    int drawnCount = 0;  // records whose following position still lies inside the area
    // Every listed record from the start has its cell wholly inside the area: nothing
    // lies beyond it to scroll to.
    bool complete = false;
};

// Walks the records from start while they fit above areaBottom.
ListLayout LayOutList(const ListGeometry& geometry, int start, int count, int areaBottom, const ListEntryFeed& feed);

// The record under the point, -1 when none.
int HitTestLayout(const ListLayout& layout, int x, int y);
// Every record whose hit rectangle meets the band, in hit-list order.
void CollectLayoutItemsInRect(const ListLayout& layout, const ItemRect& band, std::vector<int>& out);

// The band of a centre and a size, with integer halves truncated toward zero.
ItemRect BandAroundCenter(int centerX, int centerY, int width, int height);
