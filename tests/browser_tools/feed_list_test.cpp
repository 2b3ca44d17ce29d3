/*
 * Checks how the feed list file is read into a vector of addresses and written back. The read
 * tests put raw bytes on disk and compare the parsed lines; the write test compares the raw bytes
 * and then reads them back. Failures are covered on both sides: a missing file and a missing
 * folder.
 */
#include "browser_tools/feed_list.h"

#include "tests/support/case_name.h"
#include "tests/support/temp_program_dir.h"

#include "platform/native_path.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Urls = std::vector<std::string>;

// Opened without Qt's text mode, so CR LF pairs reach the comparison unchanged. The marker text
// keeps a missing file distinct from an empty one, which gives "".
std::string ReadBytes(const std::string& stored)
{
    QFile file(NativePath(stored));
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void WriteBytes(const std::string& stored, const std::string& bytes)
{
    QFile file(NativePath(stored));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

struct ReadCase {
    const char* what;
    std::string file;
    Urls urls;
    // GoogleTest finds this by argument-dependent lookup and prints the case's description in
    // place of the raw object.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }
};

class ReadFeedListTest : public ::testing::TestWithParam<ReadCase> {
protected:
    TempProgramDir dir;
};

TEST_P(ReadFeedListTest, KeepsEveryNonEmptyLineTrimmed)
{
    WriteBytes(FeedListPath(), GetParam().file);
    // The old entry must vanish: reading replaces the vector's content and does not append, even
    // when the file is empty.
    Urls urls{"stale"};
    ASSERT_TRUE(ReadFeedList(FeedListPath(), &urls));
    EXPECT_EQ(urls, GetParam().urls);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFeedListTest, ::testing::Values(
    ReadCase{"CR LF lines", "http://a/x.rdf\r\nhttp://b/y.xml\r\n", {"http://a/x.rdf", "http://b/y.xml"}},
    ReadCase{"the last line without a line end", "http://a/\r\nhttp://b/", {"http://a/", "http://b/"}},
    ReadCase{"a switched-off feed is kept", "#http://off/\nhttp://on/\n", {"#http://off/", "http://on/"}},
    ReadCase{"blanks and empty lines", "  http://a/ \t\r\n\r\n \r\n\thttp://b/\n", {"http://a/", "http://b/"}},
    ReadCase{"an empty file", "", {}}));

TEST(FeedList, MissingFileReadsAsNoneAndFails)
{
    TempProgramDir dir;
    Urls urls{"stale"};
    EXPECT_FALSE(ReadFeedList(FeedListPath(), &urls));
    // A failed read clears the vector too, so no old addresses survive it.
    EXPECT_TRUE(urls.empty());
}

// The dialog's lines are written as they come: trimmed in place, the empty ones left
// out of the file, every line ending in CR LF; they read back as written.
TEST(FeedList, WritesTrimmedLinesWithCrLf)
{
    TempProgramDir dir;
    // The trailing "\r" must go before the line end is added, or the file would hold "\r\r\n".
    Urls urls{" http://a/x.rdf\r", "", "#http://off/", "\thttp://b/ "};
    ASSERT_TRUE(WriteFeedList(FeedListPath(), urls));
    EXPECT_EQ(ReadBytes(FeedListPath()), "http://a/x.rdf\r\n#http://off/\r\nhttp://b/\r\n");
    // The empty line keeps its place in the caller's vector, which stays at four entries while the
    // file gets three lines.
    EXPECT_EQ(urls, (Urls{"http://a/x.rdf", "", "#http://off/", "http://b/"}));
    Urls back;
    ASSERT_TRUE(ReadFeedList(FeedListPath(), &back));
    EXPECT_EQ(back, (Urls{"http://a/x.rdf", "#http://off/", "http://b/"}));
}

TEST(FeedList, WriteIntoAMissingFolderFails)
{
    TempProgramDir dir;
    Urls urls{"http://a/"};
    // The folder "gone" is never made, and the write must report failure.
    EXPECT_FALSE(WriteFeedList(ProgramDir() + "gone\\lorix_rdf.dat", urls));
}

}  // namespace
