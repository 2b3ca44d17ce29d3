#pragma once
// The RSS settings: the menu-bar headlines with their display period and the feed
// list, the quick-link ticker's period and step, and the periodic receipt.
#include "platform/dialog_builder.h"

#include <string>

class RssSettingsDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit RssSettingsDlg(QWidget* parent = nullptr);

    // Shows the dialog modally with the members' values; on OK they hold the edited ones.
    int RunModal();

    int m_CHECK_RSS = 0;
    // One feed address a line.
    std::string FeedText;
    int m_CHECK_RSS_INTERVAL = 0;   // minutes
    int m_CHECK_RSS_DINTERVAL = 0;  // seconds
    int m_CHECK_RSS_AUTOLOAD = 0;
    int m_TICKER_SPAN = 0;   // milliseconds
    int m_TICKER_SPEED = 0;  // pixels

protected:
    // OK keeps the dialog open, with the field's range shown, while a number is out of it.
    void OnButton(int id) override;

private:
    void OnInitDialog();
    bool Exchange(bool save);
};
