#pragma once
// A small progress dialog around filling in every record's full path and sorting the
// library by path, which the directory view needs; it closes itself when done.
#include "platform/dialog_builder.h"

#include <string>

class PictureDb;
struct SortProgress;

inline constexpr int kDirFetchBar = 1046;
inline constexpr int kDirFetchText = 1047;
inline constexpr int kDirFetchButton = 1048;

class DirFetchDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit DirFetchDlg(QWidget* parent = nullptr);

    int Run(PictureDb* db);
    void OnFetch();

    std::string m_text;

protected:
    void OnButton(int id) override;

private:
    // The fetch's progress, shown in the dialog; the fetch cannot be cancelled.
    void callback_dirfetch(const SortProgress& progress);

    void OnInitDialog();
    void Fetch();
    void ShowProgress(int percent, const std::string& text);

    PictureDb* m_db = nullptr;
    bool m_running = false;
};

