#pragma once
// One tab's page view on Qt WebEngine. The view keeps the tab's own state and reports
// the engine's events as its signals; it decides nothing about other tabs.
//
// Signals carry the view's Serial, never a strip position: positions move when tabs
// open and close, a serial names one view for its whole life.
//
// A receiver never deletes a view directly and never opens or closes a tab inside a
// signal of that view's page: it queues such work, since the engine is still in the
// middle of the page's signal. Destroy() is safe anywhere, as the deletion waits for
// the event loop. The one exception is NewWindowRequested, whose receiver must hand
// over the new view at once because the engine wants its page now.
#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Graph;
class HtmlPage;
class QLabel;
class HtmlView;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

// A page's request for a window of its own. The receiver that takes the window hands
// over its view with OpenIn before the signal returns; a request nobody takes refuses
// the window.
class NewWindowRequest {
public:
    explicit NewWindowRequest(bool background) : m_background(background) {}
    // The user asked for the link in a tab behind this one (a middle click or
    // Ctrl+click), not the page for a window of its own.
    bool Background() const { return m_background; }
    void OpenIn(HtmlView* view) { m_view = view; }
    HtmlView* View() const { return m_view; }

private:
    bool m_background;
    HtmlView* m_view = nullptr;
};

// A navigation about to start. A receiver that sets cancel stops it before any request
// leaves. The engine asks later than the call that started a navigation, so the type
// tells the program's own loads (typed) from links the page follows.
struct NavigationRequest {
    std::string url;
    QWebEnginePage::NavigationType type;
    bool mainFrame;
    bool cancel = false;
};

// The one engine profile all tabs share, created on first use with its storage in
// the program folder. The application shell appends the user-agent token to it, and
// the Internet zone's script switch rules its pages.
QWebEngineProfile* SharedWebProfile();

// The URL up to, not including, the first "/" at or after byte 8 (just past
// "https://"); the whole URL when there is none. Pages of one site share it.
std::string SiteRootOf(std::string_view url);

// URLs cross the engine edge percent-encoded, so no character is lost to CP932.
std::string UrlToCp932(const QUrl& url);
QUrl UrlFromCp932(std::string_view url);

// A tab's page zoom in per cent goes from here to here, as the page settings bar
// offers it in its tens.
inline constexpr int kLeastPageZoom = 20;
inline constexpr int kMostPageZoom = 200;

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
    // Silences every signal but NewWindowRequested, stops the page and deletes the view
    // once control is back in the event loop. A window the page opens while closing
    // still needs a home.
    void Destroy();
    // The tab's favicon as the favicon code found it.
    void SetFavicon(const QImage& favicon);

    const int Serial;

    // The URL until the page reports a title.
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // The address of the last completed document, its site, and the address before the
    // last completed document that changed it.
    const std::string& URL() const { return m_url; }
    const std::string& SiteRoot() const { return m_siteRoot; }
    const std::string& PreviousURL() const { return m_previousUrl; }
    // The link last shown under the mouse.
    const std::string& StatusText() const { return m_statusText; }

    bool Busy() const { return m_busy; }  // a load is running
    bool CanGoBack() const { return m_canGoBack; }
    bool CanGoForward() const { return m_canGoForward; }

    // Opened for a pop-up and not yet tested against the block list.
    bool IsPopup() const { return m_popup; }
    void SetPopup(bool popup) { m_popup = popup; }

    // The strip's animation: the busy indicator counted down by the web window's
    // animation timer, and the tab's fade-in raised to 1.
    int SpinnerTicks() const { return m_spinnerTicks; }
    double FadeAlpha() const { return m_fadeAlpha; }
    void SetAnimation(int spinnerTicks, double fadeAlpha)
    {
        m_spinnerTicks = spinnerTicks;
        m_fadeAlpha = fadeAlpha;
    }

    // Automatic refresh period, 0 for off; monotonic milliseconds of the last refresh,
    // 64 bits so the due test never wraps.
    int AutoRefreshSeconds() const { return m_autoRefreshSeconds; }
    std::int64_t LastRefreshTick() const { return m_lastRefreshTick; }
    void SetAutoRefresh(int seconds, std::int64_t now)
    {
        m_autoRefreshSeconds = seconds;
        m_lastRefreshTick = now;
    }
    void SetLastRefreshTick(std::int64_t now) { m_lastRefreshTick = now; }

    // How many highlight span ids the last highlighting of this page used.
    int HighlightCount() const { return m_highlightCount; }
    void SetHighlightCount(int count) { m_highlightCount = count; }
    int ZoomPercent() const { return m_zoomPercent; }
    void SetZoomPercent(int percent) { m_zoomPercent = percent; }

    // The favicon may still be fetched from the network, with so many tries left.
    bool FetchFavicon() const { return m_fetchFavicon; }
    void SetFetchFavicon(bool fetch) { m_fetchFavicon = fetch; }
    int FaviconRetries() const { return m_faviconRetries; }
    void SetFaviconRetries(int retries) { m_faviconRetries = retries; }
    const QImage& Favicon() const { return m_favicon; }
    bool HasFavicon() const { return m_hasFavicon; }

    // The tab strip's picture of the page; once set, the tab keeps having one.
    const QImage& Thumbnail() const { return m_thumbnail; }
    bool HasThumbnail() const { return m_hasThumbnail; }
    void SetThumbnail(QImage thumbnail)
    {
        m_thumbnail = std::move(thumbnail);
        m_hasThumbnail = true;
    }
    // The full capture of the page, the tab's hover preview; null for none.
    const QImage& PageCapture() const { return m_pageCapture; }
    void SetPageCapture(QImage capture) { m_pageCapture = std::move(capture); }
    // The tab's navigation graph, made by the graph code.
    const std::shared_ptr<Graph>& PageGraph() const { return m_pageGraph; }
    void SetPageGraph(std::shared_ptr<Graph> graph) { m_pageGraph = std::move(graph); }
    // The notice that stands in the page area once the page's renderer has ended, until
    // the next load (F5) starts; null while the page runs.
    QLabel* StoppedNotice() const { return m_stoppedNotice; }

signals:
    // The page's title changed; Title holds it.
    void TitleChanged(int serial, const std::string& title);
    // The page moved to a new address, before its document has loaded.
    void UrlChanged(int serial, const std::string& url);
    // Percent of the load in progress.
    void ProgressChanged(int serial, int percent);
    // A load started (download begin), and a load ended, with or without a document
    // (download complete).
    void LoadStarted(int serial);
    void LoadEnded(int serial);
    // A document completed loading at the address URL now holds.
    void DocumentComplete(int serial, const std::string& url);
    // The back and forward commands may have changed; bCanGoBack and bCanGoForward hold them.
    void HistoryChanged(int serial, bool canGoBack, bool canGoForward);
    // The link under the mouse, empty when the mouse leaves it (status text change).
    void StatusTextChanged(int serial, const std::string& text);
    void IconChanged(int serial, const QImage& favicon);
    // A page script closed its window.
    void CloseRequested(int serial);
    void NewWindowRequested(int serial, NewWindowRequest& request);
    void NavigationRequested(int serial, NavigationRequest& request);
    // Ctrl with the wheel over the page, in whole notches, positive away from the user.
    // The engine never sees such a turn: the tab's zoom is the program's.
    void ZoomWheelTurned(int serial, int notches);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class HtmlPage;

    void ConnectPageSignals();
    void ReportHistory();
    void OnTitleChanged(const QString& title);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void OnLoadProgress(int progress);
    void OnLoadStarted();
    void OnLoadStopped();
    void OnLoadFinished();
    void OnUrlChanged(const QUrl& url);
    void OnLinkHovered(const QString& url);
    void OnWindowCloseRequested();
    void OnRenderProcessTerminated();
    void KeepKeyboardOnNotice();
    QWebEnginePage* OnCreateWindow(QWebEnginePage::WebWindowType type);
    bool OnBeforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);

    HtmlPage* m_page;
    bool m_silenced = false;  // by Destroy
    QLabel* m_stoppedNotice = nullptr;

    std::string m_title;
    std::string m_url;
    std::string m_siteRoot;
    std::string m_previousUrl;
    std::string m_statusText;
    int m_spinnerTicks = 0;
    bool m_busy = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_popup = false;
    double m_fadeAlpha = 0.1;
    int m_autoRefreshSeconds = 0;
    std::int64_t m_lastRefreshTick = 0;
    int m_highlightCount = 0;
    int m_zoomPercent = 100;
    int m_zoomWheelAngle = 0;  // of a fine wheel, short of a notch
    bool m_fetchFavicon = true;
    int m_faviconRetries = 0;
    QImage m_favicon;
    bool m_hasFavicon = false;
    QImage m_thumbnail;
    bool m_hasThumbnail = false;
    QImage m_pageCapture;
    std::shared_ptr<Graph> m_pageGraph;
};
