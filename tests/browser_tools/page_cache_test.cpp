/*
 * Checks the on-disk caches of pages, page texts and favicons by writing entries, comparing raw
 * bytes and reading them back through the same classes and functions. Each test works in its own
 * temporary program folder, and the path of an entry comes from its URL through MakeCacheFileName,
 * so a test can plant a damaged file exactly where the reader will look. The favicon tests go
 * further: LoadTabFavicon tries the cache first and then a loopback HTTP server, waiting in the
 * event loop for the answer. The cache subfolder has to exist before anything is written, which
 * the fixtures see to in SetUp and the text tests in their first lines.
 */
#include "browser_tools/page_cache.h"
#include "browser_tools/tab_favicon.h"

#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "library/le_bytes.h"
#include "platform/native_path.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/wait_for_value.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// One URL with the file name it must give. PrintTo quotes the URL so that the empty one is still
// visible in a failure message.
struct CrcNameCase {
    const char* url;
    const char* name;
    friend void PrintTo(const CrcNameCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }
};
class CacheNameTest : public ::testing::TestWithParam<CrcNameCase> {};

TEST_P(CacheNameTest, IsTheCrcOfTheUrlBytesInEightUpperCaseDigits)
{
    EXPECT_EQ(MakeCacheFileName(GetParam().url), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Urls, CacheNameTest, ::testing::Values(
    CrcNameCase{"", "002_00000000.dat"},
    CrcNameCase{"123456789", "002_CBF43926.dat"},  // the CRC-32 check value
    CrcNameCase{"a", "002_E8B7BE43.dat"},
    CrcNameCase{"A", "002_D3D99E8B.dat"}));  // letter case gives another file

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike to the caller.
std::string FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Truncation matters because one test writes several damaged files to the same path, and a longer
// earlier one would leave its tail behind. The ASSERT returns only from this helper, not from the
// test that calls it.
void PutFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Gives the four bytes of a length or size field as the cache files store it. The explicit count
// keeps zero bytes, which a plain C string conversion would cut at: 9 has three of them.
std::string I32(int32_t value)
{
    uint8_t field[4];
    le::PutI32(field, value);
    return std::string(reinterpret_cast<char*>(field), 4);
}

class PageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(m_dir.Path()).mkpath(QStringLiteral("GraphCache"))); }
    // The folder is spelled with a backslash, as the cache functions receive it; only NativePath
    // turns it into a path that Qt can open.
    std::string Folder() const { return ProgramDir() + "GraphCache\\"; }
    QString FileOf(const std::string& url) const
    {
        return NativePath(Folder() + MakeCacheFileName(url));
    }

    TempProgramDir m_dir;
};

// Rows go from the picture's bottom row up, pixels as R, G, B: a picture that is not
// symmetric in either direction shows a flipped or swapped writer.
TEST_F(PageCacheTest, ThumbnailRoundTripKeepsBottomUpRgbPixels)
{
    // Width and height differ, so exchanged dimensions show up as well as flipped rows.
    LorixImage picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            picture.SetPixel(x, y, RgbColor{uint8_t(10 * x + y), uint8_t(100 + x), uint8_t(200 + y)});
    }
    const std::string url = "http://a.example/p.html";
    // The time is larger than 32 bits can hold, so a field cut to four bytes would not come back
    // equal.
    ASSERT_TRUE(WritePageCache(Folder(), url, "Title", picture, 1234567890123LL));

    const std::string bytes = FileBytes(FileOf(url));
    // Length and URL, length and title, then eight bytes of time and eight for the two sizes: 4 +
    // 23 + 4 + 5 + 8 + 8 = 52. Six pixels of three bytes make the file 70 bytes long, so the
    // nine-byte rows carry no padding.
    const size_t pixels = 4 + url.size() + 4 + 5 + 8 + 8;
    ASSERT_EQ(bytes.size(), pixels + 3 * 2 * 3);
    // The first byte is zero, so the length of 3 has to be given or the expected string would be
    // empty. The pixel is 0, 100, 200.
    EXPECT_EQ(bytes.substr(pixels, 3), std::string("\x00\x64\xC8", 3));              // (0, 0): bottom left
    EXPECT_EQ(bytes.substr(pixels + 3 * 2, 3), std::string("\x14\x66\xC8", 3));      // (2, 0)
    EXPECT_EQ(bytes.substr(pixels + 3 * 3, 3), std::string("\x01\x64\xC9", 3));      // (0, 1): top row

    std::string storedUrl, title;
    LorixImage read;
    int64_t time = 0;
    // With false as the last argument the second one is the page's URL; with true, as further
    // down, it is the name of the cache file.
    ASSERT_TRUE(ReadGraphCache(Folder(), url, storedUrl, title, read, time, false));
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(time, 1234567890123LL);
    ASSERT_EQ(read.Width(), 3);
    ASSERT_EQ(read.Height(), 2);
    EXPECT_EQ(read.GetPixel(2, 1), (RgbColor{21, 102, 201}));
    // By name the file must carry the URL it is named after.
    EXPECT_TRUE(ReadGraphCache(Folder(), MakeCacheFileName(url), storedUrl, title, read, time, true));
    EXPECT_EQ(storedUrl, url);
}

// The bytes are a std::string because the cases contain zeros. PrintTo shows only the name, which
// keeps binary data out of the test output.
struct DamagedCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};
// WithParamInterface adds the parameter without bringing in a second ::testing::Test base beside
// the one from PageCacheTest.
class DamagedPageCacheTest : public PageCacheTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPageCacheTest, IsRefusedWithoutReadingPastTheEnd)
{
    const std::string url = "http://a/";
    PutFile(FileOf(url), GetParam().bytes);
    std::string storedUrl, title = "before";
    LorixImage read;
    int64_t time = 0;
    EXPECT_FALSE(ReadGraphCache(Folder(), url, storedUrl, title, read, time, false));
    EXPECT_FALSE(read.IsValid());
}

// A well-formed start of 26 bytes: the URL with its length of 9, a one-letter title and a zero
// time. Cases built on it can fail only in what follows.
const std::string kHead = I32(9) + "http://a/" + I32(1) + "T" + std::string(8, '\0');

// Each case breaks one rule and keeps the rest intact. Width769 brings all of its 2307 pixel
// bytes, so only the width can be refused; PixelsCutShort has 11 bytes where 2 x 2 x 3 = 12 are
// needed; AnotherUrl is a complete 1 x 1 entry whose URL is not the one asked for.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPageCacheTest, ::testing::Values(
    DamagedCase{"Empty", ""},
    DamagedCase{"HugeUrlLength", I32(0x7FFFFFF0) + "http://a/"},
    DamagedCase{"NegativeTitleLength", I32(9) + "http://a/" + I32(-5)},
    DamagedCase{"EndsBeforeTheSizes", kHead},
    DamagedCase{"Width769", kHead + I32(769) + I32(1) + std::string(769 * 3, '\0')},
    DamagedCase{"PixelsCutShort", kHead + I32(2) + I32(2) + std::string(11, '\0')},
    DamagedCase{"AnotherUrl", I32(9) + "http://b/" + I32(0) + std::string(8, '\0') + I32(1) + I32(1) + "abc"}));

// A false result does not mean that the outputs are untouched: the title comes before the sizes in
// the file and has been handed over by the time the width is refused.
TEST_F(PageCacheTest, AWidthOutOfRangeStillHandsBackTheStoredTitle)
{
    const std::string url = "http://a/";
    PutFile(FileOf(url), I32(9) + url + I32(6) + "Stored" + std::string(8, '\0') + I32(769) + I32(1));
    std::string storedUrl, title = "before";
    LorixImage read;
    int64_t time = 0;
    EXPECT_FALSE(ReadGraphCache(Folder(), url, storedUrl, title, read, time, false));
    EXPECT_EQ(title, "Stored");
}

TEST(TextCacheTest, AFileYoungerThanAnHourIsFreshAndTheWriterKeepsUrlTitleAndText)
{
    TempProgramDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkpath(QStringLiteral("TextCache")));
    const std::string url = "http://a/p.html";
    // No file has been written yet, and a missing one counts as not fresh.
    EXPECT_FALSE(TextCacheIsFresh(ProgramDir(), url));
    ASSERT_TRUE(TextCacheWriter().Write(ProgramDir() + "TextCache\\", url, "T", "body"));
    const QString path = NativePath(ProgramDir() + "TextCache\\" + MakeCacheFileName(url));
    EXPECT_EQ(FileBytes(path), url + "\nT\nbody");
    // Ten minutes lies well inside the hour and 3700 seconds is 100 past it, so a slow test run
    // cannot move either case across the limit.
    for (const auto& [ageSeconds, fresh] : {std::pair{600, true}, std::pair{3700, false}}) {
        QFile file(path);
        // setFileTime works only on an open file, and ReadWrite opens it without emptying it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        file.close();
        EXPECT_EQ(TextCacheIsFresh(ProgramDir(), url), fresh) << ageSeconds;
    }
}

TEST(TextCacheTest, AnEmptyTextNeverReplacesTheTextTaken)
{
    TempProgramDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkpath(QStringLiteral("TextCache")));
    const std::string folder = ProgramDir() + "TextCache\\";
    const std::string url = "http://a/p.html";
    const QString path = NativePath(folder + MakeCacheFileName(url));

    ASSERT_TRUE(TextCacheWriter().Write(folder, url, "T", ""));  // nothing yet: URL and title are kept
    EXPECT_EQ(FileBytes(path), url + "\nT\n");
    ASSERT_TRUE(TextCacheWriter().Write(folder, url, "T", "words"));
    // The write reports success yet leaves the whole entry alone: the new title is dropped along
    // with the empty text.
    ASSERT_TRUE(TextCacheWriter().Write(folder, url, "New", ""));
    EXPECT_EQ(FileBytes(path), url + "\nT\nwords");
    ASSERT_TRUE(TextCacheWriter().Write(folder, url, "New", "other"));
    EXPECT_EQ(FileBytes(path), url + "\nNew\nother");
}

// An ICO whose mask hides the corner pixels, written by Qt's own ICO writer.
QByteArray MaskedIco()
{
    // The format needs an alpha channel, or the transparent pixels set below would be stored as
    // opaque.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(200, 30, 40));
    for (int i = 0; i < 4; ++i)
        icon.setPixelColor(i, i, Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    return writer.write(icon) ? bytes : QByteArray();
}

// A tab's lookup as the graph makes it: the cache first, then the network, whose answer
// comes later through the event loop.
bool LoadTabFavicon(TabFavicon& tab, const std::string& tabUrl, const std::string& programFolder, bool master)
{
    // True means that the question is settled without the network, and hasFavicon then holds the
    // answer, which may also be no.
    if (SettleTabFavicon(tab, tabUrl, programFolder, master))
        return tab.hasFavicon;
    QObject context;
    bool answered = false;
    FetchFavicon(tab.faviconUrl, programFolder, &context, [&](bool found, const LorixImage& picture) {
        answered = true;
        tab.hasFavicon = found;
        tab.favicon = picture;
    });
    // The callback writes to locals of this function, so the wait has to come before the return.
    // EXPECT is used because ASSERT cannot return from a function with a bool result.
    EXPECT_TRUE(WaitFor([&] { return answered; }, 20000)) << tabUrl;
    return tab.hasFavicon;
}

class FaviconCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(m_dir.Path()).mkpath(QStringLiteral("FaviconCache"))); }
    std::string Folder() const { return ProgramDir() + "FaviconCache\\"; }

    TempProgramDir m_dir;
};

TEST_F(FaviconCacheTest, MaskedPixelsOfARealIconComeBackTransparentAndTheCallersPictureStaysAsItWas)
{
    const QByteArray ico = MaskedIco();
    ASSERT_FALSE(ico.isEmpty());
    LorixImage icon;
    ASSERT_TRUE(icon.Decode(ico, kFormatIco));
    // Write takes a pointer to a picture it could change, so the depth is noted here and compared
    // after the call.
    const int depth = icon.Depth();
    FaviconCache cache;
    ASSERT_TRUE(cache.Write(Folder(), "http://s/favicon.ico", &icon));
    EXPECT_EQ(icon.Depth(), depth);

    LorixImage read;
    ASSERT_EQ(cache.Read(Folder(), "http://s/favicon.ico", &read), FaviconCache::kLoaded);
    ASSERT_EQ(read.Width(), 16);
    // Top-down (0, 0) is bottom-up (0, 15).
    EXPECT_EQ(read.GetAlpha(0, 15), 0);
    EXPECT_EQ(read.GetAlpha(3, 12), 0);
    // Bottom-up (5, 5) is top-down (5, 10), away from the hidden diagonal that runs from (0, 0) to
    // (3, 3).
    EXPECT_EQ(read.GetAlpha(5, 5), 255);
    EXPECT_EQ(read.GetPixel(5, 5), (RgbColor{200, 30, 40}));
}

TEST_F(FaviconCacheTest, ANoneEntryIsKnownToHaveNoFaviconAndTheLookupGoesOnToTheSiteRoot)
{
    FaviconCache cache;
    ASSERT_TRUE(cache.Write(Folder(), "http://s/dir/favicon.ico", nullptr));
    LorixImage read;
    EXPECT_EQ(cache.Read(Folder(), "http://s/dir/favicon.ico", &read), FaviconCache::kNoFavicon);
    // An empty URL gets the same answer as a stored none entry, not kNotFound.
    EXPECT_EQ(cache.Read(Folder(), "", &read), FaviconCache::kNoFavicon);

    LorixImage root(2, 2, 32);
    ASSERT_TRUE(cache.Write(Folder(), "http://s/favicon.ico", &root));
    std::string key;
    ASSERT_TRUE(FindCachedFavicon(ProgramDir(), "http://s/dir/page.html", key, read));
    EXPECT_EQ(key, "http://s/dir/favicon.ico");  // the folder-level key, not the root's
}

TEST_F(FaviconCacheTest, DamagedFilesAreNotFound)
{
    const std::string url = "http://s/favicon.ico";
    const QString path = NativePath(Folder() + MakeCacheFileName(url));
    // The mark is four bytes with a zero at the end, hence the explicit length.
    const std::string head = std::string("FV0\0", 4) + I32(int32_t(url.size())) + url;
    // In order: another mark, a URL length far beyond the 20 bytes present, sizes whose product of
    // 10,000,000,000 does not fit in 32 bits, a negative width, and 256 pixels with only 100 bytes
    // behind them.
    for (const std::string& bytes : {std::string("FV1\0", 4) + I32(int32_t(url.size())) + url,
                                     std::string("FV0\0", 4) + I32(0x7FFFFFFF) + url,
                                     head + I32(100000) + I32(100000),
                                     head + I32(-3) + I32(4),
                                     head + I32(16) + I32(16) + std::string(100, '\0')}) {
        PutFile(path, bytes);
        LorixImage read;
        EXPECT_EQ(FaviconCache().Read(Folder(), url, &read), FaviconCache::kNotFound) << bytes.size();
    }
}

// The page's folder has no favicon, its site's root has one: the root's is fetched and
// cached under its own URL, and the tab remembers the folder-level URL it looked up.
TEST_F(FaviconCacheTest, AFolderWithoutAFaviconFetchesTheSiteRootsOnceAndFindsItLater)
{
    LoopbackHttpServer server;
    // Only the root icon is served, so a picture in the tab can have come from nowhere but the
    // root.
    server.Serve("/favicon.ico", MaskedIco().toStdString(), "image/x-icon");
    const std::string page = server.Url("/dir/page.html");
    TabFavicon tab;
    ASSERT_TRUE(LoadTabFavicon(tab, page, ProgramDir(), true));
    EXPECT_EQ(tab.faviconUrl, server.Url("/dir/favicon.ico"));
    EXPECT_EQ(tab.favicon.Width(), 16);
    EXPECT_TRUE(QFile::exists(NativePath(Folder() + MakeCacheFileName(server.Url("/favicon.ico")))));

    std::string key;
    LorixImage found;
    ASSERT_TRUE(FindCachedFavicon(ProgramDir(), server.Url("/dir/other.html"), key, found));
    EXPECT_EQ(key, server.Url("/dir/favicon.ico"));

    // The same folder again asks nothing, whatever the server now says.
    tab.hasFavicon = false;
    // Both the cache and the server could supply the root's icon, so a false result shows that
    // neither was asked: the URL remembered in the tab matched, and the flag cleared above was
    // left as it was.
    EXPECT_FALSE(LoadTabFavicon(tab, server.Url("/dir/third.html"), ProgramDir(), true));
}

TEST_F(FaviconCacheTest, AFolderKnownToHaveNoFaviconIsNotFetched)
{
    LoopbackHttpServer server;
    server.Serve("/favicon.ico", MaskedIco().toStdString(), "image/x-icon");
    // The none entry is what stops the fetch. Without it this is the setup of the test above,
    // where the root's icon is loaded.
    ASSERT_TRUE(FaviconCache().Write(Folder(), server.Url("/dir/favicon.ico"), nullptr));
    TabFavicon tab;
    EXPECT_FALSE(LoadTabFavicon(tab, server.Url("/dir/page.html"), ProgramDir(), true));
    // A fetch would have left the root's icon in the cache, so the absent file shows that none
    // took place.
    EXPECT_FALSE(QFile::exists(NativePath(Folder() + MakeCacheFileName(server.Url("/favicon.ico")))));
    // While the favicons are switched off nothing is looked up at all.
    TabFavicon off;
    EXPECT_FALSE(LoadTabFavicon(off, server.Url("/x/page.html"), ProgramDir(), false));
    EXPECT_TRUE(off.faviconUrl.empty());
}

}  // namespace
