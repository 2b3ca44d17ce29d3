/*
 * Collects the nodes a drag takes along and computes the pan offsets that bring a node into view,
 * which PanStepAxis then approaches step by step, one axis at a time.
 */
#include "browser_tools/graph_motion.h"

#include "browser_tools/graph.h"

#include <algorithm>

void BuildDragSet(const Graph& graph, int node, int y0, std::vector<int32_t>& dragSet)
{
    // The membership test also ends the recursion when links form a cycle.
    if (!graph.HasNode(node) || std::find(dragSet.begin(), dragSet.end(), node) != dragSet.end())
        return;
    // A node above y0 stops the walk, so its descendants are not reached through it.
    if (graph.nodes[size_t(node)].y < y0)
        return;
    dragSet.push_back(node);
    for (int32_t child : graph.nodes[size_t(node)].children)
        BuildDragSet(graph, child, y0, dragSet);
}

bool PanStepAxis(int& offset, int target)
{
    if (offset != target) {
        int step = static_cast<int>((target - offset) * 0.3);
        if (step == 0)
            step = target > offset ? 1 : -1;
        offset += step;
    }
    return offset != target;
}

bool ScrollTargetsFor(int x, int y, const ClientRect& client, int panX, int panY, int& panTargetX,
                      int& panTargetY)
{
    const int l = client.left, t = client.top, r = client.right, b = client.bottom;
    if (x < l - panX) {
        panTargetX = 32 - x;
    } else if (x > r - panX - NodeWidth) {
        // 167 is NodeWidth plus the 32 px margin; 84 below is NodeHeight plus the same margin.
        panTargetX = r - x - l - 167;
    } else if (t - panY <= y && y <= b - panY - NodeHeight) {
        return false;
    }
    if (y < t - panY)
        panTargetY = 32 - y;
    else if (y > b - panY - NodeHeight)
        panTargetY = b - y - t - 84;
    return true;
}
