#pragma once
// A tab's favicon: from the favicon cache at once, else from the network off the
// window's thread, the page's folder first and then the site's root.
#include "image/lorix_image.h"

#include <functional>
#include <string>

class QObject;

// What a tab knows of its favicon: the folder-level favicon URL it was last looked up
// under, and the picture when it has one.
struct TabFavicon {
    std::string faviconUrl;
    LorixImage favicon;
    bool hasFavicon = false;
};

// The favicon bytes decoded as ICO, else PNG.
bool DecodeFavicon(const std::string& bytes, LorixImage& outPicture);

// The cache's part of a tab's lookup. True when it settled the tab: the favicons are
// switched off, the URL has no folder, the cache knows the folder's favicon (or knows
// it has none), or the tab's folder-level URL is the one looked up last (nothing is
// asked twice). False when the network must be asked for tab.faviconUrl.
bool SettleTabFavicon(TabFavicon& tab, const std::string& tabUrl, const std::string& programFolder,
                      bool masterFavicon);

// Asks the network for the folder-level favicon, then for its site root's (at most
// 64 KB each); the first that decodes is written to the cache under its own URL.
// done gets it on the window's thread (found false when neither decoded), unless
// context is gone by then.
using FaviconFetched = std::function<void(bool found, const LorixImage& picture)>;
void FetchFavicon(const std::string& folderFaviconUrl, const std::string& programFolder, QObject* context,
                  FaviconFetched done);

// A tab's favicon from the cache alone. Returns hasFavicon.
bool LoadCachedTabFavicon(TabFavicon& tab, const std::string& programFolder, const std::string& pageUrl,
                          bool masterFavicon);
