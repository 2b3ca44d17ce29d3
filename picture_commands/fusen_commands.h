#pragma once
// Sticky notes: the editor makes and changes them, the search walks them by date. A
// note is a library item of its own kind whose payload holds its text and colours.
#include <cstdint>
#include <string>

class PictureDb;
class PictureWnd;

class FusenCommands {
public:
    FusenCommands(PictureWnd& window, PictureDb& db);

    // Binds the note commands, live in the free view only, and opens notes for the
    // window's own double click.
    void Register();

    // Stores a note at the end of the library with the note colours of the settings;
    // false when the library is not open or refuses it.
    bool AddFusen(const std::string& text, double date, double y, double scale, int64_t created, int64_t modified);
    void NewFusen(double date, double y);
    // Replaces the note by its edited copy under a new name; the old note stays when
    // the copy cannot be stored.
    void EditFusen(int index);
    // direction +1 or -1 from the camera's centre date; true when a note was selected.
    bool SearchFusen(const std::string& text, int direction);
    void OnFindFusen();
    void OnFindNextFusen();
    void OnFindPreviousFusen();
    void OnNewFusen();
    void OnNewFusenAtPoint();

    // Trimmed; set only by the note search prompt, walked on by next and previous.
    const std::string& FusenSearchText() const { return m_fusenSearchText; }
    void SetFusenSearchText(const std::string& text) { m_fusenSearchText = text; }

private:
    PictureWnd& m_window;
    PictureDb& m_db;
    std::string m_fusenSearchText;
};
