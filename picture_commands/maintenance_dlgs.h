#pragma once
// The library's maintenance dialogs: the compaction tool, the keyword bulk replace
// and the similar-thumbnail survey.
#include "platform/dialog_builder.h"

#include <string>
#include <vector>

class PictureDb;

// Flushes, compacts, optionally drops the records of vanished files and rebuilds the
// colour information, then sorts by path and drops duplicate paths. It runs once per
// opening and cannot be stopped once started.
class CompactionDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CompactionDlg(QWidget* parent = nullptr);

    PictureDb* Db = nullptr;
    int DropVanished = 0;
    int RebuildColors = 0;

    void OnRun();

protected:
    void OnButton(int id) override;

private:
    void ShowStatus(int uiString);
    void ShowDetail(const std::string& text, double percent);
};

// Replaces text inside the keywords of the listed items; any number of runs while open.
class KeywordReplaceDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit KeywordReplaceDlg(QWidget* parent = nullptr);

    PictureDb* Db = nullptr;
    std::vector<int> Indices;
    std::string ReplaceWith;
    std::string ReplaceWhat;

    void OnReplace();

protected:
    void OnButton(int id) override;

private:
    void EnableControls(bool enable);
    void ShowProgress(const std::string& text, double percent);
};

// Groups the similar pictures as soon as it opens; ends with OK when groups were
// found and numbered in the similarity keys, cancelled otherwise.
class SimilarSurveyDlg : public TemplateDialog {
    Q_OBJECT
public:
    SimilarSurveyDlg(QWidget* parent, PictureDb* db, std::vector<int> indices);

    void OnStart();

protected:
    void OnButton(int id) override;

private:
    void EnableButtons(bool enable);
    void ShowText(const std::string& text);

    PictureDb* m_db;
    std::vector<int> m_indices;
};

// Dialog 198 on a previous survey's result: true to run the survey again, false to
// look at the previous result.
bool AskRunSurveyAgain();
