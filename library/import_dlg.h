#pragma once
// The import dialog: it collects the folders to import, runs the import engine its
// window prepared and is the engine's progress display, preview and abort button.
// A run over a list of paths stays hidden until the engine finds something to add.
#include "library/import_engine.h"
#include "platform/dialog_builder.h"

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

// The local files of a drop in stored form, each taken whole however long it is; a
// name CP932 cannot write names no file the library could keep, so it is left out.
std::vector<std::string> DroppedFilePaths(const QList<QUrl>& urls);

// Controls of the dialog.
inline constexpr int kImportFolderEdit = 1000;
inline constexpr int kImportBrowseButton = 1001;
inline constexpr int kImportProgressBar = 1008;
inline constexpr int kImportSurveyBar = 1009;
inline constexpr int kImportScanText = 1010;
inline constexpr int kImportStartButton = 1012;
inline constexpr int kImportAbortButton = 1013;
inline constexpr int kImportSurveyText = 1016;
inline constexpr int kImportProgressText = 1017;
inline constexpr int kImportFileText = 1030;
inline constexpr int kImportPreview = 1031;
inline constexpr int kImportAutoRunCheck = 1037;
inline constexpr int kImportFormatsEdit = 1178;

class ImportDlg : public TemplateDialog, public ImportProgress {
    Q_OBJECT
public:
    explicit ImportDlg(QWidget* parent = nullptr);

    // The folder import; with autoStart it begins as soon as the dialog shows.
    int RunFolders(ImportEngine& engine, bool autoStart);
    // The import of a list of files and folders.
    int RunFiles(ImportEngine& engine, const std::vector<std::string>& paths);

    std::string FolderList;
    int AutoImport = 0;
    std::string Formats;
    ImportEngine* Engine = nullptr;
    // What the last run of the engine did.
    ImportResult Result;
    std::vector<std::string> Files;
    bool bAutoStart = false;
    bool bAbort = false;
    bool bForce = false;
    bool bShown = false;

    void OnStart();
    void OnAbort() { bAbort = true; }
    void OnBrowse();

    void ShowScanText(const std::string& text) override;
    void ShowSurveyText(const std::string& text) override;
    void SetSurveyBar(int percent) override;
    void ShowProgressText(const std::string& text) override;
    void SetProgressBar(int percent) override;
    void ShowFileText(const std::string& text) override;
    void ShowPreview(const LorixImage& thumbnail) override;
    void ShowOnce() override;
    bool IsAbort() const override { return bAbort; }
    void SetAbort() override { bAbort = true; }
    bool IsForce() const override { return bForce; }

    // While an import runs only its abort button may end it.
    void reject() override;

protected:
    void OnButton(int id) override;

private:
    void DoDataExchange(bool save);
    void SetRunning(bool running);
    void SetLabel(int id, const std::string& text);
    void SetBar(int id, int percent);

    bool m_running = false;
};
