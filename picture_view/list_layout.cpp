/*
 * Turns a zoom and a width into cell measures, then places list entries one after another until
 * the area is full. ComputeListGeometry comes first; LayOutList hands its result to a LayoutWalk,
 * which moves a pen position over the entries and records group headers, image cells and hit
 * rectangles. The finished ListLayout is then all that the hit test and the band selection read,
 * so they answer for the entries of that layout and no others.
 */
#include "picture_view/list_layout.h"

#include "common/sjis_text.h"

#include <algorithm>

namespace {

constexpr int kCompactCell = 16;
constexpr int kLargestCell = 128;
constexpr int kCellGap = 6;
constexpr int kHeaderHeight = 25;
constexpr int kHeaderGap = 10;
constexpr int kUnfinishedRowGap = 30;

// A zoom read back from a damaged ini file must not make the stride zero or negative.
int CellOfZoom(double zoom)
{
    // Zoom 0 gives 40 pixels, zoom 1 gives 48 (48.8 cut down) and zoom 10 gives the largest cell,
    // 128.
    return std::clamp(int(zoom / 10.0 * 88.0 + 40.0), 1, kLargestCell);
}

// The pen (m_x, m_y) is the top left corner of the next cell. The geometry is held by reference
// and must outlive the walk; Take moves the layout out, so it comes last.
class LayoutWalk {
public:
    LayoutWalk(const ListGeometry& geometry, int areaBottom) : m_geometry(geometry), m_bottom(areaBottom)
    {
        m_layout.geometry = geometry;
        m_x = geometry.leftX;
    }

    // False once the next position falls below the area.
    bool Place(int index, const ListEntry& entry)
    {
        if (entry.grouped)
            PlaceHeaderIfNewGroup(index, entry.label);
        m_first = false;
        const ItemRect image{m_x, m_y, m_x + cell(), m_y + cell()};
        m_layout.cells.push_back(CellPlacement{index, image, entry.titleWidth, entry.loaded});
        // An entry not yet loaded still takes up its cell but gets no hit rectangle, so it cannot
        // be clicked or caught by a band.
        if (entry.loaded)
            m_layout.hits.push_back(HitRect{HitRectOf(image, entry.titleWidth), index});
        Advance();
        // The cell is already recorded at this point, so the entry that pushes the pen past the
        // bottom is in cells but not in drawnCount.
        if (m_y > m_bottom)
            return false;
        ++m_layout.drawnCount;
        return true;
    }

    ListLayout Take() { return std::move(m_layout); }

private:
    int cell() const { return m_geometry.cell; }

    // A group that starts in a begun row moves below that row first; the very start
    // of the list keeps a gap above its first header, a scrolled list does not.
    void PlaceHeaderIfNewGroup(int index, const std::string& label)
    {
        // m_first forces a header for the first entry even when its label is empty and so equals
        // the initial m_previousLabel.
        if (!m_first && SjisCompareNoCase(label, m_previousLabel) == 0)
            return;
        if (!m_previousLabel.empty() || index == 0) {
            // Only a grid row can be begun but not full. With a cell of 48 in a row at y 0, the
            // pen moves to 48 + 6 + 30 = 84, the header lands at 94 and the next cells at 119.
            if (m_x != m_geometry.leftX && index != 0)
                m_y += cell() + kCellGap + kUnfinishedRowGap;
            m_y += kHeaderGap;
        }
        m_x = m_geometry.leftX;
        m_column = 0;
        m_layout.headers.push_back(HeaderPlacement{m_y, label});
        m_y += kHeaderHeight;
        m_previousLabel = label;
    }

    ItemRect HitRectOf(const ItemRect& image, int titleWidth) const
    {
        switch (m_geometry.style) {
        case ListStyle::kCompact: return {image.left, image.top, image.left + cell() + titleWidth + 4, image.bottom};
        case ListStyle::kDetail: return {image.left, image.top, image.left + m_geometry.itemWidth, image.bottom};
        case ListStyle::kGrid: break;
        }
        return image;
    }

    void Advance()
    {
        if (m_geometry.style != ListStyle::kGrid) {
            m_y += m_geometry.rowHeight;
            return;
        }
        m_x += m_geometry.stride;
        if (++m_column < m_geometry.columns)
            return;
        m_x = m_geometry.leftX;
        m_column = 0;
        m_y += m_geometry.rowHeight;
    }

    const ListGeometry& m_geometry;
    int m_bottom;
    ListLayout m_layout;
    int m_x = 0;
    int m_y = 0;
    int m_column = 0;
    bool m_first = true;
    std::string m_previousLabel;
};

}  // namespace

ListGeometry ComputeListGeometry(double zoom, int itemWidth, bool compactList, bool detailList)
{
    ListGeometry geometry;
    geometry.itemWidth = itemWidth;
    if (compactList) {
        geometry.style = ListStyle::kCompact;
        geometry.cell = kCompactCell;
        geometry.leftX = 8;
        geometry.rowHeight = 18;
    } else {
        geometry.cell = CellOfZoom(zoom);
        if (detailList) {
            geometry.style = ListStyle::kDetail;
            geometry.leftX = 4;
            geometry.rowHeight = geometry.cell + 11;
        } else {
            geometry.style = ListStyle::kGrid;
            geometry.rowHeight = geometry.cell + 18;
        }
    }
    geometry.stride = geometry.cell + kCellGap;
    if (geometry.style == ListStyle::kGrid) {
        geometry.columns = std::max(1, (itemWidth - kCellGap) / geometry.stride);
        // The last column needs no gap after it, hence the gap added back. Width 400 and cell 48
        // give stride 54, 394 / 54 = 7 columns and leftX (400 - 378 + 6) / 2 = 14, with 14 pixels
        // left over on the right too.
        geometry.leftX = (itemWidth - geometry.stride * geometry.columns + kCellGap) / 2;
    }
    return geometry;
}

namespace {

bool ListedRecordFollows(int from, int count, const ListEntryFeed& feed)
{
    for (int i = from; i < count; ++i) {
        const ListEntry::Kind kind = feed(i).kind;
        if (kind == ListEntry::kEnd)
            return false;
        if (kind == ListEntry::kListed)
            return true;
    }
    return false;
}

}  // namespace

ListLayout LayOutList(const ListGeometry& geometry, int start, int count, int areaBottom, const ListEntryFeed& feed)
{
    LayoutWalk walk(geometry, areaBottom);
    bool more = false;
    for (int i = std::max(start, 0); i < count; ++i) {
        const ListEntry entry = feed(i);
        if (entry.kind == ListEntry::kEnd)
            break;
        if (entry.kind == ListEntry::kSkipped)
            continue;
        if (!walk.Place(i, entry)) {
            // A full area does not mean that entries remain: those still to come may all be
            // skipped ones, so the feed is read on until a listed one or the end turns up.
            more = ListedRecordFollows(i + 1, count, feed);
            break;
        }
    }
    ListLayout layout = walk.Take();
    // The last cell stands lowest, so checking it alone is enough; an image cut off by the bottom
    // edge leaves the layout incomplete even when no entry follows.
    layout.complete = !more && (layout.cells.empty() || layout.cells.back().image.bottom <= areaBottom);
    return layout;
}

int HitTestLayout(const ListLayout& layout, int x, int y)
{
    for (const HitRect& hit : layout.hits)
        if (hit.rect.Contains(x, y))
            return hit.index;
    return -1;
}

void CollectLayoutItemsInRect(const ListLayout& layout, const ItemRect& band, std::vector<int>& out)
{
    out.clear();
    for (const HitRect& hit : layout.hits)
        if (hit.rect.Intersects(band))
            out.push_back(hit.index);
}

ItemRect BandAroundCenter(int centerX, int centerY, int width, int height)
{
    // Each half is rounded toward zero, so an odd size loses a pixel: center 10 and width 5 span 8
    // to 12.
    return {centerX - width / 2, centerY - height / 2, centerX + width / 2, centerY + height / 2};
}
