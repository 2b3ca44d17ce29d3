/*
 * Writes, reads and updates .url shortcut files in a temporary directory and compares raw bytes,
 * so line ends and untouched lines count. Reading is tried on files from other programs, on
 * overlong and UTF-8 URLs, and on a path that is no regular file. Failed writes are checked by
 * their return value and by the messages a ScriptedPrompter collects. The RewriteUrlLine cases
 * work on strings alone and cover the line editing without any file.
 */
#include "common/url_shortcut.h"

#include "platform/native_path.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include "tests/support/case_name.h"

namespace {

class UrlShortcutTest : public ::testing::Test {
protected:
    std::string Stored(const QString& name) const { return StoredPath(m_dir.File(name)); }
    // Ends with a backslash, so a file name can be appended directly.
    std::string Folder() const { return StoredPath(m_dir.Path()) + "\\"; }

    std::string ReadBytes(const std::string& path) const
    {
        QFile file(NativePath(path));
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    std::string WriteBytes(const QString& name, const std::string& bytes) const
    {
        QFile file(m_dir.File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Stored(name);
    }

    TempProgramDir m_dir;
    // Not handed to the functions under test, yet it receives their error texts; the failure tests
    // read them with Messages().
    ScriptedPrompter m_prompter;
};

TEST_F(UrlShortcutTest, WrittenShortcutReadsBack)
{
    const std::string path = Stored(QStringLiteral("page.url"));
    ASSERT_TRUE(WriteUrlShortcut("http://example.com/a?b=1", path));
    EXPECT_EQ(ReadBytes(path), "[InternetShortcut]\r\nURL=http://example.com/a?b=1\r\n");
    std::string url = "old";
    ASSERT_TRUE(ReadUrlShortcut(path, &url));
    EXPECT_EQ(url, "http://example.com/a?b=1");
}

struct ReadCase {
    const char* content;
    bool found;
    const char* url;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { case_name::PrintText(c.content, os); }
};

class ReadUrlShortcutTest : public UrlShortcutTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadUrlShortcutTest, FindsTheUrlLine)
{
    const std::string path = WriteBytes(QStringLiteral("other.url"), GetParam().content);
    // The starting value shows that a failed read empties the string and does not leave the old
    // URL in it.
    std::string url = "old";
    EXPECT_EQ(ReadUrlShortcut(path, &url), GetParam().found);
    EXPECT_EQ(url, GetParam().url);
}

// The key must stand at the start of its line and in capitals, so BASEURL= and url= do not match.
// Blanks and tabs around the value are dropped. The last case has no section header and two URL
// lines: it is still read, and the first line wins.
INSTANTIATE_TEST_SUITE_P(Files, ReadUrlShortcutTest, ::testing::Values(
    // Another program's file: other lines first and the URL last, without a line end.
    ReadCase{"[DEFAULT]\r\nBASEURL=http://x/\r\n[InternetShortcut]\r\nIconIndex=0\r\nURL=http://x/y", true, "http://x/y"},
    ReadCase{"[InternetShortcut]\nURL=  http://x/ \t\n", true, "http://x/"},
    ReadCase{"[InternetShortcut]\r\nurl=http://x/\r\n", false, ""},
    ReadCase{"", false, ""},
    ReadCase{"URL=http://first/\r\nURL=http://second/\r\n", true, "http://first/"}));

TEST_F(UrlShortcutTest, ReadsALongLineWhole)
{
    const std::string longUrl = "http://example.com/" + std::string(20000, 'q');
    const std::string path = WriteBytes(QStringLiteral("long.url"), "[InternetShortcut]\r\nURL=" + longUrl + "\r\n");
    std::string url;
    ASSERT_TRUE(ReadUrlShortcut(path, &url));
    EXPECT_EQ(url.size(), longUrl.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 20,000
    // characters.
    EXPECT_TRUE(url == longUrl);
}

struct LongLineCase {
    std::size_t urlBytes;
    bool cut;
    friend void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.urlBytes; }
};

class LongUrlLineTest : public UrlShortcutTest, public ::testing::WithParamInterface<LongLineCase> {};

// A URL up to the limit reads whole; a longer one is cut at the limit and said so.
TEST_P(LongUrlLineTest, CutsAtTheLimitAndSaysSo)
{
    const std::string longUrl = "http://example.com/" + std::string(GetParam().urlBytes - 19, 'q');
    const std::string path =
        WriteBytes(QStringLiteral("long.url"), "[InternetShortcut]\r\nURL=" + longUrl + "\r\nIconIndex=0\r\n");
    std::string url;
    // Starts as the opposite of the expected answer, so a read that never sets the flag fails the
    // test.
    bool cut = !GetParam().cut;
    ASSERT_TRUE(ReadUrlShortcut(path, &url, &cut));
    EXPECT_EQ(cut, GetParam().cut);
    EXPECT_EQ(url.size(), std::min(GetParam().urlBytes, kMaxShortcutUrlBytes));
    EXPECT_TRUE(longUrl.starts_with(url));
}

// The limit itself still reads whole, one byte more is already cut, and 8 MiB shows the same for a
// line far beyond it.
INSTANTIATE_TEST_SUITE_P(Lengths, LongUrlLineTest, ::testing::Values(
    LongLineCase{kMaxShortcutUrlBytes, false},
    LongLineCase{kMaxShortcutUrlBytes + 1, true},
    LongLineCase{8 * 1024 * 1024, true}));

// Another program's URL in raw UTF-8 comes in percent-encoded, as a browser sends it;
// one cut at the limit ends between two characters and still reads as UTF-8.
TEST_F(UrlShortcutTest, Utf8UrlComesInPercentEncodedAndIsCutBetweenCharacters)
{
    std::string url;
    // Only the bytes above ASCII are encoded: 0xE6 0x97 0xA5 becomes %E6%97%A5, while "?", "=" and
    // "&" stay as they are.
    const std::string utf8 = "http://x/?q=\xE6\x97\xA5&x=voil\xC3\xA0";
    ASSERT_TRUE(ReadUrlShortcut(WriteBytes(QStringLiteral("u.url"), "[InternetShortcut]\r\nURL=" + utf8 + "\r\n"), &url));
    EXPECT_EQ(url, "http://x/?q=%E6%97%A5&x=voil%C3%A0");

    std::string longUrl = "http://x/";
    // Adds a three-byte character at a time until the URL is past the limit.
    while (longUrl.size() <= kMaxShortcutUrlBytes)
        longUrl += "\xE6\x97\xA5";
    bool cut = false;
    ASSERT_TRUE(ReadUrlShortcut(WriteBytes(QStringLiteral("long.url"), "URL=" + longUrl + "\r\n"), &url, &cut));
    EXPECT_TRUE(cut);
    const QByteArray decoded = QByteArray::fromPercentEncoding(QByteArray::fromStdString(url));
    EXPECT_EQ(decoded.size(), qsizetype(kMaxShortcutUrlBytes - (kMaxShortcutUrlBytes - 9) % 3));
    EXPECT_TRUE(longUrl.starts_with(decoded.toStdString()));
    EXPECT_TRUE(decoded.endsWith("\xE6\x97\xA5"));
}

// A FIFO named like a shortcut would block the first read until some writer came.
TEST_F(UrlShortcutTest, AFifoIsNoShortcutAndNeverBlocks)
{
    const QString fifo = m_dir.File(QStringLiteral("x.url"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::string url = "old";
    // Read on another thread, so that blocking shows up as a timeout. Without the writer opened
    // below, get() would then wait forever.
    auto reading = std::async(std::launch::async, [&] { return ReadUrlShortcut(StoredPath(fifo), &url); });
    if (reading.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read blocked on the FIFO";
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY));  // lets the read end
    }
    EXPECT_FALSE(reading.get());
    EXPECT_EQ(url, "");
}

TEST_F(UrlShortcutTest, MissingFileIsNoShortcut)
{
    std::string url = "old";
    EXPECT_FALSE(ReadUrlShortcut(Stored(QStringLiteral("gone.url")), &url));
    EXPECT_EQ(url, "");
}

TEST_F(UrlShortcutTest, TitleBecomesASafeFileName)
{
    std::string path;
    ASSERT_TRUE(WriteUrlShortcutFromTitle("Page: one two", Folder(), "http://x/", &path));
    EXPECT_EQ(path, Folder() + "Page_onetwo.url");
    EXPECT_TRUE(QFile::exists(m_dir.File(QStringLiteral("Page_onetwo.url"))));
}

TEST_F(UrlShortcutTest, TitleOfBlanksAndBackslashesGivesDotUrl)
{
    std::string path;
    // Blanks and backslashes are both removed from a title, which leaves nothing in front of the
    // extension.
    ASSERT_TRUE(WriteUrlShortcutFromTitle(" \\ \\ ", Folder(), "http://x/", &path));
    EXPECT_EQ(path, Folder() + ".url");
    EXPECT_TRUE(QFile::exists(m_dir.File(QStringLiteral(".url"))));
}

TEST_F(UrlShortcutTest, WriteFailureIsShownAndReported)
{
    // This folder is never created, so both writes fail. The prefixes differ, "Error:" for the
    // title function and "Error2:" for the plain one, and show which of them reported.
    const std::string folder = Folder() + "missing\\";
    std::string path;
    EXPECT_FALSE(WriteUrlShortcutFromTitle("t", folder, "http://x/", &path));
    EXPECT_FALSE(WriteUrlShortcut("http://x/", folder + "u.url"));
    EXPECT_EQ(m_prompter.Messages(),
              (std::vector<std::string>{"Add URL Error:" + folder + "t.url", "Add URL Error2:" + folder + "u.url"}));
}

struct RewriteCase {
    const char* content;
    const char* expected;
    friend void PrintTo(const RewriteCase& c, std::ostream* os) { case_name::PrintText(c.content, os); }
};

class RewriteUrlLineTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteUrlLineTest, TouchesOnlyTheUrlLine)
{
    EXPECT_EQ(RewriteUrlLine(GetParam().content, "http://new/"), GetParam().expected);
}

// Where the section has no URL line, one is added at the end of that section, before [Tail], and
// not at the end of the file. A last line without a line end is closed first, and added lines end
// in CR LF even in a file that uses LF. Text without the section gets the header as well.
INSTANTIATE_TEST_SUITE_P(Files, RewriteUrlLineTest, ::testing::Values(
    RewriteCase{"", "[InternetShortcut]\r\nURL=http://new/\r\n"},
    RewriteCase{"[DEFAULT]\r\nBASEURL=http://old/\r\n[InternetShortcut]\r\nURL=http://old/\r\nIconIndex=3\r\n",
                "[DEFAULT]\r\nBASEURL=http://old/\r\n[InternetShortcut]\r\nURL=http://new/\r\nIconIndex=3\r\n"},
    // A "URL=" line of another section is not ours to change.
    RewriteCase{"[Other]\r\nURL=keep\r\n[InternetShortcut]\r\nIconFile=x\r\n[Tail]\r\nA=1",
                "[Other]\r\nURL=keep\r\n[InternetShortcut]\r\nIconFile=x\r\nURL=http://new/\r\n[Tail]\r\nA=1"},
    RewriteCase{"[InternetShortcut]\nIconIndex=0", "[InternetShortcut]\nIconIndex=0\r\nURL=http://new/\r\n"},
    RewriteCase{"[Other]\r\nA=1", "[Other]\r\nA=1\r\n[InternetShortcut]\r\nURL=http://new/\r\n"}));

TEST_F(UrlShortcutTest, UpdateKeepsOtherLinesAndNeverWritesAnEmptyUrl)
{
    const std::string original = "[InternetShortcut]\r\nURL=http://old/\r\nHotKey=0\r\n";
    const std::string path = WriteBytes(QStringLiteral("kept.url"), original);
    // An empty URL counts as success but leaves the file byte for byte as it was.
    ASSERT_TRUE(UpdateUrlShortcut("", path));
    EXPECT_EQ(ReadBytes(path), original);
    ASSERT_TRUE(UpdateUrlShortcut("http://new/", path));
    EXPECT_EQ(ReadBytes(path), "[InternetShortcut]\r\nURL=http://new/\r\nHotKey=0\r\n");
    // A failed update is reported with the same "Error2:" prefix as WriteUrlShortcut.
    EXPECT_FALSE(UpdateUrlShortcut("http://x/", Folder() + "missing\\u.url"));
    EXPECT_EQ(m_prompter.Messages(), (std::vector<std::string>{"Add URL Error2:" + Folder() + "missing\\u.url"}));
}

}  // namespace
