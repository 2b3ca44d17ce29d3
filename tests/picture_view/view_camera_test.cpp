/*
 * Checks the camera that maps between world coordinates, with days across, and client pixels
 * inside four margins. Setting the client size or calling Update derives the view size and the
 * world window from the centre, zoom and margins, and the conversions and hit regions are then
 * read from the result. Much of it covers the edges: collapsed views, zero zoom, far points, and
 * rounding at the view's borders. The last test covers the conversion between seconds and days.
 */
#include "picture_view/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// No panes: the margins are all 0 and the view is the client area.
ViewCamera PlainCamera(int width, int height)
{
    ViewCamera camera;
    camera.marginLeft = camera.marginTop = camera.marginRight = camera.marginBottom = 0;
    camera.centerX = 20000.0;
    // Comes last because the tests read the world window straight away, without an Update of their
    // own.
    camera.SetClientSize(width, height);
    return camera;
}

struct CentreCase {
    double centre;
    double expected;
    friend void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.centre; }
};

class CentreFloorTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreFloorTest, NeverBeforeDayHundred)
{
    ViewCamera camera;
    camera.centerX = GetParam().centre;
    camera.Update();
    EXPECT_EQ(camera.centerX, GetParam().expected);
    // At the default zoom the window is two days wide, so its left edge lies one day before the
    // centre. For 1e300 the subtraction is lost in double precision and both sides stay equal.
    EXPECT_EQ(camera.worldLeft, GetParam().expected - 1.0);
}

INSTANTIATE_TEST_SUITE_P(Camera, CentreFloorTest,
                         ::testing::Values(CentreCase{99.9999, 100.0}, CentreCase{100.0, 100.0},
                                           CentreCase{-5.0, 100.0}, CentreCase{100.5, 100.5},
                                           CentreCase{-1e300, 100.0}, CentreCase{1e300, 1e300}));

// Client areas no larger than the margins (80 + 50 across, 40 + 60 down).
struct CollapseCase {
    // A width of 130 is used up exactly by the margins and 20 would leave -110; both must give a
    // view width of 0.
    int width;
    int height;
    int viewWidth;
    int viewHeight;
    friend void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " in " << c.viewWidth << "x" << c.viewHeight; }
};

class CollapsedViewTest : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapsedViewTest, KeepsTheWorldWindowAndProjectsSafely)
{
    ViewCamera camera;
    camera.SetClientSize(GetParam().width, GetParam().height);
    EXPECT_EQ(camera.viewWidth, GetParam().viewWidth);
    EXPECT_EQ(camera.viewHeight, GetParam().viewHeight);
    // The aspect stays that of the default 640 x 480 client, 510 by 380 inside the margins, even
    // if only one side has collapsed. Half the world height is 1 / aspect, hence the 380 / 510
    // below.
    EXPECT_EQ(camera.aspect, 510.0 / 380.0);
    EXPECT_EQ(camera.worldLeft, 99.0);
    EXPECT_EQ(camera.worldTop, 380.0 / 510.0);
    EXPECT_EQ(camera.PixelsToWorldWidth(0), 0.0);
    EXPECT_TRUE(std::isfinite(camera.PixelsToWorldWidth(10)));
    EXPECT_TRUE(std::isfinite(camera.PixelToWorldX(10)));
    EXPECT_TRUE(std::isfinite(camera.PixelToWorldY(10)));
    EXPECT_TRUE(std::isfinite(camera.WorldWidthToPixels(1.0)));
}

INSTANTIATE_TEST_SUITE_P(Camera, CollapsedViewTest,
                         ::testing::Values(CollapseCase{130, 480, 0, 380}, CollapseCase{640, 100, 510, 0},
                                           CollapseCase{20, 480, 0, 380}, CollapseCase{640, -7, 510, 0},
                                           CollapseCase{0, 0, 0, 0}));

TEST(Camera, ProjectsTheWorldWindowOntoTheView)
{
    ViewCamera camera;
    camera.Update();
    EXPECT_EQ(camera.WorldToPixelX(camera.worldLeft), camera.marginLeft);
    // World y grows upwards and pixel y downwards, so the top of the world window meets the top
    // margin.
    EXPECT_EQ(camera.WorldToPixelY(camera.worldTop), camera.marginTop);
    EXPECT_EQ(camera.WorldToPixelX(camera.worldRight), camera.marginLeft + camera.viewWidth);
    EXPECT_EQ(camera.PixelToWorldX(camera.marginLeft), camera.worldLeft);
    EXPECT_DOUBLE_EQ(camera.PixelToWorldY(camera.marginTop + camera.viewHeight), camera.worldBottom);
    EXPECT_DOUBLE_EQ(camera.PixelsToWorldWidth(camera.viewWidth), 2.0);
    EXPECT_DOUBLE_EQ(camera.WorldWidthToPixels(2.0), camera.viewWidth);
}

// Truncation is toward zero, and only y adds its margin after truncating: a
// point half a pixel outside the view stays on the view's first column or row.
TEST(Camera, TruncatesTowardZero)
{
    const ViewCamera plain = PlainCamera(640, 480);
    const double dayPerPixel = 2.0 / plain.viewWidth;
    // Half a pixel outside is -0.5, which truncates to 0; one and a half is -1.5, which gives -1.
    EXPECT_EQ(plain.WorldToPixelX(plain.worldLeft - 0.5 * dayPerPixel), 0);
    EXPECT_EQ(plain.WorldToPixelX(plain.worldLeft - 1.5 * dayPerPixel), -1);

    ViewCamera framed;
    framed.Update();
    const double worldPerRow = (framed.worldTop - framed.worldBottom) / framed.viewHeight;
    EXPECT_EQ(framed.WorldToPixelY(framed.worldTop + 0.5 * worldPerRow), framed.marginTop);
    // The factor 640 / 510 turns the plain view's pixel step into that of the narrower framed
    // view. For x the margin is added first, so 80 - 0.5 truncates to 79, while y above truncates
    // -0.5 to 0 and then adds 40.
    EXPECT_EQ(framed.WorldToPixelX(framed.worldLeft - 0.5 * dayPerPixel * 640 / 510), framed.marginLeft - 1);
}

TEST(Camera, FarPointsSaturateInsteadOfOverflowing)
{
    ViewCamera camera = PlainCamera(640, 480);
    // Converting a double outside the range of int is undefined in C++, so the result must be
    // limited before the cast. NaN has no nearest limit and gives 0.
    EXPECT_EQ(camera.WorldToPixelX(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(camera.WorldToPixelX(-1e300), std::numeric_limits<int>::min());
    // Far below in the world is far down in pixels, so the sign turns round.
    EXPECT_EQ(camera.WorldToPixelY(-1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(camera.WorldToPixelX(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Camera, ZeroZoomDoesNotDivideByZero)
{
    ViewCamera camera = PlainCamera(640, 480);
    camera.zoom = 0.0;
    camera.Update();
    EXPECT_TRUE(std::isfinite(camera.worldLeft));
    EXPECT_EQ(camera.WorldToPixelX(camera.centerX + 1.0), 0);
    EXPECT_TRUE(std::isfinite(camera.PixelToWorldX(100)));
}

TEST(Camera, ZoomSetsTheDaysAcross)
{
    ViewCamera camera = PlainCamera(640, 480);
    camera.zoom = 0.9;
    camera.Update();
    // 2 / 0.9 days; a larger zoom shows fewer days.
    EXPECT_NEAR(camera.worldRight - camera.worldLeft, 2.2222222, 1e-6);
    // The height follows the width through the aspect, so a world unit covers as many pixels down
    // as across.
    EXPECT_DOUBLE_EQ((camera.worldTop - camera.worldBottom) * camera.aspect, camera.worldRight - camera.worldLeft);
}

// Regions count from 1 at the top left, row by row, to 9 at the bottom right, with the item area
// as 5.
struct RegionCase {
    int x;
    int y;
    int region;
    friend void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.x << "," << c.y; }
};

class HitRegionTest : public ::testing::TestWithParam<RegionCase> {};

// Default camera: margins left 80, top 40, right 50, bottom 60 of 640 x 480,
// so the right edge is x = 590 and the bottom edge y = 420.
TEST_P(HitRegionTest, SplitsAtTheMarginEdges)
{
    ViewCamera camera;
    EXPECT_EQ(camera.HitRegion(GetParam().x, GetParam().y), GetParam().region);
}

// The left and top edges belong to the item area, the right and bottom edges to the margin beyond:
// x = 80 is inside, x = 590 is not. A point outside the client counts with the nearest margin.
INSTANTIATE_TEST_SUITE_P(Camera, HitRegionTest,
                         ::testing::Values(RegionCase{79, 39, 1}, RegionCase{80, 39, 2}, RegionCase{589, 39, 2},
                                           RegionCase{590, 39, 3}, RegionCase{79, 40, 4}, RegionCase{80, 40, 5},
                                           RegionCase{589, 419, 5}, RegionCase{590, 419, 6},
                                           RegionCase{0, 420, 7}, RegionCase{80, 420, 8}, RegionCase{639, 479, 9},
                                           RegionCase{-5, -5, 1}));

TEST(Camera, WithoutPanesTheWholeClientIsTheItemArea)
{
    const ViewCamera camera = PlainCamera(640, 480);
    for (int x : {0, 320, 639})
        for (int y : {0, 240, 479})
            EXPECT_EQ(camera.HitRegion(x, y), 5);
    EXPECT_EQ(camera.WorldToPixelX(camera.worldLeft), 0);
    // The right edge is one past the last column, 639.
    EXPECT_EQ(camera.WorldToPixelX(camera.worldRight), 640);
}

TEST(TimeAxis, ConvertsBetweenSecondsAndDays)
{
    EXPECT_EQ(SecondsToDays(86400.0 * 100), 100.0);
    EXPECT_EQ(DaysToSeconds(100.0), 8640000);
    // The fraction is dropped, not rounded: this is about 8639999.999 seconds.
    EXPECT_EQ(DaysToSeconds(99.99999999), 8639999);
    EXPECT_EQ(DaysToSeconds(-0.5), -43200);
    // Values beyond 64 bits stop at the limits of the type.
    EXPECT_EQ(DaysToSeconds(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(DaysToSeconds(-1e300), std::numeric_limits<int64_t>::min());
}

}  // namespace
