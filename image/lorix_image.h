#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QImageReader;
class QPainter;

// Format ids as the program stores and passes them. Ids Qt has no codec for
// (PCX, WMF and the JPEG-2000 family, PGX, RAS) fail like unreadable data.
enum ImageFormat : int {
    kFormatAny = 0,  // detect from the data
    kFormatBmp = 1,
    kFormatGif = 2,
    kFormatJpg = 3,
    kFormatPng = 4,
    kFormatIco = 5,
    kFormatTif = 6,
    kFormatTga = 7,
    kFormatPcx = 8,
    kFormatWbmp = 9,
    kFormatWmf = 10,
    kFormatJp2 = 11,
    kFormatJpc = 12,
    kFormatPgx = 13,
    kFormatPnm = 14,
    kFormatRas = 15,
};

// The program's resampling modes keep their stored numbers.
enum ResampleMode : int {
    kResampleBilinear = 0,
    kResampleNearest = 1,
};

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// Each component on 0..255; grey has the undefined hue 170.
struct HslColor {
    uint8_t hue = 0;
    uint8_t saturation = 0;
    uint8_t lightness = 0;
    friend bool operator==(const HslColor&, const HslColor&) = default;
};

// The program's picture in memory. Pixels are 24-bit blue, green, red, held
// bottom-up like a device-independent bitmap: row y = 0 is the bottom row of
// the picture, and every row is padded to a multiple of 4 bytes. An optional
// alpha plane (one byte per pixel, bottom-up, unpadded) rides along; an image
// with one reports depth 32, without one depth 24. A default-constructed or
// failed image is invalid: width and height 0.
class LorixImage {
public:
    // The library's thumbnail: 128 x 128 pixels, 3 bytes each, rows unpadded.
    static constexpr int kThumbnailSide = 128;
    static constexpr int kThumbnailBytes = kThumbnailSide * kThumbnailSide * 3;
    static constexpr int kDefaultJpegQuality = 75;
    static constexpr int kMaxSide = 32768;

    LorixImage() = default;
    // Black pixels; depth 32 adds an opaque alpha plane. Other depths, an
    // empty size or a side above kMaxSide give an invalid image.
    LorixImage(int width, int height, int depth = 24);

    bool Create(int width, int height, int depth = 24);
    bool IsValid() const { return m_width > 0 && m_height > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const;

    // Decoding. A failure leaves the image invalid and returns false.
    bool Load(const QString& nativePath, int format = kFormatAny);
    bool Decode(QByteArrayView data, int format = kFormatAny);
    // Decodes straight to the exact size (aspect ratio ignored); JPEG scales
    // while decoding. sourceSize, when given, receives the stored size.
    bool LoadThumbnail(const QString& nativePath, QSize size, int format = kFormatAny,
                       QSize* sourceSize = nullptr);
    bool DecodeThumbnail(QByteArrayView data, QSize size, int format = kFormatAny,
                         QSize* sourceSize = nullptr);

    // Encoding. Writable formats: BMP, JPG, PNG, ICO, TIF, WBMP, PNM (as
    // PPM). The quality applies to JPEG only (0..100). Save replaces the
    // file whole or leaves the old one untouched.
    bool Encode(QByteArray& out, int format, int jpegQuality = kDefaultJpegQuality) const;
    bool Save(const QString& nativePath, int format, int jpegQuality = kDefaultJpegQuality) const;

    // Pixels in bottom-up coordinates. Reads outside give black (alpha 0),
    // writes outside are ignored. Without an alpha plane every pixel inside
    // reads as opaque (255) and SetAlpha is ignored.
    RgbColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, RgbColor color);
    uint8_t GetAlpha(int x, int y) const;
    void SetAlpha(int x, int y, uint8_t alpha);

    // Colour data is always held at 24 bits; raising to 32 adds an opaque
    // alpha plane. Accepts 24 and 32 and never lowers the depth.
    bool IncreaseBpp(int bits);

    // Alpha plane. AlphaCreate keeps a plane that already exists, so a
    // picture's own transparency survives; AlphaSetMax caps every value.
    bool HasAlpha() const { return !m_alpha.empty(); }
    bool AlphaCreate();
    void AlphaDelete();
    void AlphaSetMax(uint8_t maxAlpha);

    // Geometry. Resample goes to an exact size, aspect ratio ignored; the
    // alpha plane follows. Crop takes a window rectangle: top-down rows,
    // right and bottom exclusive, clipped to the image; an empty cut fails
    // and leaves the image as it was.
    bool Resample(int width, int height, ResampleMode mode = kResampleBilinear);
    bool Crop(int left, int top, int right, int bottom);

    // Colour space, on 0..255 in integer arithmetic; stored colour
    // histograms depend on these exact numbers.
    static HslColor RgbToHsl(RgbColor rgb);
    static RgbColor HslToRgb(HslColor hsl);

    // Filters on the colour channels. UnsharpMask adds amount times the
    // difference to a Gaussian blur (reaching radius pixels, standard
    // deviation radius / 2) wherever that difference exceeds threshold.
    // Edge replaces each pixel by the spread (max - min) of each channel in
    // the kernelSize x kernelSize window that starts at it.
    bool UnsharpMask(double radius, double amount, int threshold);
    bool Edge(int kernelSize);

    // Spectrum of the picture's grey values, taken as both the real and the
    // imaginary part: a grey image of the same size holding the log-scaled
    // magnitude of the unitary 2-D DFT, DC term at (0, 0). Sides must be
    // powers of two (the thumbnails are 128 x 128).
    bool FftMagnitude(LorixImage& magnitude) const;

    // Qt edge. ToQImage gives ARGB32 with the alpha plane, else RGB32.
    QImage ToQImage() const;
    bool FromQImage(const QImage& image);

    // Drawing; the alpha plane blends. Draw stretches into target (smooth
    // chooses bilinear filtering), DrawAt keeps the own size, Tile repeats
    // the picture over area from its top-left corner.
    void Draw(QPainter& painter, const QRect& target, bool smooth = false) const;
    void DrawAt(QPainter& painter, QPoint topLeft) const;
    void Tile(QPainter& painter, const QRect& area) const;

    // Raw rows: row y is bottom-up, RowBytes() long (3 bytes a pixel, padded
    // to 4). Null for a row outside the image.
    int RowBytes() const { return m_rowBytes; }
    uint8_t* RowBgr(int y);
    const uint8_t* RowBgr(int y) const;

    // Packed copies (rows unpadded, bottom-up BGR) such as the library's
    // 49 152-byte thumbnail buffer. The buffer must hold exactly
    // width x height x 3 bytes.
    bool ToBgrBottomUp(std::span<uint8_t> out) const;
    bool FromBgrBottomUp(std::span<const uint8_t> in, int width, int height);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    uint8_t* PixelAt(int x, int y) { return RowBgr(y) + x * 3; }
    const uint8_t* PixelAt(int x, int y) const { return RowBgr(y) + x * 3; }
    bool ReadWith(QImageReader& reader, QSize size, int format, QSize* sourceSize);
    bool LoadPlainBmp(const QString& nativePath);
    void Clear();

    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
    std::vector<uint8_t> m_bits;
    std::vector<uint8_t> m_alpha;
};
