/*
 * Runs the caption dialog: the box is loaded from Caption when the dialog is built, and Caption
 * changes only when it ends with OK.
 */
#include "picture_commands/caption_dlg.h"

#include "platform/data_exchange.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

TitleInputDlg::TitleInputDlg(const std::string& caption, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kTitleInputDialog), parent), Caption(caption)
{
    DataExchange(this, DataExchange::kLoad).Text(kTitleInputCaptionBox, Caption);
    if (auto* box = qobject_cast<QLineEdit*>(Control(kTitleInputCaptionBox))) {
        box->setFocus();
        box->selectAll();
    }
}

void TitleInputDlg::done(int result)
{
    // The box is read before the base class ends the dialog.
    if (result == kIdOk)
        DataExchange(this, DataExchange::kSave).Text(kTitleInputCaptionBox, Caption);
    TemplateDialog::done(result);
}
