/*
 * Takes one line of keywords, limited in length and focused on opening, and keeps it for the
 * caller.
 */
#include "picture_commands/new_keyword_dlg.h"

#include "platform/data_exchange.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

namespace {

constexpr int kTextLimit = 32768;

}  // namespace

NewKeywordDlg::NewKeywordDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kNewKeywordDialog), parent)
{
    if (auto* box = qobject_cast<QLineEdit*>(Control(kNewKeywordText))) {
        box->setMaxLength(kTextLimit);
        box->setFocus();
    }
}

void NewKeywordDlg::OnButton(int id)
{
    // Saved before the base class handles the button, while the box is still there; other buttons
    // leave the text empty.
    if (id == kIdOk)
        DataExchange(this, DataExchange::kSave).Text(kNewKeywordText, m_text);
    TemplateDialog::OnButton(id);
}
