/*
 * Checks texture sizing, renderer set-up and the digit font without a graphics card. RecordingGl
 * stands in for the OpenGL interface and keeps each call's name, arguments and data pointer, which
 * the tests then look up by name. SetUpRenderer takes the size from TextureSizeFor, creates the
 * textures through the TextureSet and gives the text bitmap its matching width. The TextureSet
 * deletes its textures through the interface it was created with, so that interface has to outlive
 * it.
 */
#include "picture_view/digit_font.h"
#include "picture_view/gl_setup.h"
#include "picture_view/text_bitmap.h"
#include "tests/picture_view/recording_gl.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The first three numbers are the arguments of TextureSizeFor and size is the expected result;
// shift counts only when smaller is not 0.
struct TextureSizeCase {
    const char* name;
    int max;
    int smaller;
    int shift;
    int size;
    friend void PrintTo(const TextureSizeCase& c, std::ostream* os) { *os << c.name; }
};

class TextureSizeTest : public ::testing::TestWithParam<TextureSizeCase> {};

TEST_P(TextureSizeTest, ShiftsThenCapsAt2048)
{
    EXPECT_EQ(TextureSizeFor(GetParam().max, GetParam().smaller, GetParam().shift), GetParam().size);
}

// The shift comes before the cap: 8192 >> 1 is 4096 and is then cut to 2048, while 8192 >> 3 is
// 1024 and stays. A shift of 33 acts as 33 & 31 = 1, so 1024 becomes 512.
INSTANTIATE_TEST_SUITE_P(
    Cards, TextureSizeTest,
    ::testing::Values(TextureSizeCase{"LargeCardIsCapped", 8192, 0, 1, 2048},
                      TextureSizeCase{"ShiftOneStillCapped", 8192, 1, 1, 2048},
                      TextureSizeCase{"ShiftThree", 8192, 1, 3, 1024},
                      TextureSizeCase{"ShiftIgnoredWhenOff", 1024, 0, 4, 1024},
                      TextureSizeCase{"ShiftFour", 1024, 1, 4, 64},
                      TextureSizeCase{"ShiftTakesLowFiveBits", 1024, 1, 33, 512},
                      TextureSizeCase{"JustAboveTheCap", 2049, 0, 1, 2048}),
    [](const auto& info) { return std::string(info.param.name); });

// The state every frame relies on, and four textures of the card's size with the
// text slot at its own width and height.
TEST(RendererSetUp, FixesStateAndCreatesTheFourTextures)
{
    RecordingGl gl;
    // With a shift of 1 this gives 4096 >> 1 = 2048, exactly the cap.
    gl.maxTextureSize = 4096;
    TextureSet textures;
    TextBitmap bitmap;
    EXPECT_EQ(SetUpRenderer(gl, 1, 1, textures, bitmap), 2048);

    EXPECT_EQ(gl.enabled, (std::set<unsigned>{gl::kDepthTest, gl::kLighting, gl::kLight0, gl::kCullFace,
                                              gl::kNormalize, gl::kColorMaterial}));
    const auto images = gl.Named("TexImage2D");
    ASSERT_EQ(images.size(), 4u);
    // One row per texture in order of creation: component count, width and height, compared with
    // recorded arguments 1 to 3. The text slot has four components, which agrees with the four
    // bytes per pixel in bitmap.size below.
    const std::array<std::array<double, 3>, 4> expected{{{3, 128, 128}, {3, 2048, 2048}, {3, 2048, 2048}, {4, 2048, 64}}};
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(images[slot].args[1], expected[slot][0]) << slot;
        EXPECT_EQ(images[slot].args[2], expected[slot][1]) << slot;
        EXPECT_EQ(images[slot].args[3], expected[slot][2]) << slot;
    }
    // The texture unit ends in GL_MODULATE, and the thumbnail slot is bound again.
    EXPECT_EQ(gl.Named("TexEnv").back().args[2], gl::kModulate);
    EXPECT_EQ(gl.Named("BindTexture").back().args[1], textures.Name(TEX_THUMBNAIL));
    EXPECT_EQ(bitmap.width, 2048);
    EXPECT_EQ(bitmap.height, 64);
    EXPECT_EQ(bitmap.size, 2048 * 64 * 4);
    EXPECT_TRUE(bitmap.allocated);
}

TEST(RendererSetUp, TexturesGoWithTheirSet)
{
    RecordingGl gl;
    {
        TextureSet textures;
        textures.Create(gl, 256, 256, 64);
    }
    const auto deleted = gl.Named("DeleteTextures");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].args, (std::vector<double>{1, 2, 3, 4}));
}

TEST(DigitFont, GlyphRowsRunBottomUpWithTheLeftColumnInTheTopBit)
{
    const DigitGlyphs& font = DigitFont();
    // "1": columns 00 42 7F 40 00.
    const std::array<uint8_t, 8> one{0x00, 0x70, 0x20, 0x20, 0x20, 0x20, 0x60, 0x20};
    // ":": a dot in rows 1 and 4 of the middle column.
    const std::array<uint8_t, 8> colon{0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x20, 0x00};
    for (int row = 0; row < 8; ++row) {
        // A glyph takes eight bytes, one per row, so row r of character c is at 8 * c + r.
        EXPECT_EQ(font[8 * '1' + row], one[row]) << "1 row " << row;
        EXPECT_EQ(font[8 * ':' + row], colon[row]) << ": row " << row;
    }
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(font[8 * 'A' + row], 0) << "letters are blank";
}

TEST(DigitFont, DrawsOneCellPerCharacterSixPixelsApart)
{
    RecordingGl gl;
    DrawDigits(gl, DigitFont(), 1, 2, 3, "12:3x\xff");
    // The position is set once; after that each glBitmap moves it 6 to the right, although the
    // cell is 8 wide. The text has six bytes and therefore six cells, with x drawn as a blank one.
    ASSERT_EQ(gl.Named("RasterPos").size(), 1u);
    const auto cells = gl.Named("Bitmap");
    ASSERT_EQ(cells.size(), 6u);
    for (const GlCall& cell : cells) {
        EXPECT_EQ(cell.args, (std::vector<double>{8, 8, 0, 0, 6, 0}));
    }
    // The pointers are compared, not the bytes: DrawDigits must pass the shared table itself and
    // DigitFont must return the same table on each call.
    EXPECT_EQ(cells[2].data, DigitFont().data() + 8 * ':');
    // A code beyond the font draws the blank cell rather than reading past it.
    EXPECT_EQ(cells[5].data, DigitFont().data());
}

}  // namespace
