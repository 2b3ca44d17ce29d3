/*
 * Keeps favicons as one cache file per URL and finds the one for a page. Write stores the full URL
 * inside the file and Read compares it, so two URLs with the same CRC-32 replace each other's file
 * but never yield the wrong picture. FindCachedFavicon derives the folder-level and site-root URLs
 * from the page URL and reads them in that order.
 */
#include "library/favicon_lookup.h"

#include "image/lorix_image.h"
#include "library/field_reader.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>

#include <zlib.h>

#include <cstdio>

namespace {

// The explicit length keeps the zero as the fourth byte; built from the pointer alone, the view
// would end after three.
constexpr std::string_view kMagic("FV0\0", 4);
// Favicons are small; a larger size is a damaged file, not a picture to allocate.
constexpr int kMaxFaviconSide = 1024;

}  // namespace

uint32_t Crc32OfString(std::string_view text)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

std::string MakeCacheFileName(std::string_view url)
{
    char name[32];
    // Padding to eight digits fixes the name's length: a CRC of 0x1A2B gives "002_00001A2B.dat".
    std::snprintf(name, sizeof name, "002_%08X.dat", unsigned(Crc32OfString(url)));
    return name;
}

bool FaviconCache::Write(const std::string& folder, const std::string& faviconUrl, const LorixImage* picture)
{
    std::string out(kMagic);
    AppendI32(out, int32_t(faviconUrl.size()));
    out += faviconUrl;
    const bool has = picture && picture->IsValid();
    const int width = has ? picture->Width() : 0;
    const int height = has ? picture->Height() : 0;
    AppendI32(out, width);
    AppendI32(out, height);
    out.reserve(out.size() + size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RgbColor c = picture->GetPixel(x, y);
            out += char(c.red);
            out += char(c.green);
            out += char(c.blue);
            out += char(picture->GetAlpha(x, y));
        }
    }
    return WriteFileAtomically(NativePath(folder + MakeCacheFileName(faviconUrl)), out);
}

FaviconCache::Result FaviconCache::Read(const std::string& folder, const std::string& faviconUrl,
                                        LorixImage* picture)
{
    if (!picture)
        return kNotFound;
    if (faviconUrl.empty())
        return kNoFavicon;
    QFile file(NativePath(folder + MakeCacheFileName(faviconUrl)));
    if (!file.open(QIODevice::ReadOnly))
        return kNotFound;
    FieldReader in(file.readAll());
    // Both views point into the bytes held by the reader, so they are valid only while it lives.
    std::string_view magic, url;
    int32_t urlLength = 0, width = 0, height = 0;
    // The sign is tested before the cast, since -1 as a size_t would be a huge length.
    if (!in.Bytes(4, magic) || magic != kMagic || !in.I32(urlLength) || urlLength < 0 ||
        !in.Bytes(size_t(urlLength), url) || url != faviconUrl || !in.I32(width) || !in.I32(height))
        return kNotFound;
    if (width == 0 || height == 0)
        return kNoFavicon;
    // Bounding both sides before multiplying limits the pixel block to 1024 * 1024 * 4 = 4,194,304
    // bytes.
    if (width < 0 || height < 0 || width > kMaxFaviconSide || height > kMaxFaviconSide)
        return kNotFound;
    std::string_view pixels;
    if (!in.Bytes(size_t(width) * size_t(height) * 4, pixels))
        return kNotFound;
    // The picture is built apart and moved out last, so every earlier return leaves the caller's
    // image untouched.
    LorixImage image(width, height, 32);
    const auto* at = reinterpret_cast<const uint8_t*>(pixels.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 4) {
            image.SetPixel(x, y, RgbColor{at[0], at[1], at[2]});
            image.SetAlpha(x, y, at[3]);
        }
    }
    *picture = std::move(image);
    return kLoaded;
}

std::string FolderFaviconUrl(const std::string& pageUrl)
{
    const size_t slash = pageUrl.rfind('/');
    if (slash == std::string::npos)
        return {};
    return pageUrl.substr(0, slash) + "/favicon.ico";
}

std::string SiteRootFaviconUrl(const std::string& folderFaviconUrl)
{
    const size_t rootEnd = folderFaviconUrl.size() > 8 ? folderFaviconUrl.find('/', 8) : std::string::npos;
    if (rootEnd == std::string::npos)
        return {};
    return folderFaviconUrl.substr(0, rootEnd) + "/favicon.ico";
}

bool FindCachedFavicon(const std::string& programFolder, const std::string& pageUrl, std::string& faviconKey,
                       LorixImage& image)
{
    const std::string folderLevel = FolderFaviconUrl(pageUrl);
    if (folderLevel.empty())
        return false;
    const std::string folder = programFolder + "FaviconCache\\";
    FaviconCache cache;
    // Only a loaded picture ends the search; a recorded absence at folder level still goes on to
    // the site root.
    if (cache.Read(folder, folderLevel, &image) == FaviconCache::kLoaded) {
        faviconKey = folderLevel;
        return true;
    }
    const std::string siteRoot = SiteRootFaviconUrl(folderLevel);
    if (siteRoot.empty() || cache.Read(folder, siteRoot, &image) != FaviconCache::kLoaded)
        return false;
    faviconKey = folderLevel;
    return true;
}
