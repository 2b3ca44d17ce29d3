#pragma once
// Star ratings and open counts of the library's items.
class PictureDb;
class PictureWnd;

class RatingCommands {
public:
    RatingCommands(PictureWnd& window, PictureDb& db);

    // Binds the rating entries of the item menus, with their checks, and the reset.
    void Register();

    // Each copies a record out of the library, changes the copy and puts it back; a
    // change to the key the current list is grouped by marks the order stale.
    void SetStars(int stars);
    // One open of the item: its count and last-open time, or with m_AGE its rank.
    void CountOpen(int index, bool toZero);
    void OnResetOpenCounts();

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};
