/*
 * Compares the generator's output with known sequences and checks its range. MsvcSrand sets the
 * state that MsvcRand advances, so each test seeds first.
 */
#include "platform/msvc_rand.h"

#include <gtest/gtest.h>

namespace {

// The sequences the Microsoft runtime gives: stored random layouts depend on them.
TEST(MsvcRand, RepeatsTheRuntimeSequence)
{
    MsvcSrand(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(MsvcRand(), expected);
    MsvcSrand(0);
    EXPECT_EQ(MsvcRand(), 38);
    EXPECT_EQ(MsvcRand(), 7719);
}

TEST(MsvcRand, StaysInRange)
{
    MsvcSrand(12345);
    // Both trackers start at the opposite end, so the two extremes must really be drawn.
    int lowest = kMsvcRandMax;
    int highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int value = MsvcRand();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, kMsvcRandMax);
}

}  // namespace
