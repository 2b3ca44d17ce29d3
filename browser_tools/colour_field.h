#pragma once
// The graph window's background map: a grid of 24-pixel cells in window coordinates,
// each taking the tint (and favicon) of the node nearest to it, grown out four cells
// from the nodes so every site shows as a region.
#include <cstddef>
#include <cstdint>
#include <vector>

class Graph;
class LorixImage;

constexpr int kColourCell = 24;

class ColourField {
public:
    // Rebuilds the grid for a client area of w × h seen at the pan offsets.
    void Build(const Graph& graph, int panX, int panY, int clientWidth, int clientHeight);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t Colour(int i, int k) const { return m_colours[Index(i, k)]; }
    const LorixImage* Favicon(int i, int k) const { return m_favicons[Index(i, k)]; }

private:
    size_t Index(int i, int k) const { return size_t(i) + size_t(k) * size_t(m_width); }
    void Grow();

    std::vector<uint32_t> m_colours;
    std::vector<uint32_t> m_nextColours;
    std::vector<const LorixImage*> m_favicons;
    std::vector<const LorixImage*> m_nextFavicons;
    int m_width = 0;
    int m_height = 0;
};

// Cells along one axis for a pan offset and a client extent.
int ColourFieldCells(int pan, int extent);
