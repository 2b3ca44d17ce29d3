#pragma once
// The keyword pane's commands: new tags from typed text, deleting and arranging the
// tags, colouring the marked ones, and the search view of the marked tags.
#include <string>

class PictureDb;
class PictureWnd;

class KeywordCommands {
public:
    KeywordCommands(PictureWnd& window, PictureDb& db);

    void Register();

    void AddKeywordsFromDialog();
    // Adds a tag for every word of the text below the last one added; names the pane
    // holds already are reported in one message. The layout is written either way.
    void AddKeywordsFromText(const std::string& text);
    void OnDeleteKeyword();
    void OnArrangeKeywords();
    void OnArrangeKeywordsByName();
    void SetMarkedKeywordColour();
    void OnSearchViewByKeyword();

private:
    bool AskToArrange();

    PictureWnd& m_window;
    PictureDb& m_db;
};
