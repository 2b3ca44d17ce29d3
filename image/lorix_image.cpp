/*
 * Moves a picture between files, byte buffers, Qt images and painters, holding it as bottom-up BGR
 * rows with an optional separate alpha plane. Loading and decoding first try a direct copy when
 * the caller names the BMP format, and otherwise pass through ReadWith and FromQImage; encoding
 * and drawing go the other way through ToQImage. Create sets the size fields and the pixel buffer
 * together and Clear empties them together, so the row and pixel accessors can compute offsets
 * from those fields. Qt counts rows from the top, so both conversions reverse the row order.
 */
#include "image/lorix_image.h"

#include "platform/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Qt's name for each format id it has a codec for; PNM is written as PPM,
// and the PPM reader takes every PNM variant.
const char* QtFormatName(int format)
{
    // Null covers kFormatAny too, so Encode fails for it, while ReadWith handles it before asking
    // for a name.
    switch (format) {
    case kFormatBmp: return "bmp";
    case kFormatGif: return "gif";
    case kFormatJpg: return "jpeg";
    case kFormatPng: return "png";
    case kFormatIco: return "ico";
    case kFormatTif: return "tiff";
    case kFormatTga: return "tga";
    case kFormatWbmp: return "wbmp";
    case kFormatPnm: return "ppm";
    default: return nullptr;
    }
}

// Rounds the three bytes a pixel up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16, and
// width 128 stays at 384.
int PaddedRowBytes(int width)
{
    return (width * 3 + 3) & ~3;
}

// The page captures arrive as plain 24-bit bitmaps, whose pixel rows are laid
// out exactly as we hold them: bottom-up BGR, padded to 4 bytes. Reading such a
// file straight into our rows spares the 32-bit QImage and its conversion,
// two full-size copies per capture. Anything else goes through Qt's reader,
// and so does a file that one of its checks would refuse.
constexpr int kBmpHeaderBytes = 14 + 40;

struct PlainBmp {
    int width = 0;
    int height = 0;
    qint64 pixelOffset = 0;
};

// Each byte is widened before its shift, so a top byte of 0x80 or more does not reach the sign bit
// of an int. Going byte by byte also works at unaligned addresses such as header + 10.
uint32_t LittleEndian32(const uchar* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The length test comes first because Decode passes its data unchecked: below 54 bytes the header
// is not touched. The result is written only on success.
bool ParsePlainBmp(const uchar* header, qint64 totalBytes, PlainBmp* bmp)
{
    if (totalBytes < kBmpHeaderBytes || header[0] != 'B' || header[1] != 'M')
        return false;
    // Read as signed, so an offset with its top bit set turns negative and is raised to 54 below.
    const auto offset = static_cast<int32_t>(LittleEndian32(header + 10));
    const uint32_t infoSize = LittleEndian32(header + 14);
    const auto width = static_cast<int32_t>(LittleEndian32(header + 18));
    const auto height = static_cast<int32_t>(LittleEndian32(header + 22));
    const int planes = header[26] | header[27] << 8;
    const int bitCount = header[28] | header[29] << 8;
    const uint32_t compression = LittleEndian32(header + 30);
    // Top-down rows, other headers and bit depths are left to Qt.
    if (infoSize != 40 || planes != 1 || bitCount != 24 || compression != 0 || width <= 0 || height <= 0
        || width > LorixImage::kMaxSide || height > LorixImage::kMaxSide)
        return false;
    // Qt refuses what it would hold in more memory than its allocation limit.
    const qint64 qtBytes = qint64(width) * height * 4;
    // The limit is in megabytes and 0 switches it off. At 4 bytes a pixel, 8192 x 8192 needs
    // exactly 256 MB.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (qint64(width) * height > qint64(16384) * 16384 || (limit > 0 && qtBytes > limit))
        return false;
    // Qt reads the pixels right after the header when the offset points into it.
    const qint64 pixelOffset = std::max<qint64>(offset, kBmpHeaderBytes);
    // A short file leaves rows that Qt fills its own way.
    if (totalBytes - pixelOffset < qint64(PaddedRowBytes(width)) * height)
        return false;
    *bmp = {width, height, pixelOffset};
    return true;
}

}  // namespace

LorixImage::LorixImage(int width, int height, int depth)
{
    Create(width, height, depth);
}

// Clears before checking, so a refused size or depth leaves an invalid image and not the previous
// picture.
bool LorixImage::Create(int width, int height, int depth)
{
    Clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (depth != 24 && depth != 32)
        return false;
    m_width = width;
    m_height = height;
    m_rowBytes = PaddedRowBytes(width);
    // The product needs size_t: at the largest side, 98304 bytes a row times 32768 rows is
    // 3221225472, too much for a 32-bit int. The fill also zeroes the padding bytes.
    m_bits.assign(static_cast<size_t>(m_rowBytes) * height, 0);
    if (depth == 32)
        AlphaCreate();
    return true;
}

// The depth is not stored; it follows from whether the alpha plane is there.
int LorixImage::Depth() const
{
    if (!IsValid())
        return 0;
    return HasAlpha() ? 32 : 24;
}

void LorixImage::Clear()
{
    m_width = 0;
    m_height = 0;
    m_rowBytes = 0;
    m_bits.clear();
    m_alpha.clear();
}

bool LorixImage::Load(const QString& nativePath, int format)
{
    if (format == kFormatBmp && LoadPlainBmp(nativePath))
        return true;
    QImageReader reader(nativePath);
    return ReadWith(reader, QSize(), format, nullptr);
}

bool LorixImage::LoadPlainBmp(const QString& nativePath)
{
    // Unbuffered, so the one large read goes straight into the pixel rows without passing through
    // QFile's own buffer.
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    uchar header[kBmpHeaderBytes];
    PlainBmp bmp;
    // The order matters: Create allocates only after the header is accepted and the file is known
    // to be long enough for all its rows.
    if (file.read(reinterpret_cast<char*>(header), kBmpHeaderBytes) != kBmpHeaderBytes
        || !ParsePlainBmp(header, file.size(), &bmp) || !file.seek(bmp.pixelOffset)
        || !Create(bmp.width, bmp.height, 24))
        return false;
    const auto bytes = static_cast<qint64>(m_bits.size());
    // The file can still shrink or fail after the size check, and a half-filled picture must not
    // stay valid.
    if (file.read(reinterpret_cast<char*>(m_bits.data()), bytes) != bytes) {
        Clear();
        return false;
    }
    return true;
}

bool LorixImage::Decode(QByteArrayView data, int format)
{
    if (format == kFormatBmp) {
        PlainBmp bmp;
        if (ParsePlainBmp(reinterpret_cast<const uchar*>(data.data()), data.size(), &bmp)
            && Create(bmp.width, bmp.height, 24)) {
            // ParsePlainBmp has checked that this many bytes follow the offset, since m_bits holds
            // the same padded row length times height.
            std::memcpy(m_bits.data(), data.data() + bmp.pixelOffset, m_bits.size());
            return true;
        }
    }
    // Wraps the caller's bytes without copying them; they only have to last until this call
    // returns.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadWith(reader, QSize(), format, nullptr);
}

bool LorixImage::LoadThumbnail(const QString& nativePath, QSize size, int format, QSize* sourceSize)
{
    QImageReader reader(nativePath);
    // ReadWith takes an invalid size to mean the stored size, so an unusable thumbnail size is
    // stopped here.
    return !size.isEmpty() && ReadWith(reader, size, format, sourceSize);
}

bool LorixImage::DecodeThumbnail(QByteArrayView data, QSize size, int format, QSize* sourceSize)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return !size.isEmpty() && ReadWith(reader, size, format, sourceSize);
}

// A forced format id must not fall back to another codec: callers try one
// format after another and rely on the wrong one failing.
bool LorixImage::ReadWith(QImageReader& reader, QSize size, int format, QSize* sourceSize)
{
    Clear();
    if (format != kFormatAny) {
        const char* name = QtFormatName(format);
        if (!name)
            return false;
        reader.setFormat(name);
        reader.setAutoDetectImageFormat(false);
    } else {
        // Goes by the content alone, so a file with the wrong extension still opens.
        reader.setDecideFormatFromContent(true);
    }
    // Asked before decoding, because the scaled size must be set before read. Some formats cannot
    // tell their size in advance; those are decoded whole and scaled afterwards.
    const QSize stored = reader.size();
    const bool scaleWhileDecoding = size.isValid() && stored.isValid();
    if (scaleWhileDecoding)
        reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return false;
    // Must come before the scaling below, as image.size() is the stored size only until then.
    if (sourceSize)
        *sourceSize = stored.isValid() ? stored : image.size();
    if (size.isValid() && !scaleWhileDecoding)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return FromQImage(image);
}

bool LorixImage::Encode(QByteArray& out, int format, int jpegQuality) const
{
    out.clear();
    const char* name = QtFormatName(format);
    if (!IsValid() || !name)
        return false;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    if (format == kFormatJpg)
        writer.setQuality(std::clamp(jpegQuality, 0, 100));
    QImage image = ToQImage();
    // These formats are written from the colours alone, so the alpha plane is dropped first.
    if (format == kFormatJpg || format == kFormatWbmp || format == kFormatPnm)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(image)) {
        out.clear();
        return false;
    }
    return true;
}

bool LorixImage::Save(const QString& nativePath, int format, int jpegQuality) const
{
    // Encoding finishes in memory first, so a failure there does not touch the existing file.
    QByteArray bytes;
    if (!Encode(bytes, format, jpegQuality))
        return false;
    return WriteFileAtomically(nativePath, std::string_view(bytes.constData(), size_t(bytes.size())));
}

RgbColor LorixImage::GetPixel(int x, int y) const
{
    if (!Inside(x, y))
        return {};
    const uint8_t* p = PixelAt(x, y);
    return {p[2], p[1], p[0]};
}

void LorixImage::SetPixel(int x, int y, RgbColor color)
{
    if (!Inside(x, y))
        return;
    uint8_t* p = PixelAt(x, y);
    p[0] = color.blue;
    p[1] = color.green;
    p[2] = color.red;
}

uint8_t LorixImage::GetAlpha(int x, int y) const
{
    if (!Inside(x, y))
        return 0;
    // The alpha plane has no row padding, so its index uses the width and not m_rowBytes. In an
    // image 5 wide, pixel (2, 1) has its alpha at 7 but its colour at byte 16 + 6 = 22.
    return HasAlpha() ? m_alpha[static_cast<size_t>(y) * m_width + x] : 255;
}

void LorixImage::SetAlpha(int x, int y, uint8_t alpha)
{
    if (Inside(x, y) && HasAlpha())
        m_alpha[static_cast<size_t>(y) * m_width + x] = alpha;
}

bool LorixImage::IncreaseBpp(int bits)
{
    if (!IsValid())
        return false;
    if (bits == 24)
        return true;
    return bits == 32 && AlphaCreate();
}

// Refusing an invalid image keeps the plane either empty or exactly width x height bytes, which
// HasAlpha and the indexing rely on.
bool LorixImage::AlphaCreate()
{
    if (!IsValid())
        return false;
    if (!HasAlpha())
        m_alpha.assign(static_cast<size_t>(m_width) * m_height, 255);
    return true;
}

void LorixImage::AlphaDelete()
{
    m_alpha.clear();
}

// Only lowers values: a cap of 100 turns 255 into 100 and leaves 40 alone. Without a plane the
// loop does nothing.
void LorixImage::AlphaSetMax(uint8_t maxAlpha)
{
    for (uint8_t& alpha : m_alpha)
        alpha = std::min(alpha, maxAlpha);
}

QImage LorixImage::ToQImage() const
{
    if (!IsValid())
        return {};
    QImage image(m_width, m_height, HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int row = 0; row < m_height; ++row) {
        // Qt's row 0 is the top one: with height 3 it is filled from y = 2.
        const int y = m_height - 1 - row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const uint8_t* p = RowBgr(y);
        if (HasAlpha()) {
            const uint8_t* alpha = m_alpha.data() + static_cast<size_t>(y) * m_width;
            for (int x = 0; x < m_width; ++x, p += 3)
                line[x] = qRgba(p[2], p[1], p[0], alpha[x]);
        } else {
            for (int x = 0; x < m_width; ++x, p += 3)
                line[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    return image;
}

bool LorixImage::FromQImage(const QImage& image)
{
    // Taken from the source image, because after the conversion to ARGB32 each image reports an
    // alpha channel.
    const bool withAlpha = image.hasAlphaChannel();
    // RGB32 and ARGB32 are read as they are; only other formats pay for a
    // converted full-size copy.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage argb = direct ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull() || !Create(argb.width(), argb.height(), withAlpha ? 32 : 24))
        return false;
    for (int row = 0; row < m_height; ++row) {
        const int y = m_height - 1 - row;
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
        uint8_t* p = RowBgr(y);
        for (int x = 0; x < m_width; ++x, p += 3) {
            p[0] = static_cast<uint8_t>(qBlue(line[x]));
            p[1] = static_cast<uint8_t>(qGreen(line[x]));
            p[2] = static_cast<uint8_t>(qRed(line[x]));
        }
        if (withAlpha) {
            uint8_t* alpha = m_alpha.data() + static_cast<size_t>(y) * m_width;
            for (int x = 0; x < m_width; ++x)
                alpha[x] = static_cast<uint8_t>(qAlpha(line[x]));
        }
    }
    return true;
}

void LorixImage::Draw(QPainter& painter, const QRect& target, bool smooth) const
{
    if (!IsValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, ToQImage());
    painter.restore();
}

void LorixImage::DrawAt(QPainter& painter, QPoint topLeft) const
{
    if (IsValid())
        painter.drawImage(topLeft, ToQImage());
}

void LorixImage::Tile(QPainter& painter, const QRect& area) const
{
    if (!IsValid() || area.isEmpty())
        return;
    // Converted once for all tiles, as ToQImage builds a full copy.
    const QImage image = ToQImage();
    painter.save();
    // Cuts the last tiles at the edge while keeping the caller's own clip. An area 300 wide with a
    // 128-pixel picture starts tiles at 0, 128 and 256, and the third shows 44 columns.
    painter.setClipRect(area, Qt::IntersectClip);
    for (int top = area.top(); top <= area.bottom(); top += m_height)
        for (int left = area.left(); left <= area.right(); left += m_width)
            painter.drawImage(QPoint(left, top), image);
    painter.restore();
}

// PixelAt adds to this pointer without a null check, so its callers test Inside first.
uint8_t* LorixImage::RowBgr(int y)
{
    return y >= 0 && y < m_height ? m_bits.data() + static_cast<size_t>(y) * m_rowBytes : nullptr;
}

const uint8_t* LorixImage::RowBgr(int y) const
{
    return y >= 0 && y < m_height ? m_bits.data() + static_cast<size_t>(y) * m_rowBytes : nullptr;
}

bool LorixImage::ToBgrBottomUp(std::span<uint8_t> out) const
{
    const size_t packedRow = static_cast<size_t>(m_width) * 3;
    // The validity test is needed besides the size: an empty buffer would match the 0 bytes of an
    // invalid image.
    if (!IsValid() || out.size() != packedRow * m_height)
        return false;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out.data() + y * packedRow, RowBgr(y), packedRow);
    return true;
}

bool LorixImage::FromBgrBottomUp(std::span<const uint8_t> in, int width, int height)
{
    // The signs are checked before the cast to size_t, which would turn a negative side into a
    // huge number. Create is not reached when the size is wrong, hence the explicit Clear.
    if (width <= 0 || height <= 0 || in.size() != static_cast<size_t>(width) * height * 3
        || !Create(width, height, 24)) {
        Clear();
        return false;
    }
    const size_t packedRow = static_cast<size_t>(width) * 3;
    // Row by row, since the input has no padding: at width 5, 15 bytes are copied into each
    // 16-byte row and the last stays zero.
    for (int y = 0; y < height; ++y)
        std::memcpy(RowBgr(y), in.data() + y * packedRow, packedRow);
    return true;
}
