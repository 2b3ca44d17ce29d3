/*
 * Checks that box rows 0 to 12 and separator codes map onto each other both ways, and that
 * anything outside gives -1.
 */
#include "picture_view/separator_table.h"

#include <gtest/gtest.h>

namespace {

struct BoxCase {
    int index;
    int code;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << "index" << c.index << "_code" << c.code; }
};
class SeparatorBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SeparatorBoxTest, IndexAndCodeTurnIntoEachOther)
{
    EXPECT_EQ(SeparatorCodeOfBoxIndex(GetParam().index), GetParam().code);
    // Rows -1 and 13 share the code -1, so there is no single row to expect on the way back.
    if (GetParam().code >= 0) {
        EXPECT_EQ(BoxIndexOfSeparatorCode(GetParam().code), GetParam().index);
    }
}

// The last two cases lie one step outside either end of the table.
INSTANTIATE_TEST_SUITE_P(Rows, SeparatorBoxTest, ::testing::Values(
    BoxCase{0, kSeparatorFolder}, BoxCase{1, kSeparatorUrl}, BoxCase{2, kSeparatorOpenCount},
    BoxCase{3, kSeparatorRating}, BoxCase{4, kSeparatorYear}, BoxCase{5, kSeparatorMonth},
    BoxCase{6, kSeparatorWeek}, BoxCase{7, kSeparatorDay}, BoxCase{8, kSeparatorHour},
    BoxCase{9, kSeparatorFileSize}, BoxCase{10, kSeparatorPixelSize}, BoxCase{11, kSeparatorAspect},
    BoxCase{12, kSeparatorFormat}, BoxCase{-1, -1}, BoxCase{13, -1}));

TEST(SeparatorBoxTest, CodesOutsideTheTableHaveNoRow)
{
    EXPECT_EQ(BoxIndexOfSeparatorCode(5), -1);
    EXPECT_EQ(BoxIndexOfSeparatorCode(300), -1);
}

}  // namespace
