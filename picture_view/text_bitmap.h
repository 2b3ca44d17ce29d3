#pragma once
// A line of text rendered white on black into 4-byte pixels for the renderer's
// text texture: every byte of a pixel holds the intensity, so uploaded as BGRA the
// text is white with the intensity as its alpha. Rows run top row first.
#include <cstdint>
#include <string_view>
#include <vector>

class TextBitmap {
public:
    bool Allocate();
    // Renders the CP932 text as a screen of that colour depth would hold it and
    // converts it into the pixels; null for a depth other than 16, 24 or 32 bits,
    // or when the screen's rows do not fit the pixel buffer.
    const uint8_t* RenderLine(std::string_view text, int screenDepth);

    bool allocated = false;
    int width = 2048;
    int height = 32;
    std::vector<uint8_t> pixels;
    int size = 0;  // bytes: width x height x 4
};

// The renderer's one text bitmap; the renderer's set-up gives it its size.
TextBitmap& CreditsTextBitmap();
