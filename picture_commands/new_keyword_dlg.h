#pragma once
// The new-keyword dialog: one line of keywords, separated by blanks.
#include "platform/dialog_builder.h"

#include <string>

class NewKeywordDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit NewKeywordDlg(QWidget* parent);

    // The text typed, once the dialog closed with OK.
    const std::string& Text() const { return m_text; }

protected:
    void OnButton(int id) override;

private:
    std::string m_text;
};
