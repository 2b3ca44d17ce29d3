/*
 * Checks random ranges, interpolation and distances. The random tests seed the generator first, so
 * each run draws the same values.
 */
#include "common/math_helpers.h"

#include "platform/msvc_rand.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomDouble, StaysInsideItsRange)
{
    MsvcSrand(7);
    // Each extreme starts at the opposite end of the range, so the first value drawn replaces it.
    double lowest = 3.0;
    double highest = 2.0;
    for (int i = 0; i < 100000; ++i) {
        const double value = RandomDouble(2, 3);
        ASSERT_GE(value, 2.0);
        ASSERT_LE(value, 3.0);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, 2.001);
    EXPECT_GT(highest, 2.999);
}

struct RandomIntCase {
    int a;
    int b;
    friend void PrintTo(const RandomIntCase& c, std::ostream* os) { *os << c.a << ".." << c.b; }
};

class RandomIntTest : public ::testing::TestWithParam<RandomIntCase> {};

// A reversed range gives its first bound: for 5..4 the limits are 5 and max(5, 4) = 5, so b is
// never seen, and b >= a is false as well.
TEST_P(RandomIntTest, StaysInsideItsRangeAndReachesBothEnds)
{
    const auto [a, b] = GetParam();
    MsvcSrand(3);
    bool sawA = false;
    bool sawB = false;
    for (int i = 0; i < 20000; ++i) {
        const int value = RandomInt(a, b);
        ASSERT_GE(value, a);
        ASSERT_LE(value, std::max(a, b));
        sawA = sawA || value == a;
        sawB = sawB || value == b;
    }
    EXPECT_TRUE(sawA);
    EXPECT_EQ(sawB, b >= a);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest, ::testing::Values(
    RandomIntCase{5, 5}, RandomIntCase{5, 4}, RandomIntCase{-3, 3}, RandomIntCase{0, 1}));

// Factors above 1 are not clamped: 10 + 1.5 * 10 = 25. A falling range works too: (12.5 - 20) /
// (10 - 20) = 0.75.
TEST(Interpolation, LerpAndInverseLerpMeet)
{
    EXPECT_DOUBLE_EQ(Lerp(10, 20, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(Lerp(10, 20, 1.5), 25.0);
    EXPECT_DOUBLE_EQ(InverseLerp(10, 20, 12.5), 0.25);
    EXPECT_DOUBLE_EQ(InverseLerp(20, 10, 12.5), 0.75);
}

TEST(ManhattanDistance, AddsBothAxes)
{
    EXPECT_EQ(ManhattanDistance(QPoint(1, 2), QPoint(-3, 7)), 9);
    EXPECT_EQ(ManhattanDistance(QPoint(4, 4), QPoint(4, 4)), 0);
}

}  // namespace

// Arguments come in pairs per axis, so the first call has differences 1, 2 and 2, and the root of
// 9 is 3.
TEST(Distance3D, IsEuclidean)
{
    EXPECT_DOUBLE_EQ(Distance3D(0, 1, 0, 2, 0, 2), 3.0);
    EXPECT_DOUBLE_EQ(Distance3D(5, 5, -1, -1, 7, 7), 0.0);
}
