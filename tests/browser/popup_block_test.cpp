/*
 * Checks the popup block list in its two steps: SplitPopupBlockURLs cuts the comma-separated text
 * into entries, and IsPopupBlocked looks for an entry anywhere in the URL, with case counting.
 */
#include "browser/popup_block.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

struct PopupCase {
    const char* list;
    const char* url;
    bool blocked;
    friend void PrintTo(const PopupCase& c, std::ostream* os) { case_name::PrintText(c.url, os); *os << " in "; case_name::PrintText(c.list, os); }
};

class PopupBlockTest : public ::testing::TestWithParam<PopupCase> {};

// Runs both steps together, because the split keeps empty entries and the match has to pass over
// them.
TEST_P(PopupBlockTest, BlocksUrlsContainingAnEntry)
{
    const PopupCase& c = GetParam();
    EXPECT_EQ(IsPopupBlocked(c.url, SplitPopupBlockURLs(c.list)), c.blocked) << c.list << " / " << c.url;
}

INSTANTIATE_TEST_SUITE_P(Lists, PopupBlockTest, ::testing::Values(
    PopupCase{"ads.,banner", "http://x.example/img/banner.html", true},
    PopupCase{"ads.,banner", "http://ads.example/", true},
    PopupCase{"ads.,banner", "http://news.example/", false},
    PopupCase{"ads.,banner", "http://x.example/BANNER", false},  // byte for byte
    PopupCase{"", "http://news.example/", false},
    // Empty entries from a trailing or doubled comma match every URL; they must not block.
    PopupCase{"ads.,", "http://news.example/", false},
    PopupCase{"ads.,,banner", "http://news.example/", false},
    PopupCase{",", "http://news.example/", false},
    PopupCase{"ads.,,banner", "http://x.example/banner", true}));

TEST(SplitPopupBlockURLsTest, KeepsEntriesAsTheyStand)
{
    EXPECT_EQ(SplitPopupBlockURLs(""), std::vector<std::string>{});
    // The space after the comma stays part of the entry, so " banner" does not match a URL that
    // has the word without a space before it.
    EXPECT_EQ(SplitPopupBlockURLs("ads., banner"), (std::vector<std::string>{"ads.", " banner"}));
    EXPECT_EQ(SplitPopupBlockURLs("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
}
