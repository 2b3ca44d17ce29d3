#include "picture_commands/fusen_search_dlg.h"

#include "platform/data_exchange.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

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
    if (result == kIdOk)
        DataExchange(this, DataExchange::kSave).Text(kFusenSearchBox, Text);
    TemplateDialog::done(result);
}
