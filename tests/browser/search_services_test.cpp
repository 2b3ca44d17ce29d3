#include "browser/search_services.h"

#include "app/codepage_text.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    const char* cp932;
    const char* encoded;
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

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
    const char* pathAndQuery;
};

class EngineTableTest : public ::testing::TestWithParam<EngineCase> {};

// The hosts are ours to choose; what each service reads is the path and query.
TEST_P(EngineTableTest, PrefixEndsWithTheServicesPathAndQuery)
{
    const std::string prefix = EngineSearchPrefix(GetParam().index, GetParam().english);
    ASSERT_EQ(prefix.rfind("http://", 0), 0u) << prefix;
    const size_t path = prefix.find('/', 7);
    ASSERT_NE(path, std::string::npos) << prefix;
    EXPECT_EQ(prefix.substr(path), GetParam().pathAndQuery);
}

INSTANTIATE_TEST_SUITE_P(Services, EngineTableTest, ::testing::Values(
    EngineCase{0, false, "/search?hl=ja&q="},
    EngineCase{1, false, "/search?hl=ja&lr=lang_ja&q="},
    EngineCase{2, false, "/images?hl=ja&q="},
    EngineCase{3, false, "/results.aspx?CY=ja&q="},
    EngineCase{7, false, "/search?v%3aproject=query-clusty-jp&language=japanese&query="},
    EngineCase{10, false, "/"},
    EngineCase{11, false, "/search/search.html?query="},
    EngineCase{12, false, "/wiki/"},
    EngineCase{0, true, "/search?&q="},
    EngineCase{1, true, "/news?q="},
    EngineCase{5, true, "/web?q="},
    EngineCase{11, true, "/search/"},
    EngineCase{12, true, "/wiki/"},
    // No row selected, or a row past the list: the first service, in both languages.
    EngineCase{-1, false, "/search?hl=ja&q="},
    EngineCase{14, false, "/search?hl=ja&q="},
    EngineCase{-1, true, "/search?&q="},
    EngineCase{99, true, "/search?&q="}));

TEST(EngineTableTest, EachLanguageHasItsOwnSiteWhereTheServiceHasTwo)
{
    for (int index : {0, 3, 4, 5, 6, 11, 12})
        EXPECT_NE(EngineSearchPrefix(index, false), EngineSearchPrefix(index, true)) << index;
    for (int index : {8, 9, 10})
        EXPECT_EQ(EngineSearchPrefix(index, false), EngineSearchPrefix(index, true)) << index;
}

TEST(SearchServicesTest, TheOneHitSearchIsTheJapaneseSitesWithTheQueryLast)
{
    const std::string url = LuckySearchUrl("%61");
    EXPECT_EQ(url.rfind("http://", 0), 0u);
    EXPECT_NE(url.find("/search?hl=ja&btnI=I&q=%61"), std::string::npos) << url;
    EXPECT_EQ(url.substr(url.size() - 3), "%61");
}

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
