/*
 * Checks the pixel size that GlyphAtlas::MeasureText gives for CP932 text. It is a static call, so
 * no atlas is built and no font is needed.
 */
#include "picture_view/glyph_atlas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MeasureCase {
    const char* name;
    std::string text;
    int width;
    int height;
    friend void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }
};

class MeasureTextTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTextTest, CountsCellsAndLineBreaks)
{
    const QSize size = GlyphAtlas::MeasureText(GetParam().text);
    EXPECT_EQ(size.width(), GetParam().width);
    EXPECT_EQ(size.height(), GetParam().height);
}

// The width is 6 * (cells of the widest line + 1) and the height is 14 + 12 * breaks.
// "abcd\nx\ryz" has four cells in its widest line and two breaks, which gives 30 by 38. A run of
// CR and LF bytes counts as one break. The last literal is split because the hex escape would
// otherwise swallow the letter a.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, MeasureTextTest,
    ::testing::Values(MeasureCase{"ThreeLetters", "abc", 24, 14}, MeasureCase{"Empty", "", 6, 14},
                      MeasureCase{"CrLf", "ab\r\ncde", 24, 26},
                      MeasureCase{"BlankLinesAreOneBreak", "a\r\n\r\nb", 12, 26},
                      MeasureCase{"TwoBreaks", "abcd\nx\ryz", 30, 38},
                      MeasureCase{"WidestLineIsNotTheLast", "abcdef\r\nab", 42, 26},
                      MeasureCase{"TrailingBreakCounts", "ab\n", 18, 26},
                      MeasureCase{"LeadingBreakCounts", "\nab", 18, 26},
                      MeasureCase{"DoubleByteIsTwoCells", "\x82\xa0", 18, 14},
                      MeasureCase{"DoubleByteWithTrail5C", "\x95\x5c" "a", 24, 14}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
