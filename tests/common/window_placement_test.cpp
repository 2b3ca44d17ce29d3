#include "common/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    const char* name;
    QRect rect;
    QRect area;
    QRect fitted;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};
class FitIntoAreaTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoAreaTest, MovesTheRectangleInsideKeepingWhatFitsOfItsSize)
{
    const QRect fitted = FitIntoArea(GetParam().rect, GetParam().area);
    EXPECT_EQ(fitted, GetParam().fitted) << fitted.x() << "," << fitted.y() << " " << fitted.width() << "x"
                                         << fitted.height();
    EXPECT_TRUE(GetParam().area.contains(fitted));
}

// The work areas: a 1024 x 768 screen, one at scale 2 on 1920 x 1080 with a 24 px panel
// at its top, and a second screen left of the primary one (negative coordinates).
const QRect k1024(0, 0, 1024, 768);
const QRect kScaled(0, 24, 960, 516);
const QRect kLeft(-1280, 0, 1280, 1024);

INSTANTIATE_TEST_SUITE_P(Rectangles, FitIntoAreaTest, ::testing::Values(
    FitCase{"InsideStays", QRect(100, 100, 300, 200), k1024, QRect(100, 100, 300, 200)},
    FitCase{"FillingTheAreaExactlyStays", k1024, k1024, k1024},
    // The graph window's default place, 15 px past the bottom of a 1024 x 768 screen.
    FitCase{"PastTheBottomIsLifted", QRect(11, 483, 110, 300), k1024, QRect(11, 468, 110, 300)},
    FitCase{"PastTheRightIsMovedLeft", QRect(1000, 10, 200, 100), k1024, QRect(824, 10, 200, 100)},
    FitCase{"AboveAndLeftIsMovedIn", QRect(-50, -20, 200, 100), k1024, QRect(0, 0, 200, 100)},
    FitCase{"UnderThePanelIsMovedBelowIt", QRect(10, 0, 300, 200), kScaled, QRect(10, 24, 300, 200)},
    FitCase{"TallerThanTheAreaIsShrunkToIt", QRect(10, 494, 110, 600), kScaled, QRect(10, 24, 110, 516)},
    FitCase{"LargerBothWaysBecomesTheArea", QRect(-2, 20, 1022, 755), kScaled, kScaled},
    FitCase{"OnAScreenLeftOfThePrimary", QRect(-100, 900, 400, 300), kLeft, QRect(-400, 724, 400, 300)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
