#pragma once
// The fixed-pitch glyph cells of the program's Shift-JIS text: a single-byte
// character takes one cell, a double-byte character two. The renderer draws text
// from bitmaps of the whole code page, made once; measuring needs none of them.
#include <QFont>
#include <QSize>

#include <cstdint>
#include <string_view>
#include <vector>

class GlApi;

class GlyphAtlas {
public:
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 12;
    // Lead bytes 0x81..0x9F (buffer A) and 0xE0..0xEF (buffer B), each with the
    // trail bytes 0x40..0xFC; 0x7F has a cell although no character uses it.
    static constexpr int kTrailCount = 0xFC - 0x40 + 1;
    static constexpr int kLeadCountA = 0x9F - 0x81 + 1;
    static constexpr int kLeadCountB = 0xEF - 0xE0 + 1;

    virtual ~GlyphAtlas() = default;

    // Size in pixels of a multi-line CP932 text: the widest line plus one
    // cell, and one cell height per line plus 2. A run of CR and LF bytes is
    // one line break, so empty lines do not count.
    static QSize MeasureText(std::string_view text);
    // The face of the cells, one cell high.
    static QFont Font(bool englishUi);

    // Renders every glyph with the fixed-pitch face of the UI language.
    void Build(bool englishUi);
    bool IsBuilt() const { return m_built; }

    // Draws from the raster position (x, y, z), its top-left corner; nothing
    // before Build. CR goes back to the line's start one cell lower; a lead byte
    // without a valid trail byte ends the text.
    void DrawText(GlApi& gl, double x, double y, double z, std::string_view text) const;
    // As DrawText, but glyphs whose pen position reaches maxWidth pixels are blank.
    void DrawTextClipped(GlApi& gl, double x, double y, double z, std::string_view text, int maxWidth) const;

    // Rows of one glyph, bottom row first: 2 bytes a row for a double-byte
    // character, 1 for a single byte. Null for a pair outside the atlas.
    const uint8_t* DoubleByteGlyph(unsigned char lead, unsigned char trail) const;
    const uint8_t* SingleByteGlyph(unsigned char code) const;

private:
    void Walk(GlApi& gl, double x, double y, double z, std::string_view text, int maxWidth) const;

    std::vector<uint8_t> m_glyphsA;
    std::vector<uint8_t> m_glyphsB;
    std::vector<uint8_t> m_singleGlyphs;
    bool m_built = false;
};

// The program's one atlas; the renderer's set-up builds it.
GlyphAtlas& TheGlyphAtlas();
