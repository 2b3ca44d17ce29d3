#pragma once
// The caption dialog: one caption for the current item, offered to the other
// selected items afterwards by its opener.
#include "platform/dialog_builder.h"

#include <string>

class TitleInputDlg : public TemplateDialog {
    Q_OBJECT
public:
    // The box starts with the caption, all of it selected, so typing replaces it.
    TitleInputDlg(const std::string& caption, QWidget* parent);

    // After "書込" (OK), the box's text; otherwise the caption it started with.
    std::string Caption;

    // Every way out with OK takes the box's text: the button, Enter and EndDialog alike.
    void done(int result) override;
};
