#include "browser_tools/visited_search.h"

#include "browser_tools/page_cache.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "platform/native_path.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

const std::string kUrl = "http://example.jp/page.html";

struct ScoreCase {
    const char* name;
    const char* title;
    const char* text;  // the page text after the URL and title lines
    const char* query;
    int score;
    friend void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }
};

class ReadTextCacheTest : public ::testing::TestWithParam<ScoreCase> {
protected:
    TempProgramDir m_dir;
    std::string m_folder = ProgramDir() + "TextCache\\";
};

TEST_P(ReadTextCacheTest, ScoresThePageForTheQuery)
{
    const ScoreCase& c = GetParam();
    QDir().mkpath(NativePath(m_folder));
    TextCacheWriter writer;
    ASSERT_TRUE(writer.Write(m_folder, kUrl, c.title, c.text));
    std::string snippet = "left over";
    EXPECT_EQ(ReadTextCache(m_folder, ParseVisitedQuery(c.query).words, kUrl, c.title, snippet), c.score);
    // Only hits in the text leave pieces of it.
    EXPECT_EQ(snippet.empty(), c.score == 0 || c.score == 10) << snippet;
}

INSTANTIATE_TEST_SUITE_P(Pages, ReadTextCacheTest, ::testing::Values(
    // The title decides without the file, however many hits the text holds.
    ScoreCase{"AllWordsInTitle", "Sea and sky", "sea sea sea sea", "sky sea", 10},
    ScoreCase{"UrlWordAndTextWord", "Title", "a zebra, a zebra", "example zebra", 3},
    ScoreCase{"AdjacentHitsCountOnce", "T", "aaaa", "aa", 1},
    ScoreCase{"OneByteBetweenCountsTwice", "T", "aaxaa", "aa", 2},
    ScoreCase{"UpperCaseQueryMatches", "T", "the Zebra", "ZEBRA", 1},
    ScoreCase{"WordMissingFromTextScoresNothing", "T", "zebra", "zebra lion", 0},
    // 0x83 0x63 is a katakana character whose second byte is "c".
    ScoreCase{"NoMatchInsideDoubleByteCharacter", "T", "\x83\x63\x83\x63", "c", 0},
    ScoreCase{"MatchRightAfterDoubleByteCharacter", "T", "\x83\x63" "c", "c", 1},
    // An upper-case letter as a second byte is not folded: 0x83 0x41 stays itself.
    ScoreCase{"DoubleByteWordWithLetterTrail", "T", "x\x83\x41y", "\x83\x41", 1},
    ScoreCase{"LetterTrailNeverFoldsIntoAnotherCharacter", "T", "x\x83\x41y", "\x83\x61", 0},
    ScoreCase{"EmptyWordsIgnored", "T", "zebra lion", ",,zebra,,  lion,", 2},
    // "Caf\u00E9" as the page text holds it, and "caf\u00E9" as the search bar gives it.
    ScoreCase{"LettersBeyondCp932FoldOnlyTheirAsciiPart", "T", "Le Caf&#233; du coin", "caf&#233;", 1},
    ScoreCase{"SeparatorsOnlyScoreNothing", "Title", "text", " , \x81\x40\x81\x41", 0}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

// Snippets are cut from the text as written, ten bytes before each hit.
TEST(ScoreCachedText, SnippetsKeepTheTextsCaseAndStartTenBytesBeforeEachHit)
{
    const std::string text = "http://example.com/\nT\n0123456789abcdefghijKLMNopqrstuvwxyz0123456789";
    std::string snippet;
    EXPECT_EQ(ScoreCachedText(text, "http://example.com/", {"klmn"}, snippet), 1);
    EXPECT_EQ(snippet, "abcdefghijKLMNopqrstuvwx/");
}

// A hit at byte 3 of the file: its snippet starts at byte 0.
TEST(ScoreCachedText, HitNearTheStartGivesSnippetFromTheStart)
{
    const std::string text = kUrl + "\nT\nzebra";
    std::string snippet;
    EXPECT_EQ(ScoreCachedText(text, kUrl, {"p:/", "zebra"}, snippet), 2);
    EXPECT_EQ(snippet.substr(0, 10), "http://exa");
}

TEST(ScoreCachedText, SnippetNeverStartsWithHalfACharacter)
{
    // Ten bytes before the hit fall on the second byte of a katakana character.
    std::string text = "u\n";
    for (int i = 0; i < 6; ++i)
        text += "\x83\x41";
    text += "xzebra";
    std::string snippet;
    ASSERT_EQ(ScoreCachedText(text, "u", {"zebra"}, snippet), 1);
    EXPECT_EQ(snippet, "\x83\x41\x83\x41\x83\x41\x83\x41xzebra/");
}

TEST(ScoreCachedText, TextNotBeginningWithTheUrlScoresNothing)
{
    std::string snippet;
    EXPECT_EQ(ScoreCachedText("http://other/\nT\nzebra", kUrl, {"zebra"}, snippet), 0);
    EXPECT_EQ(ReadTextCache(ProgramDir() + "NoSuchFolder\\", {"zebra"}, kUrl, "T", snippet), 0);
}

struct QueryCase {
    const char* typed;
    const char* text;
    std::vector<std::string> words;
    friend void PrintTo(const QueryCase& c, std::ostream* os) { case_name::PrintText(c.typed, os); }
};
class ParseVisitedQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ParseVisitedQueryTest, SplitsAtBlanksAndCommasIntoLowerCaseWords)
{
    const VisitedQuery query = ParseVisitedQuery(GetParam().typed);
    EXPECT_EQ(query.text, GetParam().text);
    EXPECT_EQ(query.words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Queries, ParseVisitedQueryTest, ::testing::Values(
    QueryCase{"Sea", "Sea ", {"sea"}},
    QueryCase{"  a\x81\x40" "b\x81\x41" "c,d ", "a b c d ", {"a", "b", "c", "d"}},
    QueryCase{"a,,b", "a  b ", {"a", "b"}},
    QueryCase{" ,\x81\x40 ", " ", {}},
    // 0x81 0x40 inside "\x88\x81" + "\x40..." is not a blank: the 0x81 is a second byte.
    QueryCase{"\x88\x81\x40", "\x88\x81\x40 ", {"\x88\x81\x40"}}));

// A page cache file as the graph writes it.
void PutPage(const std::string& folder, const std::string& url, int64_t time)
{
    LorixImage picture(2, 2);
    ASSERT_TRUE(WritePageCache(folder, url, "title of " + url, picture, time));
}

bool CacheFileExists(const std::string& folder, const std::string& url)
{
    return QFile::exists(NativePath(folder + MakeCacheFileName(url)));
}

class VisitedPageListTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(NativePath(m_graphCache)); }

    static std::string Url(int i) { return "http://example.com/" + std::to_string(i); }

    TempProgramDir m_dir;
    std::string m_graphCache = ProgramDir() + "GraphCache\\";
    int64_t m_now = 2000000000;
};

// The newest 1000 stay on disk; the older ones are listed this time only.
TEST_F(VisitedPageListTest, ListsNewestFirstAndPrunesBeyondTheNewestThousand)
{
    for (int i = 0; i < 1005; ++i)
        PutPage(m_graphCache, Url(i), m_now - 60 * (1005 - i));
    PutPage(m_graphCache, "about:blank", m_now);
    PutPage(m_graphCache, "http://example.com/never", 0);
    VisitedPageList list(ProgramDir(), m_now);
    int steps = 0;
    ASSERT_TRUE(list.Load([&](int, int) { return ++steps > 0; }));
    ASSERT_EQ(list.Pages().size(), 1005u);
    EXPECT_EQ(steps, 1005);
    EXPECT_EQ(list.Pages().front().URL, Url(1004));
    EXPECT_EQ(list.Pages().back().URL, Url(0));
    EXPECT_EQ(list.Pages().front().score, -1);

    list.PruneOldest();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(CacheFileExists(m_graphCache, Url(i))) << i;
    EXPECT_TRUE(CacheFileExists(m_graphCache, Url(5)));
    EXPECT_EQ(list.Pages().size(), 1005u);

    ASSERT_TRUE(list.Load({}));
    EXPECT_EQ(list.Pages().size(), 1000u);
}

TEST_F(VisitedPageListTest, StoppedLoadKeepsThePagesReadSoFarNewestFirst)
{
    for (int i = 0; i < 20; ++i)
        PutPage(m_graphCache, Url(i), m_now - i);
    VisitedPageList list(ProgramDir(), m_now);
    EXPECT_FALSE(list.Load([](int index, int) { return index < 4; }));
    ASSERT_EQ(list.Pages().size(), 5u);
    EXPECT_TRUE(std::is_sorted(list.Pages().begin(), list.Pages().end(), VisitedPageNewerFirst));
}

// Slot k counts the visits between k and k + 1 quarter hours before the opening.
TEST_F(VisitedPageListTest, HistogramCountsQuarterHoursCappedAt39)
{
    for (int i = 0; i < 45; ++i)
        PutPage(m_graphCache, Url(i), m_now - 10);
    PutPage(m_graphCache, Url(100), m_now - 900);
    PutPage(m_graphCache, Url(101), m_now - 900LL * 4096);
    VisitedPageList list(ProgramDir(), m_now);
    ASSERT_TRUE(list.Load({}));
    EXPECT_EQ(list.Histogram()[0], 39);
    EXPECT_EQ(list.Histogram()[1], 1);
    EXPECT_EQ(list.SlotOf(m_now - 900LL * 4096), -1);
    EXPECT_EQ(std::accumulate(list.Histogram().begin(), list.Histogram().end(), 0), 40);
}

TEST_F(VisitedPageListTest, SearchPutsTheBestFirstAndCountsOnlyMatches)
{
    const std::string textCache = ProgramDir() + "TextCache\\";
    QDir().mkpath(NativePath(textCache));
    TextCacheWriter writer;
    const char* texts[] = {"one zebra", "no match", "zebra zebra zebra"};
    for (int i = 0; i < 3; ++i) {
        PutPage(m_graphCache, Url(i), m_now - i);
        ASSERT_TRUE(writer.Write(textCache, Url(i), "title of " + Url(i), texts[i]));
    }
    VisitedPageList list(ProgramDir(), m_now);
    ASSERT_TRUE(list.Load({}));
    EXPECT_EQ(list.Search({"zebra"}), 2);
    EXPECT_EQ(list.Pages()[0].URL, Url(2));
    EXPECT_EQ(list.Pages()[0].score, 3);
    EXPECT_EQ(list.Pages()[1].URL, Url(0));
    EXPECT_EQ(list.Pages()[2].score, 0);
    EXPECT_EQ(list.Histogram()[0], 2);
}

}  // namespace
