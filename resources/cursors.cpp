#include "resources/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <QLineF>

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr int kSide = 32;

// Black strokes with a white rim, so the cursor shows on every background.
QCursor Drawn(const std::function<void(QPainterPath&)>& shape, int hotX, int hotY)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainterPath path;
    shape(path);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.end();
    return QCursor(pixmap, hotX, hotY);
}

void Arrow(QPainterPath& path, QPointF from, QPointF to)
{
    path.moveTo(from);
    path.lineTo(to);
    const QPointF d = (to - from) / std::max(1.0, QLineF(from, to).length()) * 5.0;
    const QPointF normal(-d.y(), d.x());
    path.moveTo(to - d + normal);
    path.lineTo(to);
    path.lineTo(to - d - normal);
}

void Pointer(QPainterPath& path)
{
    path.moveTo(2, 2);
    path.lineTo(2, 18);
    path.lineTo(7, 14);
    path.lineTo(11, 21);
    path.lineTo(13, 20);
    path.lineTo(10, 13);
    path.lineTo(16, 13);
    path.closeSubpath();
}

QCursor Make(int id)
{
    switch (id) {
    case 131:  // rotate: an arc ending in an arrow head
        return Drawn([](QPainterPath& p) {
            p.arcMoveTo(6, 6, 20, 20, 200);
            p.arcTo(6, 6, 20, 20, 200, -250);
            Arrow(p, QPointF(22, 8), QPointF(25, 12));
        }, 16, 16);
    case 132:  // scale: a diagonal double arrow
        return Drawn([](QPainterPath& p) {
            Arrow(p, QPointF(16, 16), QPointF(5, 5));
            Arrow(p, QPointF(16, 16), QPointF(27, 27));
        }, 16, 16);
    case 146:  // depth: a vertical double arrow beside a Z
        return Drawn([](QPainterPath& p) {
            Arrow(p, QPointF(10, 16), QPointF(10, 4));
            Arrow(p, QPointF(10, 16), QPointF(10, 28));
            p.moveTo(17, 10);
            p.lineTo(26, 10);
            p.lineTo(17, 22);
            p.lineTo(26, 22);
        }, 10, 16);
    case 155:  // drag copy: the pointer with a plus
        return Drawn([](QPainterPath& p) {
            Pointer(p);
            p.addRect(18, 18, 11, 11);
            p.moveTo(23.5, 20);
            p.lineTo(23.5, 27);
            p.moveTo(20, 23.5);
            p.lineTo(27, 23.5);
        }, 2, 2);
    case 156:  // drag move: the pointer with a box
        return Drawn([](QPainterPath& p) {
            Pointer(p);
            p.addRect(18, 18, 11, 11);
        }, 2, 2);
    case 163:  // copy/move mode: the pointer with two boxes
        return Drawn([](QPainterPath& p) {
            Pointer(p);
            p.addRect(16, 20, 8, 8);
            p.addRect(21, 16, 8, 8);
        }, 2, 2);
    case 188:  // pan: arrows to the four sides
        return Drawn([](QPainterPath& p) {
            Arrow(p, QPointF(16, 16), QPointF(16, 3));
            Arrow(p, QPointF(16, 16), QPointF(16, 29));
            Arrow(p, QPointF(16, 16), QPointF(3, 16));
            Arrow(p, QPointF(16, 16), QPointF(29, 16));
        }, 16, 16);
    case 190:  // scroll: arrows up and down
        return Drawn([](QPainterPath& p) {
            Arrow(p, QPointF(16, 16), QPointF(16, 3));
            Arrow(p, QPointF(16, 16), QPointF(16, 29));
        }, 16, 16);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace

QCursor ProgramCursor(int id)
{
    static std::map<int, QCursor> made;
    auto found = made.find(id);
    if (found == made.end())
        found = made.emplace(id, Make(id)).first;
    return found->second;
}
