#pragma once
// The favicon of a page from the favicon cache "FaviconCache\" under the program
// folder. Only reads the cache; nothing is downloaded.
#include <string>

class LorixImage;

// Tries the page's folder-level "favicon.ico" and then the site root's. True when a
// cached favicon was loaded into image; faviconKey then receives the folder-level
// favicon URL, under which the cache is looked up.
bool FindCachedFavicon(const std::string& programFolder, const std::string& pageUrl, std::string& faviconKey,
                       LorixImage& image);
