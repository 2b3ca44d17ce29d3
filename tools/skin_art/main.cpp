// Draws the picture window's button-bar skin "lorix_ui_1.bmp" and its two
// backgrounds "lorix_ui_1_bg_jp.bmp" and "lorix_ui_1_bg_en.bmp" into the folder
// named on the command line.
#include "platform/safe_file.h"
#include "tools/skin_art/pictograms.h"
#include "tools/skin_art/skin_layout.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace skin_art {
namespace {

// The bar reads pure green as a frame and pure magenta as see-through.
const QColor kFrameGreen(0, 255, 0);
const QColor kMagenta(255, 0, 255);

struct FaceColours {
    QColor top;
    QColor bottom;
};

// There is no default case, so a compiler can warn when a new group gets no colours. The return
// after the switch yields two invalid colours for a value outside the enumerators.
FaceColours ColoursOf(Group group)
{
    switch (group) {
    case Group::kLayout: return {QColor(78, 112, 168), QColor(46, 72, 124)};
    case Group::kView: return {QColor(62, 134, 122), QColor(36, 94, 86)};
    case Group::kBrowser: return {QColor(110, 100, 156), QColor(74, 64, 116)};
    }
    return {};
}

// Anti-aliased strokes must never hit a reserved colour by chance.
void KeepOffReservedColours(QImage& image)
{
    // One step in one channel is invisible to the eye, but enough to stop the bar reading the
    // pixel as reserved. Intended green and magenta have to be written after this pass, or it
    // would change them too.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == kFrameGreen)
                image.setPixelColor(x, y, QColor(0, 254, 0));
            else if (c == kMagenta)
                image.setPixelColor(x, y, QColor(254, 0, 255));
        }
    }
}

// The inside of a frame: a mid-tone gradient with the pictogram centred, its
// corner pixels see-through so the face looks rounded.
QImage DrawFace(const FrameSlot& slot)
{
    // A slot's size includes its one-pixel frame on all sides, so a slot 30 wide leaves a face 28
    // wide.
    const int width = slot.width - 2;
    const int height = slot.height - 2;
    QImage face(width, height, QImage::Format_RGB888);
    QPainter painter(&face);
    const FaceColours colours = ColoursOf(slot.group);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, colours.top);
    gradient.setColorAt(1, colours.bottom);
    painter.fillRect(face.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pictograms are laid out in a box of 16 by 16. A face 28 wide moves the box 6 to the right;
    // an odd width of 27 moves it 5.5, which puts its edges between pixels.
    painter.translate((width - 16) / 2.0, (height - 16) / 2.0);
    DrawPictogram(painter, slot.pictogram);
    // The painter has to let go of the image before its pixels are read and written directly.
    painter.end();
    KeepOffReservedColours(face);
    for (QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
        face.setPixelColor(corner, kMagenta);
    return face;
}

void DrawFrame(QImage& skin, const FrameSlot& slot)
{
    // Both edges are inclusive: a slot at 10 with width 30 has its last column at 39.
    const int right = slot.left + slot.width - 1;
    const int bottom = slot.top + slot.height - 1;
    for (int x = slot.left; x <= right; ++x) {
        skin.setPixelColor(x, slot.top, kFrameGreen);
        skin.setPixelColor(x, bottom, kFrameGreen);
    }
    for (int y = slot.top; y <= bottom; ++y) {
        skin.setPixelColor(slot.left, y, kFrameGreen);
        skin.setPixelColor(right, y, kFrameGreen);
    }
}

QImage DrawSkin()
{
    QImage skin(kSkinWidth, kSkinHeight, QImage::Format_RGB888);
    // Whatever no slot covers stays see-through.
    skin.fill(kMagenta);
    QPainter painter(&skin);
    // Faces are copied without blending, so their magenta corners arrive exact.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const FrameSlot& slot : kSlots)
        painter.drawImage(slot.left + 1, slot.top + 1, DrawFace(slot));
    painter.end();
    // Frames are written as plain pixels once the painter has ended, so no smoothing can shade the
    // pure green.
    for (const FrameSlot& slot : kSlots)
        DrawFrame(skin, slot);
    return skin;
}

struct GroupSpan {
    int left;
    int right;
};

GroupSpan SpanOf(Group group)
{
    // The span starts inside out, so the first slot found replaces both ends. The right end is
    // exclusive: slots at 4 and 36, each 30 wide, give 4 to 66. A group without slots keeps the
    // inverted span.
    GroupSpan span{kSkinWidth, 0};
    for (const FrameSlot& slot : kSlots) {
        if (slot.group != group)
            continue;
        span.left = std::min(span.left, slot.left);
        span.right = std::max(span.right, slot.left + slot.width);
    }
    return span;
}

// The backgrounds differ only in the group labels under the buttons.
QImage DrawBackground(const QStringList& labels)
{
    // The new image holds undefined pixels until the gradient fills all of it.
    QImage background(kSkinWidth, kSkinHeight, QImage::Format_RGB888);
    QPainter painter(&background);
    QLinearGradient gradient(0, 0, 0, kSkinHeight);
    gradient.setColorAt(0, QColor(170, 174, 182));
    gradient.setColorAt(0.65, QColor(142, 146, 156));
    gradient.setColorAt(1, QColor(118, 122, 132));
    painter.fillRect(background.rect(), gradient);

    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")});
    // A size in pixels keeps the labels the same height whatever the screen's resolution setting.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The labels are matched to this order by index, so the list passed in needs three entries in
    // the same order.
    const Group groups[] = {Group::kLayout, Group::kView, Group::kBrowser};
    const int labelTop = kFrameTop + kFrameHeight + 2;
    for (int i = 0; i < 3; ++i) {
        const GroupSpan span = SpanOf(groups[i]);
        painter.setPen(QColor(96, 100, 110));
        // The right end is exclusive, so taking off 3 leaves two pixels free at both ends: a span
        // of 4 to 66 gets a line from 6 to 63.
        painter.drawLine(span.left + 2, labelTop + 1, span.right - 3, labelTop + 1);
        painter.setPen(QColor(32, 34, 42));
        painter.drawText(QRect(span.left, labelTop + 2, span.right - span.left, kSkinHeight - labelTop - 3),
                         Qt::AlignCenter, labels[i]);
        if (i > 0) {
            // A divider stands half a gap before each group but the first. A dark line with a
            // light one to its right looks like a groove.
            const int x = span.left - kGroupGap / 2;
            painter.setPen(QColor(104, 108, 118));
            painter.drawLine(x, 3, x, kSkinHeight - 4);
            painter.setPen(QColor(196, 200, 208));
            painter.drawLine(x + 1, 3, x + 1, kSkinHeight - 4);
        }
    }
    painter.end();
    return background;
}

bool SaveBmp(const QImage& image, const QString& path)
{
    // The picture is encoded in memory first, so a failed encoding never reaches the file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP") ||
        !WriteFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())))) {
        std::fprintf(stderr, "skin_art: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace
}  // namespace skin_art

int main(int argc, char** argv)
{
    using namespace skin_art;
    // This must come before the application object, which reads the variable as it is made. The 0
    // keeps a value already set by the caller; otherwise no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Qt has already taken its own options out of argc, so this counts what is left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lorix_skin_art <program folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList japanese{QStringLiteral("レイアウト"), QStringLiteral("表示"), QStringLiteral("ブラウザ")};
    const QStringList english{QStringLiteral("Layout"), QStringLiteral("View"), QStringLiteral("Browser")};
    // The first failure skips the remaining pictures, but those already saved stay.
    const bool saved = SaveBmp(DrawSkin(), folder.filePath(QStringLiteral("lorix_ui_1.bmp"))) &&
                       SaveBmp(DrawBackground(japanese), folder.filePath(QStringLiteral("lorix_ui_1_bg_jp.bmp"))) &&
                       SaveBmp(DrawBackground(english), folder.filePath(QStringLiteral("lorix_ui_1_bg_en.bmp")));
    return saved ? 0 : 1;
}
