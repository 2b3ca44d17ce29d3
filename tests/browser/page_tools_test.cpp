/*
 * Checks the helpers behind page captures, page search, link extraction, bookmarks and going up
 * one level, without loading a page. Most of the tests feed a table of inputs through one function
 * and compare the result exactly, so a new case is usually just a new row. The bookmark tests
 * differ: they write real shortcut files into a temporary program folder and read error messages
 * from a scripted prompter. Several rows pin down surprising results, such as a script address
 * taken as relative, and changing one of them changes what the program does.
 */
#include "browser/bookmark_file.h"
#include "browser/link_extraction.h"
#include "browser/page_capture.h"
#include "browser/page_find.h"
#include "browser/url_levels.h"

#include "platform/native_path.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SideCase {
    int width, height, side;
    // GoogleTest calls this to show the parameter in its output, in place of a dump of the
    // struct's bytes.
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};
class CaptureSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(CaptureSideTest, IsTheSmallerSideAtMost512)
{
    EXPECT_EQ(CaptureSide(GetParam().width, GetParam().height), GetParam().side);
}

// 900x600 has 600 as its smaller side and is cut to 512, while 300x700 stays at 300. 513 is the
// first width over the limit.
INSTANTIATE_TEST_SUITE_P(Areas, CaptureSideTest, ::testing::Values(
    SideCase{900, 600, 512},
    SideCase{300, 700, 300},
    SideCase{513, 2000, 512},
    SideCase{0, 600, 0}));  // nothing to capture

// A tab 28 high would leave 26, which is raised to 48; one of 136 gives 134.
TEST(TabThumbnailTest, SideIsTheTabHeightLessTwoAtLeast48)
{
    EXPECT_EQ(TabThumbnailSide(28), 48);
    EXPECT_EQ(TabThumbnailSide(136), 134);
}

// One query with the list QueryWords makes of it and the single word FirstQueryWord picks, which
// is empty when there is none.
struct WordsCase {
    const char* name;
    const char* query;
    std::vector<std::string> words;
    const char* first;
    friend void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }
};
class QueryWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(QueryWordsTest, SplitAtBlanksAndFullWidthBlanks)
{
    EXPECT_EQ(QueryWords(GetParam().query), GetParam().words);
    EXPECT_EQ(FirstQueryWord(GetParam().query), GetParam().first);
}

// Blanks at the ends go, but two blanks inside the query leave an empty word between them. A query
// of blanks alone gives no words at all, not one empty word. The last row needs a walk by
// characters: 0x82 0x81 is one two-byte character, and a plain byte search would find a full-width
// blank across its end.
INSTANTIATE_TEST_SUITE_P(Queries, QueryWordsTest, ::testing::Values(
    WordsCase{"TwoWords", "apple pie", {"apple", "pie"}, "apple"},
    WordsCase{"FullWidthBlank", "apple\x81\x40pie", {"apple", "pie"}, "apple"},
    // Trimmed after the replacement, so a leading full-width blank leaves no empty word.
    WordsCase{"LeadingFullWidthBlank", "\x81\x40pie ", {"pie"}, "pie"},
    WordsCase{"DoubleBlankKeepsItsPlace", "a  b", {"a", "", "b"}, "a"},
    WordsCase{"Empty", "   ", {}, ""},
    // 0x81 0x40 as a trail byte and the next byte is not a full-width blank.
    WordsCase{"TrailByteIsNoBlank", "\x82\x81\x40", {"\x82\x81@"}, "\x82\x81@"}));

// Words are numbered from 0, so the fifth has index 4. Its id keeps that number while its colours
// start over.
TEST(HighlightStyleTest, FifthWordIsColouredLikeTheFirst)
{
    EXPECT_EQ(HighlightId(4), "Lorix_search4");
    EXPECT_EQ(HighlightStyle(4), HighlightStyle(0));
    EXPECT_EQ(HighlightStyle(0), "color: black; background-color: #ffff80");
    EXPECT_EQ(HighlightStyle(3), "color: black; background-color: #80ff80");
}

struct ResolveCase {
    const char* name;
    const char* base;
    const char* reference;
    const char* resolved;
    friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};
class ResolveUrlTest : public ::testing::TestWithParam<ResolveCase> {};

// Resolving is tested through the scanner: the reference is wrapped in a tag, and exactly one link
// must come out.
TEST_P(ResolveUrlTest, ResolvesAgainstThePage)
{
    LinkExtractor extractor(GetParam().base);
    const std::string html = std::string(" <a href=\"") + GetParam().reference + "\">";
    extractor.ScanAttribute(html, "href=");
    EXPECT_EQ(extractor.SortedLinks(), std::vector<std::string>{GetParam().resolved});
}

// The base counts up to its last slash, so ".." from /a/b/page.html leaves /a/, and surplus ".."
// steps stop at the host. A bare fragment replaces the old one but keeps the query. "&amp;" is
// decoded to "&", and a drive path is resolved along its backslashes.
INSTANTIATE_TEST_SUITE_P(References, ResolveUrlTest, ::testing::Values(
    ResolveCase{"PlainName", "http://h/a/b/page.html", "x.html", "http://h/a/b/x.html"},
    ResolveCase{"Parent", "http://h/a/b/page.html", "../x.html", "http://h/a/x.html"},
    ResolveCase{"ParentStopsAtTheHost", "http://h/a/page.html", "../../../x.html", "http://h/x.html"},
    ResolveCase{"Current", "http://h/a/b/page.html", "./x.html", "http://h/a/b/x.html"},
    ResolveCase{"Fragment", "http://h/a/page.html?q=1#top", "#end", "http://h/a/page.html?q=1#end"},
    ResolveCase{"RootOnHttps", "https://h/a/page.html", "/x", "https://h/x"},
    ResolveCase{"ProtocolRelative", "https://h/a/page.html", "//cdn/lib.js", "https://cdn/lib.js"},
    ResolveCase{"Mailto", "http://h/a/page.html", "mailto:me@h", "mailto:me@h"},
    ResolveCase{"Ftp", "http://h/a/page.html", "ftp://f/x", "ftp://f/x"},
    ResolveCase{"ScriptIsRelative", "http://h/a/page.html", "javascript:go()", "http://h/a/javascript:go()"},
    ResolveCase{"EmptyIsTheFolder", "http://h/a/page.html", "", "http://h/a/"},
    ResolveCase{"Ampersand", "http://h/page.html", "q?a=1&amp;b=2", "http://h/q?a=1&b=2"},
    ResolveCase{"FilePath", "C:\\site\\a\\page.htm", "..\\x.htm", "C:\\site\\x.htm"}));

// a.html appears three times, in either kind of quotes and under both attributes, yet is listed
// once. The bare b.png ends at the blank after it, and c.html is missed because its HREF is in
// capitals.
TEST(ScanAttributeTest, FindsQuotedAndBareValuesOnceEachAndNoCapitals)
{
    LinkExtractor extractor("http://h/d/p.html");
    const std::string html = "<a href='a.html'>A</a><img src=b.png alt=x><a HREF=\"c.html\">"
                             "<a href=\"a.html\">again</a><script src=\"a.html\"></script>";
    extractor.ScanDocument(html);
    EXPECT_EQ(extractor.SortedLinks(), (std::vector<std::string>{"http://h/d/a.html", "http://h/d/b.png"}));
}

// Without a closing quote the value counts as empty, and an empty reference resolves to the page's
// folder. The name x.html does not reach the list.
TEST(ScanAttributeTest, AValueWithoutItsEndIsTheFolderAndEndsTheScan)
{
    LinkExtractor extractor("http://h/d/p.html");
    extractor.ScanAttribute(" href=\"x.html", "href=");
    EXPECT_EQ(extractor.SortedLinks(), std::vector<std::string>{"http://h/d/"});
}

TEST(IsRelativeUrlTest, AbsoluteSchemesAndDrivePaths)
{
    for (const char* absolute : {"http://x", "https://x", "mailto:a", "ftp://x", "file://x", "C:\\x"})
        EXPECT_FALSE(IsRelativeURL(absolute)) << absolute;
    for (const char* relative : {"", "x.html", "HTTP://x", "javascript:a", "//cdn"})
        EXPECT_TRUE(IsRelativeURL(relative)) << relative;
}

// Writes shortcuts into a temporary folder. The prompter member receives the messages meant for
// the user, so a failed write can be checked by its text.
class BookmarkFileTest : public ::testing::Test {
protected:
    // The trailing backslash belongs to the folder, since the expected paths are made by adding
    // the file name straight to it.
    std::string Folder() const { return StoredPath(m_dir.Path()) + "\\"; }

    std::string Write(const std::string& title, const std::string& url)
    {
        std::string path;
        EXPECT_TRUE(WriteBookmarkShortcut(Folder(), title, url, &path));
        return path;
    }

    TempProgramDir m_dir;
    ScriptedPrompter m_prompter;
};

TEST_F(BookmarkFileTest, ColonAndQuestionMarkBecomeUnderscores)
{
    EXPECT_EQ(Write("Q: why?", "http://h/q"), Folder() + "Q_why_.url");
}

// A name that is taken gets a number only when the existing shortcut leads elsewhere. The third
// write finds its own address in "News (2).url" and returns that path, making no "News (3).url".
// The first file must still hold its first address.
TEST_F(BookmarkFileTest, TheSameTitleTwiceKeepsBothShortcuts)
{
    const std::string first = Write("News", "http://a/");
    const std::string second = Write("News", "http://b/");
    EXPECT_EQ(first, Folder() + "News.url");
    EXPECT_EQ(second, Folder() + "News (2).url");
    // The same page again is the same shortcut.
    EXPECT_EQ(Write("News", "http://b/"), second);
    QFile file(NativePath(first));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[InternetShortcut]\r\nURL=http://a/\r\n");
}

// The host is used without its scheme and port. When the title has nothing usable and the address
// has no host, the name falls back to an underscore.
TEST_F(BookmarkFileTest, AnEmptyTitleTakesTheHost)
{
    EXPECT_EQ(Write("", "https://example.com:8080/x"), Folder() + "example.com.url");
    EXPECT_EQ(Write(" . ", "about:blank"), Folder() + "_.url");
}

// The folder "missing" does not exist and is not created for the shortcut. The caller gets false,
// and the user one message with the full path of the file.
TEST_F(BookmarkFileTest, AFailedWriteIsShownAndReported)
{
    std::string path;
    EXPECT_FALSE(WriteBookmarkShortcut(Folder() + "missing\\", "t", "http://x/", &path));
    EXPECT_EQ(m_prompter.Messages(), std::vector<std::string>{"Add URL Error:" + Folder() + "missing\\t.url"});
}

}  // namespace

namespace {

struct UpCase {
    const char* name;
    const char* url;
    const char* up;  // null: no level to go up to
    friend void PrintTo(const UpCase& c, std::ostream* os) { *os << c.name; }
};
class UpOneLevelTest : public ::testing::TestWithParam<UpCase> {};

// The function changes its argument in place, so the test passes a copy. When there is no level
// above, it returns false and the address must be unchanged.
TEST_P(UpOneLevelTest, CutsAtTheLastSlashButNeverIntoTheHost)
{
    std::string url = GetParam().url;
    EXPECT_EQ(UpOneLevel(url), GetParam().up != nullptr);
    EXPECT_EQ(url, GetParam().up ? GetParam().up : GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Addresses, UpOneLevelTest, ::testing::Values(
    UpCase{"File", "http://h.example/a/b.html", "http://h.example/a"},
    UpCase{"Folder", "http://h.example/a/", "http://h.example"},
    UpCase{"BareHost", "http://h.example", nullptr},
    UpCase{"BareHostWithSlash", "https://h.example/", nullptr},
    UpCase{"ShortHost", "http://h/x", nullptr}));  // the cut would fall at byte 8

}  // namespace
