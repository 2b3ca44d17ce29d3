#include "browser_tools/link_chip.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kUrl = "http://example.com/page.html";

struct LabelCase {
    const char* title;
    const char* label;  // null: the URL
    friend void PrintTo(const LabelCase& c, std::ostream* os) { case_name::PrintText(c.title, os); }
};
class ChipLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ChipLabelTest, TakesTheTitlesFirstWord)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(MakeChipLabel(c.title, kUrl), c.label ? std::string(c.label) : kUrl);
}

INSTANTIATE_TEST_SUITE_P(Titles, ChipLabelTest, ::testing::Values(
    LabelCase{"  Hello World  ", "Hello"},
    LabelCase{"abc\x81\x40" "def", "abc"},          // a full-width blank ends the word too
    LabelCase{"\x88\x81\x40x", "\x88\x81\x40x"},    // 0x81 0x40 straddling two characters is no blank
    LabelCase{"\x83\x40\x83\x42", "\x83\x40\x83\x42"},
    LabelCase{"   ", nullptr},
    LabelCase{"\x81\x40", nullptr},
    LabelCase{"", nullptr}));

struct WidthCase {
    const char* label;
    bool icon;
    int width;
    friend void PrintTo(const WidthCase& c, std::ostream* os)
    {
        case_name::PrintText(c.label, os);
        *os << (c.icon ? "_icon" : "");
    }
};
class ChipWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ChipWidthTest, SixPixelsAByte)
{
    LinkChip chip;
    chip.Label = GetParam().label;
    chip.bHasIcon = GetParam().icon;
    chip.Rect = {10, 40, 11, 41};
    UpdateChipGeometry(chip);
    EXPECT_EQ(chip.Rect, (ChipRect{10, 40, 10 + GetParam().width, 40 + kChipHeight}));
}

INSTANTIATE_TEST_SUITE_P(Labels, ChipWidthTest, ::testing::Values(
    WidthCase{"\x82\xa0\x82\xa2\x82\xa4\x82\xa6", false, 51},  // four double-byte characters
    WidthCase{"\x82\xa0\x82\xa2\x82\xa4\x82\xa6", true, 69},
    WidthCase{"Caf&#233;", false, 27},  // a letter CP932 lacks takes its own width, not its reference's
    WidthCase{"&#128512;!", false, 21},
    WidthCase{"", true, 18},
    WidthCase{"", false, 3}));

struct CellsCase {
    const char* text;
    int cells;
    friend void PrintTo(const CellsCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
class ChipCellsTest : public ::testing::TestWithParam<CellsCase> {};

TEST_P(ChipCellsTest, ACharacterReferenceTakesTheCellsOfItsLetter)
{
    EXPECT_EQ(ChipTextCells(GetParam().text), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Texts, ChipCellsTest, ::testing::Values(
    CellsCase{"ab", 2},
    CellsCase{"a\x82\xa0", 3},
    CellsCase{"Red Apples &#8212; orchard", 20},  // a dash is narrow
    CellsCase{"&#233;&#940;&#8364;", 3},           // accented Latin and Greek, the euro sign
    CellsCase{"&#128512;&#134047;&#44032;", 6},    // an emoji, a kanji beyond CP932, Hangul
    CellsCase{"A&#38;B", 3},                       // the program's own "&" before a reference-like text
    CellsCase{"AT&T &#x41; &#;", 15}));            // no reference: a byte a cell

struct FromCellCase {
    std::string text;
    int n;
    std::string shown;
    friend void PrintTo(const FromCellCase& c, std::ostream* os)
    {
        case_name::PrintText(c.text, os);
        *os << "_from" << c.n;
    }
};
class ChipTextFromCellTest : public ::testing::TestWithParam<FromCellCase> {};

TEST_P(ChipTextFromCellTest, NeverBeginsWithPartOfACharacter)
{
    EXPECT_EQ(ChipTextFromCell(GetParam().text, GetParam().n), GetParam().shown);
}

// "\x88\x9f\x88\xa0" are two double-byte characters (bytes 1-2 and 3-4).
const std::string kTwoKanji = "a\x88\x9f\x88\xa0z";

INSTANTIATE_TEST_SUITE_P(Texts, ChipTextFromCellTest, ::testing::Values(
    FromCellCase{kTwoKanji, 0, kTwoKanji},
    FromCellCase{kTwoKanji, 1, "\x88\x9f\x88\xa0z"},
    FromCellCase{kTwoKanji, 2, " \x88\xa0z"},  // the second cell of a character becomes a blank
    FromCellCase{kTwoKanji, 4, " z"},
    FromCellCase{kTwoKanji, 5, ""},             // the last cell gives an empty text
    FromCellCase{kTwoKanji, 9, ""},
    FromCellCase{kTwoKanji, -3, kTwoKanji},
    FromCellCase{"a&#233;bc", 1, "&#233;bc"},
    FromCellCase{"a&#233;bc", 2, "bc"},         // a narrow reference's one cell
    FromCellCase{"a&#128512;bc", 2, " bc"},     // half of a wide letter
    FromCellCase{"a&#128512;bc", 3, "bc"},
    FromCellCase{"a&#128512;bc", 4, ""}));

TEST(ChipGeometryTest, FeedChipKeepsItsWidthButTakesItsTextColour)
{
    LinkChip chip;
    chip.bFeed = true;
    chip.Label = "abc";
    chip.Rect = {0, 0, 100, 30};
    chip.Colour = 0x101010;
    UpdateChipGeometry(chip);
    EXPECT_EQ(chip.Rect, (ChipRect{0, 0, 100, 30}));
    EXPECT_EQ(chip.TextColour, 0xFFFFFFu);
}

TEST(ChipGeometryTest, MeanOf128IsDark)
{
    EXPECT_EQ(ChipTextColour(0x808080), 0xFFFFFFu);
    EXPECT_EQ(ChipTextColour(0x818181), 0u);
    EXPECT_EQ(ChipTextColour(0x0000FF), 0xFFFFFFu);
}

struct FeedUrlCase {
    const char* url;
    bool feed;
    friend void PrintTo(const FeedUrlCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};
class FeedUrlTest : public ::testing::TestWithParam<FeedUrlCase> {};

TEST_P(FeedUrlTest, ByExtensionOrRssFolder)
{
    EXPECT_EQ(IsFeedUrl(GetParam().url), GetParam().feed);
}

INSTANTIATE_TEST_SUITE_P(Urls, FeedUrlTest, ::testing::Values(
    FeedUrlCase{"http://a.jp/news.rdf", true},
    FeedUrlCase{"http://a.jp/index.xml", true},
    FeedUrlCase{"http://a.jp/feed.rss", true},
    FeedUrlCase{"http://a.jp/feed.RSS", false},
    FeedUrlCase{"http://a.jp/feed.rdf?x=1", false},
    FeedUrlCase{"http://a.jp/rss/top.html", true},
    FeedUrlCase{"http://a.jp/rss", false},
    FeedUrlCase{"http://a.jp/page.html", false},
    FeedUrlCase{"rdf", false}));

TEST(ChipResizeTest, LabelFollowsTheWidthOnACharacterBoundary)
{
    LinkChip chip;
    chip.bFeed = true;
    chip.Rect = {0, 0, 100, 18};
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += "\x82\xa0";
    chip.Label = eight + "\x82\xa0\x82\xa0";
    FitLabelToWidth(chip);  // 17 bytes: eight whole characters, then no half of the ninth
    EXPECT_EQ(chip.Label, eight + "_");

    chip.Label = "abc";
    FitLabelToWidth(chip);
    EXPECT_EQ(chip.Label, "abc" + std::string(14, '_'));

    // Letters CP932 lacks count by their cells and are never cut inside their reference.
    std::string emoji;
    for (int i = 0; i < 8; ++i)
        emoji += "&#128512;";
    chip.Label = emoji + "&#128512;";
    FitLabelToWidth(chip);
    EXPECT_EQ(chip.Label, emoji + "_");
    chip.Label = "xCaf&#233; cr&#232;me br&#251;l&#233;e";
    FitLabelToWidth(chip);
    EXPECT_EQ(chip.Label, "xCaf&#233; cr&#232;me br&#251;l&#233;");
}

// A chip narrower than its height could no longer be grabbed by either edge.
TEST(ChipResizeTest, NeverNarrowerThanTheChipHeight)
{
    LinkChip chip;
    chip.Rect = {100, 0, 200, 18};
    ResizeChipRight(chip, 199, 100, 50);
    EXPECT_EQ(chip.Rect.Width(), kChipMinWidth);
    ResizeChipRight(chip, 117, 18, 157);
    EXPECT_EQ(chip.Rect.right, 158);
    ResizeChipLeft(chip, 400);
    EXPECT_EQ(chip.Rect.left, 158 - kChipMinWidth);
    ResizeChipLeft(chip, 20);
    EXPECT_EQ(chip.Rect.left, 20);
}

struct PaneFitCase {
    const char* name;
    bool feed;
    int left, right;  // before
    int paneWidth;
    int fitRight;
    friend void PrintTo(const PaneFitCase& c, std::ostream* os) { *os << c.name; }
};
class FeedChipPaneFitTest : public ::testing::TestWithParam<PaneFitCase> {};

// The label "RSS" plus 47 underscores gives the chip 303 pixels.
TEST_P(FeedChipPaneFitTest, EndsAtThePanesEdgeAndTakesItsWidthBack)
{
    LinkChip chip;
    chip.bFeed = GetParam().feed;
    chip.Label = "RSS" + std::string(47, '_');
    chip.Rect = {GetParam().left, 2, GetParam().right, 20};
    FitFeedChipToPane(chip, GetParam().paneWidth);
    EXPECT_EQ(chip.Rect, (ChipRect{GetParam().left, 2, GetParam().fitRight, 20}));
}

INSTANTIATE_TEST_SUITE_P(Panes, FeedChipPaneFitTest, ::testing::Values(
    PaneFitCase{"Room", true, 58, 361, 503, 361},
    PaneFitCase{"ExactlyToTheEdge", true, 200, 503, 503, 503},
    PaneFitCase{"PastTheEdge", true, 58, 361, 281, 281},
    PaneFitCase{"RoomAgainAfterANarrowPane", true, 58, 281, 503, 361},
    PaneFitCase{"NoRoomLeft", true, 290, 593, 281, 290 + kChipMinWidth},
    PaneFitCase{"PlainChip", false, 58, 361, 281, 361}));

const std::string kSeparator = " \x81\xa1";  // a blank and a black square

LinkChip FeedChip(const std::vector<TitleLink>& items)
{
    LinkChip chip;
    chip.bFeed = true;
    chip.Label = "label";
    chip.Rect = {100, 3, 300, 21};
    chip.Items.Pairs = items;
    ApplyFeedItems(chip, kSeparator);
    return chip;
}

TEST(TickerTextTest, ByNumberOfItems)
{
    const LinkChip running = FeedChip({{"CH", "c"}, {"AAAA", "a"}, {"BB", "b"}});
    EXPECT_EQ(running.TickerText, "CH" + kSeparator + "AAAA" + kSeparator + "BB" + kSeparator + "  ");
    EXPECT_EQ(running.TickerOffset, -36);
    EXPECT_TRUE(TickerScrolls(running));

    const LinkChip still = FeedChip({{"Channel", "c"}, {"Article", "a"}});
    EXPECT_EQ(still.TickerText, "Article");
    EXPECT_EQ(still.TickerOffset, -12);
    EXPECT_TRUE(still.bFeed);
    EXPECT_FALSE(TickerScrolls(still));

    LinkChip single = FeedChip({});
    single.TickerText = "old";
    single.bFeed = true;
    single.Items.Pairs = {{"Channel", "c"}};
    ApplyFeedItems(single, kSeparator);
    EXPECT_FALSE(single.bFeed);
    EXPECT_EQ(single.TickerText, "old");
}

// The first pass starts deeper inside the chip than every later one.
TEST(TickerStepTest, RunsOutAndRestartsJustInside)
{
    LinkChip chip = FeedChip({{"a", ""}, {"b", ""}, {"c", ""}});
    chip.TickerText = std::string(100, 'x');
    std::vector<int> offsets{chip.TickerOffset};
    while ((offsets.size() < 2 || offsets.back() > offsets[offsets.size() - 2]) && offsets.size() < 1000) {
        StepTicker(chip, 3);
        offsets.push_back(chip.TickerOffset);
    }
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_EQ(offsets[1], -33);
    EXPECT_EQ(offsets[offsets.size() - 2], 600);
    EXPECT_EQ(offsets.back(), -12);
    StepTicker(chip, 3);
    EXPECT_EQ(chip.TickerOffset, -9);
}

TEST(TickerWheelTest, ANotchMovesACellAndWrapsAtBothEnds)
{
    LinkChip chip = FeedChip({{"a", ""}, {"b", ""}, {"c", ""}});
    const int end = 6 * static_cast<int>(chip.TickerText.size());
    chip.TickerOffset = 0;
    WheelTicker(chip, 120);
    EXPECT_EQ(chip.TickerOffset, end);
    WheelTicker(chip, -120);
    EXPECT_EQ(chip.TickerOffset, 0);
    WheelTicker(chip, -240);
    EXPECT_EQ(chip.TickerOffset, 12);
}

struct TickerClickCase {
    int offset;
    int x;  // client x; the chip's left edge is at 100
    const char* link;
    int sum;
    friend void PrintTo(const TickerClickCase& c, std::ostream* os) { *os << "offset" << c.offset << "_x" << c.x; }
};
class TickerClickTest : public ::testing::TestWithParam<TickerClickCase> {};

// Segments of 6 × (title + separator) bytes: CH [0, 30), AAAA [30, 72), BB [72, 102).
TEST_P(TickerClickTest, GivesTheItemUnderTheMouse)
{
    LinkChip chip = FeedChip({{"CH", "channel"}, {"AAAA", "first"}, {"BB", "second"}});
    chip.TickerOffset = GetParam().offset;
    std::string link;
    int sum = -1;
    ASSERT_TRUE(TickerLinkAt(chip, GetParam().x, &link, &sum));
    EXPECT_EQ(link, GetParam().link);
    EXPECT_EQ(sum, GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(Positions, TickerClickTest, ::testing::Values(
    TickerClickCase{-36, 100, "channel", 30},  // the very left of a fresh ticker
    TickerClickCase{0, 122, "channel", 30},
    TickerClickCase{0, 123, "first", 72},      // the text begins 7 pixels left of the chip
    TickerClickCase{50, 130, "second", 102},
    TickerClickCase{200, 100, "channel", 0})); // past the last item

// The items lie where they are drawn, each letter CP932 lacks in its own cells: the
// emoji's two and the dash's one, CH [0, 30), the first [30, 66), BB [66, 96).
TEST(TickerClickTest, TitlesWithLettersBeyondCp932CountTheirCells)
{
    LinkChip chip = FeedChip({{"CH", "channel"}, {"&#128512;&#8212;", "first"}, {"BB", "second"}});
    chip.TickerOffset = 0;
    std::string link;
    int sum = -1;
    for (const auto& [x, expected, end] : {std::tuple{122, "channel", 30}, std::tuple{123, "first", 66},
                                          std::tuple{158, "first", 66}, std::tuple{159, "second", 96}}) {
        ASSERT_TRUE(TickerLinkAt(chip, x, &link, &sum));
        EXPECT_EQ(link, expected) << x;
        EXPECT_EQ(sum, end) << x;
    }
    chip.TickerOffset = 0;
    WheelTicker(chip, 120);
    EXPECT_EQ(chip.TickerOffset, 6 * 18);  // the whole text's cells, its two closing blanks included
}

// A two-item chip shows only its article; the article is what a click opens.
TEST(TickerClickTest, TwoItemChipGivesItsArticle)
{
    const LinkChip chip = FeedChip({{"Channel", "channel"}, {"Article", "article"}});
    std::string link;
    int sum = -1;
    for (int x : {100, 150, 299}) {
        ASSERT_TRUE(TickerLinkAt(chip, x, &link, &sum));
        EXPECT_EQ(link, "article") << x;
    }
}

TEST(TickerClickTest, PlainChipOrNoItemsGiveNothing)
{
    LinkChip chip = FeedChip({{"CH", "c"}, {"A", "a"}, {"B", "b"}});
    std::string link;
    int sum = 0;
    chip.bFeed = false;
    EXPECT_FALSE(TickerLinkAt(chip, 120, &link, &sum));
    chip.bFeed = true;
    chip.Items.Clear();
    EXPECT_FALSE(TickerLinkAt(chip, 120, &link, &sum));
}

}  // namespace
