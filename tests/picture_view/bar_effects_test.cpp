/*
 * Checks the drawing routines pixel by pixel on images small enough to work out by hand. One-pixel
 * faces pasted on one-pixel destinations pin down the channel arithmetic, truncation and alpha
 * handling of the paste effects. Larger images then show where a face lands, how boxes are clipped
 * and how far the radial effect reaches. The tests share no image: they build their own and read
 * it back.
 */
#include "picture_view/bar_effects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

LorixImage Filled(int width, int height, RgbColor color)
{
    LorixImage image(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.SetPixel(x, y, color);
    return image;
}

// Alpha acts as a switch here, not a weight: the cases below expect alpha 1 to paste as fully as
// 255, and 0 to keep the destination.
LorixImage Face(RgbColor color, uint8_t alpha)
{
    LorixImage face(1, 1, 32);
    face.SetPixel(0, 0, color);
    face.SetAlpha(0, 0, alpha);
    return face;
}

using Paste = std::function<void(LorixImage&, const LorixImage&)>;

struct PasteCase {
    const char* name;
    Paste paste;
    RgbColor face;
    uint8_t alpha;
    RgbColor dest;
    RgbColor expected;
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }
};

class PastePixelTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastePixelTest, GivesTheChannelFormula)
{
    const PasteCase& c = GetParam();
    LorixImage dest = Filled(1, 1, c.dest);
    c.paste(dest, Face(c.face, c.alpha));
    EXPECT_EQ(dest.GetPixel(0, 0), c.expected);
}

// A face fills the rows just before the given y, so y = 1 puts a face one pixel high on row 0, the
// destination's only pixel.
const Paste kOpaque = [](LorixImage& d, const LorixImage& f) { PasteOpaque(d, 0, 1, f); };
const Paste kBlend07 = [](LorixImage& d, const LorixImage& f) { PasteBlend(d, 0, 1, f, 0.7); };
const Paste kBlend05 = [](LorixImage& d, const LorixImage& f) { PasteBlend(d, 0, 1, f, 0.5); };
const Paste kAdd05 = [](LorixImage& d, const LorixImage& f) { PasteAdd(d, 0, 1, f, 0.5); };
const Paste kScaled12 = [](LorixImage& d, const LorixImage& f) { PasteScaled(d, 0, 1, f, 1.2); };
const Paste kScaled09 = [](LorixImage& d, const LorixImage& f) { PasteScaled(d, 0, 1, f, 0.9); };
const Paste kDimmedGrey = [](LorixImage& d, const LorixImage& f) { PasteDimmed(d, 0, 1, f, 0.0, 0.8); };
const Paste kZoomed2 = [](LorixImage& d, const LorixImage& f) { PasteZoomed(d, 0, 1, f, 2.0); };

// Results are truncated and capped at 255. Blend moves from destination to face by the factor: 100
// + (200 - 100) * 0.7 = 170. Add puts a share of the face on top: 200 + 200 * 0.5 = 300, capped.
// Scaled ignores the destination's colour: 212 * 1.2 = 254.4 gives 254. The case names become test
// names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Effects, PastePixelTest,
    ::testing::Values(
        PasteCase{"Opaque", kOpaque, {10, 20, 30}, 255, {1, 2, 3}, {10, 20, 30}},
        PasteCase{"OpaqueHalfAlphaStillPastes", kOpaque, {10, 20, 30}, 1, {1, 2, 3}, {10, 20, 30}},
        PasteCase{"BlendUp", kBlend07, {200, 200, 200}, 255, {100, 100, 100}, {170, 170, 170}},
        PasteCase{"BlendDown", kBlend05, {50, 0, 255}, 255, {250, 100, 255}, {150, 50, 255}},
        PasteCase{"AddCapsAt255", kAdd05, {200, 100, 0}, 255, {200, 20, 7}, {255, 70, 7}},
        PasteCase{"ScaledUpCaps", kScaled12, {213, 212, 0}, 255, {9, 9, 9}, {255, 254, 0}},
        PasteCase{"ScaledDown", kScaled09, {255, 100, 1}, 255, {9, 9, 9}, {229, 90, 0}},
        PasteCase{"ZoomedCoversItsPlace", kZoomed2, {40, 50, 60}, 255, {1, 2, 3}, {40, 50, 60}},
        PasteCase{"TransparentOpaque", kOpaque, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}},
        PasteCase{"TransparentBlend", kBlend07, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}},
        PasteCase{"TransparentAdd", kAdd05, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}},
        PasteCase{"TransparentScaled", kScaled12, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}},
        PasteCase{"TransparentDimmed", kDimmedGrey, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}},
        PasteCase{"TransparentZoomed", kZoomed2, {10, 20, 30}, 0, {1, 2, 3}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteDimmed, FullDesaturationGivesGreyAtEightyPercent)
{
    for (RgbColor colour : {RgbColor{200, 100, 50}, RgbColor{0, 255, 0}, RgbColor{12, 34, 250}}) {
        LorixImage dest = Filled(1, 1, {1, 2, 3});
        PasteDimmed(dest, 0, 1, Face(colour, 255), 0.0, 0.8);
        HslColor grey = LorixImage::RgbToHsl(colour);
        grey.saturation = 0;
        // Without saturation the three channels are equal, so red alone gives the grey, which is
        // then scaled and truncated.
        const int expected = static_cast<int>(LorixImage::HslToRgb(grey).red * 0.8);
        const RgbColor got = dest.GetPixel(0, 0);
        EXPECT_EQ(got.red, expected);
        EXPECT_EQ(got.green, expected);
        EXPECT_EQ(got.blue, expected);
    }
}

// The face's bottom-left pixel lands h rows below (x, y); nothing lands on
// row y itself, the frame's top edge.
TEST(Paste, FaceLandsBelowTheCorner)
{
    LorixImage face(2, 3, 32);
    face.SetPixel(0, 0, {255, 0, 0});
    face.SetPixel(1, 2, {0, 0, 255});
    LorixImage dest = Filled(10, 10, {7, 7, 7});
    PasteOpaque(dest, 5, 7, face);
    // Face row r lands on row 7 - 3 + r: row 0 on 4, row 2 on 6. Rows 7 and 3 lie just outside
    // that span.
    EXPECT_EQ(dest.GetPixel(5, 4), (RgbColor{255, 0, 0}));
    EXPECT_EQ(dest.GetPixel(6, 6), (RgbColor{0, 0, 255}));
    EXPECT_EQ(dest.GetPixel(5, 7), (RgbColor{7, 7, 7}));
    EXPECT_EQ(dest.GetPixel(5, 3), (RgbColor{7, 7, 7}));
}

TEST(Paste, NeverWritesTheDestinationAlpha)
{
    LorixImage dest = Filled(1, 1, {1, 2, 3});
    dest.AlphaCreate();
    dest.SetAlpha(0, 0, 40);
    PasteOpaque(dest, 0, 1, Face({9, 9, 9}, 255));
    EXPECT_EQ(dest.GetAlpha(0, 0), 40);
}

TEST(PasteZoomed, GrowsAroundTheFacesPlace)
{
    const LorixImage face = Filled(2, 2, {90, 90, 90});
    LorixImage dest = Filled(6, 6, {0, 0, 0});
    // Unzoomed, the face would cover columns and rows 2 to 3. Doubled around the same middle, it
    // gains one pixel on each side.
    PasteZoomed(dest, 2, 4, face, 2.0);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(dest.GetPixel(x, y).red, inside ? 90 : 0) << x << "," << y;
        }
}

TEST(Boxes, PaintOnlyTheirInsidePart)
{
    LorixImage dest = Filled(4, 4, {0, 0, 0});
    // The edges are left, top, right, bottom, with top the larger row and both ends included. Of
    // columns -2 to 1 and rows 2 to 5, only columns 0 to 1 and rows 2 to 3 exist.
    FillBox(dest, -2, 5, 1, 2, {255, 255, 255});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(dest.GetPixel(x, y).red, (x <= 1 && y >= 2) ? 255 : 0) << x << "," << y;
}

TEST(Boxes, FrameIsTheOutlineOnTheBoxBorder)
{
    LorixImage dest = Filled(5, 5, {0, 0, 0});
    FrameBox(dest, 0, 4, 4, 0, {255, 255, 255});
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            const bool border = x == 0 || x == 4 || y == 0 || y == 4;
            EXPECT_EQ(dest.GetPixel(x, y).red, border ? 255 : 0) << x << "," << y;
        }
}

struct BurstCase {
    const char* name;
    int x;
    int y;
    RgbColor before;
    RgbColor after;
    friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }
};

class RadialBurstTest : public ::testing::TestWithParam<BurstCase> {};

// Centre (40, 40); blue has the factor 1.5, so even the rim moves in blue.
TEST_P(RadialBurstTest, ScalesByTheSquaredRatioToTheRadius)
{
    const BurstCase& c = GetParam();
    LorixImage dest = Filled(80, 80, {0, 0, 0});
    dest.SetPixel(c.x, c.y, c.before);
    RadialBurst(dest, 39, 41, 41, 39, 1.0, 1.0, 1.5);
    EXPECT_EQ(dest.GetPixel(c.x, c.y), c.after);
}

// Up to 32 pixels out, a channel's offset from 127 is multiplied by (32 / distance) squared, then
// the channel's factor applies. Sixteen away the multiplier is 4: red 127 + 3 * 4 = 139, green 127
// - 7 * 4 = 99, blue 127 * 1.5 = 190 truncated. The centre, where the ratio would divide by zero,
// keeps its colour, as does (63, 63), about 32.5 away.
INSTANTIATE_TEST_SUITE_P(
    Effects, RadialBurstTest,
    ::testing::Values(BurstCase{"CentreUntouched", 40, 40, {130, 120, 127}, {130, 120, 127}},
                      BurstCase{"SixteenAway", 56, 40, {130, 120, 127}, {139, 99, 190}},
                      BurstCase{"RimKeepsUnitFactors", 40, 72, {130, 120, 127}, {130, 120, 190}},
                      BurstCase{"BeyondTheRim", 40, 73, {130, 120, 127}, {130, 120, 127}},
                      BurstCase{"DiagonalBeyond", 63, 63, {130, 120, 127}, {130, 120, 127}},
                      BurstCase{"NearCentreSaturates", 41, 40, {130, 120, 127}, {255, 0, 190}}),
    [](const auto& info) { return std::string(info.param.name); });

// The centre of a box over negative columns is truncated toward zero: here
// column -1, so column 31 lies exactly on the rim.
TEST(RadialBurst, CentreTruncatesTowardZero)
{
    LorixImage dest = Filled(40, 20, {127, 127, 127});
    RadialBurst(dest, -2, 10, -1, 10, 1.0, 1.0, 1.5);
    // Half of -3 is -1.5, cut to -1. Rounded down to -2 instead, the centre would be 33 columns
    // away and blue would stay 127.
    EXPECT_EQ(dest.GetPixel(31, 10).blue, 190);
    EXPECT_EQ(dest.GetPixel(32, 10).blue, 127);
}

}  // namespace
