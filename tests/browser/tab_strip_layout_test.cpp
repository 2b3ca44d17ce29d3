/*
 * Checks the calculations behind the tab strip and its timers with plain numbers, without showing
 * a window. The first tests cover where tabs lie and which one a point hits, then come growing and
 * closing animations, drag marks, size dragging and reordering. The timing tests pass the clock in
 * as an argument, so nothing has to wait and ticks beyond 32 bits can be tried directly. Tables of
 * named cases feed most rules, and two tests use a TabModel to confirm which tabs a close command
 * or a drop affects.
 */
#include "browser/tab_strip_layout.h"

#include "browser/tab_model.h"
#include "browser/web_timer_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// A 1000-pixel client with the picture window 286 wide: tabs of 137 from x 291, five a row.
TabStripGeometry SixTabs()
{
    // The width is 1000 - 291 = 709, which holds five slots of 137 (685) but not six, so the sixth
    // tab starts a second row and the strip is 56 high.
    TabStripGeometry strip;
    strip.left = 291;
    strip.right = 1000;
    strip.tabWidth = 137;
    strip.tabHeight = 28;
    strip.tabCount = 6;
    strip.hasCurrent = true;
    return strip;
}

struct HitCase {
    const char* name;
    QPoint point;
    int tab;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};
class TabHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(TabHitTest, FindsTheTabUnderThePoint)
{
    EXPECT_EQ(TabFromPoint(SixTabs(), GetParam().point), GetParam().tab);
}

// Each slot has 136 pixels of tab and one of gap: tab 0 covers 291 to 426, 427 hits nothing and
// 428 is tab 1. At x 990 the sum (990 - 291) / 137 gives column 5, which must not be taken for tab
// 5 on the next row. The point (500, 40) would be index 6, one past the last tab.
INSTANTIATE_TEST_SUITE_P(Points, TabHitTest, ::testing::Values(
    HitCase{"first_tab_corner", {291, 0}, 0},
    HitCase{"last_pixel_of_first_tab", {426, 10}, 0},
    HitCase{"gap_between_first_and_second", {427, 10}, -1},
    HitCase{"second_tab", {428, 10}, 1},
    HitCase{"fifth_tab", {900, 27}, 4},
    HitCase{"right_of_the_row", {990, 10}, -1},
    HitCase{"sixth_tab_on_the_second_row", {291, 28}, 5},
    HitCase{"beyond_the_last_tab", {500, 40}, -1},
    HitCase{"below_the_strip", {300, 56}, -1},
    HitCase{"left_of_the_strip", {290, 10}, -1}));

TEST(TabRectTest, TabsWrapIntoRowsWithAOnePixelGap)
{
    const TabStripGeometry strip = SixTabs();
    QRect rect;
    ASSERT_TRUE(GetTabRect(strip, 0, &rect));
    // A QRect built from two points includes both, so this is 136 wide and 28 high, the same size
    // as the rectangle expected for tab 5.
    EXPECT_EQ(rect, QRect(QPoint(291, 0), QPoint(426, 27)));
    ASSERT_TRUE(GetTabRect(strip, 4, &rect));
    EXPECT_EQ(rect.left(), 839);
    ASSERT_TRUE(GetTabRect(strip, 5, &rect));
    EXPECT_EQ(rect, QRect(291, 28, 136, 28));  // (291, 28, 427, 56) with the edges outside
    EXPECT_FALSE(GetTabRect(strip, 6, &rect));
    EXPECT_FALSE(GetTabRect(strip, -1, &rect));
    EXPECT_EQ(GetTabStripRect(strip), QRect(291, 0, 709, 56));
}

TEST(TabRectTest, WithoutTabsTheStripIsOneEmptyRow)
{
    TabStripGeometry strip = SixTabs();
    strip.tabCount = 0;
    strip.hasCurrent = false;
    // Even without tabs the strip keeps the height of one row, and a point inside it still hits
    // nothing.
    EXPECT_EQ(GetTabStripRect(strip), QRect(291, 0, 709, 28));
    EXPECT_EQ(TabFromPoint(strip, {300, 10}), -1);
    QRect rect;
    EXPECT_FALSE(GetTabRect(strip, 0, &rect));
}

TEST(TabRectTest, HiddenBrowserOrNoCurrentTab)
{
    // The two flags act differently: without a current tab GetTabRect fails while hit testing goes
    // on, whereas a strip that is not shown has no area and no hits.
    TabStripGeometry strip = SixTabs();
    strip.hasCurrent = false;
    QRect rect;
    EXPECT_FALSE(GetTabRect(strip, 0, &rect));
    EXPECT_EQ(TabFromPoint(strip, {300, 10}), 0);  // hits need no current tab
    strip.shown = false;
    EXPECT_TRUE(GetTabStripRect(strip).isEmpty());
    EXPECT_EQ(TabFromPoint(strip, {300, 10}), -1);
}

TEST(TabFadeTest, ANewTabGrowsFromATenthToWholeInNineTicks)
{
    // A tenth of 137 is 13.7 and is cut down to 13, so the tabs to the right move in whole pixels.
    EXPECT_EQ(SlotAdvance(137, 0.1), 13);
    EXPECT_EQ(SlotAdvance(137, 1.0), 137);
    EXPECT_EQ(FadedRect(QRect(0, 0, 137, 28), 0.1), QRect(61, 12, 13, 2));  // a tenth, about the centre
    int spinner = 0;
    double alpha = 0.1;
    // Each tick multiplies alpha by 1.3. Eight ticks bring 0.1 to about 0.816; the ninth would
    // give 1.06 and is held at exactly 1.0, which is why the later check can compare without a
    // tolerance.
    for (int tick = 1; tick <= 8; ++tick) {
        EXPECT_TRUE(AdvanceTabAnimation(&spinner, &alpha));
        EXPECT_LT(alpha, 1.0) << tick;
    }
    EXPECT_NEAR(alpha, 0.1 * 1.3 * 1.3 * 1.3 * 1.3 * 1.3 * 1.3 * 1.3 * 1.3, 1e-9);
    EXPECT_TRUE(AdvanceTabAnimation(&spinner, &alpha));
    EXPECT_EQ(alpha, 1.0);
    // The return value tells whether anything changed, so false lets the caller leave out the
    // repaint.
    EXPECT_FALSE(AdvanceTabAnimation(&spinner, &alpha));  // nothing left to animate: no repaint
}

TEST(TabFadeTest, TheSpinnerRunsEightTicksAndTheBusyBarFadesWithIt)
{
    int spinner = 8;
    // Alpha is already whole, so just the spinner keeps the animation going here.
    double alpha = 1.0;
    for (int tick = 0; tick < 8; ++tick)
        EXPECT_TRUE(AdvanceTabAnimation(&spinner, &alpha));
    EXPECT_EQ(spinner, 0);
    EXPECT_FALSE(AdvanceTabAnimation(&spinner, &alpha));
    const ColorRef grey = MakeColorRef(200, 200, 200);
    EXPECT_EQ(BusyBarColor(grey, 8), MakeColorRef(255, 96, 10));
    // Four of eight ticks is half way between the two colours: (200 + 255) / 2 is 227.5, cut to
    // 227, and the other channels give 148 and 105.
    EXPECT_EQ(BusyBarColor(grey, 4), MakeColorRef(227, 148, 105));
    EXPECT_EQ(BusyBarColor(grey, 0), grey);
}

struct MarkCase {
    const char* name;
    int source;
    int drop;
    // 1 marks a tab's right edge, -1 its left edge and 0 neither.
    std::vector<int> marks;  // of six tabs
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};
class DragMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DragMarkTest, MarksFrameTheGapTheTabWouldLandIn)
{
    std::vector<int> marks;
    for (int i = 0; i < 6; ++i)
        marks.push_back(DragSideMark(i, GetParam().source, GetParam().drop, 6));
    EXPECT_EQ(marks, GetParam().marks);
}

// The gap depends on the direction of the drag. Tab 4 moved left onto tab 1 lands before it,
// between 0 and 1; tab 1 moved right onto tab 3 lands after it, between 3 and 4. At either end of
// the strip one tab alone carries a mark. The empty strip counts as a drop behind the last tab,
// and a tab over itself marks nothing.
INSTANTIATE_TEST_SUITE_P(Drags, DragMarkTest, ::testing::Values(
    MarkCase{"tab4_over_tab1", 4, 1, {1, -1, 0, 0, 0, 0}},
    MarkCase{"tab4_over_tab0", 4, 0, {-1, 0, 0, 0, 0, 0}},
    MarkCase{"tab1_over_tab3", 1, 3, {0, 0, 0, 1, -1, 0}},
    MarkCase{"tab1_over_the_last", 1, 5, {0, 0, 0, 0, 0, 1}},
    MarkCase{"over_the_empty_strip", 2, -1, {0, 0, 0, 0, 0, 1}},
    MarkCase{"over_itself", 2, 2, {0, 0, 0, 0, 0, 0}}));

struct CountdownCase {
    const char* name;
    // In seconds, while the two times below are in milliseconds.
    int period;
    std::int64_t last;
    std::int64_t now;
    const char* text;
    friend void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }
};
class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, ShowsMinutesAndSecondsLeft)
{
    const CountdownCase& c = GetParam();
    EXPECT_EQ(CountdownText(c.period, c.last, c.now), c.text);
}

// Elapsed time is cut to whole seconds before it is subtracted: after 14999 ms of a 15-second
// period 14 seconds count as gone, so 0:01 is shown with one millisecond left. In the last case
// 60296 ms have passed, which leaves 480 - 60 = 420 seconds, or 7:00.
INSTANTIATE_TEST_SUITE_P(Periods, CountdownTest, ::testing::Values(
    CountdownCase{"right_after_a_refresh", 90, 1000, 1000, "1:30"},
    CountdownCase{"five_seconds_before", 90, 1000, 86000, "0:05"},
    CountdownCase{"part_of_a_second_counts_as_none", 15, 0, 14999, "0:01"},
    CountdownCase{"late_never_negative", 90, 1000, 500000, "0:00"},
    // 32-bit ticks wrapped here and read as almost 50 days late or early.
    CountdownCase{"across_the_32_bit_wrap", 480, 4294967000LL, 4294967296LL + 60000, "7:00"}));

struct DueCase {
    const char* name;
    int period;
    std::int64_t last;
    std::int64_t now;
    bool due;
    friend void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
};
class RefreshDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(RefreshDueTest, DueOncePeriodHasPassed)
{
    const DueCase& c = GetParam();
    EXPECT_EQ(IsRefreshDue(c.period, c.last, c.now), c.due);
}

// Two to the power of 32, the first value that no longer fits an unsigned 32-bit tick counter.
constexpr std::int64_t kWrap = 4294967296LL;

// The limit itself counts as due: 5000 + 15 * 1000 = 20000 refreshes and 19999 does not. A period
// of 0 switches refreshing off, however much time has passed. The case after the wrap is also
// exactly on its limit, as kWrap - 1000 + 15000 is kWrap + 14000.
INSTANTIATE_TEST_SUITE_P(Clock, RefreshDueTest, ::testing::Values(
    DueCase{"off", 0, 0, 1000000, false},
    DueCase{"just_set", 15, 5000, 5000, false},
    DueCase{"a_millisecond_early", 15, 5000, 19999, false},
    DueCase{"exactly_due", 15, 5000, 20000, true},
    DueCase{"late", 15, 5000, 90000, true},
    // Near the old wrap the period plus the last tick overflowed 32 bits and every
    // 500-ms tick refreshed.
    DueCase{"before_the_wrap_not_due", 15, kWrap - 1000, kWrap + 500, false},
    DueCase{"after_the_wrap_due", 15, kWrap - 1000, kWrap + 14000, true},
    DueCase{"far_beyond_32_bits", 480, 10 * kWrap, 10 * kWrap + 479999, false}));

TEST(ClosingAnimationTest, TheBoxShrinksToNothingIn90Ms)
{
    EXPECT_DOUBLE_EQ(ClosingScaleAt(0), 1.0);
    // Half the time leaves a scale of about 0.71, not 0.5; as it applies to width and height, the
    // area of the box is halved at that point.
    EXPECT_DOUBLE_EQ(ClosingScaleAt(45), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(ClosingScaleAt(90), 0.0);
    EXPECT_DOUBLE_EQ(ClosingScaleAt(200), 0.0);
    const QRect slot(10, 0, 137, 28);
    EXPECT_EQ(ClosingBox(slot, 1.0), slot);
    EXPECT_EQ(ClosingBox(slot, 0.5), QRect(44, 7, 69, 14));
    // The height decides here: 28 * 0.05 is 1.4, although the width would still be nearly 7
    // pixels.
    EXPECT_TRUE(ClosingBox(slot, 0.05).isEmpty());  // 2 pixels or less: nothing drawn
}

// Each closed tab's box shrinks in the slot it left, one after the other.
TEST(ClosingAnimationTest, CloseCommandsTellWhereEachClosedTabStood)
{
    TabModel tabs;
    for (int serial = 1; serial <= 5; ++serial)
        tabs.Insert(TabEntry{serial, -1, serial == 2, "u", "t"}, true, true);
    std::vector<std::pair<int, int>> closed;  // index, serial
    // Called for each tab as it closes, with the index it had at that moment and not the one
    // before the command began.
    tabs.SetClosedTabObserver([&](int index, const TabEntry& tab) { closed.emplace_back(index, tab.Serial); });
    tabs.ActivateTab(2);
    tabs.CloseRight();
    // Serial 5 is reported at index 3 too, because it moved there when serial 4 left. In the same
    // way CloseAll finds serial 3 at index 1, behind the locked serial 2.
    EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{3, 4}, {3, 5}}));
    closed.clear();
    tabs.CloseAll();
    EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}}));  // the locked tab stays
    EXPECT_EQ(tabs.Count(), 1);
}

struct SizeDragCase {
    const char* name;
    QPoint point;
    QSize size;
    friend void PrintTo(const SizeDragCase& c, std::ostream* os) { *os << c.name; }
};
class SizeDragTest : public ::testing::TestWithParam<SizeDragCase> {};

TEST_P(SizeDragTest, NeverBelowThirtyByTen)
{
    EXPECT_EQ(DraggedTabSize(QSize(140, 28), QPoint(133, 25), GetParam().point), GetParam().size);
}

// The pointer's distance from the press at (133, 25) is added to 140 by 28, and each side has its
// own floor: at x 0 the width would be 7 and becomes 30 while the height stays 28.
INSTANTIATE_TEST_SUITE_P(Drags, SizeDragTest, ::testing::Values(
    SizeDragCase{"grows", {200, 40}, {207, 43}},
    SizeDragCase{"shrinks", {100, 20}, {107, 23}},
    SizeDragCase{"width_floor", {0, 25}, {30, 28}},
    SizeDragCase{"height_floor", {133, -100}, {140, 10}}));

TEST(SizeHandleTest, OnlyTheLastSevenPixelsOfTheCorner)
{
    // The tab covers x 0 to 135 and y 0 to 27, so the handle begins at 129 and 21. Each false case
    // is one pixel short in one direction.
    const QRect first(0, 0, 136, 28);
    EXPECT_TRUE(InSizeHandle(first, {129, 21}));
    EXPECT_FALSE(InSizeHandle(first, {128, 27}));
    EXPECT_FALSE(InSizeHandle(first, {135, 20}));
    EXPECT_TRUE(InSizeCursorSquare(first, {129, 21}));
    EXPECT_FALSE(InSizeCursorSquare(first, {128, 21}));
}

struct DropCase {
    const char* name;
    int from;
    int drop;
    std::vector<int> order;  // serials after the move
    int current;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};
class DropReorderTest : public ::testing::TestWithParam<DropCase> {};

// MoveTab returns the index where the moved tab ends up, or -1 when there is no such tab. The
// moved tab also becomes current: before the move that was index 3, the last one inserted.
TEST_P(DropReorderTest, TheDraggedTabTakesThePlaceItWasDroppedOn)
{
    TabModel tabs;
    for (int serial = 1; serial <= 4; ++serial)
        tabs.Insert(TabEntry{serial, -1, false, "u", "t"}, true, true);
    const DropCase& c = GetParam();
    EXPECT_EQ(tabs.MoveTab(c.from, c.drop), c.current);
    std::vector<int> order;
    for (int i = 0; i < tabs.Count(); ++i)
        order.push_back(tabs.GetTab(i)->Serial);
    EXPECT_EQ(order, c.order);
    if (c.current != -1) {
        EXPECT_EQ(tabs.Current(), c.current);
    }
}

// A drop index names the final place of the tab. Moving index 0 onto 2 closes the gap first, so
// serials 2 and 3 shift left and serial 1 stands at index 2. A drop of -1 means the end of the
// list.
INSTANTIATE_TEST_SUITE_P(Drops, DropReorderTest, ::testing::Values(
    DropCase{"first_onto_the_third", 0, 2, {2, 3, 1, 4}, 2},
    DropCase{"last_onto_the_first", 3, 0, {4, 1, 2, 3}, 0},
    DropCase{"onto_the_empty_strip_goes_last", 0, -1, {2, 3, 4, 1}, 3},
    DropCase{"no_such_tab_changes_nothing", 7, 1, {1, 2, 3, 4}, -1}));

struct FeedTickCase {
    const char* name;
    bool buttonDown;
    bool checkRss;
    bool autoLoad;
    bool headlines;
    bool chips;
    // The time until the next tick in milliseconds; 0 means that no further tick follows.
    int nextMs;
    friend void PrintTo(const FeedTickCase& c, std::ostream* os) { *os << c.name; }
};
class FeedTimerTest : public ::testing::TestWithParam<FeedTickCase> {};

TEST_P(FeedTimerTest, ReceivesWithNoButtonDownAndRunsOnOnlyWithAutoLoad)
{
    const FeedTickCase& c = GetParam();
    // The 30 is in minutes: 30 * 60 * 1000 gives the 1800000 expected with auto load on.
    const FeedReceiptStep step = FeedReceiptTick(c.buttonDown, c.checkRss, c.autoLoad, 30);
    EXPECT_EQ(step.receiveHeadlines, c.headlines);
    EXPECT_EQ(step.receiveChipFeeds, c.chips);
    EXPECT_EQ(step.nextPeriodMs, c.nextMs);
}

// A held mouse button skips both kinds of receipt for this tick but has no say in the next one,
// which depends on auto load alone. Switching checkRss off stops the headlines and not the chip
// feeds.
INSTANTIATE_TEST_SUITE_P(Ticks, FeedTimerTest, ::testing::Values(
    FeedTickCase{"once_without_auto_load", false, true, false, true, true, 0},
    FeedTickCase{"button_down_skips_and_stops", true, true, false, false, false, 0},
    FeedTickCase{"button_down_skips_but_auto_load_goes_on", true, true, true, false, false, 1800000},
    FeedTickCase{"headlines_off_still_receives_chips", false, false, true, false, true, 1800000}));

}  // namespace
