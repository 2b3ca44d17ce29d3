#pragma once
// The thirteen grouping commands of the list views' menus.
class PictureWnd;

class GroupingCommands {
public:
    explicit GroupingCommands(PictureWnd& window);

    // Each is enabled in the newest, oldest and search views only, and checked while
    // its code is the grouping.
    void Register();

private:
    PictureWnd& m_window;
};
