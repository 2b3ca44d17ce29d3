#pragma once
// Selecting items: all, the others, none, and the item of a path or a page's URL.
#include <functional>
#include <string>

class PictureDb;
class PictureWnd;
class RatingCommands;

class SelectionCommands {
public:
    // A lookup that counts an open counts it through the ratings.
    SelectionCommands(PictureWnd& window, PictureDb& db, RatingCommands& ratings);

    // Binds the selection commands and answers the other windows' lookups by URL.
    void Register();

    void SelectAll();
    void InvertSelection();
    void ClearSelection();
    // Makes the item with that stored path (compared byte for byte) the only selected
    // item; with `show` it becomes current and is scrolled into the list. False when none is.
    bool SelectPictureByPath(const std::string& path, bool countOpen, bool show);
    bool SelectPictureByUrl(const std::string& url, bool countOpen, bool show);
    bool CountOpenByUrl(const std::string& url, bool show);
    void OnFindActiveTabUrl();

private:
    bool UrlOfItemMatches(int index, const std::string& url) const;
    bool SelectPictureBy(const std::string& text, bool countOpen, bool show, const std::function<bool(int)>& matches,
                         const std::function<int()>& search);

    PictureWnd& m_window;
    PictureDb& m_db;
    RatingCommands& m_ratings;
};
