// The graph file of one tab position: a 272-byte header ("GR0\0", 256, 272, the node
// count, 256 zero bytes), then one record per node in node order, so that the stored
// parent and child indices stay valid.
#include "browser_tools/graph.h"

#include "common/file_helpers.h"
#include "browser_tools/page_cache.h"
#include "library/field_reader.h"
#include "library/rgb_rows.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"
#include "platform/wait_cursor.h"

#include <QFile>

#include <cstdio>

namespace {

// The explicit length keeps the closing NUL, which a string_view made from the bare literal would
// drop.
constexpr std::string_view kFileMagic("GR0\0", 4);
constexpr std::string_view kBlockMagic("LNK\0", 4);
constexpr int32_t kHeaderVersion = 256;
constexpr int32_t kHeaderSize = 272;
constexpr size_t kReservedBytes = 256;
// The 16 bytes are the magic and three 32-bit fields: version, header size and node count.
static_assert(16 + kReservedBytes == kHeaderSize);

std::string GraphFilePath(int tabPosition)
{
    char name[32];
    // Padded to three digits, so position 7 gives "tab007.dat"; longer numbers are not cut.
    std::snprintf(name, sizeof name, "tab%03d.dat", tabPosition);
    return ProgramDir() + "Graph\\" + name;
}

void AppendList(std::string& out, const std::vector<int32_t>& list)
{
    AppendI32(out, static_cast<int32_t>(list.size()));
    for (int32_t entry : list)
        AppendI32(out, entry);
}

// The order and widths of these fields must match ReadNode and ReadThumbnail exactly, since
// records carry no field tags. The favicon and the full capture are not stored.
void AppendNode(std::string& out, const GraphNode& node)
{
    out += kBlockMagic;
    // This value and the eight zero bytes after it are the 12 bytes that ReadNode skips.
    AppendI32(out, -1);
    out.append(8, '\0');
    AppendI32(out, node.x);
    AppendI32(out, node.y);
    AppendI32(out, static_cast<int32_t>(node.colour));
    AppendI64(out, node.visitTime);
    AppendI32(out, static_cast<int32_t>(node.url.size()));
    out += node.url;
    AppendI32(out, static_cast<int32_t>(node.title.size()));
    out += node.title;
    AppendList(out, node.parents);
    AppendList(out, node.children);
    // A node without a usable thumbnail is written as size 0 by 0 with no pixel rows, which
    // ReadThumbnail accepts as "no picture".
    const bool has = node.hasThumbnail && node.thumbnail.IsValid();
    const int width = has ? node.thumbnail.Width() : 0;
    const int height = has ? node.thumbnail.Height() : 0;
    AppendI32(out, width);
    AppendI32(out, height);
    if (has)
        AppendRgbRows(out, node.thumbnail);
}

bool ReadThumbnail(FieldReader& in, GraphNode& node)
{
    int32_t width = 0, height = 0;
    if (!in.I32(width) || !in.I32(height))
        return false;
    if (width == 0 && height == 0)
        return true;
    // Checked before any rows are read, so a damaged file cannot dictate a huge picture. A single
    // zero side is refused too; only 0 by 0 means no picture.
    if (width < 1 || height < 1 || width > kMaxPageCacheSide || height > kMaxPageCacheSide)
        return false;
    if (!ReadRgbRows(in, width, height, node.thumbnail))
        return false;
    node.hasThumbnail = true;
    return true;
}

// Parent entries beyond the node count are left out, as are child entries past the
// first node-count ones; users of both lists test the range anyway.
bool ReadNode(FieldReader& in, int32_t nodeCount, GraphNode& node)
{
    std::string_view block, skipped;
    int32_t colour = 0, count = 0;
    if (!in.Bytes(4, block) || block != kBlockMagic || !in.Bytes(12, skipped))
        return false;
    if (!in.I32(node.x) || !in.I32(node.y) || !in.I32(colour) || !in.I64(node.visitTime))
        return false;
    node.colour = static_cast<uint32_t>(colour);
    if (!in.Text(node.url) || !in.Text(node.title))
        return false;
    if (!in.Count(count, 4))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t parent = 0;
        in.I32(parent);
        // Tested against the count from the header, not the nodes read so far, because a parent
        // may stand later in the file.
        if (parent < nodeCount)
            node.parents.push_back(parent);
    }
    if (!in.Count(count, 4))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t child = 0;
        in.I32(child);
        if (i < nodeCount)
            node.children.push_back(child);
    }
    return ReadThumbnail(in, node);
}

}  // namespace

void Graph::WriteGraphCache() const
{
    const std::string folder = ProgramDir() + "GraphCache\\";
    MakeDirectoryPath(folder);
    for (const GraphNode& node : nodes) {
        // Only nodes with a thumbnail are written to the cache; the full capture is not used.
        if (node.hasThumbnail)
            WritePageCache(folder, node.url, node.title, node.thumbnail, node.visitTime);
    }
}

// The whole file is built in memory and then written in one atomic step. The result reports that
// write alone, not whether the page cache was written.
bool Graph::Save(int tabPosition) const
{
    WaitCursor wait;
    WriteGraphCache();
    MakeDirectoryPath(ProgramDir() + "Graph\\");
    std::string out(kFileMagic);
    AppendI32(out, kHeaderVersion);
    AppendI32(out, kHeaderSize);
    AppendI32(out, static_cast<int32_t>(nodes.size()));
    out.append(kReservedBytes, '\0');
    for (const GraphNode& node : nodes)
        AppendNode(out, node);
    return WriteFileAtomically(NativePath(GraphFilePath(tabPosition)), out);
}

bool Graph::Load(int tabPosition)
{
    WaitCursor wait;
    QFile file(NativePath(GraphFilePath(tabPosition)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FieldReader in(file.readAll());
    std::string_view magic, reserved;
    int32_t version = 0, headerSize = 0, nodeCount = 0;
    // All header checks come before nodes.clear(), so a file with a wrong header leaves the
    // current graph as it was.
    if (!in.Bytes(4, magic) || magic != kFileMagic || !in.I32(version) || version != kHeaderVersion ||
        !in.I32(headerSize) || headerSize != kHeaderSize || !in.I32(nodeCount) || nodeCount < 0 ||
        !in.Bytes(kReservedBytes, reserved))
        return false;
    nodes.clear();
    for (int32_t i = 0; i < nodeCount; ++i) {
        GraphNode node;
        // A record that cannot be read ends the load with false; the old nodes are gone by then
        // and those read before it remain.
        if (!ReadNode(in, nodeCount, node))
            return false;
        nodes.push_back(std::move(node));
        GraphNode& added = nodes.back();
        // Favicons are looked up afresh because the file does not hold them. The tint is the
        // stored one and is not recomputed here.
        if (FindFavicon && FindFavicon(added.url, added.favicon)) {
            added.hasFavicon = true;
            PrepareNodeFavicon(added.favicon);
        }
    }
    return true;
}
