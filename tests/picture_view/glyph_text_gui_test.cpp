// The text tools of the OpenGL renderer on the recording interface: the atlas's
// byte walk, the text bitmap's screen depths and the credit lines.
#include "picture_view/credits_scene.h"
#include "picture_view/gl_setup.h"
#include "picture_view/glyph_atlas.h"
#include "picture_view/text_bitmap.h"
#include "picture_view/view_camera.h"
#include "platform/fonts.h"
#include "tests/picture_view/recording_gl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built once, on first use, and shared by the tests here. The tests compare glyphs by address, so
// the expected and the drawn pointer have to come from this same atlas. The font substitutions go
// in before Build draws the glyphs.
const GlyphAtlas& BuiltAtlas()
{
    static GlyphAtlas atlas = [] {
        InstallFontSubstitutions();
        GlyphAtlas built;
        built.Build(false);
        return built;
    }();
    return atlas;
}

// One expected glBitmap: the glyph it draws, a lead byte of 0 for a single byte,
// and its moves.
struct Cell {
    int lead;
    // The trail byte when lead is set, otherwise the single byte itself.
    int code;
    double width;
    double moveX;
    double moveY;
};

struct WalkCase {
    const char* name;
    std::string text;
    std::vector<Cell> cells;
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

const uint8_t* Single(unsigned char c) { return BuiltAtlas().SingleByteGlyph(c); }
const uint8_t* Double(unsigned char lead, unsigned char trail) { return BuiltAtlas().DoubleByteGlyph(lead, trail); }

const uint8_t* GlyphOf(const Cell& cell)
{
    // The casts keep codes such as 0xb1 in the range 0 to 255 that the glyph lookups take.
    return cell.lead ? Double(static_cast<unsigned char>(cell.lead), static_cast<unsigned char>(cell.code))
                     : Single(static_cast<unsigned char>(cell.code));
}

std::vector<WalkCase> WalkCases()
{
    // A lead byte with no trail, or with one that is not valid such as 0x30, ends the walk, so the
    // b after it is not drawn. A lead byte the atlas has no glyphs for is drawn as a single byte
    // instead. For a line break the CR draws a space that moves by -12, -12: back over the two
    // 6-wide cells of "ab" and one line of 12 down. The LF after it draws nothing.
    return {
        {"SingleBytes", "ab", {{0, 'a', 6, 6, 0}, {0, 'b', 6, 6, 0}}},
        {"DoubleByteIsOneWideGlyph", "\x82\xa0" "a", {{0x82, 0xa0, 12, 12, 0}, {0, 'a', 6, 6, 0}}},
        {"BufferB", "\xe0\x40", {{0xe0, 0x40, 12, 12, 0}}},
        {"LeadAtTheEndStops", "a\x82", {{0, 'a', 6, 6, 0}}},
        {"BadTrailStops", "a\x82\x30" "b", {{0, 'a', 6, 6, 0}}},
        {"HalfWidthKanaIsSingle", "\xb1\xb2", {{0, 0xb1, 6, 6, 0}, {0, 0xb2, 6, 6, 0}}},
        {"LeadOutsideTheAtlasIsSingle", "\xf0" "a", {{0, 0xf0, 6, 6, 0}, {0, 'a', 6, 6, 0}}},
        {"CrMovesBackAndDown", "ab\r\nc",
         {{0, 'a', 6, 6, 0}, {0, 'b', 6, 6, 0}, {0, ' ', 6, -12, -12}, {0, 'c', 6, 6, 0}}},
    };
}

class DrawTextTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DrawTextTest, WalksTheBytes)
{
    RecordingGl gl;
    BuiltAtlas().DrawText(gl, 5, 7, 1, GetParam().text);
    const auto drawn = gl.Named("Bitmap");
    // The count is fatal because the loop below indexes both lists with the same i.
    ASSERT_EQ(drawn.size(), GetParam().cells.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Cell& cell = GetParam().cells[i];
        // Equal addresses mean the very glyph of the atlas was passed, with no copy made.
        EXPECT_EQ(drawn[i].data, GlyphOf(cell)) << i;
        // Every glyph hangs below and right of the raster position.
        EXPECT_EQ(drawn[i].args, (std::vector<double>{cell.width, 12, -3, 13, cell.moveX, cell.moveY})) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Atlas, DrawTextTest, ::testing::ValuesIn(WalkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphAtlas, ClippedTextKeepsTheAdvanceOfBlankedGlyphs)
{
    RecordingGl gl;
    // The limit of 6 has room for the first 6-wide glyph alone. The other three are still sent,
    // with empty bits, so the raster position ends where the full text would have left it.
    BuiltAtlas().DrawTextClipped(gl, 0, 0, 0, "ab\x82\xa0" "c", 6);
    const auto drawn = gl.Named("Bitmap");
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].data, Single('a'));
    for (size_t i = 1; i < 4; ++i) {
        // The bits are read after the call has returned, so the blank glyph must not live in a
        // local buffer of DrawTextClipped.
        const auto* bits = static_cast<const uint8_t*>(drawn[i].data);
        // A 12-wide glyph has 12 rows of two bytes, 24 in all; a 6-wide one has one byte a row, 12
        // in all.
        for (int row = 0; row < 24 / (drawn[i].args[0] == 12 ? 1 : 2); ++row)
            EXPECT_EQ(bits[row], 0) << i;
    }
    // The blanked double-byte glyph still advances by its full 12.
    EXPECT_EQ(drawn[2].args[4], 12);
}

TEST(GlyphAtlas, DrawsNothingBeforeItIsBuilt)
{
    RecordingGl gl;
    GlyphAtlas atlas;
    atlas.DrawText(gl, 0, 0, 0, "abc");
    // Not even the raster position is set.
    EXPECT_TRUE(gl.calls.empty());
}

TEST(GlyphAtlas, RendersVisibleGlyphsForLettersAndKanji)
{
    // Counts the set bits of a glyph, that is, its lit pixels. The space must have none, which
    // shows that the letters' ink is not just noise from the drawing.
    auto inked = [](const uint8_t* glyph, int bytes) {
        int bits = 0;
        for (int i = 0; i < bytes; ++i)
            bits += __builtin_popcount(glyph[i]);
        return bits;
    };
    EXPECT_GT(inked(Single('A'), 12), 0);
    EXPECT_EQ(inked(Single(' '), 12), 0);
    EXPECT_GT(inked(Double(0x88, 0x9f), 24), 0);  // 亜
}

struct DepthCase {
    int depth;
    bool renders;
    // For 16 bits the mask is 0x07: five bits per channel fill the top of the byte, so the low
    // three stay 0. A mask of 0 makes the check pass for any value.
    int lowBits;  // bits a pixel of this depth cannot carry
    friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.depth << " bits"; }
};

class RenderLineTest : public ::testing::TestWithParam<DepthCase> {};

// Whatever the screen holds, every output pixel is one intensity in all four
// bytes, and the white text on black leaves some pixels lit and some dark.
TEST_P(RenderLineTest, ConvertsTheScreenDepth)
{
    TextBitmap bitmap;
    bitmap.width = 256;
    bitmap.height = 32;
    bitmap.Allocate();
    // The returned pixels are not freed here; they belong to the bitmap.
    const uint8_t* pixels = bitmap.RenderLine("Lorix", GetParam().depth);
    ASSERT_EQ(pixels != nullptr, GetParam().renders);
    // Reached with null only when the case expects it, since the assertion above has already
    // compared the two.
    if (!pixels)
        return;
    int lit = 0;
    int dark = 0;
    // Four bytes make a pixel, so the loop visits 256 * 32 = 8192 of them.
    for (int i = 0; i < bitmap.size; i += 4) {
        ASSERT_TRUE(pixels[i] == pixels[i + 1] && pixels[i] == pixels[i + 2] && pixels[i] == pixels[i + 3]) << i;
        ASSERT_EQ(pixels[i] & GetParam().lowBits, 0) << i;
        lit += pixels[i] > 128;
        dark += pixels[i] == 0;
    }
    EXPECT_GT(lit, 50);
    // size / 8 is half the number of pixels, so more than half must be fully black.
    EXPECT_GT(dark, bitmap.size / 8);
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderLineTest,
                         ::testing::Values(DepthCase{16, true, 0x07}, DepthCase{24, true, 0}, DepthCase{32, true, 0},
                                           DepthCase{8, false, 0}));

TEST(TextBitmap, ShallowScreenRowsThatDoNotFitGiveNothing)
{
    TextBitmap bitmap;
    bitmap.width = 2049;  // 24-bit rows padded to whole words no longer fit the buffer
    bitmap.height = 4;
    bitmap.Allocate();
    EXPECT_EQ(bitmap.RenderLine("x", 24), nullptr);
}

TEST(CreditLines, MarkersGiveStylesAndEmptyLinesGiveGaps)
{
    TextBitmap bitmap;
    bitmap.width = 128;
    bitmap.height = 16;
    bitmap.Allocate();
    CreditLines lines;
    lines.lines.resize(3);  // what a former run left is dropped
    // A leading @ gives style 1 and a leading ! style 2. Just one marker is taken off, so "!@x"
    // keeps its @. The break at the end opens one more, empty line, which makes seven.
    PrepareCreditLines(lines, "@Head\n!Second\nplain\n\n@\n!@x\n", bitmap, 32);
    struct Expected {
        const char* text;
        int style;
        bool bitmap;
    };
    // A lone @ keeps its style but has no text left, so it gets no bitmap, just like an empty
    // line.
    const std::vector<Expected> expected{{"Head", 1, true}, {"Second", 2, true}, {"plain", 0, true}, {"", 0, false},
                                         {"", 1, false},    {"@x", 2, true},     {"", 0, false}};
    ASSERT_EQ(lines.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines.lines[i].text, expected[i].text) << i;
        EXPECT_EQ(lines.lines[i].style, expected[i].style) << i;
        // A line with text holds its own full-size picture: 128 * 16 * 4 = 8192 bytes.
        EXPECT_EQ(lines.lines[i].bitmap.size(), expected[i].bitmap ? size_t(bitmap.size) : 0u) << i;
    }
}

TEST(CreditLines, AScreenDepthWithoutConversionLeavesEveryLineBlank)
{
    TextBitmap bitmap;
    bitmap.width = 64;
    bitmap.height = 16;
    bitmap.Allocate();
    CreditLines lines;
    // RenderLine returns null at a depth of 8. The lines are still listed, so their number and
    // order do not depend on the screen.
    PrepareCreditLines(lines, "@Head\ntext", bitmap, 8);
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_TRUE(lines.lines[0].bitmap.empty());
    EXPECT_TRUE(lines.lines[1].bitmap.empty());
}

TEST(CreditsScene, AFrameOfNoTimeMovesNothing)
{
    TextBitmap bitmap;
    bitmap.width = 64;
    bitmap.height = 16;
    bitmap.Allocate();
    CreditsScene scene(CreditsText(), bitmap, 32, 0, [](int) { return CreditTile{}; });
    ASSERT_EQ(scene.Particles().size(), 32u);
    const double scroll = scene.scroll;
    // A copy, because Advance changes the particles in place and a reference would be compared
    // with itself.
    const CreditParticle before = scene.Particles()[7];
    scene.Advance(0, 1000);
    EXPECT_EQ(scene.scroll, scroll);
    EXPECT_EQ(scene.Particles()[7].x, before.x);
    EXPECT_EQ(scene.Particles()[7].c, before.c);
    // A long frame counts as 100 ms.
    scene.Advance(5000, 6000);
    // Scroll moves by 1 per 800 ms, so the capped frame adds 0.125. The particle's c grows by sc
    // per 30 ms.
    EXPECT_DOUBLE_EQ(scene.scroll, scroll + 100 / 800.0);
    EXPECT_DOUBLE_EQ(scene.Particles()[7].c, before.c + 100 / 30.0 * before.sc);
}

TEST(CreditsScene, NoLineIsLookedAtBeforeTheScrollPassesMinusOne)
{
    TextBitmap bitmap;
    bitmap.width = 64;
    bitmap.height = 16;
    bitmap.Allocate();
    CreditsScene scene("@Head", bitmap, 32, 0, [](int) { return CreditTile{}; });
    RecordingGl gl;
    TextureSet textures;
    scene.SetUpState(gl, textures);
    ViewCamera camera;
    camera.Update();
    // DrawFrame returns false at the starting scroll and true at 0.5, where the line is in view.
    EXPECT_FALSE(scene.DrawFrame(gl, camera));
    scene.scroll = 0.5;
    EXPECT_TRUE(scene.DrawFrame(gl, camera));
    // The text has scrolled past only once the scroll passed 5 with nothing drawn.
    EXPECT_FALSE(scene.IsOver(false));
    // Both conditions are needed: at 5.1 the scene is over when nothing was drawn, but goes on
    // while a line still was.
    scene.scroll = 5.1;
    EXPECT_TRUE(scene.IsOver(false));
    EXPECT_FALSE(scene.IsOver(true));
}

}  // namespace
