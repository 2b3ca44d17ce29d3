#pragma once
// Keeps the web window's closed tabs, opens the last one again (Ctrl+U) and lists
// them in the closed pages window.
#include "browser_tools/closed_pages.h"

#include <QObject>

class HtmlView;
class WebDlg;

class ClosedTabs : public QObject {
    Q_OBJECT
public:
    explicit ClosedTabs(WebDlg& web);

    // Opens the newest closed page in a new tab after the current one; nothing when
    // no tab was closed.
    void ReopenLastClosed();
    // kCmdShowClosedPages and button 18: the closed pages window; a page clicked in it opens.
    void ShowClosedPages();
    const ClosedPageList& ClosedPages() const { return m_closed; }

private:
    void OnTabClosing(HtmlView* view);

    WebDlg& m_web;
    ClosedPageList m_closed;
};
