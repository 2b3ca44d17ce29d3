#include "browser_tools/closed_tabs.h"

#include "browser/html_view.h"
#include "browser/web_dlg.h"

namespace {

constexpr int kCmdReopenLastClosed = 33120;

}  // namespace

ClosedTabs::ClosedTabs(WebDlg& web) : QObject(&web), m_web(web)
{
    m_web.ExtendCommands().On(kCmdReopenLastClosed, [this] { ReopenLastClosed(); });
    connect(&m_web, &WebDlg::TabClosing, this, &ClosedTabs::OnTabClosing);
}

void ClosedTabs::OnTabClosing(HtmlView* view)
{
    if (view)
        m_closed.Add(view->URL(), view->Title(), view->PageCapture());
}

void ClosedTabs::ReopenLastClosed()
{
    std::string url;
    if (m_closed.PopNewest(url))
        m_web.NewTab(-1, url, {.append = false, .fetchFavicon = true, .popup = false, .activate = true});
}
