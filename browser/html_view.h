#pragma once
// One tab's page view on Qt WebEngine. The view keeps the tab's own state and turns
// the engine's signals into calls of the three owner callbacks installed when the tab
// is made; it decides nothing about other tabs.
//
// Callbacks carry the view's Serial, never a strip position: positions move when
// tabs open and close, a serial names one view for its whole life.
//
// The owner never deletes a view directly and never opens or closes a tab inside a
// callback of that view's page: it queues such work, since the engine is still in
// the middle of the page's signal. Destroy() is safe anywhere, as the deletion waits
// for the event loop. The one exception is NewWindowCallback, which must hand over
// the new view at once because the engine wants its page now.
#include "browser/html_event_code.h"

#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Graph;
class HtmlPage;
class HtmlView;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

using TabEventCallback =
    std::function<void(int serial, HtmlEventCode code, const std::string& text, int a, int b)>;
// Returns the view that takes the page's new window, or null to refuse the window.
// background: the user asked for the link in a tab behind this one (a middle click or
// Ctrl+click), not the page for a window of its own.
using NewWindowCallback = std::function<HtmlView*(int serial, bool background)>;
// Setting *cancel stops the navigation before any request leaves. The engine asks
// later than the call that started a navigation, so the type tells the program's own
// loads (typed) from links the page follows.
using BeforeNavigateCallback = std::function<void(
    int serial, const std::string& url, QWebEnginePage::NavigationType type, bool mainFrame, bool* cancel)>;

// The one engine profile all tabs share, created on first use with its storage in
// the program folder. The application shell appends the user-agent token to it.
QWebEngineProfile* SharedWebProfile();

// The URL up to, not including, the first "/" at or after byte 8 (just past
// "https://"); the whole URL when there is none. Pages of one site share it.
std::string SiteRootOf(std::string_view url);

// URLs cross the engine edge percent-encoded, so no character is lost to CP932.
std::string UrlToCp932(const QUrl& url);
QUrl UrlFromCp932(std::string_view url);

class HtmlView : public QWebEngineView {
    Q_OBJECT

public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // Loads the URL; an empty URL loads nothing.
    void Navigate(std::string_view url);
    // URL := url and SiteRoot derived from it.
    void SetTabSiteRoot(std::string_view url);
    void FocusTabView();
    // Silences the event and before-navigate callbacks, stops the page and deletes
    // the view once control is back in the event loop. The new-window callback stays,
    // as a window the page opens while closing still needs a home.
    void Destroy();

    TabEventCallback EventCallback;
    NewWindowCallback OnNewWindowCallback;
    BeforeNavigateCallback OnBeforeNavigateCallback;

    const int Serial;

    std::string Title;       // the URL until the page reports a title
    std::string URL;         // the address of the last completed document
    std::string SiteRoot;
    std::string PreviousURL;  // the address before the last completed document that changed it
    std::string StatusText;   // the link last shown under the mouse

    int SpinnerTicks = 0;  // busy indicator, counted down by the web window's animation timer
    bool bBusy = false;    // a load is running
    bool bCanGoBack = false;
    bool bCanGoForward = false;
    bool bPopup = false;  // opened for a pop-up and not yet tested against the block list
    double FadeAlpha = 0.1;         // fade-in of the tab in the strip, raised to 1
    int FamilyMark = 0;             // 1 while the tab belongs to the family the strip shows
    int AutoRefreshSeconds = 0;     // automatic refresh period, 0 for off
    // Monotonic milliseconds of the last refresh: 64 bits, so the due test never wraps.
    std::int64_t LastRefreshTick = 0;
    int HighlightCount = 0;         // state of the query highlighting
    int ZoomPercent = 100;

    bool bFetchFavicon = true;  // the favicon may still be fetched from the network
    int FaviconRetries = 0;
    std::string FaviconUrl;
    QImage Favicon;
    bool bHasFavicon = false;
    QImage Thumbnail;
    bool bHasThumbnail = false;
    QImage PageCapture;  // the full capture of the page, the tab's hover preview; null for none
    std::shared_ptr<Graph> PageGraph;  // the tab's navigation graph, made by the graph code

private:
    friend class HtmlPage;

    void ConnectPageSignals();
    void Send(HtmlEventCode code, const std::string& text, int a = 0, int b = 0);
    void SendHistoryState();
    void OnTitleChanged(const QString& title);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void OnLoadProgress(int progress);
    void OnLoadStarted();
    void OnLoadStopped();
    void OnLoadFinished();
    void OnUrlChanged(const QUrl& url);
    void OnLinkHovered(const QString& url);
    void OnWindowCloseRequested();
    QWebEnginePage* OnCreateWindow(QWebEnginePage::WebWindowType type);
    bool OnBeforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);

    HtmlPage* m_page;
};
