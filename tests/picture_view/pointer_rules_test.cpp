// The selection by click and band, the free-view move, the splitter, the zoom steps
// and the scroll actions as numbers.
#include "common/program_settings.h"
#include "library/db_format.h"
#include "picture_view/pointer_rules.h"
#include "picture_view/zoom_scroll.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One press on an item: the selection before, the modifier keys, the selection expected after, and
// in `drags` the value ApplyItemPress must return. In the cases below it is false just where the
// press takes the item out of the selection.
struct PressCase {
    const char* name;
    std::vector<int> before;
    int item;
    bool ctrl;
    bool shift;
    std::vector<int> after;
    bool drags;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class ItemPressTest : public ::testing::TestWithParam<PressCase> {};

// ApplyItemPress edits the list in place, and comparing whole vectors makes the order count as
// well as the members. Shift on 5 with {9, 6, 2} covers 5 to 9: 6 is already selected and keeps
// its place, while 5, 7 and 8 are appended in rising order. Shift on 6 with {8} also appends
// rising, 6 then 7, although the press lies below the selected item.
TEST_P(ItemPressTest, ChangesTheSelectionInOrder)
{
    std::vector<int> selection = GetParam().before;
    EXPECT_EQ(ApplyItemPress(selection, GetParam().item, GetParam().ctrl, GetParam().shift), GetParam().drags);
    EXPECT_EQ(selection, GetParam().after);
}

// The window's own tests drive the common cases through mouse events; these are the
// orders and ties that only show in the list itself.
INSTANTIATE_TEST_SUITE_P(Presses, ItemPressTest, ::testing::Values(
    PressCase{"ShiftRangeSkipsTheSelectedInside", {9, 6, 2}, 5, false, true, {9, 6, 2, 5, 7, 8}, true},
    PressCase{"ShiftTieTakesTheFirstOfEquals", {3, 7}, 5, false, true, {3, 7, 4, 5}, true},
    PressCase{"ShiftDownwardsRange", {8}, 6, false, true, {8, 6, 7}, true},
    PressCase{"ShiftOnEmptySelection", {}, 4, false, true, {4}, true},
    PressCase{"ShiftOnSelectedRemoves", {1, 4}, 4, false, true, {1}, false},
    PressCase{"CtrlAppendsAtTheEnd", {4, 1}, 2, true, false, {4, 1, 2}, true},
    PressCase{"PlainOnSelectedKeepsAll", {4, 1}, 1, false, false, {4, 1}, true}));

// Without the toggle, a collected item that is already selected stays where it is, so {1, 2} with
// {2, 3} gains just the 3.
TEST(BandReleaseTest, AddsOrTogglesTheCollectedItems)
{
    std::vector<int> selection{1, 2};
    ApplyBandRelease(selection, {2, 3}, false);
    EXPECT_EQ(selection, (std::vector<int>{1, 2, 3}));
    // The toggle works on the {1, 2, 3} left by the first release: 2 was selected and drops out, 4
    // was not and goes to the end.
    ApplyBandRelease(selection, {2, 4}, true);
    EXPECT_EQ(selection, (std::vector<int>{1, 3, 4}));
}

// A step in x and y for one kind of record, with the day offset, height and time it must end at.
// The starting values are the same for all cases and stand in the test body.
struct MoveCase {
    const char* name;
    uint8_t kind;
    bool locked;
    bool dominantOnly;
    double dx;
    double dy;
    float dayOffset;
    float y;
    int32_t time;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class FreeMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FreeMoveTest, MovesOnlyWhatMayMove)
{
    PictureRecord record;
    record.entry.kind = GetParam().kind;
    record.entry.time = 86400 * 10;
    record.entry.dayOffset = 0.5f;
    record.entry.y = -1.0f;
    record.SetLocked(GetParam().locked);
    // The return value tells whether the record moved, so a locked one must give false and keep
    // all three values checked below.
    EXPECT_EQ(MoveFreeRecord(record, GetParam().dx, GetParam().dy, GetParam().dominantOnly), !GetParam().locked);
    EXPECT_FLOAT_EQ(record.entry.dayOffset, GetParam().dayOffset);
    EXPECT_FLOAT_EQ(record.entry.y, GetParam().y);
    EXPECT_EQ(record.entry.time, GetParam().time);
}

// For the sticky note the old offset and the step are summed before they become seconds: 0.5 +
// 0.25 days is 64800, and 0.5 - 1.5 days is -86400. The offset then ends at 0, or the same
// distance would count twice.
INSTANTIATE_TEST_SUITE_P(Moves, FreeMoveTest, ::testing::Values(
    MoveCase{"BothAxes", kKindFile, false, false, 0.25, 0.5, 0.75f, -0.5f, 864000},
    MoveCase{"LockedStays", kKindFile, true, false, 0.25, 0.5, 0.5f, -1.0f, 864000},
    MoveCase{"ShiftTakesTheLargerX", kKindFile, false, true, -0.5, 0.25, 0.0f, -1.0f, 864000},
    MoveCase{"ShiftTakesYOnATie", kKindFile, false, true, 0.25, -0.25, 0.5f, -1.25f, 864000},
    // The note's own offset of half a day goes into its time with the step.
    MoveCase{"StickyNoteFoldsXIntoItsTime", kKindFusen, false, false, 0.25, 0.5, 0.0f, -0.5f, 864000 + 64800},
    MoveCase{"StickyNoteBackwards", kKindFusen, false, false, -1.5, 0.0, 0.0f, -1.0f, 864000 - 86400}));

// The start is 647 seconds below the largest 32-bit time, so a whole day of 86400 would overflow
// it. The time stops at the limit, and the rest of the day is dropped instead of staying in the
// offset.
TEST(FreeMoveTest, AStickyNoteTimeSaturatesAtTheEndOfTheRange)
{
    PictureRecord record;
    record.entry.kind = kKindFusen;
    record.entry.time = 2147483000;
    MoveFreeRecord(record, 1.0, 0.0, false);
    EXPECT_EQ(record.entry.time, 2147483647);
    EXPECT_FLOAT_EQ(record.entry.dayOffset, 0.0f);
}

struct SplitterCase {
    int width;
    int dx;
    int keywordWidth;
    int clientWidth;
    int expected;
    friend void PrintTo(const SplitterCase& c, std::ostream* os)
    {
        *os << c.width << "+" << c.dx << " keywords " << c.keywordWidth << " in " << c.clientWidth;
    }
};

class SplitterTest : public ::testing::TestWithParam<SplitterCase> {};

// The width is held between 2 and 640, but the room for the item area is tested on the width
// before that limit. With 200 of keywords in 1000, a drag to 700 is refused and 600 stays,
// although 640 would have fitted; a drag to 699 passes and is then cut to 640.
TEST_P(SplitterTest, StaysInItsRangeAndLeavesTheItemArea)
{
    const SplitterCase& c = GetParam();
    EXPECT_EQ(DragFolderSplitter(c.width, c.dx, c.keywordWidth, c.clientWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Drags, SplitterTest, ::testing::Values(
    SplitterCase{200, 30, 0, 1000, 230},
    SplitterCase{10, -50, 0, 1000, 2},
    SplitterCase{600, 100, 0, 1000, 640},
    SplitterCase{600, 100, 200, 1000, 600},  // 700 + 200 + 100 is not less than 1000
    SplitterCase{600, 99, 200, 1000, 640},
    SplitterCase{600, 100, 200, 1001, 640}));

struct ZoomCase {
    const char* name;
    int mode;
    double zoom;
    int delta;
    double expected;
    friend void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }
};

class ZoomStepTest : public ::testing::TestWithParam<ZoomCase> {};

// A notch of 120 takes 0.18 off the zoom. In the list views the floor of 0.58 is compared with the
// zoom before the step, so 0.6 may still land on 0.42, while 0.58 and 0.5 stay put. The free view
// limits the result instead: 0.2 would reach 0.02 and ends at 0.1.
TEST_P(ZoomStepTest, KeepsEachViewsRange)
{
    EXPECT_DOUBLE_EQ(ZoomAfterStep(GetParam().mode, GetParam().zoom, GetParam().delta), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomStepTest, ::testing::Values(
    ZoomCase{"ANotchIsPointEighteen", kViewNewest, 2.0, 120, 1.82},
    ZoomCase{"OutwardsGrows", kViewFolder, 2.0, -120, 2.18},
    ZoomCase{"ListAboveTheFloor", kViewSearch, 0.6, 120, 0.42},
    ZoomCase{"ListStopsBeforeTheFloor", kViewColorSimilar, 0.5, 120, 0.5},
    ZoomCase{"ListExactlyAtTheFloorStops", kViewOldest, 0.58, 120, 0.58},
    ZoomCase{"FreeViewGoesDownToPointOne", kViewFree, 0.2, 120, 0.1},
    ZoomCase{"FreeViewBelowTheListFloor", kViewFree, 0.5, 120, 0.32},
    ZoomCase{"OtherModesKeepTheZoom", 1, 2.0, 120, 2.0}));

TEST(ZoomSliderTest, MapsPointNineToTenOntoTheSlider)
{
    EXPECT_EQ(ZoomSliderPosition(0.9), 0);
    // 0.95 lies about 0.55 of a slider unit above the start, so the fraction is cut off, not
    // rounded.
    EXPECT_EQ(ZoomSliderPosition(0.95), 0);
    EXPECT_EQ(ZoomSliderPosition(5.45), 50);
    EXPECT_EQ(ZoomSliderPosition(10.0), 100);
    EXPECT_LT(ZoomSliderPosition(0.5), 0);
}

// Each pull covers 30 percent of the distance left, 10 to 20 giving 13, which alone would never
// arrive. Within the tolerance given last, the value jumps onto the anchor.
TEST(ZoomAnchorTest, PullsThirtyPercentOrSnaps)
{
    EXPECT_DOUBLE_EQ(PullTowardsAnchor(10.0, 20.0, 0.01), 13.0);
    EXPECT_DOUBLE_EQ(PullTowardsAnchor(10.0, 10.005, 0.01), 10.005);
    EXPECT_DOUBLE_EQ(PullTowardsAnchor(10.0, 9.0, 0.01), 9.7);
}

struct ScrollCase {
    const char* name;
    int code;
    int start;
    int position;
    int expected;
    friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

class ScrollActionTest : public ::testing::TestWithParam<ScrollCase> {};

// 100 records in rows of 5, 20 drawn a page.
TEST_P(ScrollActionTest, StaysInsideTheLibrary)
{
    EXPECT_EQ(StartAfterScroll(GetParam().code, GetParam().start, GetParam().position, 100, 5, 20), GetParam().expected);
}

// The start may go as far as the last record, 99, not merely to the start of the last full page:
// 90 plus a page of 20 is cut from 110 to 99.
INSTANTIATE_TEST_SUITE_P(Codes, ScrollActionTest, ::testing::Values(
    ScrollCase{"LineDown", kScrollLineDown, 10, 0, 15},
    ScrollCase{"LineUpAtTheTop", kScrollLineUp, 3, 0, 0},
    ScrollCase{"PageDownNearTheEnd", kScrollPageDown, 90, 0, 99},
    ScrollCase{"PageUp", kScrollPageUp, 50, 0, 30},
    ScrollCase{"Top", kScrollTop, 50, 0, 0},
    ScrollCase{"Bottom", kScrollBottom, 0, 0, 99},
    ScrollCase{"ThumbBeyond16Bits", kScrollThumbTrack, 0, 70000, 99},
    ScrollCase{"Thumb", kScrollThumbPosition, 0, 42, 42},
    ScrollCase{"UnknownKeepsTheStart", 12, 42, 0, 42}));

// Cut to 16 bits, 70000 would become 4464. The library here has 100000 records, so the limit at
// the end cannot hide such a loss.
TEST(ScrollActionTest, APositionPast16BitsIsKeptWhole)
{
    EXPECT_EQ(StartAfterScroll(kScrollThumbTrack, 0, 70000, 100000, 5, 20), 70000);
}

TEST(WheelNotchesTest, SmallStepsAddUpToNotches)
{
    WheelNotches notches;
    EXPECT_EQ(notches.Add(-40), 0);
    EXPECT_EQ(notches.Add(-40), 0);
    // The sum is -130: one whole notch is handed out and -10 is kept for the next step.
    EXPECT_EQ(notches.Add(-50), -120);
    EXPECT_EQ(notches.Add(30), 0);  // the turn back drops the -10 kept
    // 30 + 90 makes a full notch. With the -10 still counted the sum would be 110 and nothing
    // would come out.
    EXPECT_EQ(notches.Add(90), 120);
    EXPECT_EQ(notches.Add(360), 360);
}

}  // namespace
