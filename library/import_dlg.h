#pragma once
// The import dialog: it collects the folders to import, runs the import engine its
// window prepared and is the engine's progress display, preview and abort button.
// A run over a list of paths stays hidden until the engine finds something to add.
#include "library/import_engine.h"
#include "platform/dialog_builder.h"
#include "platform/message_pump.h"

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

    // The fields: the folders to import (read back after a run, ending in "\"), the
    // automatic-import check and the formats shown.
    const std::string& FolderList() const { return m_folderList; }
    void SetFolderList(const std::string& folders) { m_folderList = folders; }
    int AutoImport() const { return m_autoImport; }
    void SetAutoImport(int autoImport) { m_autoImport = autoImport; }
    void SetFormats(const std::string& formats) { m_formats = formats; }
    // A forced run imports files the library already holds again.
    void SetForce(bool force) { m_force = force; }
    // What the last run of the engine did.
    const ImportResult& Result() const { return m_result; }
    // Whether the last run showed the dialog at all.
    bool WasShown() const { return m_shown; }

    void OnStart();
    // The long loop's own flag too, so that a capture the import waits for stops at once.
    void OnAbort()
    {
        m_abort = true;
        RequestAbort();
    }
    void OnBrowse();

    void ShowScanText(const std::string& text) override;
    void ShowSurveyText(const std::string& text) override;
    void SetSurveyBar(int percent) override;
    void ShowProgressText(const std::string& text) override;
    void SetProgressBar(int percent) override;
    void ShowFileText(const std::string& text) override;
    void ShowPreview(const LorixImage& thumbnail) override;
    void ShowOnce() override;
    bool IsAbort() const override { return m_abort; }
    void SetAbort() override { m_abort = true; }
    bool IsForce() const override { return m_force; }

    // While an import runs only its abort button may end it.
    void reject() override;

protected:
    void OnButton(int id) override;

private:
    void DoDataExchange(bool save);
    void ExchangeFolderList(bool save);
    void SetRunning(bool running);
    void SetLabel(int id, const std::string& text);
    void SetBar(int id, int percent);

    std::string m_folderList;
    int m_autoImport = 0;
    std::string m_formats;
    ImportEngine* m_engine = nullptr;
    ImportResult m_result;
    std::vector<std::string> m_files;
    bool m_autoStart = false;
    bool m_abort = false;
    bool m_force = false;
    bool m_shown = false;
    bool m_running = false;
};
