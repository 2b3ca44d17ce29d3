/*
 * Rasterises fixed-pitch glyphs with QPainter into one-bit buffers and draws CP932 text from them
 * as GL bitmaps. Build fills the buffers, the two glyph lookups compute pointers into them, and
 * Walk does the drawing for both DrawText variants, working on raw bytes without decoding. Build
 * must run before anything is drawn, while MeasureText and Font work without it.
 */
#include "picture_view/glyph_atlas.h"

#include "picture_view/gl_api.h"
#include "platform/codepage.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr int kW = GlyphAtlas::kCellWidth;
constexpr int kH = GlyphAtlas::kCellHeight;
// The raster position is the line's top-left corner: a glyph's lower-left corner
// lies half a cell right of it and one cell and a pixel below.
constexpr float kOriginX = -(kW / 2);
// GL subtracts the origin, so -3 and 13 put the glyph's lower-left corner 3 pixels right of the
// raster position and 13 below it.
constexpr float kOriginY = kH + 1;
// Its 24 bytes cover the larger cell, 12 rows of 2 bytes, so it can stand in for either kind of
// glyph.
constexpr uint8_t kBlank[2 * kH] = {};

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsAtlasLead(unsigned char c)
{
    // These ranges match the two double-byte buffers. The bytes between them, 0xA0..0xDF, are
    // single-byte characters, among them the half-width katakana.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// Draws the text into a black cell of `cellWidth` pixels and appends its rows,
// bottom row first, as `rowBytes` bytes each with the leftmost pixel in the top bit.
void RenderGlyph(QImage& cell, const QFont& font, const QString& text, int rowBytes, uint8_t* out)
{
    // One cell image serves many glyphs, so the previous one must be wiped.
    cell.fill(0);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&cell);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, cell.width(), cell.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    for (int row = 0; row < kH; ++row) {
        const uchar* line = cell.constScanLine(kH - 1 - row);
        for (int x = 0; x < cell.width(); ++x) {
            // Grey from antialiasing becomes on or off at 128. Pixel 9 sets bit 0x40 of the row's
            // second byte; since bits are only ever added, the buffer must start zeroed.
            if (line[x] >= 128)
                out[row * rowBytes + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
    }
}

void BuildDoubleByteBuffer(std::vector<uint8_t>& buffer, unsigned char firstLead, int leadCount, const QFont& font)
{
    buffer.assign(static_cast<size_t>(kH) * 2 * leadCount * GlyphAtlas::kTrailCount, 0);
    QImage cell(2 * kW, kH, QImage::Format_Grayscale8);
    uint8_t* out = buffer.data();
    for (int lead = firstLead; lead < firstLead + leadCount; ++lead) {
        // The pointer advances for 0x7F too, which keeps the layout linear, as the index formula
        // in DoubleByteGlyph requires.
        for (int trail = 0x40; trail <= 0xFC; ++trail, out += 2 * kH) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            RenderGlyph(cell, font, FromCp932(std::string_view(pair, 2)), 2, out);
        }
    }
}

}  // namespace

// Every byte other than a line break is one cell wide, so a double-byte
// character counts two cells without being decoded.
QFont GlyphAtlas::Font(bool englishUi)
{
    QFont font(englishUi ? QStringLiteral("Lucida Console") : QStringLiteral("ＭＳゴシック"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // A pixel size, unlike a point size, does not depend on the screen's resolution.
    font.setPixelSize(kH);
    return font;
}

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
        // Only the first byte of a run counts: "abc\r\n\r\nde" has one break and measures 24 by
        // 26. A break at the end of the text counts as well.
        if (i == 0 || !IsLineBreak(text[i - 1]))
            ++breaks;
        lineWidth = 0;
    }
    return {widest + kCellWidth, breaks * kCellHeight + kCellHeight + 2};
}

void GlyphAtlas::Build(bool englishUi)
{
    const QFont font = GlyphAtlas::Font(englishUi);
    BuildDoubleByteBuffer(m_glyphsA, 0x81, kLeadCountA, font);
    BuildDoubleByteBuffer(m_glyphsB, 0xE0, kLeadCountB, font);
    m_singleGlyphs.assign(static_cast<size_t>(kH) * 256, 0);
    QImage cell(kW, kH, QImage::Format_Grayscale8);
    for (int code = 0; code < 256; ++code) {
        // Code 0 would end the text before it is drawn.
        const char byte = static_cast<char>(code == 0 ? 1 : code);
        RenderGlyph(cell, font, FromCp932(std::string_view(&byte, 1)), 1, m_singleGlyphs.data() + kH * code);
    }
    m_built = true;
}

const uint8_t* GlyphAtlas::DoubleByteGlyph(unsigned char lead, unsigned char trail) const
{
    if (!m_built || trail < 0x40 || trail > 0xFC)
        return nullptr;
    // For the pair 0x82 0xA0 the index is 1 * 189 + 96 = 285, so the glyph starts at byte 6840.
    if (lead >= 0x81 && lead <= 0x9F)
        return m_glyphsA.data() + 2 * kH * ((lead - 0x81) * kTrailCount + (trail - 0x40));
    if (lead >= 0xE0 && lead <= 0xEF)
        return m_glyphsB.data() + 2 * kH * ((lead - 0xE0) * kTrailCount + (trail - 0x40));
    return nullptr;
}

const uint8_t* GlyphAtlas::SingleByteGlyph(unsigned char code) const
{
    return m_built ? m_singleGlyphs.data() + kH * code : nullptr;
}

void GlyphAtlas::DrawText(GlApi& gl, double x, double y, double z, std::string_view text) const
{
    Walk(gl, x, y, z, text, INT_MAX);
}

void GlyphAtlas::DrawTextClipped(GlApi& gl, double x, double y, double z, std::string_view text, int maxWidth) const
{
    Walk(gl, x, y, z, text, maxWidth);
}

// The raster position is set once and then moved by each Bitmap call; pen mirrors its distance
// from the line's start.
void GlyphAtlas::Walk(GlApi& gl, double x, double y, double z, std::string_view text, int maxWidth) const
{
    if (!m_built)
        return;
    gl.RasterPos(x, y, z);
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // A line feed moves nothing, so CR LF advances one line, through its CR.
        if (ch == '\n')
            continue;
        if (ch == '\r') {
            // The space glyph only carries the move: after two single-byte characters it goes 12
            // pixels back and 12 down.
            gl.Bitmap(kW, kH, kOriginX, kOriginY, static_cast<float>(-pen), -kH, SingleByteGlyph(' '));
            pen = 0;
            continue;
        }
        const uint8_t* glyph = nullptr;
        int width = kW;
        if (IsAtlasLead(ch)) {
            if (i + 1 >= text.size())
                return;
            glyph = DoubleByteGlyph(ch, static_cast<unsigned char>(text[i + 1]));
            if (!glyph)
                return;
            width = 2 * kW;
            ++i;
        } else {
            glyph = SingleByteGlyph(ch);
        }
        // Blanks are drawn instead of stopping, so that a later CR can reset pen and the next line
        // shows. The start of a glyph decides: with maxWidth 15 the cell at 12 is still drawn, up
        // to 18.
        if (pen >= maxWidth)
            glyph = kBlank;
        // Rows are packed in 1 or 2 bytes, so the unpack alignment must be 1 here, as
        // TextureSet::Create leaves it.
        gl.Bitmap(width, kH, kOriginX, kOriginY, static_cast<float>(width), 0.0f, glyph);
        pen += width;
    }
}

GlyphAtlas& TheGlyphAtlas()
{
    static GlyphAtlas atlas;
    return atlas;
}
