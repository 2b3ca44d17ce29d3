#pragma once
// The small name dialogs of the folder pane: a prompt above one line for the name.
#include "platform/dialog_builder.h"

#include <string>

class FolderNameDlg : public TemplateDialog {
    Q_OBJECT
public:
    // dialog is the new-folder or the rename template.
    FolderNameDlg(int dialog, const std::string& name, const std::string& prompt, QWidget* parent);

    // The name typed, in CP932, once the dialog closed with OK.
    const std::string& Name() const { return m_name; }

protected:
    void OnButton(int id) override;

private:
    int m_edit = 0;
    std::string m_name;
};

class PictureDb;

// Carries a renamed folder into the library while it shows how far it got; ends by
// itself once every record was looked at.
class FolderRenameProgressDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit FolderRenameProgressDlg(QWidget* parent);

    int RunModal(const std::string& oldPath, const std::string& newPath, PictureDb* db);
    bool OnProgress(int done, int total);

protected:
    void OnButton(int id) override;

private:
    void OnRun();

    std::string m_oldPath;
    std::string m_newPath;
    PictureDb* m_db = nullptr;
};
