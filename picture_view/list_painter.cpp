#include "picture_view/list_painter.h"

#include "image/lorix_image.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSide = LorixImage::kThumbnailSide;
constexpr int kRowBytes = kSide * 3;
constexpr int kHeaderX = 5;

QRect ToQRect(const ItemRect& rect)
{
    return QRect(QPoint(rect.left, rect.top), QSize(rect.right - rect.left, rect.bottom - rect.top));
}

void Fill(QPainter& painter, const ItemRect& rect, ColorRef colour)
{
    painter.fillRect(ToQRect(rect), ToQColor(colour));
}

// One row of thumbnail pixels, stored blue, green, red, into the window's 0xAARRGGBB
// pixels. Read as little-endian words, the stored bytes already sit where those
// pixels want them: four pixels come from three words by shifts alone, which is
// twice as fast as a byte at a time over the thumbnails a list shows at each paint.
void ConvertThumbnailRow(const uint8_t* source, QRgb* target, int width)
{
    int column = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; column + 4 <= width; column += 4, source += 12) {
            uint32_t words[3];
            std::memcpy(words, source, sizeof(words));
            target[column] = 0xFF000000u | (words[0] & 0xFFFFFFu);
            target[column + 1] = 0xFF000000u | (words[0] >> 24) | ((words[1] & 0xFFFFu) << 8);
            target[column + 2] = 0xFF000000u | (words[1] >> 16) | ((words[2] & 0xFFu) << 16);
            target[column + 3] = 0xFF000000u | (words[2] >> 8);
        }
    }
    for (; column < width; ++column, source += 3)
        target[column] = qRgb(source[2], source[1], source[0]);
}

// Selection lookups per drawn item stay cheap however many records are selected.
class SelectionSet {
public:
    explicit SelectionSet(const std::vector<int>* selection)
    {
        if (selection)
            m_sorted = *selection;
        std::sort(m_sorted.begin(), m_sorted.end());
    }
    bool Contains(int index) const { return std::binary_search(m_sorted.begin(), m_sorted.end(), index); }

private:
    std::vector<int> m_sorted;
};

void DrawTextIn(QPainter& painter, const ItemRect& rect, std::string_view text, int flags)
{
    painter.drawText(ToQRect(rect), flags, FromCp932(text));
}

// One line, cut with an ellipsis where it does not fit.
void DrawEndEllipsis(QPainter& painter, const ItemRect& rect, std::string_view text)
{
    const QString elided =
        painter.fontMetrics().elidedText(FromCp932(text), Qt::ElideRight, std::max(0, rect.right - rect.left));
    painter.drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
}

std::string DetailText(const PictureRecord& record)
{
    std::string text(record.title.empty() ? std::string_view("-") : record.title.View());
    text += "\r\n";
    text += record.url.empty() ? "-" : record.url;
    text += "\r\n";
    if (record.keywords.empty())
        text += "-";
    for (std::string_view keyword : record.keywords)
        (text += keyword) += " ";
    return text;
}

// The caption under a thumbnail of the grid. Its box is at least a line of the font
// tall: a box of the 12 pixels a 12-pixel Windows face needs cuts the descenders of
// the taller faces that stand in for it here.
ItemRect GridCaptionRect(const ItemRect& image, int lineHeight)
{
    const int top = image.bottom + 2;
    return {image.left, top, image.right, top + std::max(12, lineHeight)};
}

// The grid's hot bar reaches a pixel below the caption, as it does under a 12-pixel one.
ItemRect HotBarRect(const ListGeometry& geometry, const CellPlacement& cell, int lineHeight)
{
    const ItemRect& image = cell.image;
    switch (geometry.style) {
    case ListStyle::kCompact:
        return {geometry.leftX - 1, image.top - 2, cell.titleWidth + geometry.cell + 12, image.bottom + 2};
    case ListStyle::kDetail: return {0, image.top - 2, geometry.itemWidth, image.bottom + 2};
    case ListStyle::kGrid: break;
    }
    return {image.left - 4, image.top - 4, image.right + 4, GridCaptionRect(image, lineHeight).bottom + 1};
}

void DrawCaption(QPainter& painter, const ListGeometry& geometry, const ItemRect& image, const PictureRecord& record)
{
    const int e = geometry.cell;
    const int x = image.left;
    const int y = image.top;
    const int lineHeight = painter.fontMetrics().height();
    switch (geometry.style) {
    case ListStyle::kCompact:
        DrawEndEllipsis(painter, {x + e + 2, y + 2, x + geometry.itemWidth - 8, y + 2 + std::max(e, lineHeight)},
                        record.title);
        break;
    case ListStyle::kDetail:
        DrawTextIn(painter, {x + e + 5, y, x + e + 5 + geometry.itemWidth, y + e}, DetailText(record),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        break;
    case ListStyle::kGrid:
        DrawEndEllipsis(painter, GridCaptionRect(image, lineHeight), record.title);
        break;
    }
}

// A frame drawn inside the image and a shadow along its bottom and right, just
// outside it. A locked record that is selected shows neither: the missing frame is
// how the lock shows.
void DrawFrame(QPainter& painter, const ItemRect& image, bool selected, bool locked)
{
    if (selected && locked)
        return;
    const ColorRef frame = selected ? kSelectedFrameColor : kFrameColor;
    const ColorRef shadow = selected ? kSelectedShadowColor : kShadowColor;
    const int x = image.left;
    const int y = image.top;
    const int e = image.right - image.left;
    Fill(painter, {x, y, x + e, y + 1}, frame);
    Fill(painter, {x, y + e - 1, x + e, y + e}, frame);
    Fill(painter, {x, y, x + 1, y + e}, frame);
    Fill(painter, {x + e - 1, y, x + e, y + e}, frame);
    Fill(painter, {x + 1, y + e, x + e + 1, y + e + 1}, shadow);
    Fill(painter, {x + e, y + 1, x + e + 1, y + e + 1}, shadow);
}

void PaintCell(QPainter& painter, const ListGeometry& geometry, const CellPlacement& cell, const PictureRecord& record,
               bool selected, bool hot)
{
    if (hot)
        Fill(painter, HotBarRect(geometry, cell, painter.fontMetrics().height()), kHotBarColor);
    const bool favicon =
        geometry.style == ListStyle::kCompact && record.faviconState == kFaviconLoaded && record.Favicon();
    if (favicon)
        record.Favicon()->Draw(painter, ToQRect(cell.image), false);
    else
        BlitThumbnail128(painter, cell.image, record.Thumbnail());
    painter.setPen(ToQColor(selected ? kSelectedCaptionColor : kCaptionColor));
    DrawCaption(painter, geometry, cell.image, record);
    if (!favicon)
        DrawFrame(painter, cell.image, selected, record.IsLocked());
}

// The cell shows as much of the note's text as fits.
void PaintNoteCell(QPainter& painter, const ListGeometry& geometry, const CellPlacement& cell,
                   const PictureRecord& record, const ListPaintState& state, bool selected, bool hot)
{
    if (hot)
        Fill(painter, HotBarRect(geometry, cell, painter.fontMetrics().height()), kHotBarColor);
    Fill(painter, cell.image, state.noteBack);
    if (const std::string text = NoteTextOf(record); !text.empty()) {
        painter.save();
        painter.setClipRect(ToQRect(cell.image));
        painter.setPen(ToQColor(state.noteText));
        const ItemRect inside{cell.image.left + 2, cell.image.top + 1, cell.image.right - 2, cell.image.bottom - 1};
        DrawTextIn(painter, inside, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        painter.restore();
    }
    DrawFrame(painter, cell.image, selected, record.IsLocked());
}

void PaintHeaders(QPainter& painter, const ListLayout& layout, const ListPaintState& state)
{
    if (layout.headers.empty())
        return;
    painter.setFont(state.fontBig);
    painter.setPen(ToQColor(kCaptionColor));
    const QFontMetrics metrics(state.fontBig);
    for (const HeaderPlacement& header : layout.headers)
        painter.drawText(QPoint(kHeaderX, header.y + metrics.ascent()), FromCp932(header.label));
    painter.setFont(state.fontNormal);
}

void PaintBand(QPainter& painter, const BandCorners& band)
{
    QPen pen(Qt::black, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawLine(band.x1, band.y1, band.x2, band.y1);
    painter.drawLine(band.x2, band.y1, band.x2, band.y2);
    painter.drawLine(band.x2, band.y2, band.x1, band.y2);
    painter.drawLine(band.x1, band.y2, band.x1, band.y1);
}

}  // namespace

std::string NoteTextOf(const PictureRecord& record)
{
    const ThumbnailBuffer* note = record.Thumbnail();
    if (!note || note->empty())
        return {};
    const auto* bytes = reinterpret_cast<const char*>(note->data());
    std::string text(bytes, strnlen(bytes, note->size()));
    std::erase(text, '\r');  // never a trail byte; the LF alone breaks the line
    return text;
}

ColorRef ListBackgroundColor(bool whiteBackground)
{
    return whiteBackground ? kPageFoundBackground : kPageNotFoundBackground;
}

void PaintListBackground(QPainter& painter, const ItemRect& area, bool whiteBackground)
{
    Fill(painter, area, ListBackgroundColor(whiteBackground));
}

void PaintListLayout(QPainter& painter, const ListLayout& layout, const PictureDb& db, const ListPaintState& state)
{
    painter.setFont(state.fontNormal);
    PaintHeaders(painter, layout, state);
    const SelectionSet selection(state.selection);
    for (const CellPlacement& cell : layout.cells) {
        if (!cell.loaded || cell.index < 0 || cell.index >= db.Count())
            continue;
        const PictureRecord& record = db.Record(cell.index);
        const bool selected = selection.Contains(cell.index);
        const bool hot = cell.index == state.hotItem;
        if (record.entry.kind == kKindFusen)
            PaintNoteCell(painter, layout.geometry, cell, record, state, selected, hot);
        else
            PaintCell(painter, layout.geometry, cell, record, selected, hot);
    }
    if (state.showBand)
        PaintBand(painter, state.band);
}

// The thumbnail rows run bottom-up, so the top row of the picture is the last row
// of the buffer; only the part the rectangle shows is converted.
void BlitThumbnail128(QPainter& painter, const ItemRect& rect, const ThumbnailBuffer* pixels)
{
    if (!pixels || pixels->size() < size_t(LorixImage::kThumbnailBytes))
        return;
    const int width = std::clamp(rect.right - rect.left, 0, kSide);
    const int height = std::clamp(rect.bottom - rect.top, 0, kSide);
    if (width == 0 || height == 0)
        return;
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        ConvertThumbnailRow(pixels->data() + size_t(kSide - 1 - row) * kRowBytes,
                            reinterpret_cast<QRgb*>(image.scanLine(row)), width);
    painter.drawImage(QPoint(rect.left, rect.top), image);
}
