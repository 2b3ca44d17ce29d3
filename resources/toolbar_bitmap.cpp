/*
 * Paints a toolbar's pictures into one image strip. ToolbarBitmap sizes the strip by the buttons
 * that carry a command, then walks the list again and gives each one's cell to DrawPictogram,
 * which picks the shape. Both arrows come from one polygon, mirrored by a sign.
 */
#include "resources/toolbar_bitmap.h"

#include <QPainter>
#include <QPolygonF>

namespace {

// A solid arrow with its point towards `direction` (-1 left, +1 right), filling
// most of the cell so it reads at the toolbar's small size.
void DrawArrow(QPainter& painter, const QRectF& cell, int direction)
{
    const qreal midY = cell.center().y();
    const qreal head = cell.width() * 0.45;
    const qreal tip = direction < 0 ? cell.left() + 2 : cell.right() - 2;
    // The neck lies behind the point in either direction: in a cell from 0.5 to 15.5 a left arrow
    // has its tip at 2.5, neck at 9.25 and tail at 13.5.
    const qreal neck = tip - direction * head;
    const qreal tail = direction < 0 ? cell.right() - 2 : cell.left() + 2;
    const qreal shaft = cell.height() * 0.18;
    QPolygonF arrow;
    arrow << QPointF(tip, midY) << QPointF(neck, cell.top() + 2) << QPointF(neck, midY - shaft)
          << QPointF(tail, midY - shaft) << QPointF(tail, midY + shaft) << QPointF(neck, midY + shaft)
          << QPointF(neck, cell.bottom() - 2);
    painter.drawPolygon(arrow);
}

void DrawPictogram(QPainter& painter, const QRectF& cell, Pictogram picture)
{
    switch (picture) {
    case Pictogram::ArrowLeft:
        DrawArrow(painter, cell, -1);
        break;
    case Pictogram::ArrowRight:
        DrawArrow(painter, cell, +1);
        break;
    case Pictogram::None:
        break;
    }
}

}  // namespace

QImage ToolbarBitmap(const Toolbar& toolbar)
{
    int cells = 0;
    for (const ToolbarButton& button : toolbar.buttons)
        cells += button.command != 0;
    // At least one cell wide, since a QImage of zero width is null and cannot be painted on.
    QImage strip(std::max(cells, 1) * toolbar.buttonWidth, toolbar.buttonHeight, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x40, 0x80), 1));
    painter.setBrush(QColor(0x40, 0x80, 0xD0));
    int index = 0;
    for (const ToolbarButton& button : toolbar.buttons) {
        if (button.command == 0)
            continue;
        QRectF cell(index * toolbar.buttonWidth, 0, toolbar.buttonWidth, toolbar.buttonHeight);
        DrawPictogram(painter, cell.adjusted(0.5, 0.5, -0.5, -0.5), button.picture);
        // Separators take no cell, but a button without a picture keeps a blank one.
        ++index;
    }
    return strip;
}
