#include "browser/html_view.h"

#include "app/user_agent.h"
#include "browser/html_page.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QAction>
#include <QCoreApplication>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

namespace {

int NextSerial()
{
    static int lastSerial = 0;
    return ++lastSerial;
}

}  // namespace

QWebEngineProfile* SharedWebProfile()
{
    static QWebEngineProfile* profile = nullptr;
    if (!profile) {
        // Parented to the application so that it outlives every page: the engine
        // warns and may crash when a profile goes before its pages.
        profile = new QWebEngineProfile(QStringLiteral("Lorix"), QCoreApplication::instance());
        const QString storage = NativePath(ProgramDir() + "WebEngine\\");
        profile->setPersistentStoragePath(storage);
        profile->setCachePath(storage);
        ApplyUserAgentToken(profile);
    }
    return profile;
}

std::string SiteRootOf(std::string_view url)
{
    const size_t slash = url.find('/', 8);
    return std::string(url.substr(0, slash));
}

std::string UrlToCp932(const QUrl& url)
{
    return ToCp932(url.toString(QUrl::FullyEncoded));
}

QUrl UrlFromCp932(std::string_view url)
{
    return QUrl(FromCp932(url));
}

HtmlView::HtmlView(QWidget* parent)
    : QWebEngineView(parent), Serial(NextSerial()), m_page(new HtmlPage(SharedWebProfile(), this))
{
    setPage(m_page);
    ConnectPageSignals();
}

HtmlView::~HtmlView() = default;

void HtmlView::ConnectPageSignals()
{
    connect(m_page, &QWebEnginePage::titleChanged, this, &HtmlView::OnTitleChanged);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &HtmlView::OnLoadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, &HtmlView::OnLoadProgress);
    connect(m_page, &QWebEnginePage::urlChanged, this, &HtmlView::OnUrlChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, &HtmlView::OnLinkHovered);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &HtmlView::OnWindowCloseRequested);
}

void HtmlView::Navigate(std::string_view url)
{
    if (!url.empty())
        m_page->load(UrlFromCp932(url));
}

void HtmlView::SetTabSiteRoot(std::string_view url)
{
    URL = url;
    SiteRoot = SiteRootOf(url);
}

void HtmlView::FocusTabView()
{
    setFocus();
}

void HtmlView::Destroy()
{
    EventCallback = nullptr;
    OnBeforeNavigateCallback = nullptr;
    m_page->triggerAction(QWebEnginePage::Stop);
    hide();
    deleteLater();
}

void HtmlView::Send(HtmlEventCode code, const std::string& text, int a, int b)
{
    if (EventCallback)
        EventCallback(Serial, code, text, a, b);
}

// The engine has no event for a change of the back and forward commands alone; both
// are reported after every navigation, as the web window expects them.
void HtmlView::SendHistoryState()
{
    Send(kHtmlCommandStateChange, std::string(), kHtmlCommandForward,
         m_page->action(QWebEnginePage::Forward)->isEnabled());
    Send(kHtmlCommandStateChange, std::string(), kHtmlCommandBack,
         m_page->action(QWebEnginePage::Back)->isEnabled());
}

void HtmlView::OnTitleChanged(const QString& title)
{
    Title = ToCp932(title);
    Send(kHtmlTitleChange, Title);
}

void HtmlView::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        OnLoadStarted();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        OnLoadStopped();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        OnLoadFinished();
        break;
    }
}

// No progress stops the spinner at once rather than letting it run down.
void HtmlView::OnLoadProgress(int progress)
{
    if (!EventCallback)
        return;
    if (progress <= 0) {
        SpinnerTicks = 0;
        return;
    }
    bBusy = true;
    SpinnerTicks = 8;
}

void HtmlView::OnLoadStarted()
{
    bBusy = true;
    Send(kHtmlDownloadBegin, std::string());
    SpinnerTicks = 8;
}

// A load that stopped, by a cancelled navigation or the stop command, brought no
// document: only the download ends.
void HtmlView::OnLoadStopped()
{
    bBusy = false;
    Send(kHtmlDownloadComplete, std::string());
}

void HtmlView::OnLoadFinished()
{
    bBusy = false;
    Send(kHtmlDownloadComplete, std::string());
    SendHistoryState();
    const std::string before = URL;
    SetTabSiteRoot(UrlToCp932(m_page->url()));
    if (URL != before)
        PreviousURL = before;
    Send(kHtmlDocumentComplete, URL);
    SpinnerTicks = 8;
}

void HtmlView::OnUrlChanged(const QUrl& url)
{
    Send(kHtmlNavigateComplete, UrlToCp932(url));
    SendHistoryState();
    SpinnerTicks = 8;
}

void HtmlView::OnLinkHovered(const QString& url)
{
    const std::string text = ToCp932(url);
    Send(kHtmlStatusTextChange, text);
    StatusText = text;
}

void HtmlView::OnWindowCloseRequested()
{
    m_page->triggerAction(QWebEnginePage::Stop);
    Send(kHtmlCloseWindow, std::string());
}

QWebEnginePage* HtmlView::OnCreateWindow(QWebEnginePage::WebWindowType type)
{
    if (!OnNewWindowCallback)
        return nullptr;
    HtmlView* view = OnNewWindowCallback(Serial, type == QWebEnginePage::WebBrowserBackgroundTab);
    return view ? view->page() : nullptr;
}

bool HtmlView::OnBeforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame)
{
    bool cancel = false;
    if (OnBeforeNavigateCallback)
        OnBeforeNavigateCallback(Serial, UrlToCp932(url), type, mainFrame, &cancel);
    SpinnerTicks = 8;
    return !cancel;
}
