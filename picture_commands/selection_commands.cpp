// Selecting items: all, the others, none, and the item of a path or a page's URL.
#include "app/ui_strings.h"
#include "picture_commands/item_selection.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"

namespace {

constexpr int kUiNothingSelected = 62136;
constexpr int kUiNotFound = 62147;

}  // namespace

// The search view selects what it shows; every other view the whole library, sticky
// notes included, though the lists do not draw them.
void PictureWnd::SelectAll()
{
    Selection.clear();
    if (ViewMode() == kViewSearch) {
        for (int i = 0; i < Db.Count(); ++i)
            if (Db.Record(i).searchMatch)
                Selection.push_back(i);
    } else {
        Selection.reserve(size_t(Db.Count()));
        for (int i = 0; i < Db.Count(); ++i)
            Selection.push_back(i);
    }
    update();
    if (bReady)
        UpdateBarStates();
}

void PictureWnd::InvertSelection()
{
    if (Selection.empty()) {
        Prompter().Error(UiString(kUiNothingSelected));
        return;
    }
    Selection = InvertedSelection(Selection, Db.Count());
    update();
    if (bReady)
        UpdateBarStates();
}

void PictureWnd::ClearSelection()
{
    Selection.clear();
    update();
}

bool PictureWnd::SelectPictureByPath(const std::string& path, bool countOpen, bool show)
{
    return SelectPictureBy(
        path, countOpen, show,
        [&](int index) {
            std::string stored;
            return Db.GetPath(index, stored) && stored == path;
        },
        [&] { return Db.FindPathLinear(path); });
}

bool PictureWnd::SelectPictureByUrl(const std::string& url, bool countOpen, bool show)
{
    return SelectPictureBy(
        url, countOpen, show,
        [&](int index) {
            std::string itemUrl;
            return Db.GetUrl(index, itemUrl) && UrlMatches(itemUrl, url);
        },
        [&] { return Db.FindByUrl(url); });
}

// The one selected item is kept while it still answers, so a page under a site's
// root leaves the site's item chosen instead of jumping to the first such item.
// With show, the list's background tells whether the page is in the library.
bool PictureWnd::SelectPictureBy(const std::string& text, bool countOpen, bool show,
                                 const std::function<bool(int)>& matches, const std::function<int()>& search)
{
    if (text.empty())
        return false;
    int found = -1;
    if (Selection.size() == 1 && matches(Selection.front())) {
        found = Selection.front();
    } else {
        repaint();
        found = search();
        if (found < 0) {
            if (show) {
                bWhiteBackground = false;
                update();
            }
            return false;
        }
    }
    if (show)
        bWhiteBackground = true;
    if (countOpen)
        CountOpen(found, false);
    Selection.assign(1, found);
    if (show) {
        int& start = m_settings.PicStartIndex;
        if (found < start || found > start + View().DrawnCount)
            start = found;
        CurrentItem = found;
    }
    update();
    return true;
}

// The lookup starts from an empty selection, so the library is searched whatever
// item was chosen before.
void PictureWnd::OnFindActiveTabUrl()
{
    Selection.clear();
    const std::string url = m_webWindow ? m_webWindow->Url() : std::string();
    if (!SelectPictureByUrl(url, false, true))
        Prompter().Warning(UiString(kUiNotFound));
}
