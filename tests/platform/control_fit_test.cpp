// Controls that grow for their texts and the neighbours that make way for them.
#include "platform/control_fit.h"

#include <gtest/gtest.h>

namespace {

bool AnyOverlap(const std::vector<FitControl>& controls)
{
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRect a = controls[i].rect, b = controls[j].rect;
            const bool framed = (controls[i].frames && a.contains(b)) || (controls[j].frames && b.contains(a));
            if (a.intersects(b) && !framed)
                return true;
        }
    return false;
}

}  // namespace

TEST(FitControls, ARowMakesWayAndOtherRowsStay)
{
    std::vector<FitControl> controls{
        {QRect(10, 10, 40, 20), QSize(70, 0)},   // label that needs 30 more
        {QRect(52, 10, 60, 20), {}},             // its edit
        {QRect(114, 10, 20, 20), {}},            // and the unit after it
        {QRect(10, 40, 124, 20), {}},            // next row, as wide as the first was
    };
    EXPECT_EQ(FitControls(controls), QSize(30, 0));
    EXPECT_EQ(controls[0].rect, QRect(10, 10, 70, 20));
    EXPECT_EQ(controls[1].rect.left(), 82);
    EXPECT_EQ(controls[2].rect.left(), 144);
    EXPECT_EQ(controls[3].rect, QRect(10, 40, 124, 20));
    EXPECT_FALSE(AnyOverlap(controls));
}

TEST(FitControls, AGroupBoxGrowsAroundItsContentsAndPushesWhatFollows)
{
    std::vector<FitControl> controls{
        {QRect(0, 0, 100, 50), {}, true},
        {QRect(10, 15, 50, 20), QSize(95, 20)},  // check box inside, 45 short
        {QRect(110, 15, 40, 20), {}},            // button beside the box
    };
    FitControls(controls);
    EXPECT_EQ(controls[1].rect.width(), 95);
    EXPECT_EQ(controls[0].rect.right(), controls[1].rect.right() + 40);  // keeps its inner margin
    EXPECT_EQ(controls[2].rect.left(), controls[0].rect.right() + 11);
    EXPECT_FALSE(AnyOverlap(controls));
}

TEST(FitControls, AMovedColumnStaysAColumn)
{
    std::vector<FitControl> controls{
        {QRect(0, 0, 100, 20), QSize(150, 20)},  // check box above a list
        {QRect(0, 30, 100, 100), {}},            // the list, left column
        {QRect(110, 0, 120, 100), {}},           // a pad beside both
        {QRect(110, 110, 120, 20), {}},          // the result box under the pad
    };
    FitControls(controls);
    EXPECT_EQ(controls[1].rect, QRect(0, 30, 100, 100));
    EXPECT_EQ(controls[2].rect.left(), 160);
    EXPECT_EQ(controls[3].rect.left(), 160);
    EXPECT_FALSE(AnyOverlap(controls));
}

TEST(FitControls, AWrappedTextPushesTheRowsBelowWithTheirRowMates)
{
    std::vector<FitControl> controls{
        {QRect(0, 0, 200, 30), QSize(200, 75)},  // three lines where the template gave two
        {QRect(0, 40, 200, 20), {}},
        {QRect(100, 70, 45, 20), {}},            // OK
        {QRect(150, 70, 45, 20), {}},            // Cancel
        {QRect(210, 0, 40, 20), {}},             // beside the text: stays
    };
    EXPECT_EQ(FitControls(controls), QSize(0, 45));
    EXPECT_EQ(controls[1].rect.top(), 85);
    EXPECT_EQ(controls[2].rect.top(), 115);
    EXPECT_EQ(controls[3].rect.top(), 115);
    EXPECT_EQ(controls[4].rect.top(), 0);
    EXPECT_FALSE(AnyOverlap(controls));
}
