#pragma once
// Captions of the library's items: written to the selection, to one item by path,
// and through the caption dialog.
#include <string>

class PictureDb;
class PictureWnd;

class CaptionCommands {
public:
    CaptionCommands(PictureWnd& window, PictureDb& db);

    // Binds the caption dialog's command and takes the captions the title strip and
    // the other windows write to the selection.
    void Register();

    void SetCaptionOfSelection(const std::string& text);
    // Writes the caption untrimmed and marks the order stale; the caller repaints.
    void OnEditCaption();

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};
