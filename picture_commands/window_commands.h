#pragma once
// The window's remaining commands: preferences, the properties of a shortcut item, the
// export of the library into the user's favourites, and the help commands.
#include <functional>
#include <string>

class PictureDb;
class PictureWnd;

class WindowCommands {
public:
    WindowCommands(PictureWnd& window, PictureDb& db);

    void Register();

    void OnPreferences();
    void EditUrlProperties();
    void OnExportToIeFavorites();
    bool ExportToIeFavorites();
    void OnOpenReadMe();
    void OnOpenDistributionPage();

    // The user's favourites folder as a native path; empty when there is none. It is
    // never made here: an export needs a folder the user already keeps.
    std::function<std::string()> userFavorites;

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};
