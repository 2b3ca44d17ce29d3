#pragma once
// The favicon cache "FaviconCache\" under the program folder, and the name rule that
// every page cache shares: one file per URL, named after the CRC-32 of its bytes.
// The picture library reads favicons from here as the browser does, so the format
// lives below both.
#include <cstdint>
#include <string>
#include <string_view>

class LorixImage;

// zlib's CRC-32 of the bytes as held (CP932), without a terminator.
uint32_t Crc32OfString(std::string_view text);
// "002_%08X.dat" of the URL's CRC; URLs differing in letter case get different files.
std::string MakeCacheFileName(std::string_view url);

class FaviconCache {
public:
    enum Result { kNotFound = 0, kLoaded = 1, kNoFavicon = 2 };

    virtual ~FaviconCache() = default;

    // "FV0\0", the URL, width and height, then R, G, B, A per pixel from the bottom
    // row up; without a picture, width and height 0 record that the URL has none.
    // The caller's picture is left as it was. False when the file could not be written.
    bool Write(const std::string& folder, const std::string& faviconUrl, const LorixImage* picture);
    // A file that is damaged or names another URL is not found; an empty URL has none.
    Result Read(const std::string& folder, const std::string& faviconUrl, LorixImage* picture);
};

// Cuts the page URL at its last "/" and appends "/favicon.ico": the folder-level
// favicon URL, the key a tab remembers. Empty when the URL has no "/".
std::string FolderFaviconUrl(const std::string& pageUrl);
// The site root's "/favicon.ico" for a folder-level favicon URL; empty when there is
// no "/" past the scheme's "//".
std::string SiteRootFaviconUrl(const std::string& folderFaviconUrl);

// Tries the page's folder-level "favicon.ico" and then the site root's. True when a
// cached favicon was loaded into image; faviconKey then receives the folder-level
// favicon URL, under which the cache is looked up.
bool FindCachedFavicon(const std::string& programFolder, const std::string& pageUrl, std::string& faviconKey,
                       LorixImage& image);
