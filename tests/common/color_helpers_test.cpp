/*
 * Pins down the colour arithmetic and the two gradient painters pixel by pixel. The scaling and
 * HSV tests compare single results from tables, while the gradient tests paint onto a small black
 * canvas and read pixels back as ColorRef values. Expected gradient colours are computed with the
 * same truncation to int that the painters must use, so a change to rounding shows up as a
 * failure.
 */
#include "common/color_helpers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    ColorRef colour;
    double factor;
    ColorRef expected;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << std::hex << std::uppercase << c.colour << std::dec << std::nouppercase << " x" << c.factor; }
};

class ScaleColorTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleColorTest, ScalesEachChannel)
{
    EXPECT_EQ(ScaleColor(GetParam().colour, GetParam().factor), GetParam().expected);
}

// A product above 255 is held at 255: 0x80 * 2.0 is 256 and gives 0xFF. Negative products are not
// held at 0 but wrap, so 3 * -1.0 gives 0xFD.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleColorTest, ::testing::Values(
    ScaleCase{0x808080, 2.0, 0xFFFFFF},
    ScaleCase{0x808080, 0.5, 0x404040},
    ScaleCase{0x0A141E, 1.5, 0x0F1E2D},        // channels stay apart: no carry into the next byte
    ScaleCase{0x6CF4E0, 1.0, 0x6CF4E0},
    ScaleCase{0x0000FF, 0.999, 0x0000FE},      // truncated, not rounded
    ScaleCase{0x010203, -1.0, 0xFFFEFD}));     // only the low 8 bits of each product count

// A new QImage has undefined pixels. The black fill is what lets the tests tell that nothing was
// painted outside the rectangle.
QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

ColorRef PixelAt(const QImage& image, int x, int y)
{
    return ToColorRef(image.pixelColor(x, y));
}

TEST(FillVerticalGradient, PaintsRowsInsideTheMargin)
{
    QImage image = Canvas(12, 14);
    const ColorRef top = MakeColorRef(0, 0, 0);
    const ColorRef bottom = MakeColorRef(60, 120, 240);
    const ColorRef background = MakeColorRef(1, 2, 3);
    {
        // The inner block ends the painter before any pixel is read.
        QPainter painter(&image);
        // The rectangle covers x 1..10 and y 2..11. A margin of 2 leaves x 3..8 and y 4..9 for the
        // gradient.
        FillVerticalGradient(painter, QRect(1, 2, 10, 10), top, bottom, 2, background);
    }
    // Rows 4..9 carry the gradient, t = row / 6; the two rows and columns at each edge keep the background.
    for (int row = 0; row < 6; ++row) {
        // Dividing by the row count means the bottom colour is approached but not reached: the
        // last row has t = 5/6 and is (50, 100, 200).
        const double t = row / 6.0;
        EXPECT_EQ(PixelAt(image, 5, 4 + row), MakeColorRef(int(60 * t), int(120 * t), int(240 * t))) << row;
    }
    EXPECT_EQ(PixelAt(image, 5, 4), top);
    for (int y : {2, 3, 10, 11})
        EXPECT_EQ(PixelAt(image, 5, y), background) << y;
    for (int x : {1, 2, 9, 10})
        EXPECT_EQ(PixelAt(image, x, 6), background) << x;
    EXPECT_EQ(PixelAt(image, 0, 6), MakeColorRef(0, 0, 0));   // outside the rectangle
    EXPECT_EQ(PixelAt(image, 5, 12), MakeColorRef(0, 0, 0));
}

TEST(FillHorizontalGradient, PaintsQuadraticColumnsBetweenWhiteBands)
{
    QImage image = Canvas(14, 5);
    const ColorRef left = MakeColorRef(200, 0, 100);
    const ColorRef right = MakeColorRef(0, 250, 100);
    int end = 0;
    {
        QPainter painter(&image);
        // The return value is the column just after the gradient: 2 white columns plus 10 painted
        // ones give 12.
        end = FillHorizontalGradient(painter, QRect(0, 1, 14, 3), left, right);
    }
    EXPECT_EQ(end, 12);
    for (int column = 0; column < 10; ++column) {
        // Squaring keeps the left colour dominant for longer. Column 5 has t = 0.25, which gives
        // (150, 62, 100), with 62.5 cut to 62.
        const double t = (column / 10.0) * (column / 10.0);
        const ColorRef expected = MakeColorRef(int(200 - 200 * t), int(250 * t), 100);
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(PixelAt(image, 2 + column, y), expected) << column;
    }
    for (int x : {0, 1, 12, 13})
        EXPECT_EQ(PixelAt(image, x, 2), 0xFFFFFFu) << x;
    EXPECT_EQ(PixelAt(image, 5, 0), MakeColorRef(0, 0, 0));
    EXPECT_EQ(PixelAt(image, 5, 4), MakeColorRef(0, 0, 0));
}

}  // namespace

struct HsvCase {
    double hue, saturation, value;
    ColorRef expected;
    friend void PrintTo(const HsvCase& c, std::ostream* os) { *os << "h" << c.hue << " s" << c.saturation << " v" << c.value; }
};
class HsvToColorRefTest : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvToColorRefTest, ConvertsWithTheHueWrappedIntoOneTurn)
{
    EXPECT_EQ(HsvToColorRef(GetParam().hue, GetParam().saturation, GetParam().value), GetParam().expected);
}

// In the last row red and green stay full, and blue is 1 - 0.5 = 0.5 of 255, that is 127.5 cut to
// 127.
INSTANTIATE_TEST_SUITE_P(Colours, HsvToColorRefTest, ::testing::Values(
    HsvCase{0, 1, 1, MakeColorRef(255, 0, 0)},
    HsvCase{120, 1, 1, MakeColorRef(0, 255, 0)},
    HsvCase{240, 1, 1, MakeColorRef(0, 0, 255)},
    HsvCase{480, 1, 1, MakeColorRef(0, 255, 0)},      // 480 = 120 + 360
    HsvCase{-120, 1, 1, MakeColorRef(0, 0, 255)},     // -120 = 240 - 360
    HsvCase{30, 0, 0.5, MakeColorRef(127, 127, 127)},  // no saturation: grey, truncated
    HsvCase{60, 0.5, 1, MakeColorRef(255, 255, 127)}));
