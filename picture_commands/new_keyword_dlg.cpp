#include "picture_commands/new_keyword_dlg.h"

#include "platform/data_exchange.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

namespace {

constexpr int kTextLimit = 32768;

const DialogTemplate& NewKeywordTemplate()
{
    static const DialogTemplate kNone;
    const DialogTemplate* found = CurrentResources().FindDialog(kNewKeywordDialog);
    return found ? *found : kNone;
}

}  // namespace

NewKeywordDlg::NewKeywordDlg(QWidget* parent) : TemplateDialog(NewKeywordTemplate(), parent)
{
    if (auto* box = qobject_cast<QLineEdit*>(Control(kNewKeywordText))) {
        box->setMaxLength(kTextLimit);
        box->setFocus();
    }
}

void NewKeywordDlg::OnButton(int id)
{
    if (id == kIdOk)
        DataExchange(this, DataExchange::kSave).Text(kNewKeywordText, m_text);
    TemplateDialog::OnButton(id);
}
