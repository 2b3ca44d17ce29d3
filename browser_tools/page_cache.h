#pragma once
// The page caches under the program folder: "GraphCache\" keeps each visited page's
// URL, title, visit time and small picture, "TextCache\" its URL, title and body
// text. Files are named by MakeCacheFileName of the page URL.
#include "image/lorix_image.h"

#include <cstdint>
#include <string>
#include <string_view>


// Pictures beyond this side are a damaged file, never a thumbnail the graph made.
constexpr int kMaxPageCacheSide = 768;

// URL, title, the 64-bit visit time, width, height and R, G, B per pixel from the
// bottom row up. Replaces an earlier file of the URL only when the whole file was
// written.
bool WritePageCache(const std::string& folder, const std::string& url, const std::string& title,
                    const LorixImage& picture, int64_t visitTime);

// By URL the key is the page URL and must be the stored one; by name the key is a file
// name and must be the name of the stored URL. outUrl, and once the URL matched
// outTitle, are filled even when a later check refuses the file.
bool ReadGraphCache(const std::string& folder, const std::string& key, std::string& outUrl, std::string& outTitle,
                    LorixImage& outPicture, int64_t& outTime, bool byName);

// Writes the whole file beside its place and renames it over the old one; false, with
// the old file untouched, when any step failed.
bool WriteCacheFile(const std::string& path, std::string_view bytes);
// The picture's pixels as R, G, B from its bottom row up.
void AppendRgbRows(std::string& out, const LorixImage& picture);

class TextCacheWriter {
public:
    virtual ~TextCacheWriter() = default;
    // The URL and the title each on a line of their own, then the page text (CP932).
    bool Write(const std::string& folder, const std::string& url, const std::string& title,
               const std::string& text);
};

// The favicon bytes of a URL decoded as ICO, else PNG; at most 64 KB are fetched.
bool DownloadFavicon(const std::string& url, LorixImage& outPicture);

// What a tab knows of its favicon: the folder-level favicon URL it was last looked up
// under, and the picture when it has one.
struct TabFavicon {
    std::string faviconUrl;
    LorixImage favicon;
    bool hasFavicon = false;
};

// A tab's favicon from the cache, and from the network when the cache knows nothing
// of its folder's or its site's "favicon.ico". Nothing is repeated while the tab's
// folder-level favicon URL stays the same. Returns hasFavicon.
bool LoadTabFavicon(TabFavicon& tab, const std::string& tabUrl, const std::string& programFolder,
                    bool masterFavicon);
// The same from the cache alone.
bool LoadCachedTabFavicon(TabFavicon& tab, const std::string& programFolder, const std::string& pageUrl,
                          bool masterFavicon);
// Whether the text cache file of the URL was written less than an hour ago.
bool TextCacheIsFresh(const std::string& programFolder, const std::string& url);
