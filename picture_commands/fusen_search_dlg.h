#pragma once
// The note search prompt: one line of text to look for in the notes.
#include "platform/dialog_builder.h"

#include <string>

class FusenSearchDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit FusenSearchDlg(QWidget* parent);

    // CP932; after OK, the box's text.
    std::string Text;

    void done(int result) override;
};
