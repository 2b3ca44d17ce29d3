#pragma once
// The picture window's library maintenance: the similar-thumbnail survey with its
// duplicate list, the compaction tool, the keyword delete and replace tools and the
// manual flush.
class PictureDb;
class PictureWnd;
class SelectionCommands;

class MaintenanceCommands {
public:
    MaintenanceCommands(PictureWnd& window, PictureDb& db, SelectionCommands& selection);

    void Register();

    void OnSimilarSurveyTool();
    void OnCompactionTool();
    void OnKeywordDeleteTool();
    void OnKeywordReplaceTool();
    void OnManualFlush();

private:
    void ShowSurveyResult();
    void ShowPreviousSurvey();

    PictureWnd& m_window;
    PictureDb& m_db;
    SelectionCommands& m_selection;
};
