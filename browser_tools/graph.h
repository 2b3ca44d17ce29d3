#pragma once
// A tab's navigation graph: one node per visited URL, placed on an unbounded plane
// (pixels, y downwards) near the page it was reached from, and tinted by its site.
// Nodes are only appended or removed all at once, so an index names one node for as
// long as the graph's contents last.
#include "image/lorix_image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int NodeWidth = 135;
constexpr int NodeHeight = 52;
// The first page of a graph and a page whose referrer has no node go here.
constexpr int kRootNodeX = 20;
constexpr int kRootNodeY = 5;

struct GraphNode {
    std::string url;
    std::string title;
    int32_t x = 0;
    int32_t y = 0;
    std::vector<int32_t> parents;   // stored with the graph
    std::vector<int32_t> children;  // derived from every node's parents
    LorixImage favicon;             // 24 bits with an alpha plane capped at 60
    bool hasFavicon = false;
    LorixImage thumbnail;
    bool hasThumbnail = false;
    LorixImage capture;  // the full page capture for the hover preview
    bool hasCapture = false;
    uint32_t colour = 0x00FFFFFF;  // 0x00BBGGRR
    int64_t visitTime = 0;
};

// Σ i² × b(i) over the bytes from position 7 on, each byte signed; wraps in 32 bits.
int32_t SiteHash(std::string_view site);
// The URL up to the first "/" at or after position 8: scheme, "://" and host.
std::string SiteOf(std::string_view url);
// The pale tint of a node: lightness from the site's hash, hue from the first opaque
// favicon pixel when there is one, else from the hash.
uint32_t NodeColour(const GraphNode& node);

class Graph {
public:
    Graph();

    // Adds the node of a visited page, or refreshes the title and time of the page's
    // node. Time 0 means now. True only when a node was added.
    bool AddPage(const std::string& url, const std::string& title, const std::string& referrer, int64_t visitTime,
                 bool animate);
    // First node whose URL equals the text ignoring ASCII case; -1 when none.
    int32_t FindNode(const std::string& url) const;
    // First node whose URL equals the text byte for byte; -1 when none.
    int32_t FindNodeExact(const std::string& url) const;
    bool IsSpotFree(int x, int y) const;
    void FindSpotBelow(int& x, int& y) const;
    bool FindSpotAside(int& x, int& y) const;
    // The visible x range in graph coordinates bounds where placement moves a node.
    void SetViewRect(int left, int right);
    bool SetNodeCapture(const std::string& url, const LorixImage& image, bool keepFull);
    bool SetNodeFavicon(const std::string& url, const LorixImage* image);
    bool ClearNodeFavicon(const std::string& url) { return SetNodeFavicon(url, nullptr); }
    void Clear() { nodes.clear(); }
    bool HasNode(int index) const { return index >= 0 && index < int(nodes.size()); }
    // Carries the moving node towards its target over one second; true while it moved.
    bool AdvanceMove(uint32_t nowTick);

    // Graph\tab%03d.dat under the program folder; the node pictures go to the page
    // cache first.
    bool Save(int tabPosition) const;
    bool Load(int tabPosition);
    void WriteGraphCache() const;

    std::vector<GraphNode> nodes;
    int32_t viewLeft = 0;
    int32_t viewRight = 10;
    int32_t moveTargetX = 0, moveTargetY = 0;
    int32_t moveOriginX = 0, moveOriginY = 0;
    int32_t movingNode = -1;
    uint32_t moveStartTick = 0;

    // Where placement draws its chances; tests script them.
    std::function<int(int, int)> RandomInt;
    std::function<int()> Rand;
    // Milliseconds of a monotonic clock, 32 bits.
    std::function<uint32_t()> TickCount;
    // Looks up the cached favicon of a page; the program folder's cache by default.
    std::function<bool(const std::string& url, LorixImage& favicon)> FindFavicon;

private:
    int ClampX(int x) const;
    void Place(GraphNode& node, int parent, int& originX, int& originY) const;
    void RebuildChildren();
};

// Prepares a favicon as the graph and the colour map show it: faint, over 24 bits.
void PrepareNodeFavicon(LorixImage& favicon);
uint32_t MonotonicTick();
