/*
 * Checks a list of link chips held in memory: each test fills the list by hand or from an ini
 * file, runs one operation on it and reads back the chips' rectangles, labels and selection flags.
 * Rectangles are half-open, so the right and bottom edges lie outside the chip, and the expected
 * numbers for hits, bands and overlaps rest on that. Position in the list matters too: it gives
 * the saved slot and, for overlapping chips, which one is on top. Only the round trip touches the
 * disk, in a temporary program directory.
 */
#include "browser_tools/link_chip_list.h"

#include "platform/ini_profile.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the rectangle directly, so the width is whatever the test asks for and need not match the
// label. Only the height is the real one, kChipHeight.
LinkChip ChipAt(const char* label, int left, int top, int width = 30)
{
    LinkChip chip;
    chip.Label = label;
    chip.Address = std::string("http://a.jp/") + label;
    chip.Rect = {left, top, left + width, top + kChipHeight};
    return chip;
}

// A file that cannot be opened reads as empty, which makes the checks for written lines fail.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Slots without a URL are skipped on load and the save closes the gap, blanking every
// slot after the last chip so that no removed chip comes back.
TEST(LinkChipListTest, IniRoundTripClosesGapsAndWritesEverySlot)
{
    TempProgramDir program;
    const QString path = program.File(QStringLiteral("Lorix.ini"));
    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    // Slots 0, 5 and 7 have a URL and give three chips. Slot 1 has a title but an empty URL, so it
    // is passed over.
    seed.write("[QuickLink]\r\nU0=http://a.jp/x.rdf\r\nT0=two words\r\nC0=255\r\nX0=7\r\nY0=9\r\n"
               "U1=\r\nT1=orphan\r\nU5=http://b.jp/\r\nT5=b\r\nC5=16777215\r\nX5=-4\r\nY5=30\r\n"
               "U7=http://stale.jp/\r\n");
    seed.close();
    IniProfile profile;
    ASSERT_TRUE(profile.Open(path));

    LinkChipList list;
    list.Load(profile);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Chips[0].Label, "two words");  // stored labels are taken as they stand
    EXPECT_TRUE(list.Chips[0].bFeed);
    EXPECT_EQ(list.Chips[0].Colour, 255u);
    // The width is worked out from the label, as the file stores only the left and top: nine bytes
    // at 6 pixels plus 3 make 57, so the chip runs from 7 to 64.
    EXPECT_EQ(list.Chips[0].Rect, (ChipRect{7, 9, 7 + 6 * 9 + 3, 27}));
    EXPECT_EQ(list.Chips[1].Address, "http://b.jp/");
    EXPECT_EQ(list.Chips[1].Rect.left, -4);

    // Drops the chip from slot 7. The two left must be saved as slots 0 and 1, with nothing of the
    // old 5 and 7 remaining.
    list.Chips.pop_back();
    ASSERT_TRUE(list.Save(profile));
    const QByteArray written = ReadAll(path);
    // The slots run from 0 to 99, and the unused ones are written too, with an empty URL and a
    // zero colour.
    EXPECT_TRUE(written.contains("\r\nU99=\r\n"));
    EXPECT_TRUE(written.contains("\r\nC99=0\r\n"));
    EXPECT_FALSE(written.contains("U100"));

    // A second profile reads the file again, so the values below are those that reached the disk.
    IniProfile reread;
    ASSERT_TRUE(reread.Open(path));
    // The chip loaded from slot 5 now stands in slot 1, with its colour and its negative left edge
    // unchanged.
    EXPECT_EQ(reread.GetString("QuickLink", "U1", ""), "http://b.jp/");
    EXPECT_EQ(reread.GetInt("QuickLink", "C1", 0), 16777215);
    EXPECT_EQ(reread.GetInt("QuickLink", "X1", 0), -4);
    EXPECT_EQ(reread.GetInt("QuickLink", "Y1", 0), 30);
    // A blanked key reads as the caller's default, hence "none" and not an empty string.
    for (const char* stale : {"U5", "T5", "U7"})
        EXPECT_EQ(reread.GetString("QuickLink", stale, "none"), "none") << stale;
    LinkChipList again;
    again.Load(reread);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Chips[1].Label, "b");
}

TEST(LinkChipListTest, HitTestFindsTheChipOnTopAndExcludesRightAndBottom)
{
    LinkChipList list;
    // The chips cover columns 0 to 39 and 20 to 59. Column 25 belongs to both, and the later chip
    // in the list wins. Column 59 and row 17 are the last ones inside; 60 and 18 already miss.
    list.Chips = {ChipAt("under", 0, 0, 40), ChipAt("over", 20, 0, 40)};
    EXPECT_EQ(list.HitTest(25, 5), 1);
    EXPECT_EQ(list.HitTest(5, 5), 0);
    EXPECT_EQ(list.HitTest(59, 17), 1);
    EXPECT_EQ(list.HitTest(60, 5), -1);
    EXPECT_EQ(list.HitTest(5, 18), -1);
}

struct BandCase {
    ChipRect band;
    bool selects;
    const char* name;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};
class ChipBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(ChipBandTest, SelectsChipsItSharesAPixelWith)
{
    LinkChipList list;
    list.Chips = {ChipAt("a", 50, 10, 30)};
    list.SelectInBand(GetParam().band);
    EXPECT_EQ(list.Chips[0].bSelected, GetParam().selects);
}

// The chip covers columns 50 to 79 and rows 10 to 27. A band ending at 51 still takes in column
// 50, one ending at 50 does not; a band starting at (79, 27) shares just the corner pixel.
INSTANTIATE_TEST_SUITE_P(Bands, ChipBandTest, ::testing::Values(
    BandCase{{0, 0, 51, 40}, true, "OneColumnInside"},
    BandCase{{0, 0, 50, 40}, false, "EndsAtTheLeftEdge"},
    BandCase{{79, 27, 200, 200}, true, "OnePixelAtTheCorner"},
    BandCase{{80, 0, 200, 200}, false, "StartsAtTheRightEdge"}));

TEST(LinkChipListTest, BandKeepsOtherSelections)
{
    LinkChipList list;
    list.Chips = {ChipAt("a", 0, 0), ChipAt("b", 100, 0)};
    list.Chips[1].bSelected = true;
    // The band touches only "a". "b" lies outside it and stays selected, since a band adds to the
    // selection.
    list.SelectInBand({0, 0, 10, 10});
    EXPECT_EQ(list.SelectedCount(), 2);
}

// The topmost chip comes to top 3 first, which the grid then snaps to 2.
TEST(LinkChipListTest, ArrangeSortsByLabelAndSnapsToTheGrid)
{
    LinkChipList list;
    list.Chips = {ChipAt("b", 17, 45, 33), ChipAt("a", 123, 70), ChipAt("c", 4, 99)};
    list.Chips[0].bSelected = true;
    list.Arrange(1000);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Chips[0].Label, "a");
    EXPECT_EQ(list.Chips[1].Label, "b");
    EXPECT_EQ(list.Chips[2].Label, "c");
    // Left edges snap down to 2 plus a multiple of 5, tops to 2 plus a multiple of 20. So 17
    // stays, 123 becomes 122 and 4 becomes 2, while the shifted tops 3, 28 and 57 become 2, 22 and
    // 42.
    EXPECT_EQ(list.Chips[1].Rect, (ChipRect{17, 2, 50, 20}));
    EXPECT_EQ(list.Chips[0].Rect, (ChipRect{122, 22, 152, 40}));  // 70 - 42 = 28
    EXPECT_EQ(list.Chips[2].Rect, (ChipRect{2, 42, 32, 60}));     // 99 - 42 = 57
    EXPECT_EQ(list.SelectedCount(), 0);
}

// Chips dropped close together snap to the same grid cell; Align must still leave
// every one of them in sight, on the grid, inside the pane where the chip fits it.
struct CrowdCase {
    const char* name;
    int paneWidth;
    int spreadX;  // chips start within this many pixels of each other
    int spreadY;
    friend void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }
};
class ArrangeCrowdTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(ArrangeCrowdTest, LeavesNoChipUnderAnother)
{
    // English words and Japanese titles (CP932) of very different widths.
    const char* labels[] = {"Go", "Wikipedia", "a", "\x90\xae\x97\xf1", "News_and_weather_today",
                            "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x79\x81\x5b\x83\x57", "Mail", "x",
                            "\x83\x6a\x83\x85\x81\x5b\x83\x58", "Photos", "Search_engine", "Q"};
    LinkChipList list;
    for (int i = 0; i < 36; ++i) {
        // The twelve labels are used three times over. From the thirteenth chip on the index is
        // appended, as in "Go12", so that a failure names one chip.
        const std::string label = std::string(labels[i % std::size(labels)]) + (i >= 12 ? std::to_string(i) : "");
        // The remainders run from 0 up to the spread itself, so a spread of 0 puts every chip at
        // the same coordinate.
        list.Chips.push_back(ChipAt("", (i * 7) % (GetParam().spreadX + 1), (i * 13) % (GetParam().spreadY + 1),
                                    ChipWidth(label, false)));
        list.Chips.back().Label = label;
    }
    list.Arrange(GetParam().paneWidth);
    ASSERT_EQ(list.Count(), 36);
    for (int i = 0; i < list.Count(); ++i) {
        const ChipRect& r = list.Chips[i].Rect;
        EXPECT_EQ((r.left - 2) % 5, 0) << list.Chips[i].Label;
        EXPECT_EQ((r.top - 2) % 20, 0) << list.Chips[i].Label;
        // A chip too wide for the pane may stick out, but only from the leftmost column.
        // "News_and_weather_today" takes 22 * 6 + 3 = 135 pixels and cannot fit a pane of 100.
        EXPECT_TRUE(r.right <= GetParam().paneWidth || r.left == 2) << list.Chips[i].Label << " ends at " << r.right;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.Intersects(list.Chips[j].Rect)) << list.Chips[i].Label << " / " << list.Chips[j].Label;
    }
}

INSTANTIATE_TEST_SUITE_P(Crowds, ArrangeCrowdTest, ::testing::Values(
    CrowdCase{"AllOnOneSpot", 600, 0, 0},
    CrowdCase{"WithinOneCell", 600, 4, 19},
    CrowdCase{"ScatteredOverTwoRows", 600, 300, 35},
    CrowdCase{"NarrowerThanTheWidestChip", 100, 0, 10}));

TEST(LinkChipListTest, WheelMovesEveryChipAPixelANotch)
{
    LinkChipList list;
    list.Chips = {ChipAt("a", 0, 10), ChipAt("b", 50, 20)};
    // The deltas act one after another on the same chips, so each top builds on the one before:
    // 10, 12, 13, 12, 12, 11. Deltas smaller than a notch still move the chips here, and 0 leaves
    // them where they are.
    for (const auto& [delta, top] : {std::pair{240, 12}, {60, 13}, {-30, 12}, {0, 12}, {-120, 11}}) {
        list.Scroll(delta);
        EXPECT_EQ(list.Chips[0].Rect.top, top) << delta;
        EXPECT_EQ(list.Chips[0].Rect.Height(), kChipHeight);
    }
    EXPECT_EQ(list.Chips[1].Rect.top, 21);
}

TEST(LinkChipListTest, DragMovesOnlyTheSelectedAndDeleteRemovesThem)
{
    LinkChipList list;
    list.Chips = {ChipAt("a", 0, 10), ChipAt("b", 50, 20), ChipAt("c", 90, 20)};
    list.Chips[0].bSelected = list.Chips[2].bSelected = true;
    // The selection has to outlast the move, because the delete below relies on it to remove "a"
    // and "c" from both sides of "b".
    list.MoveSelected(5, -3);
    EXPECT_EQ(list.Chips[0].Rect, (ChipRect{5, 7, 35, 25}));
    EXPECT_EQ(list.Chips[1].Rect.left, 50);
    list.DeleteSelected();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Chips[0].Label, "b");
}

}  // namespace
