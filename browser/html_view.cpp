#include "browser/html_view.h"

#include "common/user_agent.h"
#include "browser/html_page.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "platform/zone_store.h"

#include <QApplication>
#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWheelEvent>

namespace {

constexpr int kRendererStoppedString = 63481;

int NextSerial()
{
    static int lastSerial = 0;
    return ++lastSerial;
}

void ApplyUserAgentToken(QWebEngineProfile* profile)
{
    const std::string agent = profile->httpUserAgent().toStdString();
    profile->setHttpUserAgent(QString::fromStdString(AppendUserAgentToken(agent)));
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
        // A script opens windows only from the user's own click, as in every browser: a
        // page calling window.open in a loop opens nothing. The pop-up block list
        // applies on top of this to what a click opens.
        profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // Before any page exists, so that the tabs reopened at start-up load with the
        // zone's script switch already in force.
        const QPointer<QWebEngineProfile> engine(profile);
        InternetZone().AttachScriptSwitch([engine](bool scriptsAllowed) {
            if (engine)
                engine->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scriptsAllowed);
        });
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

// The engine makes and remakes the widget that takes the page's input, the focus
// proxy, as a child of the view: every child is watched, and only that one counts.
void HtmlView::childEvent(QChildEvent* event)
{
    if (event->added())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool HtmlView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || watched != focusProxy())
        return QWebEngineView::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    constexpr int kNotch = 120;
    m_zoomWheelAngle += wheel->angleDelta().y();
    const int notches = m_zoomWheelAngle / kNotch;
    m_zoomWheelAngle -= notches * kNotch;
    if (notches != 0)
        emit ZoomWheelTurned(Serial, notches);
    return true;
}

void HtmlView::ConnectPageSignals()
{
    connect(m_page, &QWebEnginePage::titleChanged, this, &HtmlView::OnTitleChanged);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &HtmlView::OnLoadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, &HtmlView::OnLoadProgress);
    connect(m_page, &QWebEnginePage::urlChanged, this, &HtmlView::OnUrlChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, &HtmlView::OnLinkHovered);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &HtmlView::OnWindowCloseRequested);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &HtmlView::OnRenderProcessTerminated);
}

void HtmlView::Navigate(std::string_view url)
{
    if (!url.empty())
        m_page->load(UrlFromCp932(url));
}

void HtmlView::SetTabSiteRoot(std::string_view url)
{
    m_url = url;
    m_siteRoot = SiteRootOf(url);
}

void HtmlView::FocusTabView()
{
    setFocus();
}

void HtmlView::Destroy()
{
    m_silenced = true;
    m_page->triggerAction(QWebEnginePage::Stop);
    hide();
    // A script dialog of the page runs its own event loop inside the engine's call: the
    // view may only go once that call has returned.
    if (m_page->InDialog()) {
        connect(m_page, &HtmlPage::DialogEnded, this, &QObject::deleteLater, Qt::QueuedConnection);
        m_page->EndDialog();
        return;
    }
    deleteLater();
}

void HtmlView::SetFavicon(const QImage& favicon)
{
    m_favicon = favicon;
    m_hasFavicon = !favicon.isNull();
    if (!m_silenced)
        emit IconChanged(Serial, m_favicon);
}

// The engine has no event for a change of the back and forward commands alone; both
// are reported after every navigation.
void HtmlView::ReportHistory()
{
    m_canGoForward = m_page->action(QWebEnginePage::Forward)->isEnabled();
    m_canGoBack = m_page->action(QWebEnginePage::Back)->isEnabled();
    if (!m_silenced)
        emit HistoryChanged(Serial, m_canGoBack, m_canGoForward);
}

void HtmlView::OnTitleChanged(const QString& title)
{
    m_title = ToCp932(title);
    if (!m_silenced)
        emit TitleChanged(Serial, m_title);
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
    if (m_silenced)
        return;
    if (progress <= 0) {
        m_spinnerTicks = 0;
    } else {
        m_busy = true;
        m_spinnerTicks = 8;
    }
    emit ProgressChanged(Serial, progress);
}

void HtmlView::OnLoadStarted()
{
    if (m_stoppedNotice)
        m_stoppedNotice->hide();
    m_busy = true;
    if (!m_silenced)
        emit LoadStarted(Serial);
    m_spinnerTicks = 8;
}

// A load that stopped, by a cancelled navigation or the stop command, brought no
// document: only the download ends.
void HtmlView::OnLoadStopped()
{
    m_busy = false;
    if (!m_silenced)
        emit LoadEnded(Serial);
}

void HtmlView::OnLoadFinished()
{
    m_busy = false;
    if (!m_silenced)
        emit LoadEnded(Serial);
    ReportHistory();
    const std::string before = m_url;
    SetTabSiteRoot(UrlToCp932(m_page->url()));
    if (m_url != before)
        m_previousUrl = before;
    // The engine tells no title that stays as it was, yet the tab showed the typed
    // address meanwhile: a page whose address was typed again would keep that address
    // for its title.
    if (const QString title = m_page->title(); !title.isEmpty())
        m_title = ToCp932(title);
    if (!m_silenced)
        emit DocumentComplete(Serial, m_url);
    m_spinnerTicks = 8;
}

void HtmlView::OnUrlChanged(const QUrl& url)
{
    if (!m_silenced)
        emit UrlChanged(Serial, UrlToCp932(url));
    ReportHistory();
    m_spinnerTicks = 8;
}

void HtmlView::OnLinkHovered(const QString& url)
{
    const std::string text = ToCp932(url);
    if (!m_silenced)
        emit StatusTextChanged(Serial, text);
    m_statusText = text;
}

// The engine keeps showing the last frame of a page whose renderer has gone, as if the
// page merely froze: the notice says what happened and how to get the page back.
void HtmlView::OnRenderProcessTerminated()
{
    if (m_silenced)
        return;
    if (!m_stoppedNotice) {
        m_stoppedNotice = new QLabel(this);
        m_stoppedNotice->setTextFormat(Qt::PlainText);
        m_stoppedNotice->setAlignment(Qt::AlignCenter);
        m_stoppedNotice->setWordWrap(true);
        m_stoppedNotice->setAutoFillBackground(true);
        m_stoppedNotice->setMargin(24);
        m_stoppedNotice->setFocusPolicy(Qt::StrongFocus);
    }
    m_stoppedNotice->setText(FromCp932(CurrentResources().String(kRendererStoppedString)));
    m_stoppedNotice->setGeometry(rect());
    m_stoppedNotice->show();
    m_stoppedNotice->raise();
    KeepKeyboardOnNotice();
    m_busy = false;
    m_spinnerTicks = 0;
    emit LoadEnded(Serial);
}

// The page's own widget goes with its renderer, and the keys the user typed into the
// page would then reach nothing; the notice takes them, so F5 where the page was
// loads it again.
void HtmlView::KeepKeyboardOnNotice()
{
    QWidget* focused = QApplication::focusWidget();
    if ((!focused && window()->isActiveWindow()) || (focused && isAncestorOf(focused)))
        m_stoppedNotice->setFocus(Qt::OtherFocusReason);
}

void HtmlView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    if (m_stoppedNotice)
        m_stoppedNotice->setGeometry(rect());
}

void HtmlView::OnWindowCloseRequested()
{
    m_page->triggerAction(QWebEnginePage::Stop);
    if (!m_silenced)
        emit CloseRequested(Serial);
}

QWebEnginePage* HtmlView::OnCreateWindow(QWebEnginePage::WebWindowType type)
{
    NewWindowRequest request(type == QWebEnginePage::WebBrowserBackgroundTab);
    emit NewWindowRequested(Serial, request);
    return request.View() ? request.View()->page() : nullptr;
}

bool HtmlView::OnBeforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame)
{
    NavigationRequest request{UrlToCp932(url), type, mainFrame};
    if (!m_silenced)
        emit NavigationRequested(Serial, request);
    m_spinnerTicks = 8;
    return !request.cancel;
}
