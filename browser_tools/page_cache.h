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

class TextCacheWriter {
public:
    virtual ~TextCacheWriter() = default;
    // The URL and the title each on a line of their own, then the page text (CP932).
    bool Write(const std::string& folder, const std::string& url, const std::string& title,
               const std::string& text);
};

// Whether the text cache file of the URL was written less than an hour ago.
bool TextCacheIsFresh(const std::string& programFolder, const std::string& url);
