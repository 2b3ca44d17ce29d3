/*
 * Asks for a folder or playlist name, and shows the progress while a renamed folder is carried
 * into the library records. Both dialogs are built from templates and look their controls up by
 * id, passing over one that is not found. The name dialog keeps its result in a member for the
 * caller to read afterwards. The progress dialog queues its own work before it goes modal, is fed
 * by the database's callback and then closes itself.
 */
#include "picture_commands/folder_dlgs.h"

#include "library/picture_db.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

FolderNameDlg::FolderNameDlg(int dialog, const std::string& name, const std::string& prompt, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(dialog), parent)
{
    const bool rename = dialog == kRenameFolderDialog;
    // One class serves two templates with different control ids; the chosen edit id is kept so
    // that OnButton reads the same box that was filled here.
    m_edit = rename ? kRenameFolderName : kNewFolderName;
    if (auto* label = qobject_cast<QLabel*>(Control(rename ? kRenameFolderPrompt : kNewFolderPrompt)))
        label->setText(FromCp932(prompt));
    if (auto* box = qobject_cast<QLineEdit*>(Control(m_edit))) {
        box->setText(FromCp932(name));
        box->selectAll();
        box->setFocus();
    }
}

void FolderNameDlg::OnButton(int id)
{
    // The text is taken over before the base class handles the button, and on OK alone, so a
    // cancelled dialog leaves Name() empty.
    if (id == kIdOk) {
        if (auto* box = qobject_cast<QLineEdit*>(Control(m_edit)))
            m_name = ToCp932(box->text());
    }
    TemplateDialog::OnButton(id);
}

FolderRenameProgressDlg::FolderRenameProgressDlg(QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kFolderRenameProgressDialog), parent)
{
    if (auto* bar = qobject_cast<QProgressBar*>(Control(kFolderRenameProgressBar)))
        bar->setRange(0, 100);
}

int FolderRenameProgressDlg::RunModal(const std::string& oldPath, const std::string& newPath, PictureDb* db)
{
    m_oldPath = oldPath;
    m_newPath = newPath;
    m_db = db;
    // The work starts once the dialog is on screen, and the dialog ends with it.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
        // Draws the window at once; the work that follows holds this handler until it is done.
        repaint();
        OnRun();
        EndDialog(kIdOk);
    });
    return TemplateDialog::RunModal();
}

bool FolderRenameProgressDlg::OnProgress(int done, int total)
{
    // An empty library would otherwise divide by zero below.
    if (total == 0)
        return true;
    // With 50 of 200 done this is 25.0, so the bar stands at 25 and the text reads
    // "50/200(25.0%)".
    const double percent = double(done) / total * 100.0;
    if (auto* bar = qobject_cast<QProgressBar*>(Control(kFolderRenameProgressBar)))
        bar->setValue(int(percent));
    if (auto* label = qobject_cast<QLabel*>(Control(kFolderRenameProgressText))) {
        char text[64];
        std::snprintf(text, sizeof text, "%d/%d(%3.1f%%)", done, total, percent);
        label->setText(QString::fromLatin1(text));
    }
    PumpMessages();
    return true;
}

void FolderRenameProgressDlg::OnRun()
{
    if (!m_db)
        return;
    m_db->ReplacePathPrefix(m_oldPath, m_newPath, [this](int done, int total) { return OnProgress(done, total); });
}

// Only the run button does anything while the library changes: closing half way
// would leave the names half carried over.
void FolderRenameProgressDlg::OnButton(int id)
{
    if (id == kFolderRenameRunButton) {
        OnRun();
        return;
    }
    if (m_db && IsBusy())
        return;
    TemplateDialog::OnButton(id);
}
