#include "picture_commands/selection_commands.h"

#include "common/ui_strings.h"
#include "picture_commands/item_selection.h"
#include "picture_commands/rating_commands.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "resources/command_ids.h"

#include <algorithm>

namespace {

constexpr int kUiNothingSelected = 62136;
constexpr int kUiNotFound = 62147;

}  // namespace

SelectionCommands::SelectionCommands(PictureWnd& window, PictureDb& db, RatingCommands& ratings)
    : m_window(window), m_db(db), m_ratings(ratings)
{
}

void SelectionCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdSelectAll, [this] { SelectAll(); });
    commands.On(kCmdSelectAllFromMenu, [this] { SelectAll(); });
    commands.On(kCmdInvertSelection, [this] { InvertSelection(); });
    commands.On(kCmdFindActiveTabUrl, [this] { OnFindActiveTabUrl(); });
    m_window.Actions().selectPictureByUrl = [this](const std::string& url, bool countOpen, bool show) {
        return SelectPictureByUrl(url, countOpen, show);
    };
    m_window.Actions().countOpenByUrl = [this](const std::string& url, bool show) { return CountOpenByUrl(url, show); };
    m_window.Actions().clearSelection = [this] { ClearSelection(); };
    m_window.Actions().selectPictureByPath = [this](const std::string& path, bool countOpen, bool show) {
        return SelectPictureByPath(path, countOpen, show);
    };
}

// The search view selects what it shows; every other view the whole library, sticky
// notes included, though the lists do not draw them.
void SelectionCommands::SelectAll()
{
    std::vector<int>& selection = m_window.Selection();
    selection.clear();
    if (m_window.ViewMode() == kViewSearch) {
        for (int i = 0; i < m_db.Count(); ++i)
            if (m_db.Record(i).searchMatch)
                selection.push_back(i);
    } else {
        selection.reserve(size_t(m_db.Count()));
        for (int i = 0; i < m_db.Count(); ++i)
            selection.push_back(i);
    }
    m_window.update();
    if (m_window.IsReady())
        m_window.UpdateBarStates();
}

void SelectionCommands::InvertSelection()
{
    std::vector<int>& selection = m_window.Selection();
    if (selection.empty()) {
        Prompter().Error(UiString(kUiNothingSelected));
        return;
    }
    selection = InvertedSelection(selection, m_db.Count());
    m_window.update();
    if (m_window.IsReady())
        m_window.UpdateBarStates();
}

void SelectionCommands::ClearSelection()
{
    m_window.Selection().clear();
    m_window.update();
}

bool SelectionCommands::SelectPictureByPath(const std::string& path, bool countOpen, bool show)
{
    return SelectPictureBy(
        path, countOpen, show,
        [&](int index) {
            std::string stored;
            return m_db.GetPath(index, stored) && stored == path;
        },
        [&] { return m_db.FindPathLinear(path); });
}

bool SelectionCommands::UrlOfItemMatches(int index, const std::string& url) const
{
    std::string itemUrl;
    return m_db.GetUrl(index, itemUrl) && UrlMatches(itemUrl, url);
}

bool SelectionCommands::SelectPictureByUrl(const std::string& url, bool countOpen, bool show)
{
    return SelectPictureBy(
        url, countOpen, show, [&](int index) { return UrlOfItemMatches(index, url); },
        [&] { return m_db.FindByUrl(url); });
}

// The user chose other items while the page loaded: their choice stands, and the open
// goes to the page's item they kept selected (the one they extended the selection
// from), else to the one the library finds.
bool SelectionCommands::CountOpenByUrl(const std::string& url, bool show)
{
    if (url.empty())
        return false;
    const std::vector<int>& selection = m_window.Selection();
    const auto selected =
        std::find_if(selection.begin(), selection.end(), [&](int index) { return UrlOfItemMatches(index, url); });
    const int found = selected != selection.end() ? *selected : m_db.FindByUrl(url);
    if (show)
        m_window.SetWhiteBackground(found >= 0);
    if (found >= 0)
        m_ratings.CountOpen(found, false);
    m_window.update();
    return found >= 0;
}

// The one selected item is kept while it still answers, so a page under a site's
// root leaves the site's item chosen instead of jumping to the first such item.
// With show, the list's background tells whether the page is in the library.
bool SelectionCommands::SelectPictureBy(const std::string& text, bool countOpen, bool show,
                                        const std::function<bool(int)>& matches, const std::function<int()>& search)
{
    if (text.empty())
        return false;
    std::vector<int>& selection = m_window.Selection();
    int found = -1;
    if (selection.size() == 1 && matches(selection.front())) {
        found = selection.front();
    } else {
        m_window.repaint();
        found = search();
        if (found < 0) {
            if (show) {
                m_window.SetWhiteBackground(false);
                m_window.update();
            }
            return false;
        }
    }
    if (show)
        m_window.SetWhiteBackground(true);
    if (countOpen)
        m_ratings.CountOpen(found, false);
    selection.assign(1, found);
    if (show) {
        int& start = m_window.Settings().PicStartIndex;
        if (found < start || found > start + m_window.View().DrawnCount)
            start = found;
        m_window.UpdateScrollBar();
        m_window.SetCurrentItem(found);
        // The folder pane shows where the item lives, which is where Ctrl+D files the
        // next bookmark.
        m_window.SyncFolderPane();
    }
    m_window.update();
    return true;
}

// The lookup starts from an empty selection, so the library is searched whatever
// item was chosen before.
void SelectionCommands::OnFindActiveTabUrl()
{
    m_window.Selection().clear();
    WebPane* web = m_window.WebWindow();
    const std::string url = web ? web->Url() : std::string();
    if (!SelectPictureByUrl(url, false, true))
        Prompter().Warning(UiString(kUiNotFound));
}
