/*
 * Turns a small table of column-wise glyphs into the row-wise bitmaps the GL reads, and draws text
 * with them. The font is built once, on first use, and shared afterwards; both drawing functions
 * end in the same loop, which relies on the GL to advance the pen.
 */
#include "picture_view/digit_font.h"

#include "picture_view/gl_api.h"

namespace {

struct DigitGlyph {
    char character;
    uint8_t columns[5];  // column 0 leftmost; bit 0 the top row
};

constexpr DigitGlyph kGlyphs[] = {
    {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
    {'0', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
    {'2', {0x72, 0x49, 0x49, 0x49, 0x46}}, {'3', {0x22, 0x41, 0x49, 0x49, 0x36}},
    {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
    {'6', {0x3E, 0x49, 0x49, 0x49, 0x32}}, {'7', {0x03, 0x01, 0x61, 0x19, 0x07}},
    {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x26, 0x49, 0x49, 0x49, 0x3E}},
    {':', {0x00, 0x00, 0x12, 0x00, 0x00}},
};

}  // namespace

// Column j becomes bit 7 - j of every row; bit k of a column (k = 0 the top row)
// lands in row 7 - k, since the GL reads the bottom row first.
void BuildDigitFont(DigitGlyphs& font)
{
    // Rows are built by OR, so they must start clear; characters without a glyph stay blank.
    font.fill(0);
    for (const DigitGlyph& glyph : kGlyphs) {
        // Eight bytes per character code: "0" is code 48 and starts at byte 384.
        uint8_t* rows = font.data() + 8 * static_cast<unsigned char>(glyph.character);
        for (int column = 0; column < 5; ++column) {
            for (int bit = 0; bit < 8; ++bit) {
                if (glyph.columns[column] & (1u << bit))
                    rows[7 - bit] |= static_cast<uint8_t>(1u << (7 - column));
            }
        }
    }
}

const DigitGlyphs& DigitFont()
{
    static const DigitGlyphs font = [] {
        DigitGlyphs built;
        BuildDigitFont(built);
        return built;
    }();
    return font;
}

void DrawDigits(GlApi& gl, const DigitGlyphs& font, double x, double y, double z, std::string_view text)
{
    DrawDigitsAt(gl, font, x, y, z, 0.0f, 0.0f, text);
}

void DrawDigitsAt(GlApi& gl, const DigitGlyphs& font, double x, double y, double z, float xOrigin, float yOrigin,
                  std::string_view text)
{
    gl.RasterPos(x, y, z);
    for (char c : text) {
        // Without the cast a signed char above 127 would give a negative index. Code 0 has no
        // glyph, so it draws nothing but still moves the pen.
        unsigned code = static_cast<unsigned char>(c);
        if (code >= 128)
            code = 0;
        gl.Bitmap(8, 8, xOrigin, yOrigin, 6.0f, 0.0f, font.data() + 8 * code);
    }
}
