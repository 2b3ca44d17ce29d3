#pragma once
// Puts the quick-link pane into the web window's band: the pane opens its chips through
// the web window, follows the current tab for "add the current page", runs its ticker
// at the window's settings and receives its feeds with the window's feed receipt.
#include "browser_tools/quick_link_pane.h"

#include <QObject>
#include <QPointer>

class WebDlg;

class QuickLinkTools : public QObject {
    Q_OBJECT
public:
    explicit QuickLinkTools(WebDlg& web);

    // Null for a web window without its band.
    QuickLinkPane* Pane() const { return m_pane; }
    // The feed settings changed: the ticker takes the new period and step.
    void ApplyTickerSettings();

private:
    void FollowCurrentPage();

    WebDlg& m_web;
    QPointer<QuickLinkPane> m_pane;
};
