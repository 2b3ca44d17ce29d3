#pragma once
// The picture window's commands on the user's own folders and files: the folder pane's
// folder and playlist commands, the delete of the selected items, and the copy or move
// of the selected items' files into a folder of the pane.
#include <string>
#include <vector>

class PictureDb;
class PictureWnd;

class FolderCommands {
public:
    FolderCommands(PictureWnd& window, PictureDb& db);

    void Register();

    void OnExploreFolder();
    void OnExplorePlaylist();
    void OnNewFolder();
    void OnNewPlaylist();
    void RenameFolder();
    void RenamePlaylist();
    void OnDeleteFolder();
    void OnDeletePlaylist();

private:
    void Explore();
    void CreateFolder(bool playlist);
    // Steps shared by both renames; the new folder path ending in "\", empty when nothing changed.
    std::string RenameOnDisk();
    // The clicked folder, unless it is the library folder itself or lies outside it.
    bool ClickedIsBelowLibrary() const;

    PictureWnd& m_window;
    PictureDb& m_db;
};

class DeleteCommands {
public:
    DeleteCommands(PictureWnd& window, PictureDb& db);

    void Register();

    // At once and without a question, so each file goes to the desktop trash; one the
    // trash refuses stays with its record and is named in the message.
    void DeleteSelectedItems(bool deleteFiles);

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};

class FolderTransferCommands {
public:
    FolderTransferCommands(PictureWnd& window, PictureDb& db);

    void Register();

    void OnCopyMoveMode();
    bool CopySelectionToFolder(const std::string& destination);
    bool MoveSelectionToFolder(const std::string& destination);

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};
