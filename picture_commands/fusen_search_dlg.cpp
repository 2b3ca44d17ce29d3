#include "picture_commands/fusen_search_dlg.h"

#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

namespace {

const DialogTemplate& SearchTemplate()
{
    static const DialogTemplate kNone;
    const DialogTemplate* found = CurrentResources().FindDialog(kFusenSearchDialog);
    return found ? *found : kNone;
}

}  // namespace

FusenSearchDlg::FusenSearchDlg(QWidget* parent) : TemplateDialog(SearchTemplate(), parent)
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
