/*
 * Saves browsing graphs to numbered files, loads them into fresh Graph objects and compares the
 * two, then feeds Load damaged files built byte by byte. I32, Header and Record assemble those
 * bytes, so a bad row differs from a well-formed file in a chosen field. The state of the graph
 * after a refusal matters as much as the refusal itself: a bad header leaves it alone, a bad
 * record empties it.
 */
#include "browser_tools/graph.h"

#include "library/le_bytes.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

class GraphFileTest : public ::testing::Test {
protected:
    static Graph QuietGraph()
    {
        Graph graph;
        // With the hook empty, no favicon lookup can run from these tests.
        graph.FindFavicon = nullptr;
        return graph;
    }
    QString FilePath(int position) const
    {
        // The number is padded to three digits: position 2 is Graph/tab002.dat.
        return m_dir.File(QStringLiteral("Graph/tab%1.dat").arg(position, 3, 10, QLatin1Char('0')));
    }
    std::string FileBytes(int position) const
    {
        QFile file(FilePath(position));
        // A missing file reads as empty, so a size check on the result also proves that the file
        // exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    void PutFile(int position, const std::string& bytes) const
    {
        // Nothing has been saved yet in the tests that use this, so the folder may not exist. A
        // failed ASSERT below leaves only this helper, not the calling test.
        QDir(m_dir.Path()).mkpath(QStringLiteral("Graph"));
        QFile file(FilePath(position));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    TempProgramDir m_dir;
};

TEST_F(GraphFileTest, ThreeNodesComeBackWithTheirLinksPlacesTimesAndThumbnail)
{
    Graph graph = QuietGraph();
    // Fixed answers in place of chance make the node placement the same on each run.
    graph.RandomInt = [](int a, int) { return a; };
    graph.Rand = [] { return 0; };
    // The third argument names the page a visit came from, so the three calls build a chain, node
    // 0 to 1 to 2.
    ASSERT_TRUE(graph.AddPage("http://a/", "Root", "", 100, false));
    ASSERT_TRUE(graph.AddPage("http://a/d/x.html", "X", "http://a/", 200, false));
    ASSERT_TRUE(graph.AddPage("http://b/y.html", "", "http://a/d/x.html", 300, false));
    LorixImage thumbnail(3, 2);
    // The last pixel of the last row, which a wrong row length or row order on reading would move.
    thumbnail.SetPixel(2, 1, RgbColor{1, 2, 3});
    ASSERT_TRUE(graph.SetNodeCapture("http://a/d/x.html", thumbnail, false));
    ASSERT_TRUE(graph.Save(0));

    Graph loaded = QuietGraph();
    ASSERT_TRUE(loaded.Load(0));
    ASSERT_EQ(loaded.nodes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.nodes[i].url, graph.nodes[i].url) << i;
        EXPECT_EQ(loaded.nodes[i].title, graph.nodes[i].title) << i;
        EXPECT_EQ(loaded.nodes[i].x, graph.nodes[i].x) << i;
        EXPECT_EQ(loaded.nodes[i].y, graph.nodes[i].y) << i;
        EXPECT_EQ(loaded.nodes[i].colour, graph.nodes[i].colour) << i;
        EXPECT_EQ(loaded.nodes[i].visitTime, graph.nodes[i].visitTime) << i;
        EXPECT_EQ(loaded.nodes[i].parents, graph.nodes[i].parents) << i;
        EXPECT_EQ(loaded.nodes[i].children, graph.nodes[i].children) << i;
    }
    // A literal value, since the loop above would also pass if both graphs had lost their links.
    EXPECT_EQ(loaded.nodes[1].children, std::vector<int32_t>{2});
    ASSERT_TRUE(loaded.nodes[1].hasThumbnail);
    EXPECT_EQ(loaded.nodes[1].thumbnail.GetPixel(2, 1), (RgbColor{1, 2, 3}));
    EXPECT_FALSE(loaded.nodes[0].hasThumbnail);
    EXPECT_FALSE(loaded.nodes[1].hasCapture);
    // The node with a picture went to the page cache on the way.
    EXPECT_TRUE(QDir(m_dir.File(QStringLiteral("GraphCache"))).entryList(QDir::Files).size() == 1);
}

TEST_F(GraphFileTest, AnEmptyGraphIsTheHeaderAloneAndASmallerGraphLeavesNoTrace)
{
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://a/", "Root", "", 100, false));
    ASSERT_TRUE(graph.Save(1));
    graph.Clear();
    // Written over the longer file from the first save, so a size of 272 shows that the old
    // record's bytes are gone.
    ASSERT_TRUE(graph.Save(1));
    EXPECT_EQ(FileBytes(1).size(), 272u);
    Graph loaded = QuietGraph();
    // Gives Load a node to replace; without it an empty result would prove nothing.
    ASSERT_TRUE(loaded.AddPage("http://old/", "", "", 1, false));
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_TRUE(loaded.nodes.empty());
}

std::string I32(int32_t value)
{
    uint8_t field[4];
    le::PutI32(field, value);
    // The length is passed because the field can hold zero bytes: 256 is stored as 00 01 00 00,
    // low byte first.
    return std::string(reinterpret_cast<char*>(field), 4);
}

// Four fields of 4 bytes and 256 zeros make the 272 that the size field states. The size argument
// changes that field alone, not the real length.
std::string Header(int32_t count, const char* magic = "GR0", int32_t version = 256, int32_t size = 272)
{
    return std::string(magic, 3) + '\0' + I32(version) + I32(size) + I32(count) + std::string(256, '\0');
}

// The 36 bytes that precede the URL's length, with the tail supplying the rest. The explicit 4
// keeps the zero byte that ends the block magic.
std::string Record(const std::string& tail)
{
    return std::string("LNK\0", 4) + I32(-1) + std::string(8, '\0') + I32(20) + I32(5) + I32(0) +
           std::string(8, '\0') + tail;
}

struct BadFileCase {
    const char* name;
    std::string bytes;
    // 1 where the header is refused before the graph is touched, 0 where reading fails later:
    // neither the old node nor half-read ones remain.
    size_t nodesLeft;  // of the one node the graph held before
    friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};
class BadGraphFileTest : public GraphFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadGraphFileTest, IsRefusedWithoutACrash)
{
    PutFile(2, GetParam().bytes);
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://keep/", "", "", 1, false));
    EXPECT_FALSE(graph.Load(2));
    EXPECT_EQ(graph.nodes.size(), GetParam().nodesLeft);
}

// The huge values must fail without a matching allocation or read: 0x40000000 entries of 4 bytes
// come to 2^32, which wraps to 0 in 32 bits, and 60000 x 60000 is 3.6 billion pixels. In the last
// row 10 bytes cannot cover 16 pixels.
INSTANTIATE_TEST_SUITE_P(Files, BadGraphFileTest, ::testing::Values(
    BadFileCase{"ShortHeader", Header(0).substr(0, 100), 1},
    BadFileCase{"WrongMagic", Header(0, "GR1"), 1},
    BadFileCase{"WrongVersion", Header(0, "GR0", 255), 1},
    BadFileCase{"WrongHeaderSize", Header(0, "GR0", 256, 16), 1},
    BadFileCase{"CountPastTheRecords", Header(1000000), 0},
    BadFileCase{"WrongBlockMagic", Header(1) + "XXXX" + std::string(60, '\0'), 0},
    BadFileCase{"HugeUrlLength", Header(1) + Record(I32(0x7FFFFFFF) + "http://"), 0},
    BadFileCase{"HugeParentCount", Header(1) + Record(I32(1) + "u" + I32(0) + I32(0x40000000)), 0},
    BadFileCase{"HugeThumbnail", Header(1) + Record(I32(1) + "u" + I32(0) + I32(0) + I32(0) + I32(60000) +
                                                    I32(60000)), 0},
    BadFileCase{"PixelsCutShort", Header(1) + Record(I32(1) + "u" + I32(0) + I32(0) + I32(0) + I32(4) + I32(4) +
                                                     std::string(10, '\0')), 0}));

TEST_F(GraphFileTest, AMissingFileLeavesTheGraphAsItWas)
{
    Graph graph = QuietGraph();
    ASSERT_TRUE(graph.AddPage("http://keep/", "", "", 1, false));
    // No file was put at position 7, and failing to open one counts like a bad header: the node
    // stays.
    EXPECT_FALSE(graph.Load(7));
    EXPECT_EQ(graph.nodes.size(), 1u);
}

}  // namespace
