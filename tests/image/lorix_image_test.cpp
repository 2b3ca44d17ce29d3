/*
 * Exercises LorixImage from single pixels up to codecs, resampling, filters, Fourier magnitudes
 * and drawing, mostly by building a small picture, running one operation and comparing pixels.
 * Rows count from the bottom in LorixImage and from the top in QImage, so expected coordinates are
 * flipped wherever the two meet. Results that must be exact are compared with equality, while JPEG
 * and colour space round trips go through a tolerance. Failure cases also check what is left
 * behind, since some operations empty the image and others must leave it alone.
 */
#include "image/lorix_image.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

constexpr RgbColor kBlack{0, 0, 0};
constexpr RgbColor kWhite{255, 255, 255};
constexpr RgbColor kRed{255, 0, 0};
constexpr RgbColor kBlue{0, 0, 255};

// The tolerance is inclusive and applies to each channel separately: with 2, a red of 253 matches
// 255 but 252 does not, however close the other channels are.
bool Near(RgbColor a, RgbColor b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
        && std::abs(a.blue - b.blue) <= tolerance;
}

LorixImage Filled(int width, int height, RgbColor color)
{
    LorixImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, color);
    return image;
}

// Drops the alpha byte, so canvas and QImage pixels can be compared directly with the opaque
// colour constants.
RgbColor ColorOf(QRgb rgb)
{
    return {static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)), static_cast<uint8_t>(qBlue(rgb))};
}

// Qt reads GIF but cannot write it. This writes a black-and-white picture
// as an uncompressed GIF: every pixel a literal 3-bit code, with a clear
// code after each pair so the code width never grows.
QByteArray GifBytes(const QImage& picture)
{
    QByteArray gif("GIF89a");
    // Writes 16 bits with the low byte first, as GIF requires, so a width of 16 becomes the bytes
    // 10 00 in hex. The value must fit in 16 bits.
    auto word = [&gif](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
    word(picture.width());
    word(picture.height());
    // The length is passed explicitly because the literal contains zero bytes, which would
    // otherwise end it early. Black comes before white in the palette, so code 0 is a black pixel
    // and code 1 a white one.
    gif.append("\x80\x00\x00" "\x00\x00\x00" "\xFF\xFF\xFF" "\x2C", 10);
    word(0);
    word(0);
    word(picture.width());
    word(picture.height());
    // A minimum code size of 2 reserves code 4 for clear and code 5 for end and starts the codes
    // at 3 bits, even though the palette needs just one bit.
    gif.append("\x00\x02", 2);
    QByteArray codes;
    int bits = 0;
    int used = 0;
    // Packs codes from the lowest bit up and emits each full byte; fewer than 8 bits remain
    // between calls. Codes 4, 1, 0 give 4 + (1 << 3) = 12 with 9 bits used, so 0x0C is written and
    // one bit carries over.
    auto put = [&](int code) {
        bits |= code << used;
        for (used += 3; used >= 8; used -= 8, bits >>= 8)
            codes.append(char(bits & 0xFF));
    };
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (count++ % 2 == 0)
                put(4);
            put(qRed(picture.pixel(x, y)) > 127 ? 1 : 0);
        }
    // The end code rarely finishes on a byte boundary, so the remaining bits are flushed with
    // zeros above them. Without the flush the decoder could miss the end code or the last pixels.
    put(5);
    if (used > 0)
        codes.append(char(bits & 0xFF));
    // A block's length is a single byte, hence the cut at 255. The 16 x 8 test picture needs 128
    // pixel codes, 64 clear codes and one end code, 579 bits in all, which makes a single block of
    // 73 bytes.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    // The zero is the empty block that closes the pixel data, and 0x3B ends the file.
    return gif.append("\x00\x3B", 2);
}

}  // namespace

// Kept outside the unnamed namespace so that GoogleTest can find it by argument-dependent lookup
// when an assertion fails. The int casts make channels print as numbers instead of characters.
std::ostream& operator<<(std::ostream& out, const RgbColor& c)
{
    return out << '(' << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ')';
}

std::ostream& operator<<(std::ostream& out, const HslColor& c)
{
    return out << "hsl(" << int(c.hue) << ',' << int(c.saturation) << ',' << int(c.lightness) << ')';
}

// Stored colour histograms were computed with these exact numbers.
struct HslCase {
    RgbColor rgb;
    HslColor hsl;
    friend void PrintTo(const HslCase& c, std::ostream* os) { *os << "rgb " << int(c.rgb.red) << "," << int(c.rgb.green) << "," << int(c.rgb.blue); }
};
class HslTable : public ::testing::TestWithParam<HslCase> {};

// The forward conversion must match to the last unit, but the way back is allowed 2 per channel
// because integer rounding has already lost some of the colour.
TEST_P(HslTable, ConvertsExactlyAndBackClosely)
{
    EXPECT_EQ(LorixImage::RgbToHsl(GetParam().rgb), GetParam().hsl);
    EXPECT_PRED3(Near, LorixImage::HslToRgb(GetParam().hsl), GetParam().rgb, 2);
}

// Hue spreads the full circle over 255 steps, which puts green at 85 and blue at 170. Greys share
// 170 with blue, so it is the saturation of 0 that marks them. In the last case the lightness is
// (200 + 50) / 2 = 125 and the saturation 150 * 255 / 250 = 153.
INSTANTIATE_TEST_SUITE_P(Colors, HslTable, ::testing::Values(
    HslCase{{0, 0, 0}, {170, 0, 0}},          // grey takes the undefined hue
    HslCase{{255, 255, 255}, {170, 0, 255}},
    HslCase{{128, 128, 128}, {170, 0, 128}},
    HslCase{{255, 0, 0}, {0, 255, 128}},
    HslCase{{0, 255, 0}, {85, 255, 128}},
    HslCase{{0, 0, 255}, {170, 255, 128}},
    HslCase{{200, 100, 50}, {14, 153, 125}}));  // integer rounding at every step

TEST(LorixImagePixels, RowZeroIsTheBottomOfThePicture)
{
    LorixImage image(4, 3);
    image.SetPixel(0, 0, kRed);
    image.SetPixel(3, 2, kBlue);
    // A row y lands at height - 1 - y in the QImage: with 3 rows, red moves from row 0 to row 2
    // and blue from row 2 to row 0. Using opposite corners also exposes a mirrored x.
    const QImage q = image.ToQImage();
    EXPECT_EQ(ColorOf(q.pixel(0, 2)), kRed);
    EXPECT_EQ(ColorOf(q.pixel(3, 0)), kBlue);

    LorixImage back;
    ASSERT_TRUE(back.FromQImage(q));
    EXPECT_EQ(back.GetPixel(0, 0), kRed);
    EXPECT_EQ(back.GetPixel(3, 2), kBlue);
    EXPECT_EQ(back.RowBgr(0)[2], 255);  // bottom row, first pixel, red byte
}

TEST(LorixImagePixels, OutsideReadsBlackAndWritesAreIgnored)
{
    LorixImage image = Filled(2, 2, kWhite);
    // Without an alpha plane SetAlpha is ignored everywhere, so the out-of-range alpha writes
    // below would prove nothing.
    image.AlphaCreate();
    // One position just past each side; with a side of 2, the coordinate 2 is the first invalid
    // one. The loop afterwards reads every real pixel to catch a write that spilled into a
    // neighbouring row.
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {2, 0}, {0, -1}, {0, 2}}}) {
        image.SetPixel(x, y, kRed);
        image.SetAlpha(x, y, 7);
        EXPECT_EQ(image.GetPixel(x, y), kBlack);
        EXPECT_EQ(image.GetAlpha(x, y), 0);
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(image.GetPixel(x, y), kWhite);
            EXPECT_EQ(image.GetAlpha(x, y), 255);
        }
}

TEST(LorixImagePixels, CreateRefusesBadSizesAndDepths)
{
    EXPECT_FALSE(LorixImage(0, 5).IsValid());
    EXPECT_FALSE(LorixImage(5, -1).IsValid());
    EXPECT_FALSE(LorixImage(5, 5, 8).IsValid());
    // The other side is 1, so the picture stays small in area and the refusal has to come from the
    // limit on a single side.
    EXPECT_FALSE(LorixImage(LorixImage::kMaxSide + 1, 1).IsValid());
    EXPECT_EQ(LorixImage(5, 5).Depth(), 24);
    EXPECT_EQ(LorixImage(5, 5, 32).Depth(), 32);
    EXPECT_EQ(LorixImage(5, 5).RowBytes(), 16);  // 15 bytes padded to 4
}

TEST(LorixImageAlpha, CreateKeepsTransparencyAndSetMaxCaps)
{
    LorixImage image(2, 1);
    EXPECT_FALSE(image.HasAlpha());
    // An image without an alpha plane reads as fully opaque.
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
    image.SetAlpha(0, 0, 0);  // no plane yet: ignored
    ASSERT_TRUE(image.IncreaseBpp(32));
    EXPECT_EQ(image.Depth(), 32);
    image.SetAlpha(0, 0, 30);
    // IncreaseBpp has already added the plane, so this call must succeed without resetting it; a
    // fresh plane would read 255 here instead of 30.
    EXPECT_TRUE(image.AlphaCreate());
    EXPECT_EQ(image.GetAlpha(0, 0), 30);
    // The cap lowers larger values and never raises smaller ones: 30 stays, while the untouched
    // second pixel drops from 255 to 60.
    image.AlphaSetMax(60);
    EXPECT_EQ(image.GetAlpha(0, 0), 30);
    EXPECT_EQ(image.GetAlpha(1, 0), 60);
    EXPECT_EQ(qAlpha(image.ToQImage().pixel(1, 0)), 60);
    image.AlphaDelete();
    EXPECT_EQ(image.Depth(), 24);
}

TEST(LorixImageBuffer, CopiesThePackedBottomUpThumbnailBuffer)
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    image.SetPixel(0, 0, {10, 20, 30});
    image.SetPixel(127, 127, {40, 50, 60});
    std::vector<uint8_t> buffer(LorixImage::kThumbnailBytes);
    ASSERT_TRUE(image.ToBgrBottomUp(buffer));
    // Bytes run blue, green, red starting at the bottom-left pixel, so {10, 20, 30} comes out as
    // 30, 20, 10. The very last byte is therefore the red of the top-right pixel, 40.
    EXPECT_EQ((std::array<uint8_t, 3>{buffer[0], buffer[1], buffer[2]}), (std::array<uint8_t, 3>{30, 20, 10}));
    EXPECT_EQ(buffer[LorixImage::kThumbnailBytes - 1], 40);

    LorixImage back;
    ASSERT_TRUE(back.FromBgrBottomUp(buffer, 128, 128));
    EXPECT_EQ(back.GetPixel(127, 127), (RgbColor{40, 50, 60}));

    // One byte too few is refused in both directions. The failed import also discards the valid
    // picture that back held from the call above.
    std::vector<uint8_t> small(LorixImage::kThumbnailBytes - 1);
    EXPECT_FALSE(image.ToBgrBottomUp(small));
    EXPECT_FALSE(back.FromBgrBottomUp(small, 128, 128));
    EXPECT_FALSE(back.IsValid());
}

// Three pixels take 9 bytes, but stored rows are padded to a multiple of 4, here 12. Copying the
// stored rows unchanged would put the red byte at 12 + 2 = 14 instead of 11.
TEST(LorixImageBuffer, OddWidthsPackRowsWithoutPadding)
{
    LorixImage image(3, 2);
    image.SetPixel(0, 1, kRed);
    std::vector<uint8_t> buffer(3 * 2 * 3);
    ASSERT_TRUE(image.ToBgrBottomUp(buffer));
    EXPECT_EQ(buffer[9 + 2], 255);  // second row starts at byte 9
}

// Gives each test its own temporary directory, deleted along with the fixture, so tests can reuse
// file names without seeing each other's files.
class LorixImageFiles : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Black and white with the corners marked, so every codec (WBMP is
    // one bit deep) keeps it exactly and a flip shows.
    static QImage Pattern()
    {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::black);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(15, 7, qRgb(255, 255, 255));
        return image;
    }

    QTemporaryDir dir;
};

// Pairs the id passed to Load with the name of the Qt writer that creates the file. Two cases
// share the PNM id because that id has to cover both the colour and the grey variant.
struct CodecCase {
    int format;
    const char* qtName;
    const char* fileName;
    friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.fileName; }
};
// Adds the parameter through WithParamInterface, because TestWithParam would bring in
// testing::Test a second time beside the one the file fixture already has.
class LorixImageCodecs : public LorixImageFiles, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(LorixImageCodecs, LoadsWithDetectionAndWithItsId)
{
    const QString path = PathOf(GetParam().fileName);
    if (GetParam().format == kFormatGif) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is destroyed at the end of this branch, which flushes and closes it before
        // Load opens the same path.
        file.write(GifBytes(Pattern()));
    } else {
        ASSERT_TRUE(Pattern().save(path, GetParam().qtName));
    }
    // Every file is loaded twice, first by detection and then by its own id. The cast gives both
    // list elements the type int, which the braced list needs.
    for (int format : {static_cast<int>(kFormatAny), GetParam().format}) {
        LorixImage image;
        ASSERT_TRUE(image.Load(path, format)) << format;
        EXPECT_EQ(image.Width(), 16);
        EXPECT_EQ(image.Height(), 8);
        // With 8 rows, the marked corners (0, 0) and (15, 7) of the pattern become (0, 7) and (15,
        // 0). The black check at (0, 0) would find white if the rows were upside down.
        EXPECT_EQ(image.GetPixel(0, 7), kWhite);
        EXPECT_EQ(image.GetPixel(15, 0), kWhite);
        EXPECT_EQ(image.GetPixel(0, 0), kBlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, LorixImageCodecs, ::testing::Values(
    CodecCase{kFormatBmp, "bmp", "a.bmp"},
    CodecCase{kFormatGif, "gif", "a.gif"},
    CodecCase{kFormatPng, "png", "a.png"},
    CodecCase{kFormatIco, "ico", "a.ico"},
    CodecCase{kFormatTif, "tiff", "a.tif"},
    CodecCase{kFormatPnm, "ppm", "a.ppm"},
    CodecCase{kFormatPnm, "pgm", "a.pgm"}));

// WBMP has no distinctive signature at its start, so it stays out of the table above, whose cases
// must also load by detection.
TEST_F(LorixImageFiles, WbmpLoadsByItsId)
{
    const QString path = PathOf("a.wbmp");
    ASSERT_TRUE(Pattern().save(path, "wbmp"));
    LorixImage image;
    ASSERT_TRUE(image.Load(path, kFormatWbmp));
    EXPECT_EQ(image.GetPixel(0, 7), kWhite);
    EXPECT_EQ(image.GetPixel(1, 7), kBlack);
}

// A plain 24-bit bitmap is read straight into the rows; an odd width (padded
// rows), pixels placed after a gap and top-down rows must all come out as Qt's
// own reader sees them.
TEST_F(LorixImageFiles, BitmapsReadTheSameAsThroughQt)
{
    // Every pixel gets its own colour, so a shifted, swapped or skewed row cannot pass unnoticed.
    // A row of 5 pixels takes 15 bytes and is padded to 16.
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgb(x * 50, y * 100, 7 + x + y * 5));
    const QString path = PathOf("plain.bmp");
    ASSERT_TRUE(source.save(path, "bmp"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray plain = written.readAll();
    written.close();
    // Overwrites a 32-bit header field, low byte first. Going through quint32 gives negative
    // values their two's complement bytes, so -3 is stored as FD FF FF FF.
    auto setLong = [](QByteArray& bytes, int at, qint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(quint32(value) >> (8 * i));
    };
    // Six filler bytes go in after the 54-byte header, and the pixel offset at byte 10 moves from
    // 54 to 60 to match. A reader that assumes pixels start at 54 would take filler for colour.
    QByteArray gap = plain;
    gap.insert(54, QByteArray(6, 'x'));
    setLong(gap, 10, 60);
    // A negative height at byte 22 declares the rows as top-down. The plain file stores the bottom
    // row first, so its 16-byte rows are appended from last to first to keep the picture the same.
    QByteArray topDown = plain.left(54);
    setLong(topDown, 22, -3);
    for (int row = 2; row >= 0; --row)
        topDown.append(plain.mid(54 + row * 16, 16));

    // Each variant goes through both the file and the memory path, which must agree with the
    // source. Truncate matters because the variants differ in length and share one path.
    for (const QByteArray& bytes : {plain, gap, topDown}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        LorixImage loaded;
        LorixImage decoded;
        ASSERT_TRUE(loaded.Load(path, kFormatBmp));
        ASSERT_TRUE(decoded.Decode(bytes, kFormatBmp));
        for (const LorixImage* image : {&loaded, &decoded}) {
            ASSERT_EQ(image->Width(), 5);
            ASSERT_EQ(image->Height(), 3);
            EXPECT_EQ(image->Depth(), 24);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    const QRgb expected = source.pixel(x, 2 - y);
                    EXPECT_EQ(image->GetPixel(x, y), (RgbColor{uint8_t(qRed(expected)), uint8_t(qGreen(expected)),
                                                              uint8_t(qBlue(expected))}));
                }
        }
    }
}

// The explicit format overrides the suffix, so PNG data sits behind a .jpg name. Detection must
// accept it, while a forced JPEG id must fail without falling back and must also drop the picture
// just loaded.
TEST_F(LorixImageFiles, DetectionLooksAtTheDataNotTheName)
{
    const QString path = PathOf("really_png.jpg");
    ASSERT_TRUE(Pattern().save(path, "png"));
    LorixImage image;
    EXPECT_TRUE(image.Load(path));
    EXPECT_FALSE(image.Load(path, kFormatJpg));
    EXPECT_FALSE(image.IsValid());
}

TEST_F(LorixImageFiles, PngAlphaBecomesTheAlphaPlane)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(255, 0, 0, 255));
    source.setPixel(1, 0, qRgba(0, 0, 255, 0));
    const QString path = PathOf("alpha.png");
    ASSERT_TRUE(source.save(path, "png"));
    LorixImage image;
    ASSERT_TRUE(image.Load(path));
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
    EXPECT_EQ(image.GetAlpha(1, 0), 0);
    EXPECT_EQ(image.GetPixel(0, 0), kRed);
}

// The 4:3 source becomes a square, so the requested size wins over the proportions. A single flat
// colour makes the check independent of the scaling, leaving the tolerance of 4 for JPEG loss.
TEST_F(LorixImageFiles, ThumbnailDecodeGivesTheExactSizeAndTheSourceSize)
{
    QImage source(1024, 768, QImage::Format_RGB32);
    source.fill(qRgb(40, 160, 90));
    const QString path = PathOf("big.jpg");
    ASSERT_TRUE(source.save(path, "jpeg", 90));
    LorixImage image;
    QSize sourceSize;
    ASSERT_TRUE(image.LoadThumbnail(path, QSize(128, 128), kFormatAny, &sourceSize));
    EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(128, 128));
    EXPECT_EQ(sourceSize, QSize(1024, 768));
    EXPECT_PRED3(Near, image.GetPixel(64, 64), (RgbColor{40, 160, 90}), 4);
    EXPECT_FALSE(image.LoadThumbnail(path, QSize(0, 128)));
}

TEST_F(LorixImageFiles, SaveWritesTheFormatAndAFailedSaveKeepsTheOldFile)
{
    const QString path = PathOf("shot.jpg");
    LorixImage image = Filled(20, 10, {200, 30, 30});
    ASSERT_TRUE(image.Save(path, kFormatJpg, 90));
    LorixImage loaded;
    ASSERT_TRUE(loaded.Load(path, kFormatJpg));
    EXPECT_EQ(loaded.Width(), 20);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The complete contents are kept, so a file that a refused format had emptied, cut short or
    // rewritten would show up in the comparison below.
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_FALSE(image.Save(path, kFormatGif));  // Qt has no GIF writer
    EXPECT_FALSE(image.Save(path, kFormatPcx));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    EXPECT_FALSE(image.Save(PathOf("missing/folder/x.png"), kFormatPng));
    EXPECT_FALSE(LorixImage().Save(PathOf("empty.png"), kFormatPng));
}

TEST(LorixImageMemory, JpegRoundTripKeepsSizeAndColours)
{
    LorixImage image(128, 128);
    // The lower half is red and the upper blue. Rows 10 and 120 are sampled because they lie far
    // from the border at 64, where lossy compression may blend the two colours.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.SetPixel(x, y, y < 64 ? RgbColor{220, 40, 40} : RgbColor{30, 60, 200});
    QByteArray jpeg;
    ASSERT_TRUE(image.Encode(jpeg, kFormatJpg, 90));
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    LorixImage decoded;
    ASSERT_TRUE(decoded.Decode(jpeg));
    EXPECT_EQ(decoded.Width(), 128);
    EXPECT_EQ(decoded.Height(), 128);
    EXPECT_EQ(decoded.Depth(), 24);
    EXPECT_PRED3(Near, decoded.GetPixel(10, 10), (RgbColor{220, 40, 40}), 8);
    EXPECT_PRED3(Near, decoded.GetPixel(10, 120), (RgbColor{30, 60, 200}), 8);

    QByteArray low;
    ASSERT_TRUE(image.Encode(low, kFormatJpg, 10));
    EXPECT_LT(low.size(), jpeg.size());
}

struct BadDecodeCase {
    const char* what;
    QByteArray data;
    int format;
    friend void PrintTo(const BadDecodeCase& c, std::ostream* os) { *os << c.what; }
};
class LorixImageBadData : public ::testing::TestWithParam<BadDecodeCase> {};

// Starts from a valid 3 x 3 picture, so the checks prove that a failed decode clears the old image
// and does not merely leave an empty one empty.
TEST_P(LorixImageBadData, FailsAndLeavesTheImageInvalid)
{
    LorixImage image(3, 3);
    EXPECT_FALSE(image.Decode(GetParam().data, GetParam().format)) << GetParam().what;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0);
}

// Provides well-formed PNG data, so that a failure in the table is due to the requested id and not
// to broken bytes.
QByteArray PngBytes()
{
    LorixImage image(4, 4);
    QByteArray png;
    image.Encode(png, kFormatPng);
    return png;
}

INSTANTIATE_TEST_SUITE_P(Data, LorixImageBadData, ::testing::Values(
    BadDecodeCase{"empty", QByteArray(), kFormatAny},
    BadDecodeCase{"garbage", QByteArray("not a picture at all"), kFormatAny},
    BadDecodeCase{"truncated JPEG header", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), kFormatJpg},
    BadDecodeCase{"PNG forced as JPEG", PngBytes(), kFormatJpg},
    BadDecodeCase{"PCX id", PngBytes(), kFormatPcx},
    BadDecodeCase{"WMF id", PngBytes(), kFormatWmf},
    BadDecodeCase{"JP2 id", PngBytes(), kFormatJp2},
    BadDecodeCase{"RAS id", PngBytes(), kFormatRas},
    BadDecodeCase{"unknown id", PngBytes(), 99}));

TEST(LorixImageMemory, UnsupportedEncodeFormatFails)
{
    // Starts with old content to show that a failed encode empties the output, so a caller cannot
    // mistake earlier bytes for a result.
    QByteArray out("stale");
    EXPECT_FALSE(LorixImage(2, 2).Encode(out, kFormatJp2));
    EXPECT_TRUE(out.isEmpty());
}

struct ResampleCase {
    int fromWidth, fromHeight, toWidth, toHeight;
    friend void PrintTo(const ResampleCase& c, std::ostream* os) { *os << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth << "x" << c.toHeight; }
};
class LorixImageResample : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(LorixImageResample, ReachesTheExactSizeInBothModesWithItsAlpha)
{
    const ResampleCase c = GetParam();
    for (ResampleMode mode : {kResampleBilinear, kResampleNearest}) {
        // With a flat colour and an opaque plane both modes must return the same values
        // everywhere. The far corner is checked because reading beyond the source's edge would
        // show there first.
        LorixImage image = Filled(c.fromWidth, c.fromHeight, {90, 120, 150});
        image.AlphaCreate();
        ASSERT_TRUE(image.Resample(c.toWidth, c.toHeight, mode));
        EXPECT_EQ(image.Width(), c.toWidth);
        EXPECT_EQ(image.Height(), c.toHeight);
        EXPECT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetPixel(c.toWidth - 1, c.toHeight - 1), (RgbColor{90, 120, 150}));
        EXPECT_EQ(image.GetAlpha(c.toWidth - 1, c.toHeight - 1), 255);
    }
}

// Covers shrinking, enlarging and sides of one pixel. A target side of 1 is a special case: a step
// computed as (from - 1) / (to - 1) would divide by zero.
INSTANTIATE_TEST_SUITE_P(Sizes, LorixImageResample, ::testing::Values(
    ResampleCase{1024, 768, 128, 128},
    ResampleCase{7, 5, 128, 128},
    ResampleCase{128, 128, 48, 48},
    ResampleCase{1, 1, 3, 200},
    ResampleCase{300, 2, 1, 1}));

TEST(LorixImageResample, BilinearBlendsTheMidpointAndNearestPicks)
{
    LorixImage image(2, 1);
    image.SetPixel(1, 0, kWhite);
    LorixImage bilinear = image;
    // The middle of three pixels lies halfway between black and white, and 127.5 rounds up to 128,
    // while the ends keep their source colours.
    ASSERT_TRUE(bilinear.Resample(3, 1, kResampleBilinear));
    EXPECT_EQ(bilinear.GetPixel(0, 0), kBlack);
    EXPECT_EQ(bilinear.GetPixel(1, 0), (RgbColor{128, 128, 128}));
    EXPECT_EQ(bilinear.GetPixel(2, 0), kWhite);

    // Doubling the width repeats each source pixel, so positions 0 and 1 come from the black one
    // and 2 and 3 from the white one.
    ASSERT_TRUE(image.Resample(4, 1, kResampleNearest));
    EXPECT_EQ(image.GetPixel(1, 0), kBlack);
    EXPECT_EQ(image.GetPixel(2, 0), kWhite);
}

// Unlike a failed Decode, a refused resample leaves the picture as it was, which the final width
// check confirms.
TEST(LorixImageResample, RefusesBadArguments)
{
    LorixImage image(4, 4);
    EXPECT_FALSE(image.Resample(0, 4));
    EXPECT_FALSE(image.Resample(4, 4, static_cast<ResampleMode>(2)));
    EXPECT_FALSE(LorixImage().Resample(4, 4));
    EXPECT_EQ(image.Width(), 4);
}

TEST(LorixImageCrop, CutsAWindowRectangleAndClipsIt)
{
    QImage source(4, 4, QImage::Format_RGB32);
    // Red encodes the column and green the row from the top, so a cropped pixel tells where it
    // came from: (120, 60) is column 2, row 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 60, y * 60, 7));
    LorixImage image;
    ASSERT_TRUE(image.FromQImage(source));
    image.AlphaCreate();
    image.SetAlpha(1, 3, 9);  // top row, second column

    LorixImage cut = image;
    // The arguments are left, top, right and bottom, counted from the top, with right and bottom
    // exclusive: 3 - 1 = 2 columns and 2 - 0 = 2 rows. Results are still read from the bottom, so
    // (0, 1) is the top-left pixel.
    ASSERT_TRUE(cut.Crop(1, 0, 3, 2));  // columns 1-2, the top two rows
    EXPECT_EQ(cut.Width(), 2);
    EXPECT_EQ(cut.Height(), 2);
    EXPECT_EQ(cut.GetPixel(0, 1), (RgbColor{60, 0, 7}));   // its top-left
    EXPECT_EQ(cut.GetPixel(1, 0), (RgbColor{120, 60, 7}));  // its bottom-right
    EXPECT_EQ(cut.GetAlpha(0, 1), 9);

    LorixImage clipped = image;
    // Clipping turns the rectangle into columns 0 to 3 and rows 2 to 3. Row 0 of the result is the
    // source's last row, with green 3 * 60 = 180.
    ASSERT_TRUE(clipped.Crop(-5, 2, 100, 100));
    EXPECT_EQ(clipped.Width(), 4);
    EXPECT_EQ(clipped.Height(), 2);
    EXPECT_EQ(clipped.GetPixel(0, 0), (RgbColor{0, 180, 7}));

    // An empty rectangle and one entirely outside are both refused, and the image keeps its size.
    EXPECT_FALSE(image.Crop(2, 2, 2, 3));
    EXPECT_FALSE(image.Crop(5, 0, 9, 4));
    EXPECT_EQ(image.Width(), 4);
}

TEST(LorixImageFilters, UnsharpMaskLeavesAFlatPictureAndSteepensAStep)
{
    LorixImage flat = Filled(32, 32, {77, 140, 200});
    // Blurring a flat picture gives the same picture, so there is no difference to amplify and
    // every pixel must survive exactly.
    ASSERT_TRUE(flat.UnsharpMask(5.0, 0.5, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(flat.GetPixel(x, y), (RgbColor{77, 140, 200}));

    LorixImage step = Filled(32, 8, {100, 100, 100});
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 32; ++x)
            step.SetPixel(x, y, {150, 150, 150});
    ASSERT_TRUE(step.UnsharpMask(5.0, 0.5, 0));
    // Sharpening overshoots on both sides of the step: the dark side drops below 100 and the
    // bright side rises above 150. Column 0 is too far from the step to change.
    EXPECT_LT(step.GetPixel(15, 4).red, 100);
    EXPECT_GT(step.GetPixel(16, 4).red, 150);
    EXPECT_EQ(step.GetPixel(0, 4).red, 100);

    // The last argument works as a threshold, and at 255 the already sharpened step passes through
    // unchanged.
    LorixImage high = step;
    ASSERT_TRUE(high.UnsharpMask(5.0, 0.5, 255));
    EXPECT_EQ(high.GetPixel(15, 4), step.GetPixel(15, 4));
    EXPECT_FALSE(step.UnsharpMask(0.0, 0.5, 0));
}

TEST(LorixImageFilters, EdgeMarksOnlyWhereColourChanges)
{
    LorixImage image = Filled(8, 8, {50, 50, 50});
    for (int y = 0; y < 8; ++y)
        image.SetPixel(4, y, {250, 50, 50});
    ASSERT_TRUE(image.Edge(2));
    EXPECT_EQ(image.GetPixel(0, 0), kBlack);
    // The value is the channel's spread, 250 - 50 = 200. With a size of 2 the mark is one-sided:
    // it covers the line and the column to its left, but not column 5.
    EXPECT_EQ(image.GetPixel(3, 2), (RgbColor{200, 0, 0}));
    EXPECT_EQ(image.GetPixel(4, 2), (RgbColor{200, 0, 0}));
    EXPECT_EQ(image.GetPixel(5, 2), kBlack);
    EXPECT_FALSE(image.Edge(0));
}

TEST(LorixImageFft, ConstantPictureHasOnlyTheDcTerm)
{
    LorixImage magnitude;
    ASSERT_TRUE(Filled(128, 128, {100, 100, 100}).FftMagnitude(magnitude));
    ASSERT_EQ(magnitude.Width(), 128);
    ASSERT_EQ(magnitude.Height(), 128);
    EXPECT_GT(magnitude.GetPixel(0, 0).red, 200);
    // Counting the lit pixels of the whole spectrum complements the check at (0, 0): if that one
    // is lit and the total is 1, nothing else can be.
    int lit = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            lit += magnitude.GetPixel(x, y) != kBlack;
    EXPECT_EQ(lit, 1);

    // The same output image is reused and must be replaced; a white picture brings the constant
    // term to full brightness.
    ASSERT_TRUE(Filled(128, 128, kWhite).FftMagnitude(magnitude));
    EXPECT_EQ(magnitude.GetPixel(0, 0), kWhite);
}

TEST(LorixImageFft, AlternatingColumnsPutEnergyAtTheHighestHorizontalFrequency)
{
    LorixImage stripes = Filled(16, 8, kBlack);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; x += 2)
            stripes.SetPixel(x, y, {200, 200, 200});
    LorixImage magnitude;
    ASSERT_TRUE(stripes.FftMagnitude(magnitude));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Stripes repeating every 2 pixels make 8 cycles across 16 columns, hence the peak at
            // x = 8. The average brightness of 100 lights x = 0, and identical rows leave every y
            // above 0 dark.
            const bool expected = y == 0 && (x == 0 || x == 8);
            EXPECT_EQ(magnitude.GetPixel(x, y) != kBlack, expected) << x << ',' << y;
        }
}

TEST(LorixImageFft, RefusesSidesThatAreNotPowersOfTwo)
{
    LorixImage magnitude;
    // One unsuitable side is enough for a refusal, since 128 is itself a power of two.
    EXPECT_FALSE(LorixImage(100, 128).FftMagnitude(magnitude));
    EXPECT_FALSE(LorixImage().FftMagnitude(magnitude));
}

TEST(LorixImageDraw, DrawsTopRowAtTheTopAndTilesFromTheCorner)
{
    LorixImage image(2, 2);
    image.SetPixel(0, 1, kRed);  // top-left
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner scope destroys the painter, and so ends the painting, before the canvas is
        // read.
        QPainter painter(&canvas);
        // Draw stretches each image pixel to a 2 x 2 block, so red fills (0, 0) to (1, 1). Tile
        // keeps the original size and cuts the second copy off after one column and one row.
        image.Draw(painter, QRect(0, 0, 4, 4));
        image.Tile(painter, QRect(4, 4, 3, 3));
    }
    EXPECT_EQ(ColorOf(canvas.pixel(1, 1)), kRed);
    EXPECT_EQ(ColorOf(canvas.pixel(3, 3)), kBlack);
    EXPECT_EQ(ColorOf(canvas.pixel(4, 4)), kRed);
    EXPECT_EQ(ColorOf(canvas.pixel(6, 6)), kRed);  // second tile starts at 6
    EXPECT_EQ(ColorOf(canvas.pixel(7, 7)), kWhite);  // outside the tiled area
}
