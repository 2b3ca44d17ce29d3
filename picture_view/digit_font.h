#pragma once
// The renderer's tiny font for numbers, dates and times: 5 x 7 pixel glyphs in
// 8 x 8 cells, bottom row first and the leftmost pixel in the top bit, the order
// a GL bitmap is read in.
#include <array>
#include <cstdint>
#include <string_view>

class GlApi;

using DigitGlyphs = std::array<uint8_t, 1024>;  // 128 glyphs of 8 rows

void BuildDigitFont(DigitGlyphs& font);
const DigitGlyphs& DigitFont();

// Draws from the raster position (x, y, z); cells are 8 x 8 and the pen moves 6
// pixels a character. Codes at or above 128 lie outside the font and draw a blank cell.
void DrawDigits(GlApi& gl, const DigitGlyphs& font, double x, double y, double z, std::string_view text);
void DrawDigitsAt(GlApi& gl, const DigitGlyphs& font, double x, double y, double z, float xOrigin, float yOrigin,
                  std::string_view text);
