/*
 * Keeps the searched text: done() copies it from the box before the base class closes the dialog,
 * and any result but OK leaves Text alone.
 */
#include "picture_commands/fusen_search_dlg.h"

#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

FusenSearchDlg::FusenSearchDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kFusenSearchDialog), parent)
{
    if (QWidget* box = Control(kFusenSearchBox))
        box->setFocus();
}

void FusenSearchDlg::done(int result)
{
    auto* box = qobject_cast<QLineEdit*>(Control(kFusenSearchBox));
    if (result == kIdOk && box)
        Text = ToCp932(box->text());
    TemplateDialog::done(result);
}
