// Which records the selection commands choose.
#include "picture_commands/item_selection.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

struct InvertCase {
    std::vector<int> selection;
    int count;
    std::vector<int> expected;
    friend void PrintTo(const InvertCase& c, std::ostream* os) { case_name::PrintList(c.selection, os); *os << " of " << c.count; }
};
class InvertTest : public ::testing::TestWithParam<InvertCase> {};

TEST_P(InvertTest, SelectsTheOthersInAscendingOrder)
{
    EXPECT_EQ(InvertedSelection(GetParam().selection, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Selections, InvertTest, ::testing::Values(
    InvertCase{{1}, 3, {0, 2}},
    InvertCase{{2, 0}, 4, {1, 3}},            // selection order plays no part
    InvertCase{{0, 1, 2}, 3, {}},             // everything selected: nothing left
    InvertCase{{1, 1}, 3, {0, 2}},            // an index twice counts once
    InvertCase{{-1, 5, 1}, 3, {0, 2}},        // indices outside the library are ignored
    InvertCase{{0}, 0, {}}));

struct UrlCase {
    const char* item;
    const char* page;
    bool matches;
    friend void PrintTo(const UrlCase& c, std::ostream* os) { case_name::PrintText(c.page, os); *os << " under "; case_name::PrintText(c.item, os); }
};
class UrlMatchTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlMatchTest, ExactOrUnderTheItemsAddress)
{
    EXPECT_EQ(UrlMatches(GetParam().item, GetParam().page), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlMatchTest, ::testing::Values(
    UrlCase{"http://a/x.html", "http://a/x.html", true},
    UrlCase{"http://a/", "http://a/x.html", true},          // a site's root covers its pages
    UrlCase{"http://a/x.html", "http://a/", false},         // a page does not cover its site
    UrlCase{"http://a/X.html", "http://a/x.html", false},   // case counts
    UrlCase{"", "http://a/x.html", false},                  // no URL never matches a page
    UrlCase{"", "", true}));                                // the callers refuse an empty page URL first

}  // namespace
