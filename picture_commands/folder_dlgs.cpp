#include "picture_commands/folder_dlgs.h"

#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const DialogTemplate& FindTemplate(int id)
{
    static const DialogTemplate kNone;
    const DialogTemplate* found = CurrentResources().FindDialog(id);
    return found ? *found : kNone;
}

}  // namespace

FolderNameDlg::FolderNameDlg(int dialog, const std::string& name, const std::string& prompt, QWidget* parent)
    : TemplateDialog(FindTemplate(dialog), parent)
{
    const bool rename = dialog == kRenameFolderDialog;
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
    if (id == kIdOk) {
        if (auto* box = qobject_cast<QLineEdit*>(Control(m_edit)))
            m_valid = ToCp932Strict(box->text(), &m_name);
    }
    TemplateDialog::OnButton(id);
}
