#pragma once
// The chip properties dialog: title, URL and colour of one chip. The opener fills the
// members and reads them back after OK.
#include "common/color_helpers.h"
#include "platform/dialog_builder.h"

#include <string>

class LinkChipDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit LinkChipDlg(QWidget* parent = nullptr);

    ColorRef Colour = 0xF0FFFF;
    std::string Title;
    std::string Url;

    // Shows the members, runs the dialog and on OK takes the fields back.
    int RunModal();

protected:
    // A chip without a URL could be neither opened nor kept: OK is refused until
    // there is one.
    void OnButton(int id) override;

private:
    void OnChooseColour();
};
