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
    // Silences every signal but NewWindowRequested, stops the page and deletes the view
    // once control is back in the event loop. A window the page opens while closing
    // still needs a home.
    void Destroy();
    // The tab's favicon as the favicon code found it.
    void SetFavicon(const QImage& favicon);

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
    QWebEnginePage* OnCreateWindow(QWebEnginePage::WebWindowType type);
    bool OnBeforeNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);

    HtmlPage* m_page;
    bool m_silenced = false;  // by Destroy
};
