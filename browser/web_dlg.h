#pragma once
// The web window: the main frame's main pane. It holds the picture window beside the
// current tab's page, keeps the tab list with one HtmlView per tab and turns the
// views' signals into the window's state. What depends on the current tab alone comes
// through the current-tab relay, which follows every tab switch.
//
// Views are found by their serial, never by a stored strip position. A tab is never
// opened or closed inside a signal or a navigation request of a page: such work is
// queued until control is back in the event loop.
#include "common/export_list.h"
#include "common/frame_panes.h"
#include "common/shell_services.h"
#include "browser/current_tab_relay.h"
#include "browser/page_capture.h"
#include "browser/pane_layout.h"
#include "browser/search_bar.h"
#include "browser/tab_model.h"
#include "browser/tab_strip.h"
#include "browser/web_dlg_settings.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class HtmlView;
class NewWindowRequest;
class QPrinter;
struct NavigationRequest;
class WindowTimers;

// How a new tab comes: at the end of the strip or after the current tab, with or
// without its favicon fetched, as a pop-up still to be tested against the block list,
// shown at once or behind the current tab.
struct NewTabOptions {
    bool append = false;
    bool fetchFavicon = true;
    bool popup = false;
    bool activate = true;
};

class WebDlg : public QWidget, public WebPane, private TabStripOwner, private BarOwner {
    Q_OBJECT
signals:
    // A tab's page was captured for its thumbnail: the full capture when keepFull, else
    // the strip's square. The navigation graph keeps it for the page's node.
    void TabCaptured(int serial, const std::string& url, const QImage& capture, bool keepFull);
    // A tab's view was made; the views of the tabs reopened at creation come before
    // anyone can connect, so receivers also walk the tabs once.
    void TabViewMade(HtmlView* view);
    // A tab is about to go, its view still whole.
    void TabClosing(HtmlView* view);
    // The settings and the tabs are being written (the manual flush and the window's end).
    void WebDataFlushing();
    // The window is going: its settings and tabs were written for the last time.
    void WebWindowClosing();
    // The current tab's page has settled and was captured: time for its favicon.
    void TabExtrasDue(HtmlView* view);
    // Timer 132: the next feed headline is due in the menu bar.
    void HeadlineDue();
    // Timer 133 with headlines on and no mouse button down: receive the headline feeds.
    void HeadlineFeedsDue();
    // Time for the quick-link pane's feed chips to receive their feeds.
    void ChipFeedsDue();

public:
    // The command line's arguments are opened in new tabs after the saved tabs. A
    // window with a shell is a child of its main frame; one without stands alone.
    WebDlg(ShellServices* shell, const QStringList& commandLine);
    ~WebDlg() override;

    QWidget* Widget() override { return this; }
    void SetPictureWindow(PicturePane* picture) override;

    int PaneMode() const override { return m_settings.ThePaneMode; }
    void SetPaneMode(int mode) override;
    void UpdateBarButtons() override;

    // Places the picture window, the pages and the bars. cx and cy size the picture
    // window, both -1 for the window's own size; updateNow repaints each page at once;
    // without showCurrent the current page keeps its place and visibility.
    void LayoutPanes(int cx, int cy, bool updateNow, bool showCurrent);
    // The page area in client coordinates; false, with the whole client area, while
    // the browser side is hidden. Uses the tab sizes of the last layout.
    bool GetPageRect(QRect* rect) const;
    // The tab strip's geometry in client coordinates, from the sizes of the last layout.
    TabStripGeometry StripGeometry() const;
    bool GetTabRect(int index, QRect* rect) const;
    // Repaints the strip at once, for changes of the strip alone.
    void PaintTabStrip();
    TabStrip* Strip() const { return m_strip; }
    bool PtInPageArea(const QPoint& screenPoint) const override;
    // Writes the window's bar state into the search bar and the address bar. The current
    // page's own events (its title, its load's end) leave an address the user is typing.
    void SyncBars(bool pageEvent = false);
    // The current tab's page zoom in per cent; the tab's own zoom again does nothing.
    void SetTabZoom(int percent);
    // Zooms the tab's page through the engine; below the engine's smallest zoom the
    // page gets that one.
    void ApplyZoom(int percent, HtmlView* view);
    void FocusCurrentTab() override;
    void FocusAddressBar() override;
    // The graph window lives with the browser tools, which install these two.
    int BandBarsLeastWidth() const override;
    void SetPictureBarsRight(int x) override;
    bool IsGraphDocked() const override { return GraphDocked && GraphDocked(); }
    void PlaceDockedGraph() override
    {
        if (PlaceGraph)
            PlaceGraph();
    }
    std::function<bool()> GraphDocked;
    std::function<void()> PlaceGraph;
    // Whether no closed tab is left to list; the closed pages button follows it.
    std::function<bool()> ClosedPagesEmpty;
    // Flashes the gestures' red mark: 1 when back has nowhere to go, 2 forward.
    std::function<void(int kind)> RefusalMark;
    // The full-text search over the visited pages, which the browser tools install.
    std::function<void(const std::string& query)> SearchVisitedPages;
    // The browser tools register their commands here, beside the window's own.
    CommandTable& ExtendCommands() { return m_commands; }
    bool TryMouseGesture(const QPoint&) override { return false; }
    void OpenInNewTab(const std::string& url) override { OpenURL(url, true, true); }

    const CommandTable& Commands() const override { return m_commands; }

    // Returns the strip position the tab was inserted at.
    int NewTab(int openerSerial, const std::string& url, const NewTabOptions& options);
    // A new tab the user's command opens (Ctrl+N, Ctrl+U, the strip's new tab and its
    // middle click, Duplicate, an address a second start hands over): one that comes to
    // the front takes the focus as well.
    int NewTabForUser(const std::string& url, const NewTabOptions& options);
    void CloseTab();
    void CloseRightTabs();
    void CloseOtherTabs();
    void CloseAllTabs();
    void SelectLeftTab();
    void SelectRightTab();
    void ActivateTab(int index);
    void ToggleTabLock();
    void NewHomeTab() override;
    void ToggleQuickTab() override;
    void RefreshAllTabs();
    void AutoRefreshTab(int index);
    // Sets the current tab's automatic refresh period, 0 for off; the countdown starts now.
    void SetAutoRefresh(int seconds);

    bool OpenURL(const std::string& url, bool newTab, bool activate) override;
    bool WantNewTab(bool setting) const override;
    bool OpensPicturesInNewTab() const override { return m_settings.m_TC_FV_NEW != 0; }
    bool HoverPreviewOn() const override { return m_settings.bBigImage; }
    HoverPreview* Preview() const override { return m_preview; }
    void SetPreview(HoverPreview* preview) override { m_preview = preview; }
    void NavigateTab(HtmlView* view, const std::string& url);
    void GoBack() override;
    void GoForward() override;
    void RefreshTab() override;
    void StopTab();
    // Up one level: cuts the address at its last "/" and goes there, telling where in
    // wentTo. False when the address has no level left to go up to or nothing could be
    // navigated.
    bool BrUp(std::string* wentTo = nullptr);

    // The address bar's and the search bar's buttons land here.
    bool OnAddressBar(int code) override;
    bool OnSearchBar(int code) override;
    // The next occurrence of the query's first word in the current page; false, with a
    // message, without a current tab.
    bool callback_pagesearch();
    // Marks the query's words in the current page, or takes the marks away, as the
    // highlight toggle stands; false without a current tab.
    bool callback_highlight();
    bool OnSearch();

    // Saves the "WebDlg" section with the open tabs.
    bool FlushWebData() override;
    void WhenStartPageBegun(std::function<void()> then) override;
    // How long the start waits at most for its page's load to begin.
    static constexpr int kStartPageBoundMs = 500;
    void WhenStartPageTitled(std::function<void()> then) override;
    // How long the opened library's window waits at most for the page's title.
    static constexpr int kStartTitleBoundMs = 300;
    bool GetPrefs(WebPrefs* prefs) const override;
    void SetPrefs(const WebPrefs& prefs) override;

    // The current tab's page as it shows now, the top-left square (page_capture.h);
    // false when there is no current tab or its page is hidden.
    bool CapturePage(QImage* image) override;
    // The tab's strip thumbnail from its page; the full capture is kept as well, for the
    // closed pages window and the hover preview. False when captures are off or the page
    // is covered or hidden. A page still blank is taken later, once it shows a frame or
    // settleLimitMs have passed, while it is still the current tab (CaptureWhenPainted);
    // the call returns at once. The URL is taken by value, as a tab entry or view it came
    // from may change meanwhile.
    bool CaptureTabThumbnail(HtmlView* view, std::string url, int settleLimitMs = kCaptureSettleLimitMs);
    // The same for a page on show only for now (a tab that closes, the every-tab pass):
    // its frame is waited for in a long loop (page_capture.h), whose events may close
    // the tab.
    bool CaptureTabNow(HtmlView* view, const std::string& url, int settleLimitMs = kCaptureSettleLimitMs);
    // Writes a shortcut for the current page into the folder selected in the picture
    // window (else "Favorites\") and adds it to the library with the page's capture.
    void Addbookmark() override;

    // The File menu on the current tab; each does nothing without one.
    void OnSaveAs();
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    // Prints the tab's page on the printer, or writes it as a PDF where the printer is set
    // to a PDF file, and waits for the engine to finish; false when the engine could not
    // print it.
    bool PrintTab(HtmlView* view, QPrinter& printer);

    const TabModel& Tabs() const { return m_tabs; }
    HtmlView* GetTab(int index) const;
    HtmlView* CurrentView() const { return GetTab(m_tabs.Current()); }
    // The current tab's title, address, progress and icon changes, whichever tab is current.
    CurrentTabRelay* CurrentTabEvents() { return &m_currentTab; }
    AddressBar* GetAddressBar() const { return m_addressBar; }
    SearchBar* GetSearchBar() const { return m_searchBar; }
    // The band's host of the quick links, beside the picture window's bars.
    QWidget* GetToolbarHost() const { return m_toolbarHost; }
    WebDlgSettings& Settings() { return m_settings; }
    // The window's timers, for the tools that re-arm the feed timers 132 and 133.
    WindowTimers* Timers() const { return m_timers; }
    // The address the bars show: the current tab's, or the locked tab's while a page
    // opened from it loads in the background.
    const std::string& Url() const override { return m_settings.Url; }

    // Null for a window made without the frame.
    ShellServices* Shell() const { return m_shell; }
    bool EnglishUi() const { return m_shell && m_shell->EnglishResources(); }
    // The frame's page hover (see ShellServices); a window without the frame has none.
    void SetPageHoverState(int state)
    {
        if (m_shell)
            m_shell->SetPageHoverState(state);
    }

    PicturePane* PictureWindow = nullptr;
    std::string FavoritesDir;
    std::string HomeURL = "about:blank";
    ExportList HandOff;

    bool bNavigationPending = false;
    bool bHistoryDialogOpen = false;
    // The first seconds after creation show no tab preview.
    bool bStartingUp = true;
    // Monotonic milliseconds for the automatic refresh; tests put a clock of their own here.
    std::function<std::int64_t()> Clock;
    bool bHighlight = false;  // the search bar's highlight toggle
    // The picture window's free-view zoom from before it filled the frame; 0 or less
    // for none.
    double SavedPictureZoom = -10.0;
    // Set by each layout and used by every other geometry until the next.
    int TabWidth = 140;
    int TabSpacing = 5;
    bool bLinkUnderMouse = false;
    std::string LinkUnderMouse;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnCreate(const QStringList& commandLine);
    void CreateBars();
    void ReadBars();
    void ReadSearchBar();
    bool NavigateFromBar(const std::string& url, bool newTabWish, const char* error);
    void EndAddressTyping();
    void RememberAddress(const std::string& line);
    void RememberQuery(const std::string& line);
    HtmlView* FocusedPage() const;
    void RunKeyCommand(int id);
    void OnDestroy();
    void MakeProgramFolders();
    void ReopenSavedTabs();
    void OpenCommandLine(const QStringList& commandLine);
    void ShowSavedCurrentTab();
    void BindCommands();
    void BindUpdateRules();
    void OnTimer(int id);
    void StartTimers();
    void AnimateTabs();
    void FetchCurrentTabExtras();
    void RunAutoRefresh();
    void ReceiveFeeds();
    void OpenHandedOffLines();

    TabStripScene StripScene() const override;
    bool PressTab(int index) override;
    void DropTab(int source, int drop) override;
    void ResizeTabs(int minWidth, int height) override;
    void ShowTabMenu(int index, const QPoint& globalPos) override;
    void MiddleClickTab(int index) override;
    void WheelTabs(int delta) override;
    void DoubleClickTab(int index) override;
    void HoverTabChanged(int index) override;
    void HidePreview() override;
    CommandUi QueryCommand(int id) const;
    void PlaceStrip();
    void DragSplitter(int x);
    void AnimateClosing(int index, const std::string& title);
    // Shows each tab's page but the one left out in turn and captures its thumbnail;
    // the next layout hides them again.
    void CaptureEveryTab(HtmlView* except);
    // A new tab of the tab commands: after the current tab or at the end, in front
    // unless the current tab is locked.
    void NewCommandTab(const std::string& url, bool append);
    bool MayCaptureTab(const HtmlView* view) const;
    // Makes the tab's strip thumbnail from its capture and keeps both.
    void KeepTabCapture(HtmlView* view, const std::string& url, const QImage& capture);
    // The thumbnail of the current tab's page, taken once its first frame shows.
    void CaptureWhenPainted(HtmlView* view, std::string url, int limitMs);
    bool HasFileCommandTab() const;
    // The current tab holds the page the bars show, which a bookmark names.
    bool ShowsPageToBookmark() const;
    QPrinter& Printer();

    HtmlView* MakeView(const std::string& url, bool fetchFavicon, bool popup);
    void ConnectView(HtmlView* view);
    void ConnectCurrentTab();
    void OnZoomWheel(int serial, int notches);
    // The page settings bar shows the current tab's zoom.
    void ShowTabZoom();
    HtmlView* ViewOf(int serial) const;
    TabEntry* EntryOf(int serial);
    void ForgetViews(const std::vector<TabEntry>& closed);
    void AfterCurrentChanged();
    void ShowCurrentTab();
    void TitleSet();

    void OnTitleChange(int serial);
    void OnDocumentComplete(int serial);
    void OnCurrentTitleChange();
    void OnCurrentDocumentComplete();
    void SelectLibraryItemOf(const std::string& url, const std::vector<int>& asked);
    void NoteSelectionAsked(const HtmlView* view);
    bool SelectionUnchangedSince(const std::vector<int>& asked) const;
    bool ClosePopupIfBlocked(HtmlView* view);
    void OnStatusText(const std::string& text);
    void OnNewWindow(int serial, NewWindowRequest& request);
    void OnBeforeNavigate(int serial, NavigationRequest& request);
    void CloseTabLater(int serial);
    void OpenInBackgroundLater(int openerSerial, const std::string& url);

    PaneLayoutInput LayoutInput(int cx, int cy) const;
    void PlaceBars();
    QPoint BandOrigin() const;

    TabModel m_tabs;
    // The tabs loading a page the user asked for in the tab in front, by serial, with the
    // library's selection as it stood then or as the page's item made it since: one the
    // user changes meanwhile is the user's, and the page no longer moves it.
    std::map<int, std::vector<int>> m_userLoads;
    // The selection as the user asked the tab for a page, until the page's navigation
    // comes; by serial.
    std::map<int, std::vector<int>> m_selectionAsked;
    // The saved tabs reopened at the start whose first page has not begun to load.
    std::unordered_set<int> m_reopenedLoads;
    std::map<int, QPointer<HtmlView>> m_views;  // by serial
    CurrentTabRelay m_currentTab;
    WebDlgSettings m_settings;
    WindowTimers* m_timers;
    ShellServices* m_shell;
    QPointer<SearchBar> m_searchBar;
    int m_pictureBarsRight = 0;
    QPointer<AddressBar> m_addressBar;
    QPointer<TemplateDialog> m_toolbarHost;
    CommandTable m_commands;
    HoverPreview* m_preview = nullptr;
    std::int64_t m_closingSpentMs = 0;  // of the close command running now
    TabStrip* m_strip = nullptr;
    // The page setup a print starts from, kept for the run.
    std::unique_ptr<QPrinter> m_printer;
    SplitterBar* m_splitter = nullptr;
    // The close animation: the slot of the closed tab while its box shrinks.
    int ClosingTab = -1;
    double ClosingScale = 0.0;
    std::string ClosingTitle;
};
