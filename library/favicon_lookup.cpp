#include "library/favicon_lookup.h"

#include "image/lorix_image.h"
#include "library/le_bytes.h"
#include "platform/native_path.h"

#include <QFile>

#include <zlib.h>

#include <cstdio>

namespace {

enum class CacheRead { kNotFound, kLoaded, kNoFavicon };

constexpr int kMaxFaviconSide = 1024;

std::string CacheFileName(const std::string& url)
{
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(url.data()), uInt(url.size()));
    char name[32];
    std::snprintf(name, sizeof name, "002_%08X.dat", unsigned(crc));
    return name;
}

bool ReadExactly(QFile& file, void* buffer, qint64 length)
{
    return file.read(static_cast<char*>(buffer), length) == length;
}

bool ReadPixels(QFile& file, int width, int height, LorixImage& image)
{
    QByteArray pixels = file.read(qint64(width) * height * 4);
    if (pixels.size() != qint64(width) * height * 4)
        return false;
    LorixImage picture(width, height, 32);
    const auto* at = reinterpret_cast<const uint8_t*>(pixels.constData());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 4) {
            picture.SetPixel(x, y, RgbColor{at[0], at[1], at[2]});
            picture.SetAlpha(x, y, at[3]);
        }
    }
    image = std::move(picture);
    return true;
}

// "FV0\0", the URL length and URL, width and height, then R, G, B, A per pixel
// from the bottom row up. Width or height 0 records that the URL has no favicon.
CacheRead ReadFaviconCache(const std::string& folder, const std::string& faviconUrl, LorixImage& image)
{
    if (faviconUrl.empty())
        return CacheRead::kNoFavicon;
    QFile file(NativePath(folder + CacheFileName(faviconUrl)));
    if (!file.open(QIODevice::ReadOnly))
        return CacheRead::kNotFound;
    uint8_t field[4];
    if (!ReadExactly(file, field, 4) || std::string_view(reinterpret_cast<char*>(field), 4) != std::string_view("FV0\0", 4))
        return CacheRead::kNotFound;
    if (!ReadExactly(file, field, 4) || le::GetI32(field) != int32_t(faviconUrl.size()))
        return CacheRead::kNotFound;
    if (file.read(qint64(faviconUrl.size())) != QByteArray::fromStdString(faviconUrl))
        return CacheRead::kNotFound;
    uint8_t size[8];
    if (!ReadExactly(file, size, 8))
        return CacheRead::kNotFound;
    int width = le::GetI32(size);
    int height = le::GetI32(size + 4);
    if (width == 0 || height == 0)
        return CacheRead::kNoFavicon;
    if (width < 0 || height < 0 || width > kMaxFaviconSide || height > kMaxFaviconSide)
        return CacheRead::kNotFound;
    return ReadPixels(file, width, height, image) ? CacheRead::kLoaded : CacheRead::kNotFound;
}

}  // namespace

bool FindCachedFavicon(const std::string& programFolder, const std::string& pageUrl, std::string& faviconKey,
                       LorixImage& image)
{
    size_t slash = pageUrl.rfind('/');
    if (slash == std::string::npos)
        return false;
    std::string folder = programFolder + "FaviconCache\\";
    std::string folderLevel = pageUrl.substr(0, slash) + "/favicon.ico";
    if (ReadFaviconCache(folder, folderLevel, image) == CacheRead::kLoaded) {
        faviconKey = folderLevel;
        return true;
    }
    size_t rootEnd = folderLevel.size() > 8 ? folderLevel.find('/', 8) : std::string::npos;
    if (rootEnd == std::string::npos)
        return false;
    std::string siteRoot = folderLevel.substr(0, rootEnd) + "/favicon.ico";
    if (ReadFaviconCache(folder, siteRoot, image) != CacheRead::kLoaded)
        return false;
    faviconKey = folderLevel;
    return true;
}
