/*
 * Carries a chip's title and URL between the members and the dialog's controls: out in RunModal
 * before the dialog runs, back in OnButton on OK. The colour takes no part in that exchange. It is
 * written to Colour as soon as one is picked, so cancelling afterwards does not undo it here.
 */
#include "browser_tools/link_chip_dlg.h"

#include "common/sjis_text.h"
#include "platform/data_exchange.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kUrlMissingString = 63401;

}  // namespace

LinkChipDlg::LinkChipDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kLinkChipDialog), parent) {}

int LinkChipDlg::RunModal()
{
    DataExchange load(this, DataExchange::kLoad);
    load.Text(kLinkChipTitleEdit, Title);
    load.Text(kLinkChipUrlEdit, Url);
    return TemplateDialog::RunModal();
}

void LinkChipDlg::OnButton(int id)
{
    if (id == kLinkChipColourButton) {
        OnChooseColour();
        return;
    }
    if (id == kIdOk) {
        std::string title = Title;
        std::string url = Url;
        DataExchange save(this, DataExchange::kSave);
        save.Text(kLinkChipTitleEdit, title);
        save.Text(kLinkChipUrlEdit, url);
        // A URL made only of spaces counts as missing. Returning here skips the base handler and
        // leaves Title and Url unchanged.
        if (TrimAsciiSpace(url).empty()) {
            Prompter().Warning(CurrentResources().String(kUrlMissingString));
            if (QWidget* box = Control(kLinkChipUrlEdit))
                box->setFocus();
            return;
        }
        Title = title;
        Url = url;
    }
    TemplateDialog::OnButton(id);
}

void LinkChipDlg::OnChooseColour()
{
    uint32_t chosen = Colour;
    if (Prompter().PickColor(Colour, &chosen))
        Colour = chosen;
}
