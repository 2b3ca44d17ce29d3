#pragma once
// The graph window's movement rules, apart from the widget: which nodes a drag
// carries, and how the view glides towards a node.
#include <cstdint>
#include <vector>

class Graph;

// The node and, through its children, every descendant that lies at or below y0,
// each once.
void BuildDragSet(const Graph& graph, int node, int y0, std::vector<int32_t>& dragSet);

// One step of an offset towards its target: 30 % of the distance, truncated, but at
// least one pixel. True while the offset has not reached the target.
bool PanStepAxis(int& offset, int target);

struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Pan targets that bring a node at (x, y) 32 px inside the edge it was beyond; false
// when the whole box is visible already and nothing changed.
bool ScrollTargetsFor(int x, int y, const ClientRect& client, int panX, int panY, int& panTargetX,
                      int& panTargetY);
