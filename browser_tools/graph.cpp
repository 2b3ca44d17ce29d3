/*
 * Grows the graph page by page: AddPage looks for an existing node, places a new one near its
 * referrer's node, fetches its favicon, then rebuilds the child lists and tints. Placement
 * compares the two URLs' directories and searches for a spot that overlaps no node. An animated
 * node is stored at its origin, and AdvanceMove must be called repeatedly to carry it to the
 * target. Parents are the source of truth for links; children are derived from them. Random
 * numbers, ticks and favicons come through replaceable hooks.
 */
#include "browser_tools/graph.h"

#include "common/math_helpers.h"
#include "library/favicon_lookup.h"
#include "platform/msvc_rand.h"
#include "platform/native_path.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr int kFaviconAlphaMax = 60;
constexpr int kBelowStep = 57;  // the node height and a gap
constexpr int kAsideStep = 140;
constexpr int kPlacementTries = 100;
constexpr int kCaptureThumbnailSide = 48;

enum class Relation { kSameDirectory, kDeeperOrHigher, kUnrelated };

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Only ASCII letters fold, so a CP932 trail byte never matches another letter.
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // A CP932 lead byte and its trail byte are compared as a pair and skipped together,
        // because a trail byte can have the value of an ASCII letter and must not be folded.
        const bool lead = (ca >= 0x81 && ca <= 0x9F) || (ca >= 0xE0 && ca <= 0xFC);
        if (lead) {
            if (ca != cb || i + 1 >= a.size() || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb)
            return false;
    }
    return true;
}

std::string WithoutFragment(const std::string& url)
{
    const size_t hash = url.rfind('#');
    return hash == std::string::npos ? url : url.substr(0, hash);
}

bool CutAtLastSlash(std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return false;
    text.resize(slash);
    return true;
}

Relation RelationOf(const std::string& url, const std::string& referrer)
{
    std::string d1 = url, d2 = referrer;
    if (!CutAtLastSlash(d1) || !CutAtLastSlash(d2))
        return Relation::kUnrelated;
    if (d1 == d2)
        return Relation::kSameDirectory;
    if (d1.starts_with(d2) || d2.starts_with(d1))
        return Relation::kDeeperOrHigher;
    if (!CutAtLastSlash(d1) || !CutAtLastSlash(d2))
        return Relation::kUnrelated;
    return d1 == d2 ? Relation::kSameDirectory : Relation::kUnrelated;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

uint32_t MonotonicTick()
{
    // The clock starts at the first call, so ticks count from there. The cast wraps after 2^32 ms,
    // about 49.7 days; compare ticks by unsigned subtraction only.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<uint32_t>(clock.elapsed());
}

int32_t SiteHash(std::string_view site)
{
    uint32_t hash = 0;
    for (size_t i = 7; i < site.size(); ++i) {
        const auto byte = static_cast<int32_t>(static_cast<signed char>(site[i]));
        hash += static_cast<uint32_t>(i * i) * static_cast<uint32_t>(byte);
    }
    return static_cast<int32_t>(hash);
}

std::string SiteOf(std::string_view url)
{
    const size_t slash = url.size() > 8 ? url.find('/', 8) : std::string_view::npos;
    return std::string(slash == std::string_view::npos ? url : url.substr(0, slash));
}

uint32_t NodeColour(const GraphNode& node)
{
    const int32_t hash = SiteHash(SiteOf(node.url));
    // Widened to 64 bits so the addition cannot overflow. A negative remainder is moved up, which
    // keeps the lightness within 200 to 239. Hash 4753 gives 17098 % 40 = 18, so lightness 218.
    int lightnessStep = static_cast<int>((static_cast<int64_t>(hash) + 12345) % 40);
    if (lightnessStep < 0)
        lightnessStep += 40;
    const auto lightness = static_cast<uint8_t>(200 + lightnessStep);
    if (node.hasFavicon) {
        for (int x = 0; x < node.favicon.Width(); ++x) {
            for (int y = 0; y < node.favicon.Height(); ++y) {
                // Node favicons are clamped to kFaviconAlphaMax: an opaque pixel is one
                // the clamp brought down to it.
                if (node.favicon.GetAlpha(x, y) != kFaviconAlphaMax)
                    continue;
                const HslColor hsl = LorixImage::RgbToHsl(node.favicon.GetPixel(x, y));
                // Only the hue is taken over from the pixel as it is. Saturation is halved but
                // held at 50 or more, and lightness comes from the site, so nodes stay pale
                // whatever the icon looks like.
                const auto saturation = static_cast<uint8_t>(std::max(50, hsl.saturation / 2));
                const RgbColor rgb = LorixImage::HslToRgb({hsl.hue, saturation, lightness});
                return rgb.red | (uint32_t(rgb.green) << 8) | (uint32_t(rgb.blue) << 16);
            }
        }
    }
    // The remainder has the sign of the hash, so a negative one is shifted into 0 to 254 before
    // the narrowing cast. Hash 4753 gives hue 163.
    int hue = static_cast<int>(hash % 255);
    if (hue < 0)
        hue += 255;
    const RgbColor rgb = LorixImage::HslToRgb({static_cast<uint8_t>(hue), 90, lightness});
    return rgb.red | (uint32_t(rgb.green) << 8) | (uint32_t(rgb.blue) << 16);
}

// NodeColour recognises opaque pixels by the capped alpha value, so a favicon must pass through
// here before its node is coloured.
void PrepareNodeFavicon(LorixImage& favicon)
{
    favicon.IncreaseBpp(24);
    favicon.AlphaCreate();
    favicon.AlphaSetMax(kFaviconAlphaMax);
}

// The hooks default to the real sources and can be replaced after construction. The :: before
// RandomInt is needed because the member of the same name hides the free function.
Graph::Graph()
    : RandomInt(::RandomInt),
      Rand(MsvcRand),
      TickCount(MonotonicTick),
      FindFavicon([](const std::string& url, LorixImage& favicon) {
          std::string key;
          return FindCachedFavicon(ProgramDir(), url, key, favicon);
      })
{
}

int32_t Graph::FindNode(const std::string& url) const
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (EqualsIgnoringCase(nodes[i].url, url))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Graph::FindNodeExact(const std::string& url) const
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].url == url)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool Graph::IsSpotFree(int x, int y) const
{
    return std::none_of(nodes.begin(), nodes.end(), [x, y](const GraphNode& node) {
        // Both limits are inclusive: a node exactly 135 px aside and 52 px down still blocks the
        // spot. kAsideStep and kBelowStep are just larger, so one step clears the parent.
        return std::abs(x - node.x) <= NodeWidth && std::abs(y - node.y) <= NodeHeight;
    });
}

// The right edge wins when the range is empty (a window narrower than a node).
int Graph::ClampX(int x) const { return std::min(std::max(x, viewLeft), viewRight); }

// Drifts downwards with a random sideways shift until a spot is free. After kPlacementTries rounds
// the last position is kept even if it is taken, so the search always ends.
void Graph::FindSpotBelow(int& x, int& y) const
{
    for (int i = 0; i < kPlacementTries; ++i) {
        if (IsSpotFree(x, y))
            return;
        x += RandomInt(-54, 54);
        y += NodeHeight + RandomInt(5, 7);
        x = ClampX(x);
    }
}

// Tries the right side, then the left. On failure x has already been changed to the left
// candidate, so the caller must set its coordinates again, as Place does.
bool Graph::FindSpotAside(int& x, int& y) const
{
    const int right = ClampX(x + kAsideStep);
    if (IsSpotFree(right, y)) {
        x = right;
        return true;
    }
    x = ClampX(x - kAsideStep);
    return IsSpotFree(x, y);
}

void Graph::SetViewRect(int left, int right)
{
    viewLeft = left;
    viewRight = right - 67;
}

// The parent must be a valid index. The node is not in the list yet, so it cannot block its own
// spot. The origin is where an animated move starts. With a wide enough view, a same-directory
// page of a parent at (20, 5) first tries (160, 8).
void Graph::Place(GraphNode& node, int parent, int& originX, int& originY) const
{
    const int px = nodes[size_t(parent)].x;
    const int py = nodes[size_t(parent)].y;
    int x = px, y = py;
    originX = px;
    originY = py;
    switch (RelationOf(node.url, nodes[size_t(parent)].url)) {
    case Relation::kDeeperOrHigher:
        x = px + RandomInt(-40, 40);
        y = py + kBelowStep;
        FindSpotBelow(x, y);
        break;
    case Relation::kSameDirectory:
        originY = py + 3;
        x = px;
        y = py + 3;
        if (!FindSpotAside(x, y)) {
            x = px + RandomInt(-40, 40);
            y = py + kBelowStep;
            FindSpotBelow(x, y);
        }
        break;
    case Relation::kUnrelated: {
        const bool left = Rand() % 2 == 0;
        const int offset = RandomInt(137, 270);
        x = left ? px - offset : px + offset;
        y = py + kBelowStep;
        FindSpotBelow(x, y);
        break;
    }
    }
    node.x = x;
    node.y = y;
}

bool Graph::AddPage(const std::string& url, const std::string& title, const std::string& referrer,
                    int64_t visitTime, bool animate)
{
    if (url == referrer)
        return false;
    // A jump within one page differs only after the "#"; it adds no node and leaves the title and
    // time alone.
    if (WithoutFragment(url) == WithoutFragment(referrer))
        return false;
    const int64_t time = visitTime != 0 ? visitTime : Now();
    // A revisit updates the existing node but does not record the new referrer as another parent.
    if (const int32_t existing = FindNode(url); existing != -1) {
        if (!title.empty())
            nodes[size_t(existing)].title = title;
        nodes[size_t(existing)].visitTime = time;
        return false;
    }
    GraphNode node;
    node.url = url;
    node.title = title;
    int originX = kRootNodeX, originY = kRootNodeY;
    node.x = kRootNodeX;
    node.y = kRootNodeY;
    if (const int32_t parent = FindNode(referrer); parent != -1) {
        node.parents.push_back(parent);
        Place(node, parent, originX, originY);
    }
    node.visitTime = time;
    if (FindFavicon && FindFavicon(url, node.favicon)) {
        node.hasFavicon = true;
        PrepareNodeFavicon(node.favicon);
    }
    if (animate) {
        // The size before the push_back below is the index the new node will get.
        movingNode = static_cast<int32_t>(nodes.size());
        moveTargetX = node.x;
        moveTargetY = node.y;
        moveOriginX = originX;
        moveOriginY = originY;
        moveStartTick = TickCount();
        node.x = originX;
        node.y = originY;
    } else {
        movingNode = -1;
    }
    nodes.push_back(std::move(node));
    RebuildChildren();
    for (GraphNode& each : nodes)
        each.colour = NodeColour(each);
    return true;
}

void Graph::RebuildChildren()
{
    for (GraphNode& node : nodes)
        node.children.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (int32_t parent : nodes[i].parents) {
            // Parent indices read from a file are only checked against the upper end, so a
            // negative one can reach this point.
            if (HasNode(parent))
                nodes[size_t(parent)].children.push_back(static_cast<int32_t>(i));
        }
    }
}

bool Graph::SetNodeCapture(const std::string& url, const LorixImage& image, bool keepFull)
{
    const int32_t index = FindNode(url);
    if (index == -1)
        return false;
    GraphNode& node = nodes[size_t(index)];
    node.thumbnail = image;
    node.hasThumbnail = true;
    // With keepFull the image is stored whole and the thumbnail shrunk to 48 by 48. Otherwise the
    // image itself serves as the thumbnail at its own size, and an earlier capture is marked
    // absent.
    if (keepFull) {
        node.capture = image;
        node.hasCapture = true;
        node.thumbnail.Resample(kCaptureThumbnailSide, kCaptureThumbnailSide, kResampleBilinear);
    } else {
        node.hasCapture = false;
    }
    return true;
}

bool Graph::SetNodeFavicon(const std::string& url, const LorixImage* image)
{
    const int32_t index = FindNode(url);
    if (index == -1)
        return false;
    GraphNode& node = nodes[size_t(index)];
    if (image && image->IsValid()) {
        node.favicon = *image;
        node.hasFavicon = true;
        PrepareNodeFavicon(node.favicon);
    } else {
        node.favicon = LorixImage();
        node.hasFavicon = false;
    }
    // The tint depends on the favicon, so it is redone here; without one the hue falls back to the
    // site's hash.
    node.colour = NodeColour(node);
    return true;
}

bool Graph::AdvanceMove(uint32_t nowTick)
{
    if (!HasNode(movingNode))
        return false;
    GraphNode& node = nodes[size_t(movingNode)];
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFF00 to 0x64 is 356 ms.
    const double t = static_cast<double>(static_cast<uint32_t>(nowTick - moveStartTick)) / 1000.0;
    if (t > 1.0) {
        node.x = moveTargetX;
        node.y = moveTargetY;
        movingNode = -1;
        // The step that reaches the target also returns true, so the final position gets reported;
        // the next call returns false.
        return true;
    }
    // Fast at first, slowing into its place.
    const double f = std::sqrt(std::max(t, 0.0));
    // The square root covers half the way in the first quarter second: from 20 to 160, t = 0.25
    // gives 90.
    node.x = static_cast<int32_t>(moveOriginX + (moveTargetX - moveOriginX) * f);
    node.y = static_cast<int32_t>(moveOriginY + (moveTargetY - moveOriginY) * f);
    return true;
}
