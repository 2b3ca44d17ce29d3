#include "picture_commands/fusen_search_dlg.h"

#include "platform/codepage.h"
#include "platform/prompter.h"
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

// A character CP932 cannot hold would become "?" and find every note with a question
// mark; no note can hold it, so it is refused like the editor refuses it.
void FusenSearchDlg::done(int result)
{
    auto* box = qobject_cast<QLineEdit*>(Control(kFusenSearchBox));
    if (result == kIdOk && box) {
        std::string text;
        if (!ToCp932Strict(box->text(), &text)) {
            Prompter().Warning(CurrentResources().String(kFusenUnencodableString));
            box->setFocus();
            return;
        }
        Text = text;
    }
    TemplateDialog::done(result);
}
