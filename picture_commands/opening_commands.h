#pragma once
// Opening items: an Internet shortcut opens its page in the web window, any other
// file goes to the application its type is associated with or to the one the user
// chose; the selected files can also be dragged out to other programs.
#include <string>

class FusenCommands;
class PictureDb;
class PictureWnd;
class QPoint;

class OpeningCommands {
public:
    // A sticky note opens in its editor.
    OpeningCommands(PictureWnd& window, PictureDb& db, FusenCommands& fusen);

    // Binds the item menus' opening commands and answers the window's double click,
    // Enter and drag out.
    void Register();

    // A shortcut opens its page in the web window, any other item on the desktop; false
    // when nothing on the desktop took the file, which the user is told.
    bool OpenPicture(int index, bool activate);
    bool OpenSelection(int index);
    void OpenSelected();
    bool OpenWithAssociatedApp(int index);
    bool OpenWithChosenApp(int index, const std::string& application);
    void OnOpenInNewTab();
    void OnOpenFolderUrls();
    // Drags the selected items' files out of the window; false when none could go.
    bool DragOutSelection(const QPoint& point);

private:
    // Opens the selection one tab after another; false when the user stopped at a question.
    bool OpenEachInTab(bool homeTabFirst, bool* lastResult);

    PictureWnd& m_window;
    PictureDb& m_db;
    FusenCommands& m_fusen;
};
