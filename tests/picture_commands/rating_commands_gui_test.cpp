// Star ratings and open counts, and whether a change makes the list's order stale.
#include "common/file_helpers.h"
#include "picture_view/group_label.h"
#include "tests/picture_commands/picture_wnd_fixture.h"

#include <QImage>
#include <QPainter>

#include <ctime>
#include "tests/support/case_name.h"

namespace {

// Starts each test with three unrated items at indices 0, 1 and 2, whose path order is also the
// order they were added in.
class RatingTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        for (const char* path : {"a.jpg", "b.jpg", "c.jpg"})
            AddItem(path);
    }

    // Sorted afresh, so only the change under test can mark the order stale.
    void SortCleanly()
    {
        // A sort clears the stale mark that adding items or an earlier change may have left.
        window->Db().SortByPath();
        ASSERT_FALSE(window->Db().IsOrderStale());
    }

    // Sets the counts by index from 0, so the list may not be longer than the library; values must
    // fit 16 bits, at most 65535.
    void SetOpenCounts(const std::vector<int>& counts)
    {
        for (size_t i = 0; i < counts.size(); ++i)
            ChangeRecord(int(i), [&](PictureRecord& r) { r.entry.openCount = uint16_t(counts[i]); });
    }

    std::vector<int> OpenCounts() const
    {
        std::vector<int> counts;
        for (int i = 0; i < window->Db().Count(); ++i)
            counts.push_back(Record(i).entry.openCount);
        return counts;
    }

    // Runs the window's painting into an image, which is what re-sorts a stale order; the fixed
    // size gives the layout room to work with.
    void Paint()
    {
        window->resize(900, 700);
        window->show();
        QImage picture(window->size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        window->PaintItems(painter);
    }
};

// One start value of the flags byte, the stars to set and the whole byte expected after, so a lost
// neighbouring bit fails too.
struct StarCase {
    uint8_t flags;
    int stars;
    uint8_t expected;
    friend void PrintTo(const StarCase& c, std::ostream* os) { *os << "flags " << int(c.flags) << " stars " << c.stars; }
};
class StarFlags : public RatingTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarFlags, SetBitsOneToThreeOfEverySelectedItem)
{
    // All three items get the same start flags, so one expected value serves for each.
    for (int i = 0; i < 3; ++i)
        ChangeRecord(i, [](PictureRecord& r) { r.entry.flags = GetParam().flags; });
    window->Selection() = {0, 1, 2};
    commands->ratings.SetStars(GetParam().stars);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Record(i).entry.flags, GetParam().expected) << i;
}

// The expected byte is (flags & 0xF1) | (stars << 1). For 0xF1 and 5 stars, 5 << 1 is 0x0A, which
// gives 0xFB; for 0x0A and 1 star the old 5 is cleared first, which gives 0x02 and not 0x0A.
INSTANTIATE_TEST_SUITE_P(Flags, StarFlags, ::testing::Values(
    StarCase{0x00, 3, 0x06},
    StarCase{0x01, 3, 0x07},   // the lock stays
    StarCase{0xF1, 5, 0xFB},   // so do bits 4 to 7
    StarCase{0xFF, 0, 0xF1},   // no rating clears only the stars
    StarCase{0x0A, 1, 0x02}));

TEST_F(RatingTest, OnlyTheSelectedItemsAreRated)
{
    window->Selection() = {1};
    commands->ratings.SetStars(4);
    EXPECT_EQ(Record(0).Stars(), 0);
    EXPECT_EQ(Record(1).Stars(), 4);
    EXPECT_EQ(Record(2).Stars(), 0);
}

// A view and separator, with whether a new rating and a counted open should each make the order
// stale.
struct StaleCase {
    int mode;
    int separator;
    bool starsMakeStale;
    bool openCountMakesStale;
    friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << "mode " << c.mode << " separator " << c.separator; }
};
class StaleOrder : public RatingTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleOrder, OnlyTheGroupingKeyOfAListViewMarksTheOrder)
{
    // The view is set before the sort and the command, because the command's effect on the order
    // depends on both settings.
    SetView(GetParam().mode, GetParam().separator);
    SortCleanly();
    window->Selection() = {0};
    commands->ratings.SetStars(2);
    EXPECT_EQ(window->Db().IsOrderStale(), GetParam().starsMakeStale);

    // Sorted again, or a mark left by the stars would hide what the open does.
    SortCleanly();
    commands->ratings.CountOpen(1, false);
    EXPECT_EQ(window->Db().IsOrderStale(), GetParam().openCountMakesStale);
}

// Only the newest, oldest and search views react, and only to the value they are grouped by: stars
// under the rating separator, opens under the open count separator. The free, folder and similar
// colour views stay clean even with those separators set.
INSTANTIATE_TEST_SUITE_P(Views, StaleOrder, ::testing::Values(
    StaleCase{kViewNewest, kSeparatorRating, true, false},
    StaleCase{kViewOldest, kSeparatorRating, true, false},
    StaleCase{kViewSearch, kSeparatorRating, true, false},
    StaleCase{kViewNewest, kSeparatorOpenCount, false, true},
    StaleCase{kViewOldest, kSeparatorOpenCount, false, true},
    StaleCase{kViewSearch, kSeparatorOpenCount, false, true},
    StaleCase{kViewNewest, kSeparatorYear, false, false},
    StaleCase{kViewSearch, kSeparatorFolder, false, false},
    StaleCase{kViewFree, kSeparatorRating, false, false},
    StaleCase{kViewFree, kSeparatorOpenCount, false, false},
    StaleCase{kViewFolder, kSeparatorRating, false, false},
    StaleCase{kViewFolder, kSeparatorOpenCount, false, false},
    StaleCase{kViewColorSimilar, kSeparatorRating, false, false},
    StaleCase{kViewColorSimilar, kSeparatorOpenCount, false, false}));

// The re-sort at the next paint moves the rated item; the selection must follow it,
// or the next action on the selection would strike another item.
TEST_F(RatingTest, TheSelectionFollowsTheRatedItemAcrossTheResort)
{
    SetView(kViewNewest, kSeparatorRating);
    // The first paint settles the grouped order, so the move seen later comes from the rating
    // alone.
    Paint();
    ASSERT_FALSE(window->Db().IsOrderStale());
    const int last = window->Db().Count() - 1;
    // Kept as a path, because the index no longer names this item after the re-sort.
    const std::string rated = Record(last).path.Str();
    window->Selection() = {last};
    commands->ratings.SetStars(5);
    Paint();
    ASSERT_NE(IndexOf(rated), last) << "the rating did not move the item";
    ASSERT_EQ(window->Selection(), std::vector<int>{IndexOf(rated)});

    // Deletes through the selection as a later command would; with one index selected, no deletion
    // can shift another.
    for (int index : window->Selection())
        window->Db().DeleteRecord(index);
    EXPECT_EQ(IndexOf(rated), -1);
    EXPECT_EQ(window->Db().Count(), 2);
}

TEST_F(RatingTest, AnOpenCountsOneAndDatesTheItemAndItsFile)
{
    // The item's file must exist on disk, as its modified time is compared with the record's
    // below.
    QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
    QFile file(dir.File(QStringLiteral("Favorites/b.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetOpenCounts({0, 7, 0});
    // Taken before the open, so the new stamp can be equal or later but not earlier.
    const int64_t before = std::time(nullptr);
    commands->ratings.CountOpen(1, false);
    EXPECT_EQ(OpenCounts(), (std::vector<int>{0, 8, 0}));
    EXPECT_GE(Record(1).entry.time, before);
    EXPECT_EQ(GetFileModifiedTime(window->FavoritesFolder() + "b.jpg"), Record(1).entry.time);
    EXPECT_EQ(Record(0).entry.time, 86400 * 400);
}

// A wrapped count would send the most opened item to the bottom.
TEST_F(RatingTest, AnOpenCountStopsAtItsCeiling)
{
    // 65535 is the largest value of the 16-bit count; one more would wrap to 0.
    SetOpenCounts({65535, 0, 0});
    commands->ratings.CountOpen(0, false);
    EXPECT_EQ(Record(0).entry.openCount, 65535);
}

// The three counts before, the index of the item opened, and the three counts after.
struct RankCase {
    std::vector<int> counts;
    int opened;
    std::vector<int> expected;
    friend void PrintTo(const RankCase& c, std::ostream* os) { case_name::PrintList(c.counts, os); *os << " open " << c.opened; }
};
class OpenRanking : public RatingTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(OpenRanking, TheOpenedItemGoesToTheTopAndTheOthersSink)
{
    // With this setting on, an open ranks the items against each other instead of adding one to a
    // single count.
    window->Settings().m_AGE = 1;
    SetOpenCounts(GetParam().counts);
    commands->ratings.CountOpen(GetParam().opened, false);
    EXPECT_EQ(OpenCounts(), GetParam().expected);
    // Ranking leaves the opened item's time alone, unlike the plain count, which stamps it.
    EXPECT_EQ(Record(GetParam().opened).entry.time, 86400 * 400);
}

// In the first case the highest count is 7, so the opened item goes from 3 to 8, the 7 sinks to 6
// and the 0 cannot sink further. In the third, one above 65535 does not fit, so the opened item
// takes 65535 and the old top drops to 65534, which keeps the two apart.
INSTANTIATE_TEST_SUITE_P(Counts, OpenRanking, ::testing::Values(
    RankCase{{3, 0, 7}, 0, {8, 0, 6}},            // never-opened items stay at 0
    RankCase{{0, 0, 0}, 1, {0, 1, 0}},
    RankCase{{65535, 5, 0}, 1, {65534, 65535, 0}},  // the top stays at the ceiling
    RankCase{{65535, 5, 0}, 0, {65535, 4, 0}}));

TEST_F(RatingTest, ALookupCountsItsOpenOnlyWhenAsked)
{
    // The second argument decides whether the lookup counts as an open; the first call finds the
    // same item and leaves its count at 0.
    commands->selection.SelectPictureByPath("b.jpg", false, false);
    EXPECT_EQ(OpenCounts(), (std::vector<int>{0, 0, 0}));
    commands->selection.SelectPictureByPath("b.jpg", true, false);
    EXPECT_EQ(OpenCounts(), (std::vector<int>{0, 1, 0}));
}

// The button given to the question and the counts that should remain.
struct ResetCase {
    int answer;
    std::vector<int> expected;
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << "answer " << c.answer; }
};
class ResetOpenCounts : public RatingTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetOpenCounts, OnlyAYesResetsAndNoTimeMoves)
{
    SetOpenCounts({4, 0, 9});
    window->Settings().m_AGE = 1;
    // The answer is queued before the command runs, because the command asks its question at once.
    prompts.AnswerButton(GetParam().answer);
    commands->ratings.OnResetOpenCounts();
    // Comparing the whole list also proves that the question is asked exactly once, whichever
    // answer is given.
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62148)});
    EXPECT_EQ(OpenCounts(), GetParam().expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Record(i).entry.time, 86400 * 400);
}

// Yes clears every count, while No must leave 4 and 9 as they were, without even the sinking by
// one that a ranked open causes.
INSTANTIATE_TEST_SUITE_P(Answers, ResetOpenCounts, ::testing::Values(
    ResetCase{kIdYes, {0, 0, 0}},
    ResetCase{kIdNo, {4, 0, 9}}));

}  // namespace
