/*
 * Build stamps each node as a block of 7 by 4 cells into a colour and a favicon layer, then lets
 * Grow widen the coloured areas by one cell per pass. Colour 0 marks an empty cell. The favicon
 * layer holds pointers into the graph, so its nodes must stay in place for as long as the favicons
 * are read.
 */
#include "browser_tools/colour_field.h"

#include "browser_tools/graph.h"

namespace {

constexpr int kNodeCellsWide = 7;
constexpr int kNodeCellsHigh = 4;
constexpr int kGrowthPasses = 4;

}  // namespace

int ColourFieldCells(int pan, int extent)
{
    // Pan 30 over 100 pixels: r is 6, and (100 - 6 - 1) / 24 + 3 gives 6 cells.
    const int r = pan % kColourCell;
    return r < extent ? (extent - r - 1) / kColourCell + 3 : 2;
}

void ColourField::Build(const Graph& graph, int panX, int panY, int clientWidth, int clientHeight)
{
    m_width = ColourFieldCells(panX, clientWidth);
    m_height = ColourFieldCells(panY, clientHeight);
    const size_t cells = size_t(m_width) * size_t(m_height);
    m_colours.assign(cells, 0);
    m_nextColours.assign(cells, 0);
    m_favicons.assign(cells, nullptr);
    m_nextFavicons.assign(cells, nullptr);
    for (const GraphNode& node : graph.nodes) {
        const int cx = (node.x + panX) / kColourCell;
        const int cy = (node.y + panY) / kColourCell;
        for (int i = cx; i < cx + kNodeCellsWide; ++i) {
            for (int k = cy; k < cy + kNodeCellsHigh; ++k) {
                // Blocks may hang over the edge; Index would turn a column past the width into a
                // cell of the next row.
                if (i < 0 || k < 0 || i >= m_width || k >= m_height)
                    continue;
                // Where blocks overlap, the later node in the graph wins.
                m_colours[Index(i, k)] = node.colour;
                m_favicons[Index(i, k)] = node.hasFavicon ? &node.favicon : nullptr;
            }
        }
    }
    for (int pass = 0; pass < kGrowthPasses; ++pass)
        Grow();
}

// Walking from the last cell back lets the smallest column, then row, win a contest;
// the scratch layers keep what earlier passes wrote.
void ColourField::Grow()
{
    for (int i = m_width - 1; i >= 0; --i) {
        for (int k = m_height - 1; k >= 0; --k) {
            const uint32_t colour = m_colours[Index(i, k)];
            if (colour == 0)
                continue;
            for (int di = -1; di <= 1; ++di) {
                for (int dk = -1; dk <= 1; ++dk) {
                    const int ni = i + di, nk = k + dk;
                    if (ni < 0 || nk < 0 || ni >= m_width || nk >= m_height)
                        continue;
                    m_nextColours[Index(ni, nk)] = colour;
                    m_nextFavicons[Index(ni, nk)] = m_favicons[Index(i, k)];
                }
            }
        }
    }
    for (size_t c = 0; c < m_colours.size(); ++c) {
        // Only empty cells take a colour, so node blocks and earlier growth stay as they are.
        if (m_colours[c] == 0 && m_nextColours[c] != 0) {
            m_colours[c] = m_nextColours[c];
            m_favicons[c] = m_nextFavicons[c];
        }
    }
}
