#include "browser/html_page.h"

#include "browser/html_view.h"

HtmlPage::HtmlPage(QWebEngineProfile* profile, HtmlView* view)
    : QWebEnginePage(profile, view), m_view(view)
{
}

QWebEnginePage* HtmlPage::createWindow(WebWindowType type)
{
    return m_view->OnCreateWindow(type);
}

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_view->OnBeforeNavigate(url, type, isMainFrame);
}
