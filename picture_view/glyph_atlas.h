#pragma once
// The fixed-pitch glyph cells of the program's Shift-JIS text: a single-byte
// character takes one cell, a double-byte character two.
#include <QSize>

#include <string_view>

class GlyphAtlas {
public:
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 12;

    // Size in pixels of a multi-line CP932 text: the widest line plus one
    // cell, and one cell height per line plus 2. A run of CR and LF bytes is
    // one line break, so empty lines do not count.
    static QSize MeasureText(std::string_view text);
};
