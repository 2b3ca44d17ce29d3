/*
 * Builds one synthetic bookmark per call from fixed word lists. All choices come from the caller's
 * generator, so the same seed and the same order of calls give the same records.
 */
#pragma once
// Records that look like a user's bookmarks: a path in the site's folder, the page's
// URL, its title with a few Japanese words among the English, two keywords.
#include "library/picture_record.h"

#include <random>
#include <iterator>
#include <string>

namespace bookmark_texts {

inline const char* const kSites[] = {
    "www.example.com",   "news.example.jp",   "blog.example.org", "shop.example.net",
    "wiki.example.info", "photos.example.co.jp", "forum.example.com", "docs.example.dev"};
inline const char* const kWords[] = {
    "weather", "recipe",  "travel",   "guide",   "review",   "release", "update",  "garden",
    "railway", "museum",  "concert",  "festival", "library", "tutorial", "camera", "mountain",
    "river",   "harbour", "station",  "market",  "history",  "science",
    "\x93\xfa\x96\x7b",                  // Japan
    "\x83\x6a\x83\x85\x81\x5b\x83\x58",  // news
    "\x8e\xca\x90\x5e"};                 // photograph
inline const char* const kKeywords[] = {"work",   "home", "later", "reference", "shopping", "\x8e\xef\x96\xa1",
                                        "travel", "news", "photo", "music",     "cooking",  "tools"};

// The count must not be zero, since the index is the remainder of a division by it.
inline std::string Pick(std::mt19937& random, const char* const* words, size_t count)
{
    return words[random() % count];
}

}  // namespace bookmark_texts

inline PictureRecord BookmarkRecord(std::mt19937& random, int i)
{
    using namespace bookmark_texts;
    PictureRecord record;
    const std::string site = Pick(random, kSites, std::size(kSites));
    std::string title;
    std::string slug;
    for (int w = 0; w < 4; ++w) {
        const std::string word = Pick(random, kWords, std::size(kWords));
        title += (w ? " " : "") + word;
        // A first byte of 0x80 or more marks a Japanese word, which goes into the title but not
        // into the URL. The words "weather", a Japanese one, "guide" and "camera" give the slug
        // weather-guide-camera.
        if (static_cast<unsigned char>(word[0]) < 0x80)
            slug += (slug.empty() ? "" : "-") + word;
    }
    // The number keeps paths apart when the same site and words come up again. The path is built
    // before the site is added to the title, so " | " never gets into the file name.
    record.path = site + "\\" + title + " " + std::to_string(i) + ".url";
    title += " | " + site;
    // The year cycles through 2010 to 2024: record 17 gets 2012.
    record.url = "https://" + site + "/" + std::to_string(2010 + i % 15) + "/" + slug + "-" + std::to_string(i) + ".html";
    record.title = title;
    // The two keywords are drawn independently and can be the same.
    record.keywords = {Pick(random, kKeywords, std::size(kKeywords)), Pick(random, kKeywords, std::size(kKeywords))};
    return record;
}

