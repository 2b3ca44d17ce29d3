/*
 * Paints the free view in layers: background, hour and day lines, the axis, the items in the order
 * given, then the date labels and the selection band. PaintFreeView sets the clip and the font,
 * and hands each item with its ItemQuad geometry to PaintItem, which draws in the item's own
 * turned axes. World x is in days and the axis lies at world y 0. Thumbnails must be loaded
 * beforehand, because nothing here loads them. Helpers that move the painter's axes save and
 * restore its state, so one item's turn cannot leak into the next.
 */
#include "picture_view/free_view_painter.h"

#include "image/lorix_image.h"
#include "library/db_format.h"
#include "picture_view/free_view_rules.h"
#include "picture_view/glyph_atlas.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr ColorRef kAxisColor = 0x404040;
constexpr ColorRef kDayLineColor = 0xC8C8C8;
constexpr ColorRef kHourLineColor = 0xE6E6E6;
constexpr ColorRef kLabelColor = 0x606060;
constexpr ColorRef kHotFrameColor = 0xFF8000;
constexpr ColorRef kBandColor = 0x000000;
// Under five days in sight the hours get lines and labels of their own.
constexpr double kHourLinesBelowDays = 5.0;
// Labels closer than this would run into each other; only every n-th is written.
constexpr int kMinLabelSpacing = 70;

constexpr int kSide = LorixImage::kThumbnailSide;

QColor Colour(ColorRef colour)
{
    return ToQColor(colour);
}

// The stored rows run bottom-up in blue-green-red.
QImage ThumbnailImage(const ThumbnailBuffer* pixels)
{
    // A missing or short buffer gives a null image, which PaintItem replaces with a grey box; the
    // check also keeps the row reads below inside the buffer.
    if (!pixels || pixels->size() < size_t(LorixImage::kThumbnailBytes))
        return {};
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int row = 0; row < kSide; ++row) {
        // Rows are packed without padding, kSide * 3 bytes each, so the top image row reads the
        // last stored one.
        const uint8_t* source = pixels->data() + size_t(kSide - 1 - row) * kSide * 3;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < kSide; ++column, source += 3)
            target[column] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

// Every n-th line gets a label, so that labels stand at least kMinLabelSpacing apart.
int LabelStride(double pixelsPerLine)
{
    // Guards the division below; with no width per line there is no meaningful spacing.
    if (pixelsPerLine <= 0)
        return 1;
    // At 30 pixels per line, 70 / 30 rounds up to 3, so labels stand 90 pixels apart.
    return std::max(1, int(std::ceil(kMinLabelSpacing / pixelsPerLine)));
}

void PaintHourLines(QPainter& painter, const ViewCamera& camera, const QRect& area, int axisY)
{
    const double hour = 1.0 / 24.0;
    const int stride = LabelStride(camera.WorldWidthToPixels(hour));
    // Hours are counted from day 0 of the world, not from the left edge, and only whole hours
    // inside the view are visited.
    const long first = long(std::ceil(camera.worldLeft / hour));
    const long last = long(std::floor(camera.worldRight / hour));
    for (long h = first; h <= last; ++h) {
        // Midnight belongs to PaintDayLines and PaintDayLabels.
        if (h % 24 == 0)
            continue;
        const int x = camera.WorldToPixelX(h * hour);
        painter.setPen(Colour(kHourLineColor));
        painter.drawLine(x, area.top(), x, area.bottom());
        // Testing the absolute hour keeps a label on the same line while the view scrolls;
        // counting from first would make labels jump.
        if (h % stride != 0)
            continue;
        char label[8];
        // The remainder of a negative hour is negative in C++, so 24 is added before the second
        // remainder: hour -1 becomes 23:00.
        std::snprintf(label, sizeof label, "%02ld:00", ((h % 24) + 24) % 24);
        painter.setPen(Colour(kLabelColor));
        painter.drawText(x + 3, axisY - 4, QString::fromLatin1(label));
    }
}

void PaintDayLines(QPainter& painter, const ViewCamera& camera, const QRect& area)
{
    const long first = long(std::ceil(camera.worldLeft));
    const long last = long(std::floor(camera.worldRight));
    painter.setPen(QPen(Colour(kDayLineColor), 3));
    for (long day = first; day <= last; ++day) {
        const int x = camera.WorldToPixelX(double(day));
        painter.drawLine(x, area.top(), x, area.bottom());
    }
}

// Drawn over the items on a patch of the background, so that no thumbnail hides a
// date at any zoom; every n-th line gets one, never two closer than a label's width.
void PaintDayLabels(QPainter& painter, const ViewCamera& camera, const QColor& background)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // The sample text only supplies a width for a full date; the 8 extra pixels leave a gap
    // between neighbours.
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("0000/00/00")) + 8;
    const double pixelsPerDay = camera.WorldWidthToPixels(1.0);
    // The larger stride wins. With 25 pixels per day and a label width of 90, the fixed spacing
    // asks for every 3rd day and the label for every 4th, so every 4th is written.
    const int stride = std::max(LabelStride(pixelsPerDay), pixelsPerDay > 0 ? int(std::ceil(labelWidth / pixelsPerDay)) : 1);
    const int axisY = camera.WorldToPixelY(0.0);
    const long first = long(std::ceil(camera.worldLeft));
    const long last = long(std::floor(camera.worldRight));
    painter.setPen(Colour(kLabelColor));
    for (long day = first; day <= last; ++day) {
        if (day % stride != 0)
            continue;
        const QString label = QString::fromLatin1(DayLabel(double(day)).c_str());
        const QRect patch(camera.WorldToPixelX(double(day)) + 3, axisY + 3, metrics.horizontalAdvance(label) + 2,
                          metrics.height() + 2);
        painter.fillRect(patch, background);
        painter.drawText(patch, Qt::AlignCenter, label);
    }
}

void PaintAxis(QPainter& painter, const ViewCamera& camera, const QRect& area)
{
    const int axisY = camera.WorldToPixelY(0.0);
    // Hour lines go first so that the heavier day lines and the axis cover them where they cross.
    if (camera.worldRight - camera.worldLeft < kHourLinesBelowDays)
        PaintHourLines(painter, camera, area, axisY);
    PaintDayLines(painter, camera, area);
    painter.setPen(QPen(Colour(kAxisColor), 2));
    painter.drawLine(area.left(), axisY, area.right(), axisY);
}

// A note's box was measured in glyph cells (GlyphAtlas::MeasureText), so its lines
// are drawn in the cells' face, one cell high each, scaled with the box and squeezed
// where a face's letters run wider than the cells: every line shows, whole.
void PaintNoteText(QPainter& painter, const QRectF& box, const std::string& text, const FreeViewPaintState& state)
{
    const QSize measured = GlyphAtlas::MeasureText(text);
    // A run of line breaks counts as one separator, so CR LF does not produce an empty line
    // between two lines of text.
    const QStringList lines = FromCp932(text).split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    const QFontMetricsF metrics(state.noteFont);
    // Starting at 1 keeps the division by widest valid when the text has no visible width.
    qreal widest = 1;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // One cell of the measured width is margin, half a cell on each side.
    const qreal room = measured.width() - GlyphAtlas::kCellWidth;
    painter.save();
    painter.translate(box.topLeft());
    // From here on units are those of the measured text, so cell sizes can be used directly
    // whatever the item's scale.
    painter.scale(box.width() / measured.width(), box.height() / measured.height());
    painter.translate(GlyphAtlas::kCellWidth / 2.0, 1);
    // Squeezes horizontally only, and never stretches: with room 100 and a widest line of 125 the
    // factor is 0.8. All lines share it, so their letters stay equally wide.
    painter.scale(std::min<qreal>(1, room / widest), 1);
    painter.setFont(state.noteFont);
    painter.setPen(Colour(state.noteText));
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(0, i * GlyphAtlas::kCellHeight, widest, GlyphAtlas::kCellHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lines[i]);
    painter.restore();
}

void PaintItem(QPainter& painter, const PictureRecord& record, const FreeItemQuad& quad, bool selected, bool hot,
               const FreeViewPaintState& state)
{
    painter.save();
    // With the origin at the item's centre, the turn pivots there and the box is symmetric about
    // zero.
    painter.translate(quad.centerX, quad.centerY);
    // Counter-clockwise on the axis is a negative turn on the screen, whose y runs down.
    painter.rotate(-quad.rotation);
    const QRectF box(-quad.halfWidth, -quad.halfHeight, 2 * quad.halfWidth, 2 * quad.halfHeight);
    if (record.entry.kind == kKindFusen) {
        painter.fillRect(box, Colour(state.noteBack));
        PaintNoteText(painter, box, NoteTextOf(record), state);
    } else {
        const QImage image = ThumbnailImage(record.Thumbnail());
        if (image.isNull())
            painter.fillRect(box, Colour(0xA0A0A0));
        else
            painter.drawImage(box, image);
    }
    // Selection takes precedence over the hot state, so a selected item under the pointer keeps
    // its selection frame.
    const ColorRef frame = selected ? kSelectedFrameColor : hot ? kHotFrameColor : kFrameColor;
    painter.setPen(QPen(Colour(frame), selected ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    // The lock mark is drawn in the turned axes and therefore sits in the item's own bottom right
    // corner.
    if (record.IsLocked()) {
        painter.setPen(Colour(kFrameColor));
        painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("L"));
    }
    painter.restore();
}

}  // namespace

std::string DayLabel(double day)
{
    // Rounding down before the conversion gives the start of the day also for negative values. Day
    // 1.5 becomes 86400 seconds and reads 1970.1.2. UTC is needed because the day lines stand on
    // whole multiples of 86400 seconds.
    const std::time_t seconds = std::time_t(std::floor(day) * 86400.0);
    std::tm utc{};
    // A day that cannot be converted yields an empty label.
    if (!gmtime_r(&seconds, &utc))
        return {};
    char label[32];
    std::snprintf(label, sizeof label, "%02d.%d.%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return label;
}

void PaintFreeView(QPainter& painter, const PictureDb& db, const ViewCamera& camera, const FreeViewPaintState& state)
{
    painter.save();
    painter.setClipRect(state.area);
    painter.fillRect(state.area, Colour(ListBackgroundColor(state.whiteBackground)));
    painter.setFont(state.font);
    PaintAxis(painter, camera, state.area);
    // Set after the axis, for thumbnails that are stretched or turned into their boxes.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int index : state.items) {
        const PictureRecord& record = db.Record(index);
        // A null selection means nothing is selected. The search is linear, so painting costs
        // items times selection size.
        const bool selected =
            state.selection && std::find(state.selection->begin(), state.selection->end(), index) != state.selection->end();
        PaintItem(painter, record, ItemQuad(record, camera, state.timeStepDays), selected, index == state.hotItem,
                  state);
    }
    PaintDayLabels(painter, camera, Colour(ListBackgroundColor(state.whiteBackground)));
    if (state.showBand) {
        painter.setPen(QPen(Colour(kBandColor), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A band dragged up or to the left has its corners swapped; normalizing gives a proper
        // rectangle either way.
        painter.drawRect(QRect(QPoint(state.band.x1, state.band.y1), QPoint(state.band.x2, state.band.y2)).normalized());
    }
    painter.restore();
}
