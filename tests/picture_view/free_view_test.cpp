// The free view's rules over a real library: which records the time window shows,
// the tool drags, the arrangements and the list views' time step.
#include "library/db_format.h"
#include "picture_view/free_view_arrange.h"
#include "picture_view/free_view_painter.h"
#include "picture_view/free_view_rules.h"
#include "picture_view/zoom_scroll.h"
#include "tests/library/library_fixture.h"
#include "tests/support/numbered_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>

namespace {

// T of a quarter day keeps every edge below a sum of exact binary fractions.
constexpr double kStep = 0.25;
// Turns dates in days into record times in seconds. Times are int32_t, so a test date has to stay
// below about 24855 days.
constexpr int32_t kDay = 86400;

// Gives each test a library to fill. Records are placed by day and height, so expectations can be
// worked out in the same units as the view's own axes.
class FreeViewTest : public LibraryTest {
protected:
    // A record at the date (days) with its placement; the date goes into the time.
    int Add(double date, float y = 0, float scale = 1, uint8_t kind = kKindFile, int sourceWidth = 640,
            int sourceHeight = 480, bool locked = false)
    {
        // The count makes each name differ from those already added. The time is rounded to a
        // whole second, so a date can be off by up to half a second, about 0.000006 of a day; date
        // comparisons allow for more than that.
        PictureRecord record = MakeRecord(NumberedName("i", db->Count(), ".url"), int32_t(std::lround(date * kDay)), kind);
        record.entry.y = y;
        record.entry.scale = scale;
        record.entry.sourceWidth = uint16_t(sourceWidth);
        record.entry.sourceHeight = uint16_t(sourceHeight);
        record.SetLocked(locked);
        const std::vector<uint8_t> payload = JpegOfColor({10, 20, 30}, 8);
        // This has to be EXPECT, since ASSERT returns without a value and cannot be used in a
        // function that returns int. The stored JPEG is tiny whatever source size is claimed, so a
        // case such as 640 x 0 needs no matching picture.
        EXPECT_TRUE(db->Add(record.path, payload, record, sourceWidth, sourceHeight, 8, 8, -1, false));
        // The new record is taken to be the last one. Tests hold on to this index, so sorting a
        // library of several records afterwards could make it point at another record.
        return db->Count() - 1;
    }

    // Reads the record as the library holds it now. It is const, so tests that change a field copy
    // the record, edit the copy and hand it back through SetRecord.
    const PictureRecord& At(int index) const { return db->Record(index); }

    // The window 999 .. 1001 across and -0.75 .. 0.75 up, over 400 x 300 pixels.
    static ViewCamera Camera()
    {
        ViewCamera camera;
        // With no margins the whole client area shows the window. Two days over 400 pixels make
        // 200 pixels a day, so a record at scale 1 with a step of 0.25 is 50 pixels wide.
        camera.marginLeft = camera.marginTop = camera.marginRight = camera.marginBottom = 0;
        camera.centerX = 1000.0;
        camera.SetClientSize(400, 300);
        return camera;
    }
};

// One record and whether the window shows it. GoogleTest finds PrintTo through the argument's type
// and prints the case name in place of the raw bytes.
struct CullCase {
    const char* name;
    double date;
    float y;
    float scale;
    uint8_t kind;
    bool shown;
    friend void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CullingTest : public FreeViewTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullingTest, KeepsTheItemsWhoseBoxEdgeLiesInTheWindow)
{
    const int index = Add(GetParam().date, GetParam().y, GetParam().scale, GetParam().kind, 100, 40);
    // The collection looks records up by date, so the library is sorted first. With a single
    // record the index from Add still holds.
    ASSERT_TRUE(db->SortByDate());
    std::vector<int> shown;
    CollectVisibleItems(*db, Camera(), kStep, shown);
    EXPECT_EQ(shown, GetParam().shown ? std::vector<int>{index} : std::vector<int>{});
}

// The box is step times scale wide. At scale 1 the half width is 0.125, so 998.875 + 0.125 lands
// exactly on the left border 999 and still counts. At scale 10 the half width is 1.25: the edges
// at 998.75 and 1001.25 both lie outside, and the record is dropped although it covers the window.
// Notes skip the vertical test but not the horizontal one.
INSTANTIATE_TEST_SUITE_P(Boxes, CullingTest, ::testing::Values(
    CullCase{"RightEdgeExactlyOnWorldLeft", 998.875, 0, 1, kKindFile, true},
    CullCase{"LeftEdgeExactlyOnWorldRight", 1001.125, 0, 1, kKindFile, true},
    CullCase{"JustPastWorldRight", 1001.25, 0, 1, kKindFile, false},
    CullCase{"WiderThanTheWindowBothEdgesOutside", 1000.0, 0, 10, kKindFile, false},
    CullCase{"TopEdgeJustAboveWorldBottom", 1000.0, -0.8f, 1, kKindFile, true},
    CullCase{"TopEdgeBelowWorldBottom", 1000.0, -0.9f, 1, kKindFile, false},
    CullCase{"PictureFarAbove", 1000.0, 50, 1, kKindFile, false},
    CullCase{"StickyNoteFarAbove", 1000.0, 50, 1, kKindFusen, true},
    CullCase{"StickyNoteBeyondTheWindow", 1003.0, 0, 1, kKindFusen, false}));

// The box of the record reaches into the window, but its date lies over a day outside,
// so the query never hands it to the box test.
TEST_F(FreeViewTest, ARecordMoreThanADayOutsideIsNeverExamined)
{
    // The half width is 1.25, so the right edge is at 999.125, inside the window, while the date
    // lies before 998, one day left of the border. The assertion on IsInTimeWindow shows that the
    // box test alone would accept it.
    const int far = Add(997.875, 0, 10);
    ASSERT_TRUE(db->SortByDate());
    ASSERT_TRUE(IsInTimeWindow(At(far), Camera(), kStep));
    std::vector<int> shown;
    CollectVisibleItems(*db, Camera(), kStep, shown);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FreeViewTest, HitTestFindsTheTopmostTurnedItem)
{
    const int low = Add(1000.0, 0, 1);
    const int high = Add(1000.0625, 0, 1);
    PictureRecord record = At(high);
    record.entry.depth = 5;
    record.entry.rotation = 45;
    db->SetRecord(high, record);
    const ViewCamera camera = Camera();
    const std::vector<int> items{low, high};
    // The lower item is centred on pixel 200 and the upper one on 212.5, so both cover this point
    // and the greater depth decides.
    EXPECT_EQ(HitTestFreeItems(*db, items, camera, kStep, 200, 150), high);  // the overlap
    // This point is 20 pixels left of and 10 above the lower item's centre, within its half size
    // of 25 by 18.75. Measured along the turned item's own axes it falls outside that one.
    EXPECT_EQ(HitTestFreeItems(*db, items, camera, kStep, 180, 140), low);   // the corner the turn left
    EXPECT_EQ(HitTestFreeItems(*db, items, camera, kStep, 200, 20), -1);
}

// The day lines stand at whole days of the axis, which start at midnight UTC.
TEST(DayLabelTest, NamesTheDayALineStartsWithoutLeadingZeros)
{
    EXPECT_EQ(DayLabel(0.0), "1970.1.1");
    EXPECT_EQ(DayLabel(20797.0), "2026.12.10");
    // The fraction is dropped, not rounded, so a time late in the day keeps that day's label.
    EXPECT_EQ(DayLabel(20797.99), "2026.12.10");
}

struct SnapCase {
    double rotation;
    double snapped;
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.rotation; }
};

class RotationSnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(RotationSnapTest, SnapsNearTheRightAnglesOnly)
{
    EXPECT_DOUBLE_EQ(SnapRotation(GetParam().rotation), GetParam().snapped);
}

// The angle is cut to whole degrees and brought into 0 to 359 before the test, and less than 10
// degrees from a right angle snaps. So 95.9 becomes 95 and gives 90, -95 becomes 265 and gives
// 270, and 725 becomes 5 and gives 0. An angle that does not snap comes back unchanged, fraction
// and sign included.
INSTANTIATE_TEST_SUITE_P(Angles, RotationSnapTest, ::testing::Values(
    SnapCase{95.9, 90}, SnapCase{100.0, 100.0}, SnapCase{-5.5, 0},  // -5 is 355, above 350
    SnapCase{-10.5, -10.5},                                         // 350 is not above 350
    SnapCase{9.9, 0}, SnapCase{271.0, 270}, SnapCase{-95.0, 270}, SnapCase{725.0, 0}));

TEST_F(FreeViewTest, AGroupTurnOf90DegreesTurnsTheUnlockedPictures)
{
    const int a = Add(1000.0, 0.5f);
    const int b = Add(1001.0, -0.5f);
    const int locked = Add(1002.0, 0, 1, kKindFile, 640, 480, true);
    const int note = Add(999.0, 0, 1, kKindFusen);
    const std::vector<int> selection{a, b, locked, note};
    double c = 0;
    double e = 0;
    // The locked picture and the note count towards the centre, hence 4, although the turn leaves
    // both where they are.
    ASSERT_EQ(SelectionCentre(*db, selection, c, e), 4);
    ASSERT_DOUBLE_EQ(c, 1000.5);
    // Picture a starts at (-0.5, 0.5) from the centre and ends at (-0.5, -0.5); b goes from (0.5,
    // -0.5) to (0.5, 0.5). Their dates therefore stay the same and just the heights swap.
    RotateSelectionAboutCentre(*db, selection, 90);
    // (h, k) becomes (-k, h).
    EXPECT_NEAR(At(a).Date(), 1000.5 - 0.5, 1e-4);
    EXPECT_NEAR(At(a).entry.y, -0.5, 1e-4);
    EXPECT_NEAR(At(b).Date(), 1000.5 + 0.5, 1e-4);
    EXPECT_NEAR(At(b).entry.y, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(At(a).entry.rotation, 90);
    for (int still : {locked, note}) {
        EXPECT_FLOAT_EQ(At(still).entry.dayOffset, 0);
        EXPECT_FLOAT_EQ(At(still).entry.rotation, 0);
    }
}

TEST(FreeToolTest, ScaleAndDepthStopAtTheirClamps)
{
    PictureRecord record;
    record.entry.kind = kKindFusen;  // notes scale and restack too
    record.entry.scale = 10;
    // True means the record accepts the edit, not that a value changed: the scale was already at
    // its limit of 10.
    EXPECT_TRUE(ScaleRecord(record, 5));
    EXPECT_FLOAT_EQ(record.entry.scale, 10);
    record.entry.scale = 0.12f;
    ScaleRecord(record, -1);
    EXPECT_FLOAT_EQ(record.entry.scale, 0.1f);
    record.entry.depth = 85;
    EXPECT_TRUE(RestackRecord(record, 10));
    EXPECT_FLOAT_EQ(record.entry.depth, 90);
    record.entry.depth = -85;
    RestackRecord(record, -10);
    EXPECT_FLOAT_EQ(record.entry.depth, -90);
    // Notes can be scaled and restacked but not turned. A lock, tested below, refuses scaling and
    // restacking as well.
    EXPECT_FALSE(RotateRecord(record, 5, false));
    record.entry.kind = kKindFile;
    record.SetLocked(true);
    EXPECT_FALSE(ScaleRecord(record, 1));
    EXPECT_FALSE(RestackRecord(record, 1));
    EXPECT_FLOAT_EQ(record.entry.depth, -90);
}

TEST_F(FreeViewTest, AGroupScaleSpreadsAlsoAtTheClamp)
{
    const int left = Add(1000.0, 0, 10);
    const int right = Add(1002.0, 1.0f, 10);
    // The scales are already at 10 and stay there, yet distances from the centre (1001, 0.5) still
    // grow by 1 + f: one day becomes 1.1 and a height of 0.5 becomes 0.55.
    ScaleSelectionAboutCentre(*db, {left, right}, 2);  // f = 0.1
    EXPECT_FLOAT_EQ(At(left).entry.scale, 10);
    EXPECT_NEAR(At(left).Date(), 1001.0 - 1.1, 1e-4);
    EXPECT_NEAR(At(right).Date(), 1001.0 + 1.1, 1e-4);
    EXPECT_NEAR(At(right).entry.y, 0.5 + 0.55, 1e-6);
}

class AlignTest : public FreeViewTest {
protected:
    // With this step a 4:3 picture at scale 1 is 1/6 wide and 0.125 high, which gives the row
    // distance expected below.
    static constexpr double kT = 1.0 / 6.0;
};

// Times in the order 2, 0, 1 by index; the layout follows the times.
TEST_F(AlignTest, ThreeFourToThreeItemsRunDownOneColumnInTimeOrder)
{
    const int third = Add(1000.3, -0.2f, 2);
    const int first = Add(1000.1, -0.2f, 0.5f);
    const int second = Add(1000.2, -0.2f, 0.5f);
    AlignInColumns(*db, {third, first, second}, kT);
    // The common scale is the mean of the three: (2 + 0.5 + 0.5) / 3 = 1.
    const double m = 1.0;
    const double minDate = 1000.1;
    const struct { int index; double y; double date; } expected[] = {
        {first, -0.2, minDate}, {second, -0.325, minDate + kT / 1000}, {third, -0.45, minDate + 2 * kT / 1000}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_NEAR(At(e.index).entry.y, e.y, 1e-6);
        // Neighbouring rows differ by kT / 1000, about 0.00017 of a day, so this tolerance still
        // tells them apart.
        EXPECT_NEAR(At(e.index).Date(), e.date, 1e-5);
        EXPECT_FLOAT_EQ(At(e.index).entry.scale, float(m));
        EXPECT_FLOAT_EQ(At(e.index).entry.rotation, 0);
    }
}

TEST_F(AlignTest, ALockedItemIsSkippedWithoutARowAndAZeroSideCountsAsFourToThree)
{
    const int first = Add(1000.1, -0.2f);
    const int locked = Add(1000.15, -0.2f, 1, kKindFile, 640, 480, true);
    const int flat = Add(1000.2, -0.2f, 1, kKindFile, 640, 0);
    AlignInColumns(*db, {first, locked, flat}, kT);
    // One row below the first, -0.2 - 0.125. Had the locked record taken a row, this would be
    // -0.45.
    EXPECT_NEAR(At(flat).entry.y, -0.325, 1e-6);
    EXPECT_FLOAT_EQ(At(flat).entry.scale, 1.0f);
    EXPECT_FLOAT_EQ(At(locked).entry.dayOffset, 0);
    EXPECT_FLOAT_EQ(At(locked).entry.y, -0.2f);
}

// Wide, square and tall pictures are drawn at their own aspects, so once aligned in a
// column they meet edge to edge and never overlap.
TEST_F(AlignTest, ItemsDrawnAtTheirAspectsNeverOverlapOnceAligned)
{
    const std::vector<int> items{Add(1000.1, -0.2f, 1, kKindFile, 1600, 900), Add(1000.2, -0.2f, 1, kKindFile, 500, 500),
                                 Add(1000.3, -0.2f, 1, kKindFile, 300, 400)};
    AlignInColumns(*db, items, kT);
    const ViewCamera camera = Camera();
    std::vector<FreeItemQuad> quads;
    for (int index : items) {
        quads.push_back(ItemQuad(At(index), camera, kT));
        EXPECT_NEAR(quads.back().halfWidth / quads.back().halfHeight, SourceAspect(At(index)), 1e-6);
    }
    // Pixel rows grow downwards, so each later item has the larger centerY. Writing i + 1 < size
    // avoids the unsigned wrap that size - 1 would give for an empty list.
    for (size_t i = 0; i + 1 < quads.size(); ++i)
        EXPECT_GE(quads[i + 1].centerY - quads[i].centerY, quads[i].halfHeight + quads[i + 1].halfHeight - 1e-3);
}

TEST_F(FreeViewTest, RandomPlacesStayBelowTheAxis)
{
    std::vector<int> selection;
    for (int i = 0; i < 20; ++i)
        selection.push_back(Add(1000.0 + i, i % 2 ? -0.05f : -1.0f));
    PlaceAtRandom(*db, selection);
    for (int index : selection) {
        // The library starts empty, so the index equals i and its parity tells which height the
        // record was given. From -0.05 a shift of at most 1/24 reaches about -0.092, still above
        // the limit, so odd records end at exactly -0.1 whatever the random draw.
        if (index % 2) {
            EXPECT_FLOAT_EQ(At(index).entry.y, -0.1f);
        } else {
            EXPECT_LE(std::fabs(At(index).entry.y + 1.0), 1.0 / 24 + 1e-6);
            EXPECT_LE(std::fabs(At(index).entry.dayOffset), 1.0 / 24 + 1e-6);
        }
    }
}

TEST_F(FreeViewTest, ScatterAndGatherMoveAboutTheCentre)
{
    const int a = Add(1000.0, 0);
    const int b = Add(1002.0, -2.0f);
    SpreadFromCentre(*db, {a, b}, 0.05);
    EXPECT_NEAR(At(a).Date(), 1001.0 - 1.05, 1e-4);
    EXPECT_NEAR(At(b).entry.y, -1.0 - 1.05, 1e-6);
    SpreadFromCentre(*db, {a, b}, -0.05);
    // Gathering works on the spread distance: 1.05 * 0.95 = 0.9975, not 1. The difference of
    // 0.0025 is well above the tolerance.
    EXPECT_NEAR(At(a).Date(), 1001.0 - 1.05 * 0.95, 1e-4);  // not back where it was
}

// Noon UTC stays on its day in every time zone within eleven hours.
TEST_F(FreeViewTest, StaggeredAlignmentGroupsByDayAndStep)
{
    const double noon = 20000.5;
    const double t = 1.0 / 6.0;
    const int first = Add(noon);
    const int sameGroup = Add(noon + t / 2);
    const int laterSameDay = Add(noon + 2 * t);
    const int nextDay = Add(noon + 1.0);
    for (int index : {first, sameGroup, laterSameDay, nextDay}) {
        PictureRecord record = At(index);
        // A non-zero offset beforehand, so that the zero checked at the end shows the alignment
        // cleared it.
        record.entry.dayOffset = 0.3f;
        db->SetRecord(index, record);
    }
    // The selection is passed latest first, yet the earlier record of the shared group gets the
    // top row, so the order comes from the times. The later group and the next day each start
    // again at -0.2.
    AlignToTimeStaggered(*db, {nextDay, laterSameDay, sameGroup, first}, t);
    EXPECT_FLOAT_EQ(At(first).entry.y, -0.2f);
    EXPECT_FLOAT_EQ(At(sameGroup).entry.y, float(-0.2 - 0.625 * t));
    EXPECT_FLOAT_EQ(At(laterSameDay).entry.y, -0.2f);
    EXPECT_FLOAT_EQ(At(nextDay).entry.y, -0.2f);
    EXPECT_FLOAT_EQ(At(sameGroup).entry.dayOffset, 0);
}

struct TimeStepCase {
    const char* name;
    int start;
    int count;
    int seconds;
    int expected;
    friend void PrintTo(const TimeStepCase& c, std::ostream* os) { *os << c.name; }
};

class ListTimeStepTest : public ::testing::TestWithParam<TimeStepCase> {};

// Five columns: a day is a row.
TEST_P(ListTimeStepTest, MovesTheStartByRowsOfDays)
{
    EXPECT_EQ(StartAfterTimeStep(GetParam().start, GetParam().count, 5, GetParam().seconds), GetParam().expected);
}

// Whole days times five columns are added, then the start is held between 0 and count - 5. A week
// gives 10 + 35 = 45, thirty days back give -140 and so 0, and a year runs past the end and stops
// at 95. With 3 records the upper limit would be -2, so 0 wins.
INSTANTIATE_TEST_SUITE_P(Steps, ListTimeStepTest, ::testing::Values(
    TimeStepCase{"WeekForward", 10, 100, 604800, 45},
    TimeStepCase{"MonthBackStopsAtZero", 10, 100, -2592000, 0},
    TimeStepCase{"YearForwardNearTheEnd", 90, 100, 31536000, 95},
    TimeStepCase{"FewerRecordsThanColumns", 0, 3, 604800, 0},
    TimeStepCase{"LessThanADayIsNoRow", 10, 100, 86399, 10}));

}  // namespace
