#include "picture_view/glyph_atlas.h"

#include <algorithm>

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

// Every byte other than a line break is one cell wide, so a double-byte
// character counts two cells without being decoded.
QSize GlyphAtlas::MeasureText(std::string_view text)
{
    int lineWidth = 0;
    int widest = 0;
    int breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
            lineWidth += kCellWidth;
            widest = std::max(widest, lineWidth);
            continue;
        }
        if (i == 0 || !IsLineBreak(text[i - 1]))
            ++breaks;
        lineWidth = 0;
    }
    return {widest + kCellWidth, breaks * kCellHeight + kCellHeight + 2};
}
