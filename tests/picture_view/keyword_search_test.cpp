#include "picture_view/keyword_search.h"

#include "common/sjis_text.h"
#include "picture_view/keyword_placement.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;
constexpr char kFullWidthBlank[] = "\x81\x40";

struct TermsCase {
    const char* name;
    const char* text;
    Words terms;
    friend void PrintTo(const TermsCase& c, std::ostream* os) { *os << c.name; }
};
class SearchTermsTest : public ::testing::TestWithParam<TermsCase> {};

TEST_P(SearchTermsTest, SplitsUpperCasedWords)
{
    EXPECT_EQ(SplitSearchTerms(GetParam().text, kFullWidthBlank), GetParam().terms);
}

INSTANTIATE_TEST_SUITE_P(Texts, SearchTermsTest, ::testing::Values(
    TermsCase{"Words", "dog  Cat", Words{"DOG", "CAT"}},
    TermsCase{"FullWidthBlankSeparates", "dog\x81\x40" "cat", Words{"DOG", "CAT"}},
    TermsCase{"BlanksOnlyGiveNone", " \x81\x40  \x81\x40", Words{}},
    // 0x81 0x40 straddling a character is no blank: the trail byte 0x81 stays put.
    TermsCase{"TrailByteIsNoBlankStart", "\x88\x81\x40", Words{"\x88\x81\x40"}},
    TermsCase{"LowerNoKeywordsIsAPlainTerm", "__nokeywords__", Words{"__NOKEYWORDS__"}}));

// Upper-casing touches only a-z: the trail byte 0x61 ('a') of a double-byte
// character stays as it is.
TEST(SearchTermsTest, UpperCasingLeavesTrailBytesIntact)
{
    EXPECT_EQ(SjisToUpper("\x83\x61x"), "\x83\x61X");
    EXPECT_EQ(SplitSearchTerms("\x83\x61x", kFullWidthBlank), Words{"\x83\x61X"});
}

struct FilterCase {
    const char* name;
    Words terms;
    Words keywords;
    const char* url;
    const char* title;
    bool noKeywords;
    bool passes;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};
class SearchFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SearchFilterTest, ListsTheMatchingItems)
{
    const FilterCase& c = GetParam();
    PictureRecord record;
    record.path = "pics\\photo.jpg";
    record.keywords = c.keywords;
    record.url = c.url;
    record.title = c.title;
    bool noKeywords = c.noKeywords;
    EXPECT_EQ(PassesSearchFilter(record, c.terms, noKeywords), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Items, SearchFilterTest, ::testing::Values(
    FilterCase{"TermsInTwoKeywords", {"DOG", "CAT"}, {"dog", "catalog"}, "", "", false, true},
    FilterCase{"AnyOrderInOneKeyword", {"CAT", "DOG"}, {"dogcat"}, "", "", false, true},
    FilterCase{"KeywordAndCaptionDoNotMix", {"DOG", "CAT"}, {"dog"}, "", "cat", false, false},
    FilterCase{"BothInTheCaption", {"DOG", "CAT"}, {"dog"}, "", "Cat and dog", false, true},
    FilterCase{"UrlOnlyMatch", {"DOG", "CAT"}, {}, "http://x/catdog", "", false, true},
    FilterCase{"MissingTerm", {"DOG", "BIRD"}, {"dog", "cat"}, "", "", false, false},
    FilterCase{"NoTermsListEverything", {}, {}, "", "", false, true},
    FilterCase{"PathMatch", {"PHOTO"}, {"x"}, "", "", false, true},
    FilterCase{"NoKeywordsFlagListsUntagged", {"__NOKEYWORDS__"}, {}, "", "", true, true},
    FilterCase{"NoKeywordsFlagSkipsTagged", {"__NOKEYWORDS__"}, {"dog"}, "", "", true, false},
    FilterCase{"LowerCaseWordIsOnlyText", {"__NOKEYWORDS__"}, {}, "", "", false, false},
    FilterCase{"EmptyTermFailsKeywords", {"DOG", ""}, {"dog"}, "", "", false, false},
    // Long texts are passed over a block of bytes at a time, the last block flush
    // with the text's end: matches after the first words, across blocks, at the very
    // end, and behind double-byte characters are still found, and a trail byte that
    // reads as a letter never starts or continues a match, in the last block too.
    FilterCase{"MatchPastTheFirstWords", {"ZEBRA"}, {}, "", "twenty-four bytes before a Zebra", false, true},
    FilterCase{"SecondLetterInTheNextWord", {"RA"}, {}, "", "abcdefgRa and more text", false, true},
    FilterCase{"FirstLetterMuchRepeated", {"RIVER"}, {}, "", "rrrrrrrrrrrrrrrrrRiver", false, true},
    FilterCase{"TermAtTheVeryEnd", {"END"}, {}, "", "0123456789abcdefgEnd", false, true},
    FilterCase{"TermCutByTheEnd", {"END"}, {}, "", "0123456789abcdefgEn", false, false},
    FilterCase{"TrailByteIsNoLetter", {"A"}, {}, "", "\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41", false, false},
    FilterCase{"TrailByteStartsNoMatch", {"AB"}, {}, "", "0123456789\x83\x41" "B", false, false},
    FilterCase{"LetterAfterDoubleByteText", {"AB"}, {}, "", "\x83\x41\x83\x41\x83\x41\x83\x41xyzab", false, true},
    FilterCase{"DoubleByteTermInLongText", {"\x93\xfa\x96\x7b"}, {"a keyword of some length"}, "",
               "an English text and then \x93\xfa\x96\x7b\x8c\xea", false, true},
    FilterCase{"TermAcrossBlocks", {"RIVER"}, {}, "", "0123456789abcRiver and then more text", false, true},
    FilterCase{"TrailByteInTheLastBlock", {"AB"}, {}, "", "0123456789cdefghijkl\x83\x41" "Bxyz", false, false},
    FilterCase{"LetterAfterDoubleByteInTheLastBlock", {"AB"}, {}, "", "0123456789cdefghijkl\x83\x41" "abxyz",
               false, true},
    FilterCase{"DoubleByteTermEndsALongText", {"\x8e\xca\x90\x5e"}, {}, "",
               "a long English title about a \x8e\xca\x90\x5e", false, true}));

TEST(SearchFilterTest, FlagIsForgottenOnceTheWordIsNotTheOnlyTerm)
{
    PictureRecord record;
    bool noKeywords = true;
    EXPECT_FALSE(PassesSearchFilter(record, {"__NOKEYWORDS__", "X"}, noKeywords));
    EXPECT_FALSE(noKeywords);
}

// A search may skip the records the earlier terms did not match only when no such
// record can match the new terms.
struct NarrowCase {
    const char* name;
    Words earlier;
    Words now;
    bool narrows;
    friend void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }
};
class NarrowSearchTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowSearchTest, HoldsOnlyWhenEveryEarlierTermLiesInANewOne)
{
    EXPECT_EQ(NarrowsSearch(GetParam().earlier, GetParam().now), GetParam().narrows);
}

INSTANTIATE_TEST_SUITE_P(Terms, NarrowSearchTest, ::testing::Values(
    NarrowCase{"LetterTypedOn", {"RIV"}, {"RIVE"}, true},
    NarrowCase{"SecondWordStarted", {"RIVER"}, {"RIVER", "M"}, true},
    NarrowCase{"NothingEarlier", {}, {"R"}, true},
    NarrowCase{"LetterDeleted", {"RIVE"}, {"RIV"}, false},
    NarrowCase{"WordReplaced", {"RIVER"}, {"SEA"}, false},
    NarrowCase{"AllDeleted", {"R"}, {}, false},
    NarrowCase{"InsideAnotherWord", {"IVE"}, {"RIVER"}, true},
    // "\x95\x5c" holds the byte of "\\" only as its trail: a record with the one
    // need not hold the other.
    NarrowCase{"TrailByteIsNoCharacter", {"\\"}, {"\x95\x5c"}, false},
    NarrowCase{"DoubleByteTypedOn", {"\x95\x5c"}, {"\x95\x5c\x8e\x86"}, true}));

}  // namespace
