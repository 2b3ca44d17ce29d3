/*
 * Looks a tab's favicon up in the cache and, when that leaves it open, downloads candidates until
 * one decodes. SettleTabFavicon comes first and records the folder-level URL in the tab; when it
 * returns false, FetchFavicon takes that URL and reports through its callback. The callback does
 * not touch a TabFavicon itself, so storing the picture in the tab is up to the caller.
 */
#include "browser_tools/tab_favicon.h"

#include "library/favicon_lookup.h"
#include "platform/download.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

namespace {

constexpr size_t kFaviconDownloadCap = 65536;

// The candidates are asked one after the other; the first that decodes wins.
void FetchFirstFavicon(std::shared_ptr<const std::vector<std::string>> candidates, size_t next,
                       std::string cacheFolder, QObject* context, FaviconFetched done)
{
    // An empty candidate ends the chain just as running past the last one does. If the very first
    // is empty, done is called before FetchFavicon returns.
    if (next >= candidates->size() || (*candidates)[next].empty()) {
        done(false, LorixImage());
        return;
    }
    const std::string url = (*candidates)[next];
    DownloadUrlLater(url, kFaviconDownloadCap, context,
                     [=, done = std::move(done)](int size, const std::string& data) {
                         LorixImage picture;
                         if (size != -1 && DecodeFavicon(data, picture)) {
                             FaviconCache().Write(cacheFolder, url, &picture);
                             done(true, picture);
                             return;
                         }
                         // The candidates are shared, so each further step copies a pointer and
                         // not the list.
                         FetchFirstFavicon(candidates, next + 1, cacheFolder, context, done);
                     });
}

}  // namespace

bool DecodeFavicon(const std::string& bytes, LorixImage& outPicture)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    LorixImage picture;
    // Decoding goes into a local picture, so outPicture keeps its old value when both formats
    // fail.
    if (!picture.Decode(view, kFormatIco) && !picture.Decode(view, kFormatPng))
        return false;
    outPicture = std::move(picture);
    return true;
}

bool SettleTabFavicon(TabFavicon& tab, const std::string& tabUrl, const std::string& programFolder,
                      bool masterFavicon)
{
    if (!masterFavicon) {
        tab.hasFavicon = false;
        return true;
    }
    const std::string folderLevel = FolderFaviconUrl(tabUrl);
    if (folderLevel.empty()) {
        tab.hasFavicon = false;
        return true;
    }
    // The earlier answer stands, hasFavicon included, whether it was a picture or none.
    if (folderLevel == tab.faviconUrl)
        return true;
    // Recorded before the cache is read: while a download for this folder is under way, another
    // call returns above and does not start a second one.
    tab.faviconUrl = folderLevel;
    switch (FaviconCache().Read(programFolder + "FaviconCache\\", folderLevel, &tab.favicon)) {
    case FaviconCache::kLoaded:
        tab.hasFavicon = true;
        return true;
    case FaviconCache::kNoFavicon:
        tab.hasFavicon = false;
        return true;
    case FaviconCache::kNotFound:
        break;
    }
    tab.hasFavicon = false;
    return false;
}

// The site root's cache file is not read here: FindCachedFavicon finds it later.
void FetchFavicon(const std::string& folderFaviconUrl, const std::string& programFolder, QObject* context,
                  FaviconFetched done)
{
    auto candidates = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{folderFaviconUrl, SiteRootFaviconUrl(folderFaviconUrl)});
    FetchFirstFavicon(std::move(candidates), 0, programFolder + "FaviconCache\\", context, std::move(done));
}

bool LoadCachedTabFavicon(TabFavicon& tab, const std::string& programFolder, const std::string& pageUrl,
                          bool masterFavicon)
{
    // With favicons switched off the lookup is skipped, so faviconUrl and the old picture stay as
    // they were.
    tab.hasFavicon = masterFavicon && FindCachedFavicon(programFolder, pageUrl, tab.faviconUrl, tab.favicon);
    return tab.hasFavicon;
}
