/*
 * Paints the tab strip and the mouse-gesture overlay from plain data, keeping no state between
 * paints. PaintTabStrip paints a whole frame into one image through DrawTabs, then copies it to
 * the target. DrawTabs lays the background, then the family lines, then each tab through an image
 * of its own, and a dragged tab last, so later layers cover earlier ones. TabOrigins and the loop
 * in DrawTabs walk the slots by the same advance and wrap rule; the lines meet their tabs only
 * while the two agree. DrawGestureOverlay stands apart and draws straight onto the painter it is
 * given.
 */
#include "browser/tab_strip_paint.h"

#include "common/math_helpers.h"
#include "browser/tab_strip_layout.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr ColorRef kBandColor = MakeColorRef(236, 236, 236);
// DrawTab computes the busy shade of this grey from a literal 240, so the two values have to
// change together.
constexpr ColorRef kLightColor = MakeColorRef(240, 240, 240);
constexpr ColorRef kFamilyRootFrame = MakeColorRef(192, 192, 32);
constexpr ColorRef kFamilyLine = MakeColorRef(180, 180, 180);
constexpr ColorRef kLockedText = MakeColorRef(100, 0, 100);
constexpr ColorRef kCountdownText = MakeColorRef(0, 0, 255);
constexpr ColorRef kCountdownCurrent = MakeColorRef(230, 230, 120);
constexpr ColorRef kCountdownOther = MakeColorRef(230, 230, 230);

// Four filled strips one pixel thick lie wholly inside the rectangle, and the painter's pen plays
// no part. Drawing with a pen would bring in its width and Qt's extra pixel at the right and
// bottom.
void FrameRect(QPainter& painter, const QRect& rect, ColorRef colour)
{
    const QColor c = ToQColor(colour);
    painter.fillRect(rect.x(), rect.y(), rect.width(), 1, c);
    painter.fillRect(rect.x(), rect.y() + rect.height() - 1, rect.width(), 1, c);
    painter.fillRect(rect.x(), rect.y(), 1, rect.height(), c);
    painter.fillRect(rect.x() + rect.width() - 1, rect.y(), 1, rect.height(), c);
}

// Who belongs to the family shown: the tabs opened from the same tab as the one under
// the mouse (or the current one), joined to that root.
struct Family {
    // Runs parallel to the scene's tabs, 1 for a member and 0 otherwise. It has full length even
    // when no family is found, because DrawTabs indexes it for each tab.
    std::vector<int> marks;
    // A serial, not an index: the root tab itself may no longer be in the strip.
    int rootSerial = -1;
    bool any = false;
};

Family FindFamily(const TabStripScene& scene)
{
    Family family;
    family.marks.assign(scene.tabs.size(), 0);
    const int count = static_cast<int>(scene.tabs.size());
    // A stale or missing hover index falls back to the current tab, and with neither in range the
    // family stays empty with all marks 0.
    int chosen = scene.hoverTab >= 0 && scene.hoverTab < count ? scene.hoverTab : -1;
    if (chosen == -1 && scene.current >= 0 && scene.current < count)
        chosen = scene.current;
    if (chosen == -1)
        return family;
    const TabStripTab& tab = scene.tabs[chosen];
    // Only one generation counts. With tab 5 opened from nothing and tabs 6 and 7 opened from 5,
    // choosing any of the three gives root 5 and marks 0, 1, 1. A tab 8 opened from 6 belongs to
    // root 6 instead. The root is found by its serial and is not marked as its own child.
    family.rootSerial = tab.OpenerSerial != -1 ? tab.OpenerSerial : tab.Serial;
    for (int i = 0; i < count; ++i) {
        family.marks[i] = scene.tabs[i].OpenerSerial == family.rootSerial ? 1 : 0;
        family.any = family.any || family.marks[i] != 0;
    }
    return family;
}

// Top-left corners of the tabs as they flow in the strip, growing tabs taking only
// the room they have grown to.
std::vector<QPoint> TabOrigins(const TabStripScene& scene, int stripWidth)
{
    std::vector<QPoint> origins;
    origins.reserve(scene.tabs.size());
    int x = 0;
    int y = 0;
    for (const TabStripTab& tab : scene.tabs) {
        origins.emplace_back(x, y);
        x += SlotAdvance(scene.tabWidth, tab.FadeAlpha);
        // The wrap tests room for a full tab, even if the next one is still growing. In a strip
        // 300 wide, tabs of 140 that each advance by 140 start at x 0 and 140; the third would end
        // at 420 and goes to x 0 one row down. The first tab stays at (0, 0) even in a strip
        // narrower than a tab.
        if (x + scene.tabWidth > stripWidth) {
            x = 0;
            y += scene.tabHeight;
        }
    }
    return origins;
}

// The drag offset is added here as well as in DrawTabs, so that the lines follow a tab while it is
// dragged. The index must be valid for both the tabs and the origins.
QPoint TabCentre(const TabStripScene& scene, const std::vector<QPoint>& origins, int index)
{
    QPoint centre = origins[index];
    if (scene.dragState == kDragTab && index == scene.dragSource)
        centre += scene.dragOffset;
    return centre + QPoint(scene.tabWidth / 2, scene.tabHeight / 2);
}

// Each line is an elbow: down or up the root's column to the child's row, then across to the
// child. The tabs are painted over it afterwards, so it shows only in the gaps that DrawTabs
// leaves around marked tabs.
void DrawFamilyLines(QPainter& painter, const TabStripScene& scene, const Family& family,
                     const std::vector<QPoint>& origins, int rootTab)
{
    painter.setPen(QPen(ToQColor(kFamilyLine), 1));
    const QPoint root = TabCentre(scene, origins, rootTab);
    for (size_t i = 0; i < scene.tabs.size(); ++i) {
        if (!family.marks[i])
            continue;
        const QPoint target = TabCentre(scene, origins, static_cast<int>(i));
        painter.drawLine(root, QPoint(root.x(), target.y()));
        painter.drawLine(QPoint(root.x(), target.y()), target);
    }
}

QString TabText(const TabStripTab& tab)
{
    return FromCp932(tab.Title == "about:blank" ? tab.Title : tab.Title + "\n" + tab.URL);
}

// Title on the first line, address on the second, each cut with an ellipsis. Two lines
// stand one font height apart from the box's top, as the tab has room for; one line is
// centred.
void DrawTabText(QPainter& painter, const QRect& box, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Qt reports a pixel size of -1 for a font sized in points; the font's own height then serves
    // as the step.
    const int step = painter.font().pixelSize() > 0 ? painter.font().pixelSize() : metrics.height();
    int baseline = box.y() + metrics.ascent();
    // Centres the span from ascent to descent, not the baseline. In a box 24 high with ascent 10
    // and descent 2 the baseline is at 16, so the text fills 6 to 18.
    if (lines.size() == 1)
        baseline = box.y() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    painter.save();
    // The second line may reach below a low tab's box. The clip is undone by the restore, so that
    // it does not cut what is drawn next.
    painter.setClipRect(box);
    for (const QString& line : lines) {
        painter.drawText(QPoint(box.x(), baseline), metrics.elidedText(line, Qt::ElideRight, box.width()));
        baseline += step;
    }
    painter.restore();
}

// Title and address share one line at the tab's bottom edge, below the thumbnail. The box is the
// whole tab, so the leading blank is what keeps the text off the left frame.
void DrawQuickTabText(QPainter& painter, const QRect& box, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    QString line = QLatin1Char(' ') + text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     metrics.elidedText(line, Qt::ElideRight, box.width()));
}

void DrawCountdown(QPainter& painter, const QRect& box, const std::string& text, bool current)
{
    const QString countdown = QString::fromLatin1(text.c_str());
    // Measured with the same box, flags and font as the drawing below; if they differed, the
    // coloured patch would not lie behind the digits. The patch covers the tab's text where they
    // meet.
    const QRect bounds =
        painter.boundingRect(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, countdown);
    painter.fillRect(bounds, ToQColor(current ? kCountdownCurrent : kCountdownOther));
    painter.setPen(ToQColor(kCountdownText));
    painter.drawText(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, countdown);
}

// Holds references only, so it must not outlive the scene and look passed to DrawTabs. The root
// index is -1 when no family lines are drawn.
struct TabPaint {
    const TabStripScene& scene;
    const TabStripLook& look;
    int rootTab;
};

// One tab into its rectangle, in the order the layers cover each other.
void DrawTab(QPainter& painter, const TabPaint& paint, const QRect& r, int index, int sideMark)
{
    const TabStripScene& scene = paint.scene;
    const TabStripTab& tab = scene.tabs[index];
    const bool closing = scene.closingTab != -1;
    // While a closing box is shown no tab is painted as current in fill, font or frame.
    const bool current = index == scene.current && !closing;
    ColorRef base = current ? kCurrentTabColor : kOtherTabColor;
    ColorRef light = kLightColor;
    if (tab.bBusy) {
        // The factor is drawn anew at each paint, so a busy tab's shade shifts from one repaint to
        // the next. Both gradient ends take the same factor: at 0.75 the light end becomes 180.
        const double t = RandomDouble(0.7, 0.8);
        base = ScaleColor(base, t);
        const int grey = static_cast<int>(t * 240);
        light = MakeColorRef(grey, grey, grey);
    }
    const bool hovered = index == scene.hoverTab;
    // Hovering swaps the two ends of the gradient, which marks the tab without a colour of its
    // own.
    FillVerticalGradient(painter, r, hovered ? light : base, hovered ? base : light, 2, MakeColorRef(255, 255, 255));

    if (tab.SpinnerTicks != 0)
        painter.fillRect(r.x() + 1, r.y() + r.height() - 5, r.width() - 2, 5,
                         ToQColor(BusyBarColor(base, tab.SpinnerTicks)));
    if (sideMark == -1)
        painter.fillRect(r.x(), r.y(), 3, r.height(), ToQColor(kDropMarkColor));
    else if (sideMark == 1)
        painter.fillRect(r.x() + r.width() - 4, r.y(), 4, r.height(), ToQColor(kDropMarkColor));

    int offset = 0;
    if (!tab.Thumbnail.isNull()) {
        // Quick tabs keep a band for the text below the image: a tab 136 high gets a square of 120
        // from y 2 to 122, leaving 14 rows. The image is stretched to the square whatever its
        // proportions.
        const int side = r.height() - (scene.quickTab ? 16 : 4);
        const QRect square(r.x() + 2, r.y() + 2, side, side);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !scene.quickTab);
        painter.drawImage(square, tab.Thumbnail);
        if (scene.quickTab)
            FrameRect(painter, square.adjusted(-1, -1, 1, 1), MakeColorRef(0, 0, 0));
        offset = side + 2;
    }
    if (!scene.quickTab && !tab.Favicon.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(r.x() + offset + 2, r.y() + 2, 16, 16), tab.Favicon);
        offset += 18;
    }

    // The offset sums what stands to the left. In a tab 28 high the thumbnail takes 24, the
    // favicon starts at 28 and the text at 46; with the favicon alone the text starts at 20.
    const QRect textBox = r.adjusted(offset + 2, 2, -2, -2);
    painter.setFont(current ? paint.look.boldFont : paint.look.normalFont);
    painter.setPen(ToQColor(tab.bLocked ? kLockedText : MakeColorRef(0, 0, 0)));
    const QString text = TabText(tab);
    if (scene.quickTab)
        DrawQuickTabText(painter, r, text);
    else
        DrawTabText(painter, textBox, text);
    if (tab.AutoRefreshSeconds != 0)
        DrawCountdown(painter, textBox, CountdownText(tab.AutoRefreshSeconds, tab.LastRefreshTick, scene.now),
                      index == scene.current);

    // Frames come after the fills and images, which they overlap at the edges. A lock outranks the
    // current tab, and that outranks the family root; the 0 is black.
    if (tab.bLocked) {
        FrameRect(painter, r, kLockedOuterFrame);
        FrameRect(painter, r.adjusted(1, 1, -1, -1), kLockedInnerFrame);
    } else {
        const ColorRef frame = current ? kCurrentTabColor : index == paint.rootTab ? kFamilyRootFrame : 0;
        FrameRect(painter, r, frame);
    }
    if (hovered && index == 0) {
        const QRect grip(r.x() + r.width() - 8, r.y() + r.height() - 8, 8, 8);
        painter.fillRect(grip, Qt::white);
        FrameRect(painter, grip, MakeColorRef(0, 0, 0));
    }
}

// Each tab goes through an image of its own, so a growing tab can be drawn whole and
// then scaled about its centre.
void DrawTabBuffered(QPainter& painter, const TabPaint& paint, const QRect& r, int index, int sideMark)
{
    // A marked tab loses 9 pixels of width, so a very narrow slot can come out empty, and a
    // painter cannot open on an image without size.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The pixels start uninitialised, so DrawTab has to cover the whole rectangle. The image also
    // keeps anything drawn too wide from spilling onto the neighbours.
    QImage image(r.size(), QImage::Format_RGB32);
    {
        // The inner scope ends this painter before the image is read.
        QPainter tabPainter(&image);
        DrawTab(tabPainter, paint, QRect(QPoint(0, 0), r.size()), index, sideMark);
    }
    const double alpha = paint.scene.tabs[index].FadeAlpha;
    // The value governs size, not transparency. A full-grown tab is copied pixel for pixel, which
    // keeps its text sharp; smaller values are scaled.
    if (alpha > 0.99) {
        painter.drawImage(r.topLeft(), image);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(FadedRect(r, alpha), image);
}

}  // namespace

TabStripLook MakeTabStripLook(bool english, const QImage& background)
{
    TabStripLook look;
    look.background = background;
    QFont font(english ? QStringLiteral("Tahoma") : QStringLiteral("MS UI Gothic"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    // The look gets its own copy of the font, so turning the same variable bold afterwards leaves
    // this one normal.
    look.normalFont = font;
    font.setWeight(QFont::Bold);
    look.boldFont = font;
    return look;
}

void DrawClosingTab(QPainter& painter, const QRect& slot, double scale, const std::string& text, const QFont& font)
{
    const QRect box = ClosingBox(slot, scale);
    if (box.isEmpty())
        return;
    // The starting grey follows the scale: 1.0 gives 255 and 0.5 gives 127, so the box darkens as
    // it shrinks. The mask keeps the value within a byte.
    const int grey = static_cast<int>(scale * 255) & 0xFF;
    FillVerticalGradient(painter, box, MakeColorRef(grey, grey, grey), MakeColorRef(255, 255, 255), 2,
                         MakeColorRef(255, 255, 255));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect textBox = box.adjusted(2, 2, -2, -2);
    const QFontMetrics metrics(font);
    // The text wraps, so it is cut at twice the box's width, about two lines' worth: a text box 96
    // wide allows 192 pixels.
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     metrics.elidedText(FromCp932(text), Qt::ElideRight, textBox.width() * 2));
    FrameRect(painter, box, MakeColorRef(0, 0, 0));
}

void DrawTabs(QPainter& painter, const QSize& size, const TabStripScene& scene, const TabStripLook& look)
{
    painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(kBandColor));
    if (!look.background.isNull())
        painter.drawTiledPixmap(QRect(QPoint(0, 0), size), QPixmap::fromImage(look.background));

    const Family family = FindFamily(scene);
    const std::vector<QPoint> origins = TabOrigins(scene, size.width());
    int rootTab = -1;
    // The origins leave out the slot of a closing box, so the lines would miss the tabs during
    // that animation and are not drawn. The root may also be gone from the strip; its children are
    // then still inset but get no lines.
    if (family.any && scene.closingTab == -1) {
        for (size_t i = 0; i < scene.tabs.size() && rootTab == -1; ++i) {
            if (scene.tabs[i].Serial == family.rootSerial)
                rootTab = static_cast<int>(i);
        }
        if (rootTab != -1)
            DrawFamilyLines(painter, scene, family, origins, rootTab);
    }

    const TabPaint paint{scene, look, rootTab};
    const int count = static_cast<int>(scene.tabs.size());
    int x = 0;
    int y = 0;
    QRect dragged;
    for (int i = 0; i < count; ++i) {
        // The closed tab has already left the list, so its index now names the tab after it, and
        // the box goes in front of that one.
        if (scene.closingTab == i) {
            DrawClosingTab(painter, QRect(x, y, scene.tabWidth, scene.tabHeight), scene.closingScale,
                           scene.closingTitle, look.normalFont);
            // The slot shrinks with the box, so the following tabs slide into the gap: at scale
            // 0.5 a slot of 140 advances by 70.
            x += static_cast<int>(scene.tabWidth * scene.closingScale);
            if (x + scene.tabWidth > size.width()) {
                x = 0;
                y += scene.tabHeight;
            }
        }
        QRect r(x, y, scene.tabWidth, scene.tabHeight);
        // A slot of 140 by 28 becomes 131 by 26, leaving 5 pixels at the left, 4 at the right and
        // 1 above and below.
        if (family.marks[i])
            r = QRect(x + 5, y + 1, scene.tabWidth - 9, scene.tabHeight - 2);
        // Held back until the loop is done, so that it lies over the other tabs. Its slot still
        // advances below and stays open.
        if (scene.dragState == kDragTab && i == scene.dragSource)
            dragged = r.translated(scene.dragOffset);
        else if (scene.dragState == kDragTab)
            DrawTabBuffered(painter, paint, r, i, DragSideMark(i, scene.dragSource, scene.dropTab, count));
        else
            DrawTabBuffered(painter, paint, r, i, 0);
        x += SlotAdvance(scene.tabWidth, scene.tabs[i].FadeAlpha);
        if (x + scene.tabWidth > size.width()) {
            x = 0;
            y += scene.tabHeight;
        }
    }
    // A closed last tab has no successor to stand in front of, so the loop never reaches its
    // index.
    if (scene.closingTab != -1 && scene.closingTab == count)
        DrawClosingTab(painter, QRect(x, y, scene.tabWidth, scene.tabHeight), scene.closingScale, scene.closingTitle,
                       look.normalFont);
    if (!dragged.isNull())
        DrawTabBuffered(painter, paint, dragged, scene.dragSource, 0);
}

void PaintTabStrip(QPainter& painter, const QPoint& origin, const QSize& size, const TabStripScene& scene,
                   const TabStripLook& look)
{
    if (size.isEmpty())
        return;
    QImage buffer(size, QImage::Format_RGB32);
    {
        QPainter bufferPainter(&buffer);
        // The background fill covers the whole buffer first, which matters because its pixels
        // start uninitialised.
        DrawTabs(bufferPainter, size, scene, look);
    }
    painter.drawImage(origin, buffer);
}

namespace {

constexpr int kGestureSquare = 110;
constexpr int kGestureStep = 20;
constexpr int kGestureMargin = 12;

// Screen y grows downward, so '2' adds to it. An unknown character gives a zero step and the
// stroke stays where it is.
QPoint GestureStep(char direction)
{
    switch (direction) {
    case '2':
        return QPoint(0, kGestureStep);
    case '4':
        return QPoint(-kGestureStep, 0);
    case '6':
        return QPoint(kGestureStep, 0);
    case '8':
        return QPoint(0, -kGestureStep);
    default:
        return QPoint();
    }
}

// The arrowhead points the way of the stroke's last step; a last character that is
// no direction gets none.
QPolygon GestureArrowhead(const QPoint& p, char direction)
{
    const int x = p.x();
    const int y = p.y();
    switch (direction) {
    case '2':
        return QPolygon({QPoint(x - 6, y), QPoint(x, y + 12), QPoint(x + 6, y)});
    case '4':
        return QPolygon({QPoint(x, y - 6), QPoint(x - 12, y), QPoint(x, y + 6)});
    case '6':
        return QPolygon({QPoint(x, y - 6), QPoint(x + 12, y), QPoint(x, y + 6)});
    case '8':
        return QPolygon({QPoint(x - 6, y), QPoint(x, y - 12), QPoint(x + 6, y)});
    default:
        return QPolygon();
    }
}

}  // namespace

void DrawGestureOverlay(QPainter& painter, const QRect& page, const std::string& command, const std::string& stroke,
                        const QFont& font)
{
    if (stroke.empty())
        return;
    // One past the page's last column, where QRect::right() would give the column itself. A page
    // 800 wide from x 0 gets the square from 690 to 799.
    const int right = page.x() + page.width();
    const QRect square(right - kGestureSquare, page.y(), kGestureSquare, kGestureSquare);
    painter.fillRect(square, Qt::black);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square.topLeft() + QPoint(4, 4 + QFontMetrics(font).ascent()), FromCp932(command));

    const QColor colour = command.empty() ? QColor(255, 0, 0) : QColor(0, 255, 0);
    painter.setPen(QPen(colour, 3, Qt::SolidLine));
    // The added 1 makes both edges count, from 12 to 98. From the centre at 55 two steps right
    // reach 95 and a third would reach 115. An arrowhead 12 long at 95 ends at 107, still inside
    // the square.
    const QRect inside(square.x() + kGestureMargin, square.y() + kGestureMargin,
                       square.width() - 2 * kGestureMargin + 1, square.height() - 2 * kGestureMargin + 1);
    QPoint point(square.x() + square.width() / 2, square.y() + square.height() / 2);
    for (char direction : stroke) {
        const QPoint next = point + GestureStep(direction);
        // A stroke that leaves the area stops there: the steps already drawn remain, and no
        // arrowhead follows.
        if (!inside.contains(next))
            return;
        if (next != point)
            painter.drawLine(point, next);
        point = next;
    }
    const QPolygon head = GestureArrowhead(point, stroke.back());
    if (head.isEmpty())
        return;
    // Without this the stroke's pen, 3 wide, would outline the arrowhead and thicken it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(head);
    painter.setBrush(Qt::NoBrush);
}
