#pragma once
// The update rules of the item commands that no theme of its own runs yet: deleting,
// the batch rename and the credits.
class PictureWnd;

class ItemCommands {
public:
    explicit ItemCommands(PictureWnd& window);

    void Register();

private:
    PictureWnd& m_window;
};
