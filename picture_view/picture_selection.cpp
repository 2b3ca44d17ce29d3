#include "picture_view/picture_wnd.h"

#include <string_view>

namespace {

// A page belongs to an item when the item's URL is the page's, or when the item keeps
// a site's address and the page lies under it. An item without a URL never matches:
// otherwise every page would select the first sticky note.
bool UrlMatches(const std::string& itemUrl, const std::string& pageUrl)
{
    return itemUrl == pageUrl || (!itemUrl.empty() && std::string_view(pageUrl).starts_with(itemUrl));
}

}  // namespace

bool PictureWnd::SelectPictureByUrl(const std::string& url, bool countOpen, bool show)
{
    if (url.empty())
        return false;
    int found = -1;
    if (Selection.size() == 1 && Selection[0] >= 0 && Selection[0] < Db.Count() && UrlMatches(Db.Record(Selection[0]).url, url))
        found = Selection[0];
    else {
        update();
        found = Db.FindByUrl(url);
    }
    if (show)
        bWhiteBackground = found >= 0;
    if (found < 0) {
        if (show)
            update();
        return false;
    }
    Selection.assign(1, found);
    if (show) {
        if (found < m_settings.PicStartIndex)
            m_settings.PicStartIndex = found;
        CurrentItem = found;
    }
    update();
    return true;
}
