/*
 * Checks the texts shown for a picture and the search over them: the star rating, the caption
 * joined from stars, title and keywords, and the match of a text against a list of terms. The
 * functions work on CP932 bytes, so the tables' UTF-8 text is converted first, while the search
 * cases spell their double-byte characters as raw bytes.
 */
#include "picture_view/item_texts.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

struct StarCase { int stars; const char* english; const char* japanese; friend void PrintTo(const StarCase& c, std::ostream* os) { *os << c.stars << " stars"; } };
class StarTextTest : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarTextTest, NamesTheRatingInBothLanguages)
{
    EXPECT_EQ(StarText(GetParam().stars, true), GetParam().english);
    EXPECT_EQ(StarText(GetParam().stars, false), Utf8ToCp932(GetParam().japanese));
}

// Only 1 to 5 are ratings; 0, 6 and -1 all give the text for an unrated picture.
INSTANTIATE_TEST_SUITE_P(Counts, StarTextTest, ::testing::Values(
    StarCase{1, "*", "★"},
    StarCase{3, "***", "★★★"},
    StarCase{5, "*****", "★★★★★"},
    StarCase{0, "-", "評価なし"},
    StarCase{6, "-", "評価なし"},
    StarCase{-1, "-", "評価なし"}));

struct CaptionCase { int stars; const char* title; const char* keywords; bool english; const char* caption; friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.stars << " stars " << (c.english ? "english" : "japanese") << (*c.title ? "" : " untitled") << (*c.keywords ? " with keywords" : ""); } };
class ItemCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ItemCaptionTest, JoinsStarsTitleAndKeywords)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(ItemCaption(c.stars, Utf8ToCp932(c.title), Utf8ToCp932(c.keywords), c.english), Utf8ToCp932(c.caption));
}

// The title is put in brackets after a space, and an empty title drops the brackets and that
// space. The two spaces before the keywords stay even when there are none, so five stars alone
// give "*****  ".
INSTANTIATE_TEST_SUITE_P(Items, ItemCaptionTest, ::testing::Values(
    CaptionCase{3, "表紙", "猫 犬", false, "★★★ [表紙]  猫 犬"},
    CaptionCase{3, "Cover", "cat dog", true, "*** [Cover]  cat dog"},
    // Unrated items leave the star part empty rather than saying "unrated".
    CaptionCase{0, "", "猫 犬", false, "  猫 犬"},
    CaptionCase{0, "", "", true, "  "},
    CaptionCase{5, "", "", true, "*****  "}));

// The terms are written in upper case, as MatchesAllTerms folds the text but is given terms
// already folded.
struct QueryCase { const char* text; std::vector<std::string> terms; bool matches; friend void PrintTo(const QueryCase& c, std::ostream* os) { case_name::PrintText(c.text, os); *os << " for "; case_name::PrintList(c.terms, os); } };
class QueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryTest, EveryTermMustOccur)
{
    EXPECT_EQ(MatchesAllTerms(GetParam().text, GetParam().terms), GetParam().matches);
}

// A term may lie inside a longer word: APPLE is found in pineapple and RED in redux. With no terms
// there is nothing to miss, so even an empty text matches.
INSTANTIATE_TEST_SUITE_P(Texts, QueryTest, ::testing::Values(
    QueryCase{"anything", {}, true},
    QueryCase{"", {}, true},
    QueryCase{"Red Apple", {"APPLE", "RED"}, true},
    QueryCase{"pineapple redux", {"APPLE", "RED"}, true},
    QueryCase{"Red pear", {"APPLE", "RED"}, false},
    QueryCase{"", {"A"}, false},
    // The trail byte 0x5C of one character and the lead of the next must not
    // read as the backslash-led term.
    QueryCase{"\x95\x5c\x82\xa0", {"\x5c\x82"}, false},
    QueryCase{"a\x95\x5c", {"\x95\x5c"}, true},
    // Only ASCII letters fold: the full-width letter stays as it is.
    QueryCase{"\x82\x81", {"\x82\x60"}, false}));

}  // namespace
