/*
 * Checks how a search address is put together: the query is converted from CP932 to UTF-8 and
 * percent-encoded, and EngineSearchPrefix gives the part before it for a service's row and a
 * language. LuckySearchUrl builds a whole address from an encoded query, and WantsNewTab combines
 * a setting with the Shift key. The tests work on strings alone and contact no server.
 */
#include "browser/search_services.h"

#include "platform/codepage_text.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

struct EncodeCase {
    const char* cp932;
    const char* encoded;
    friend void PrintTo(const EncodeCase& c, std::ostream* os) { case_name::PrintText(c.cp932, os); }
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// Letters are encoded as well, not just reserved characters, and a space becomes %20, not a plus
// sign. The hex digits are upper case.
TEST_P(PercentEncodeTest, EveryByteOfTheUtf8FormIsEncoded)
{
    EXPECT_EQ(PercentEncodeAll(AnsiToUtf8(GetParam().cp932)), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Queries, PercentEncodeTest, ::testing::Values(
    EncodeCase{"abc", "%61%62%63"},
    EncodeCase{"a b", "%61%20%62"},
    EncodeCase{"+&=", "%2B%26%3D"},
    // "日本" in CP932 goes out as its UTF-8 bytes E6 97 A5 E6 9C AC.
    EncodeCase{"\x93\xfa\x96\x7b", "%E6%97%A5%E6%9C%AC"},
    EncodeCase{"", ""}));

struct EngineCase {
    int index;
    bool english;
    const char* host;
    const char* pathAndQuery;
    friend void PrintTo(const EngineCase& c, std::ostream* os)
    {
        *os << c.index << (c.english ? "_en" : "_ja");
    }
};

class EngineTableTest : public ::testing::TestWithParam<EngineCase> {};

// Each service is searched on its own public host for the site of the language; what
// it reads is the path and query.
TEST_P(EngineTableTest, PrefixIsTheServicesSearchHostWithItsPathAndQuery)
{
    const std::string prefix = EngineSearchPrefix(GetParam().index, GetParam().english);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // scheme.
    ASSERT_EQ(prefix.rfind("http://", 0), 0u) << prefix;
    const size_t path = prefix.find('/', 7);
    // This has to stop the test, because substr throws when it is given npos as its start.
    ASSERT_NE(path, std::string::npos) << prefix;
    EXPECT_EQ(prefix.substr(7, path - 7), GetParam().host);
    EXPECT_EQ(prefix.substr(path), GetParam().pathAndQuery);
}

INSTANTIATE_TEST_SUITE_P(Services, EngineTableTest, ::testing::Values(
    EngineCase{0, false, "www.google.co.jp", "/search?hl=ja&q="},
    EngineCase{1, false, "www.google.co.jp", "/search?hl=ja&lr=lang_ja&q="},
    EngineCase{2, false, "images.google.co.jp", "/images?hl=ja&q="},
    EngineCase{3, false, "search.msn.co.jp", "/results.aspx?CY=ja&q="},
    EngineCase{4, false, "search.yahoo.co.jp", "/search?p="},
    EngineCase{7, false, "clusty.jp", "/search?v%3aproject=query-clusty-jp&language=japanese&query="},
    EngineCase{10, false, "a9.com", "/"},
    EngineCase{11, false, "www.technorati.jp", "/search/search.html?query="},
    EngineCase{12, false, "ja.wikipedia.org", "/wiki/"},
    EngineCase{0, true, "www.google.com", "/search?&q="},
    EngineCase{1, true, "news.google.com", "/news?q="},
    EngineCase{4, true, "search.yahoo.com", "/search?p="},
    EngineCase{5, true, "www.ask.com", "/web?q="},
    EngineCase{11, true, "technorati.com", "/search/"},
    EngineCase{12, true, "en.wikipedia.org", "/wiki/"},
    // No row selected, or a row past the list: the first service, in both languages.
    EngineCase{-1, false, "www.google.co.jp", "/search?hl=ja&q="},
    EngineCase{14, false, "www.google.co.jp", "/search?hl=ja&q="},
    EngineCase{-1, true, "www.google.com", "/search?&q="},
    EngineCase{99, true, "www.google.com", "/search?&q="}));

TEST(EngineTableTest, EachLanguageHasItsOwnSiteWhereTheServiceHasTwo)
{
    for (int index : {0, 3, 4, 5, 6, 11, 12})
        EXPECT_NE(EngineSearchPrefix(index, false), EngineSearchPrefix(index, true)) << index;
    // These rows ignore the language: row 10, for one, gives the same address for both.
    for (int index : {8, 9, 10})
        EXPECT_EQ(EngineSearchPrefix(index, false), EngineSearchPrefix(index, true)) << index;
}

// A host under a name reserved for examples resolves to no search service at all.
TEST(EngineTableTest, NoServiceIsOnAnExampleHost)
{
    for (bool english : {false, true}) {
        // The bound is exclusive, so row kVisitedPagesEngine itself is not asked for a prefix.
        for (int index = 0; index < kVisitedPagesEngine; ++index) {
            const std::string prefix = EngineSearchPrefix(index, english);
            EXPECT_EQ(prefix.find("example"), std::string::npos) << prefix;
        }
    }
    EXPECT_EQ(LuckySearchUrl("").find("example"), std::string::npos);
}

// The query must arrive already encoded: "%61" goes out unchanged, where a second encoding would
// make it "%2561".
TEST(SearchServicesTest, TheOneHitSearchIsTheJapaneseSitesWithTheQueryLast)
{
    EXPECT_EQ(LuckySearchUrl("%61"), "http://www.google.co.jp/search?hl=ja&btnI=I&q=%61");
}

// The wish for a new tab holds when exactly one of the two is on: setting 1 without Shift, or
// setting 0 with it.
TEST(SearchServicesTest, ShiftTurnsTheNewTabWishAround)
{
    struct Case {
        int setting;
        bool shift;
        bool newTab;
    };
    for (const Case& c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}, Case{1, true, false}})
        EXPECT_EQ(WantsNewTab(c.setting, c.shift), c.newTab) << c.setting << "/" << c.shift;
}

}  // namespace
