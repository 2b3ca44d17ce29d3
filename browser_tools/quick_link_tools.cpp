/*
 * Builds the pane once in the constructor and afterwards only relays: four signals of the current
 * tab push its page into the pane, the window's feed signal starts a receipt, and opened chips
 * come back through OpenCallback. Without a toolbar host no pane is made and nothing is connected,
 * so m_pane stays null and the other methods do nothing.
 */
#include "browser_tools/quick_link_tools.h"

#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/quick_link_pane.h"


QuickLinkTools::QuickLinkTools(WebDlg& web) : QObject(&web), m_web(web)
{
    QWidget* host = m_web.GetToolbarHost();
    if (!host)
        return;
    m_pane = new QuickLinkPane(host, m_web.EnglishUi());
    // The tab setting decides unless the chip asks for a new tab itself; Shift turns
    // the setting round.
    m_pane->OpenCallback = [web = QPointer<WebDlg>(&m_web)](const std::string& url, bool newTab, bool activate) {
        if (!web)
            return false;
        web->OpenURL(url, newTab || web->WantNewTab(web->Settings().m_TC_QL_NEW != 0), activate);
        return true;
    };
    ApplyTickerSettings();
    CurrentTabRelay* current = m_web.CurrentTabEvents();
    connect(current, &CurrentTabRelay::Switched, this, &QuickLinkTools::FollowCurrentPage);
    connect(current, &CurrentTabRelay::UrlChanged, this, &QuickLinkTools::FollowCurrentPage);
    connect(current, &CurrentTabRelay::TitleChanged, this, &QuickLinkTools::FollowCurrentPage);
    connect(current, &CurrentTabRelay::DocumentComplete, this, &QuickLinkTools::FollowCurrentPage);
    connect(&m_web, &WebDlg::ChipFeedsDue, this, [this] {
        if (m_pane)
            m_pane->ReceiveFeeds();
    });
    // The signals report changes only, so the page already open is handed over once here.
    FollowCurrentPage();
    m_web.LayoutPanes(-1, -1, false, false);
}

void QuickLinkTools::ApplyTickerSettings()
{
    if (m_pane)
        m_pane->SetTickerTimer(m_web.Settings().m_TICKER_SPAN, m_web.Settings().m_TICKER_SPEED);
}

void QuickLinkTools::FollowCurrentPage()
{
    // With no current view the pane keeps the page it was given last.
    const HtmlView* view = m_web.CurrentView();
    if (m_pane && view)
        m_pane->SetCurrentPage(view->URL(), view->Title());
}
