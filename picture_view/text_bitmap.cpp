/*
 * Paints a line of text into an image of the requested colour depth, then spreads one intensity
 * byte of each image pixel over the four bytes of an output pixel. Allocate derives the buffer
 * from width and height, and RenderLine paints and converts into it. The pointer RenderLine
 * returns is the object's own buffer, so the next call overwrites it.
 */
#include "picture_view/text_bitmap.h"

#include "platform/codepage.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

QImage::Format ScreenFormat(int depth)
{
    switch (depth) {
    case 16: return QImage::Format_RGB16;
    case 24: return QImage::Format_RGB888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

// A heavy face whose line height is the bitmap's height.
QFont LineFont(int height)
{
    QFont font(QStringLiteral("Arial Black"));
    font.setWeight(QFont::Black);
    font.setPixelSize(height);
    const int lineHeight = QFontMetrics(font).height();
    // The size is scaled down in proportion: for a height of 32 and a line height of 45 it becomes
    // 32 * 32 / 45 = 22. A font's pixel size must be above zero, hence the lower bound of 1.
    if (lineHeight > height)
        font.setPixelSize(std::max(1, height * height / lineHeight));
    return font;
}

void SetPixel(uint8_t* out, uint8_t value)
{
    std::memset(out, value, 4);
}

}  // namespace

// Has to run after width or height is changed and before RenderLine, because size is derived only
// here. The default 2048 x 32 gives 262144 bytes, all zeroed.
bool TextBitmap::Allocate()
{
    allocated = true;
    size = height * width * 4;
    pixels.assign(static_cast<size_t>(size), 0);
    return true;
}

// The conversions keep what the screen's own pixel layouts give: the top bits of
// the high byte of a 16-bit pixel, the first byte of a 24-bit one, and a 32-bit
// pixel whole with its first byte copied into its fourth.
const uint8_t* TextBitmap::RenderLine(std::string_view text, int screenDepth)
{
    const QImage::Format format = ScreenFormat(screenDepth);
    if (format == QImage::Format_Invalid || width <= 0 || height <= 0)
        return nullptr;
    if (static_cast<int>(pixels.size()) != size)
        Allocate();
    QImage screen(width, height, format);
    screen.fill(Qt::black);
    {
        // The inner scope ends the painter before the image's rows are read.
        QPainter painter(&screen);
        painter.setPen(Qt::white);
        painter.setFont(LineFont(height));
        painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, FromCp932(text));
    }
    const int rowBytes = static_cast<int>(screen.bytesPerLine());
    uint8_t* out = pixels.data();
    switch (screenDepth) {
    case 16:
        // QImage pads rows to four bytes, so a 16-bit image passes only at an even width: 2048
        // pixels take 4096 bytes a row, and 32 * 4096 * 2 equals size, while 3 pixels take 8 bytes
        // instead of 6.
        if (height * rowBytes * 2 != size)
            return nullptr;
        for (int y = 0; y < height; ++y) {
            const uchar* row = screen.constScanLine(y);
            for (int x = 0; x < width; ++x, out += 4)
                SetPixel(out, row[2 * x + 1] & 0xF8);
        }
        break;
    case 24:
        if (height * rowBytes / 3 != size / 4)
            return nullptr;
        for (int y = 0; y < height; ++y) {
            const uchar* row = screen.constScanLine(y);
            for (int x = 0; x < width; ++x, out += 4)
                SetPixel(out, row[3 * x]);
        }
        break;
    default:
        for (int y = 0; y < height; ++y) {
            std::memcpy(out, screen.constScanLine(y), static_cast<size_t>(width) * 4);
            // Format_RGB32 holds 0xFF in the fourth byte; without this copy the black background
            // would be as opaque as the text.
            for (int x = 0; x < width; ++x, out += 4)
                out[3] = out[0];
        }
        break;
    }
    return pixels.data();
}

// Created at the first call and shared by every caller, so a changed size or a new line shows
// through each reference.
TextBitmap& CreditsTextBitmap()
{
    static TextBitmap bitmap;
    return bitmap;
}
