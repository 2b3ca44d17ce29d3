#include "browser/web_dlg.h"

#include "platform/codepage_text.h"
#include "common/file_helpers.h"
#include "common/globals.h"
#include "common/hover_preview.h"
#include "resources/command_ids.h"
#include "common/ui_strings.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/popup_block.h"
#include "browser/search_bar.h"
#include "browser/search_services.h"
#include "browser/tab_strip_layout.h"
#include "browser/url_levels.h"
#include "browser/web_timer_rules.h"
#include "browser/window_title.h"
#include "image/lorix_image.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/window_timers.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Qt's editable boxes take Ctrl+U to delete the whole line, as X11 editors do. In the bars'
// boxes the key stays the window's own (reopen the last closed tab), as the program's
// key table has it; otherwise a reopen, which leaves the focus in a box, makes the next
// Ctrl+U wipe the box instead.
class WindowKeysOverLineEdits : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::DeleteCompleteLine))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// The tab position items with the position each stands for.
constexpr std::pair<int, int> kTabPositionItems[] = {
    {kCmdTabsTop, 0}, {kCmdTabsBottom, 3}, {kCmdTabsLeft, 1}, {kCmdTabsRight, 2}};
// Items of the browser's tools whose items are enabled by their having a handler:
// gesture settings, feed settings, visited pages, deleting the history, adding a page
// to the full-text search, tab settings.
constexpr int kEnabledWhenHandled[] = {kCmdGestureSettings,  kCmdRssSettings,         kCmdShowVisitedPages,
                                       kCmdDeleteHistory,    kCmdAddToFullTextSearch, kCmdTabSettings};

// The automatic-refresh items from kCmdAutoRefreshOff on and their periods in seconds.
constexpr int kAutoRefreshPeriods[] = {0, 15, 30, 60, 120, 240, 480};

constexpr int kTimerAnimation = 127;
constexpr int kAnimationPeriodMs = 15;
constexpr int kTimerTabExtras = 128;
constexpr int kTabExtrasFirstMs = 1000;
constexpr int kTabExtrasRetryMs = 1500;
constexpr int kTabExtrasRetries = 3;
constexpr int kTimerHandOff = 129;
constexpr int kWebDataNotSavedString = 63134;
constexpr int kTimerAutoRefresh = 131;
constexpr int kAutoRefreshPeriodMs = 500;
constexpr int kTimerHeadline = 132;
constexpr int kTimerFeeds = 133;
constexpr int kFeedsFirstMs = 1000;
constexpr int kTimerStartUp = 138;
constexpr int kStartUpMs = 3000;

// Tabs are as big as the thumbnails they show in quick-tab mode.
constexpr int kQuickTabWidth = 128;
constexpr int kQuickTabHeight = 136;

constexpr QPoint kPreviewOffset(8, 20);
constexpr ColorRef kEmptyPageColor = MakeColorRef(210, 210, 210);

std::int64_t MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// True when the page's focus is where typed keys edit something. A frame counts as
// editable, since its own focus cannot be seen from here.
constexpr char kEditableFocusScript[] =
    "(function(){var e=document.activeElement;if(document.designMode==='on')return true;"
    "if(!e)return false;if(e.isContentEditable)return true;"
    "return /^(INPUT|TEXTAREA|SELECT|IFRAME|FRAME|OBJECT|EMBED)$/.test(e.tagName);})()";
constexpr int kHandOffPeriodMs = 3100;

// Only what the page itself starts is taken out of a locked tab: the program's own
// loads, history moves, reloads and redirects go where they were sent.
bool IsStartedByPage(QWebEnginePage::NavigationType type)
{
    return type == QWebEnginePage::NavigationTypeLinkClicked ||
           type == QWebEnginePage::NavigationTypeFormSubmitted;
}

// The loads the user asks for: a typed or clicked address (an item opened from the
// library loads as typed), back and forward. Reloads, automatic refreshes and what a
// page starts by itself are not among them.
bool IsUserNavigation(QWebEnginePage::NavigationType type)
{
    return type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeLinkClicked
           || type == QWebEnginePage::NavigationTypeBackForward;
}

bool ShiftHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// The typed text enters the history without the blanks that ended it.
std::string WithoutTrailingBlanks(const std::string& text)
{
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string WithoutQuotes(const QString& argument)
{
    std::string piece = ToCp932(argument);
    piece.erase(std::remove(piece.begin(), piece.end(), '"'), piece.end());
    return piece;
}

// The first of several notices runs then; the later ones find nothing to run.
std::function<void()> RunOnce(std::function<void()> then)
{
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    return [once] {
        if (!*once)
            return;
        const std::function<void()> run = std::move(*once);
        *once = nullptr;
        run();
    };
}

// Until a page names itself the engine calls it by its address. The view's own
// title may still be the one the tab was saved with.
bool HasOwnTitle(const HtmlView& view)
{
    const QString title = view.page()->title();
    return !title.isEmpty() && !view.page()->url().toString().contains(title);
}

}  // namespace

WebDlg::WebDlg(ShellServices* shell, const QStringList& commandLine)
    : QWidget(shell ? shell->MainWindow() : nullptr), Clock(MonotonicMs),
      m_timers(new WindowTimers([this](int id) { OnTimer(id); }, this)), m_shell(shell)
{
    m_splitter = new SplitterBar([this](int x) { DragSplitter(x); }, this);
    m_strip = new TabStrip(this, this);
    // Each tab a close command closes shrinks away in turn, its page gone first.
    m_tabs.SetClosedTabObserver([this](int index, const TabEntry& tab) {
        ForgetViews({tab});
        AnimateClosing(index, tab.Title + " " + tab.URL);
    });
    m_strip->SetLook(MakeTabStripLook(EnglishUi(),
                                      QImage(NativePath(ProgramDir() + "lorix_ui_4_bg.bmp"), "BMP")));
    BindCommands();
    ConnectCurrentTab();
    OnCreate(commandLine);
}

// The strip and the splitter call back into this window: they go before it is half gone.
WebDlg::~WebDlg()
{
    OnDestroy();
    delete m_strip;
    delete m_splitter;
}

void WebDlg::OnCreate(const QStringList& commandLine)
{
    MakeProgramFolders();
    m_settings.Load(Profile());
    CreateBars();
    if (m_settings.bWebPaneShown)
        LayoutPanes(-1, -1, false, true);
    ReopenSavedTabs();
    OpenCommandLine(commandLine);
    ShowSavedCurrentTab();
    SyncBars();
    StartTimers();
    FocusCurrentTab();
}

// The engine starts a load on the event loop's turns; a page that has not begun
// within the bound (an address no renderer takes) holds the start back no longer.
void WebDlg::WhenStartPageBegun(std::function<void()> then)
{
    const TabEntry* tab = m_tabs.CurrentTab();
    HtmlView* view = CurrentView();
    if (!tab || tab->URL.empty() || !view) {
        then();
        return;
    }
    const std::function<void()> pass = RunOnce(std::move(then));
    connect(view, &HtmlView::LoadStarted, this, pass, Qt::SingleShotConnection);
    connect(view, &HtmlView::LoadEnded, this, pass, Qt::SingleShotConnection);
    QTimer::singleShot(kStartPageBoundMs, this, pass);
}

// The window's title, set before the window first shows, is there the moment it
// appears; set after, it waits behind the window's first frame, which keeps this
// thread busy for a good part of a second. A page that is slow to answer holds the
// window back only for the bound.
void WebDlg::WhenStartPageTitled(std::function<void()> then)
{
    HtmlView* view = CurrentView();
    if (!view || !view->Busy() || HasOwnTitle(*view)) {
        then();
        return;
    }
    auto titled = std::make_shared<QMetaObject::Connection>();
    const std::function<void()> pass = RunOnce([titled, then = std::move(then)] {
        disconnect(*titled);
        then();
    });
    *titled = connect(view, &HtmlView::TitleChanged, this, [view, pass] {
        if (HasOwnTitle(*view))
            pass();
    });
    connect(view, &HtmlView::LoadEnded, this, pass, Qt::SingleShotConnection);
    QTimer::singleShot(kStartTitleBoundMs, this, pass);
}

void WebDlg::StartTimers()
{
    m_timers->SetTimer(kTimerHeadline, m_settings.m_CHECK_RSS_DINTERVAL * 1000);
    m_timers->SetTimer(kTimerAutoRefresh, kAutoRefreshPeriodMs);
    m_timers->SetTimer(kTimerAnimation, kAnimationPeriodMs);
    m_timers->SetTimer(kTimerHandOff, kHandOffPeriodMs);
    m_timers->SetTimer(kTimerStartUp, kStartUpMs);
    if (m_settings.m_CHECK_RSS)
        m_timers->SetTimer(kTimerFeeds, kFeedsFirstMs);
}

// Signals of pages that go down with the window reach no window from here on, and
// the bars go once they are read, so that nothing reaches a window half gone.
void WebDlg::OnDestroy()
{
    for (int id : {kTimerAnimation, kTimerTabExtras, kTimerHeadline, kTimerAutoRefresh, kTimerHandOff})
        m_timers->KillTimer(id);
    m_currentTab.Follow(nullptr);
    for (const auto& [serial, view] : m_views) {
        if (view)
            view->disconnect(this);
    }
    ReadBars();
    delete m_searchBar;
    delete m_addressBar;
    // The browser alone keeps the split at 0; the saved width is the one to come back to.
    if (m_settings.SplitX == 0)
        m_settings.SplitX = m_settings.SavedSplitX;
    // A program folder that cannot be written was named at the start, once.
    if (!FlushWebData() && LibraryReadOnlyCause.empty())
        Prompter().Warning(UiString(kWebDataNotSavedString));
    emit WebWindowClosing();
    for (int index = m_tabs.Count() - 1; index >= 0; --index) {
        if (HtmlView* view = GetTab(index))
            view->Destroy();
    }
    m_views.clear();
    delete m_toolbarHost;
}

// The bars belong to the frame's top band, so they are the frame's children; a web
// window on its own carries them itself. Resources without their templates leave
// the window without bars.
void WebDlg::CreateBars()
{
    if (!CurrentResources().FindDialog(kSearchBarDialog) || !CurrentResources().FindDialog(kAddressBarDialog))
        return;
    QWidget* owner = parentWidget() ? parentWidget() : this;
    m_searchBar = new SearchBar(owner, *this);
    m_addressBar = new AddressBar(owner, *this);
    m_searchBar->ShowHistory(m_settings.QueryHistory);
    m_addressBar->ShowHistory(m_settings.UrlHistory);
    auto* windowKeys = new WindowKeysOverLineEdits(this);
    for (QWidget* bar : {static_cast<QWidget*>(m_searchBar), static_cast<QWidget*>(m_addressBar)})
        for (QComboBox* box : bar->findChildren<QComboBox*>())
            box->installEventFilter(windowKeys);
    if (const DialogTemplate* host = CurrentResources().FindDialog(kToolbarHostDialog)) {
        m_toolbarHost = new TemplateDialog(*host, owner);
        EmbedBar(m_toolbarHost, m_toolbarHost);
    }
}

// The band's rectangles are in the frame's client coordinates, which begin below its
// menu bar; a web window on its own carries the bars from its own top.
QPoint WebDlg::BandOrigin() const
{
    const auto* frame = m_addressBar ? qobject_cast<const QMainWindow*>(m_addressBar->parentWidget()) : nullptr;
    const QWidget* menu = frame ? frame->menuWidget() : nullptr;
    return QPoint(0, menu && !menu->isHidden() ? menu->geometry().bottom() + 1 : 0);
}

void WebDlg::MakeProgramFolders()
{
    const std::string folder = ProgramDir();
    FavoritesDir = folder + "Favorites\\";
    MakeDirectoryPath(FavoritesDir);
    HandOff.SetFile(folder, "lorix");
    MakeDirectoryPath(folder + "TextCache\\");
    MakeDirectoryPath(folder + "FaviconCache\\");
}

// The locks are set once every saved tab is open, so each lands on its own tab.
// Restored tabs are there at once, without growing in. Their first pages are what the
// user left, not pages asked for now: they count no open and leave the library's
// selection, and the folder pane's, as the last run left them.
void WebDlg::ReopenSavedTabs()
{
    for (const SavedTab& saved : m_settings.SavedTabs) {
        if (HtmlView* view = GetTab(NewTab(-1, saved.URL, {.append = true}))) {
            view->SetAnimation(view->SpinnerTicks(), 1.0);
            m_reopenedLoads.insert(view->Serial);
        }
    }
    for (size_t i = 0; i < m_settings.SavedTabs.size(); ++i) {
        if (TabEntry* tab = m_tabs.GetTab(static_cast<int>(i)))
            tab->bLocked = m_settings.SavedTabs[i].bLocked;
    }
}

// Pages named on the command line are what the user asked for now: the last of them
// is shown, whichever saved tab was current before.
void WebDlg::OpenCommandLine(const QStringList& commandLine)
{
    if (commandLine.isEmpty())
        return;
    for (const QString& argument : commandLine) {
        const std::string url = WithoutQuotes(argument);
        if (!url.empty())
            NewTab(-1, url, {.append = true});
    }
    m_settings.SavedHtmlIndex = m_tabs.Count() - 1;
}

void WebDlg::ShowSavedCurrentTab()
{
    const int saved = m_settings.SavedHtmlIndex;
    if (saved != -1 && saved < m_tabs.Count())
        ActivateTab(saved);
}

bool WebDlg::GetPrefs(WebPrefs* prefs) const
{
    prefs->popupBlockURLs = m_settings.PopupBlockURLs;
    prefs->favicon = m_settings.bMasterFavicon ? 1 : 0;
    prefs->captureSize = m_settings.CaptureSize;
    prefs->capture = m_settings.bCapture ? 1 : 0;
    prefs->bigImage = m_settings.bBigImage ? 1 : 0;
    prefs->closeTabsAtExit = m_settings.m_CHECK_EXIT_WITH_CLOSE_TABS ? 1 : 0;
    prefs->deleteHistoryAtExit = m_settings.m_COMBO_EXIT_WITH_DELETE_HIST;
    prefs->deleteQueriesAtExit = m_settings.m_CHECK_EXIT_WITH_DELQUERY ? 1 : 0;
    prefs->getHtmlText = m_settings.m_CHECK_GET_HTML_TEXT ? 1 : 0;
    return true;
}

void WebDlg::SetPrefs(const WebPrefs& prefs)
{
    m_settings.PopupBlockURLs = prefs.popupBlockURLs;
    m_settings.PopupBlockList = SplitPopupBlockURLs(m_settings.PopupBlockURLs);
    m_settings.bMasterFavicon = prefs.favicon != 0;
    m_settings.CaptureSize = prefs.captureSize;
    m_settings.bCapture = prefs.capture != 0;
    m_settings.bBigImage = prefs.bigImage != 0;
    m_settings.m_CHECK_EXIT_WITH_CLOSE_TABS = prefs.closeTabsAtExit != 0;
    m_settings.m_COMBO_EXIT_WITH_DELETE_HIST = prefs.deleteHistoryAtExit;
    m_settings.m_CHECK_EXIT_WITH_DELQUERY = prefs.deleteQueriesAtExit != 0;
    m_settings.m_CHECK_GET_HTML_TEXT = prefs.getHtmlText != 0;
}

bool WebDlg::FlushWebData()
{
    emit WebDataFlushing();
    return m_settings.Save(Profile(), m_tabs);
}

void WebDlg::BindCommands()
{
    m_commands.On(kCmdNewTab, [this] { NewHomeTab(); });
    m_commands.On(kCmdNewTabAtEnd, [this] { NewCommandTab(HomeURL, true); });
    m_commands.On(kCmdDuplicateTab, [this] {
        if (const TabEntry* tab = m_tabs.CurrentTab())
            NewCommandTab(std::string(tab->URL), false);
    });
    m_commands.On(kCmdCloseTab, [this] { CloseTab(); });
    m_commands.On(kCmdCloseRight, [this] { CloseRightTabs(); });
    m_commands.On(kCmdCloseOthers, [this] { CloseOtherTabs(); });
    m_commands.On(kCmdCloseAll, [this] { CloseAllTabs(); });
    m_commands.On(kCmdLeftTab, [this] { SelectLeftTab(); });
    m_commands.On(kCmdRightTab, [this] { SelectRightTab(); });
    m_commands.On(kCmdLockTab, [this] { ToggleTabLock(); });
    m_commands.On(kCmdRefreshAll, [this] { RefreshAllTabs(); });
    m_commands.On(kCmdQuickTab, [this] { ToggleQuickTab(); });
    for (int i = 0; i < static_cast<int>(std::size(kAutoRefreshPeriods)); ++i) {
        const int seconds = kAutoRefreshPeriods[i];
        m_commands.On(kCmdAutoRefreshOff + i, [this, seconds] { SetAutoRefresh(seconds); });
        m_commands.OnUpdate(kCmdAutoRefreshOff + i, [this, seconds](CommandUi& ui) {
            if (const HtmlView* view = CurrentView())
                ui.SetCheck(view->AutoRefreshSeconds() == seconds);
        });
    }
    m_commands.OnUpdate(kCmdLockTab, [this](CommandUi& ui) { ui.SetCheck(m_tabs.CurrentLocked()); });
    m_commands.On(kCmdBack, [this] { GoBack(); });
    m_commands.On(kCmdForward, [this] { GoForward(); });
    m_commands.On(kCmdRefresh, [this] { RefreshTab(); });
    m_commands.On(kCmdStop, [this] { StopTab(); });

    m_commands.On(kCmdUp, [this] { BrUp(); });
    m_commands.On(kCmdAddBookmark, [this] { Addbookmark(); });
    m_commands.On(kCmdSaveAs, [this] { OnSaveAs(); });
    m_commands.On(kCmdPrint, [this] { OnPrint(); });
    m_commands.On(kCmdPrintPreview, [this] { OnPrintPreview(); });
    m_commands.On(kCmdPageSetup, [this] { OnPageSetup(); });
    for (int id : {kCmdSaveAs, kCmdPrint, kCmdPrintPreview, kCmdPageSetup})
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(HasFileCommandTab()); });

    m_commands.OnUpdate(kCmdNewTab, [this](CommandUi& ui) { ui.Enable(m_settings.bWebPaneShown); });
    for (int id : std::initializer_list<int>{kCmdCloseTab, kCmdBack, kCmdForward, kCmdUp, kCmdRefresh, kCmdStop}) {
        m_commands.OnUpdate(id, [this](CommandUi& ui) {
            ui.Enable(m_settings.bWebPaneShown && m_tabs.Current() != -1);
        });
    }
    BindUpdateRules();
}

// An item whose command this window cannot run yet stays grey, whatever its rule
// says, rather than offering a dead end; the rule takes over once the command is
// bound here.
void WebDlg::BindUpdateRules()
{
    const auto handled = [this](int id) { return m_commands.FindHandler(id) != nullptr; };
    // Only the split shows the page beside the library the bookmark goes into.
    m_commands.OnUpdate(kCmdAddBookmark, [this, handled](CommandUi& ui) {
        ui.Enable(handled(kCmdAddBookmark) && m_settings.bWebPaneShown && ShowsPageToBookmark() &&
                  m_settings.ThePaneMode == 1);
    });
    // The strip stays above the page whatever is stored: the items only show the
    // stored position and cannot be chosen.
    for (const auto& [id, position] : kTabPositionItems) {
        m_commands.OnUpdate(id, [this, position = position](CommandUi& ui) {
            ui.SetCheck(m_settings.tabMode == position);
            ui.Enable(false);
        });
    }
    m_commands.OnUpdate(kCmdReceiveFeedsNow, [handled](CommandUi& ui) { ui.Enable(handled(kCmdReceiveFeedsNow)); });
    m_commands.OnUpdate(kCmdFaviconViewer, [](CommandUi& ui) { ui.Enable(false); });
    for (int id : kEnabledWhenHandled)
        m_commands.OnUpdate(id, [handled, id](CommandUi& ui) { ui.Enable(handled(id)); });
}

void WebDlg::OnTimer(int id)
{
    switch (id) {
    case kTimerAnimation:
        AnimateTabs();
        break;
    case kTimerTabExtras:
        FetchCurrentTabExtras();
        break;
    case kTimerHandOff:
        OpenHandedOffLines();
        break;
    case kTimerAutoRefresh:
        RunAutoRefresh();
        break;
    case kTimerHeadline:
        emit HeadlineDue();
        break;
    case kTimerFeeds:
        ReceiveFeeds();
        break;
    case kTimerStartUp:
        m_timers->KillTimer(kTimerStartUp);
        bStartingUp = false;
        break;
    default:
        break;
    }
}

void WebDlg::AnimateTabs()
{
    bool changed = false;
    for (const auto& [serial, view] : m_views) {
        if (!view)
            continue;
        int ticks = view->SpinnerTicks();
        double alpha = view->FadeAlpha();
        if (AdvanceTabAnimation(&ticks, &alpha)) {
            view->SetAnimation(ticks, alpha);
            changed = true;
        }
    }
    if (changed)
        PaintTabStrip();
}

// Waits while the bars show another address than the current tab's (a page still on
// its way); the retries count only the tries that ran.
void WebDlg::FetchCurrentTabExtras()
{
    HtmlView* view = CurrentView();
    if (!view || view->URL() != m_settings.Url)
        return;
    if (!bNavigationPending && !bHistoryDialogOpen)
        CaptureTabThumbnail(view, view->URL());
    emit TabExtrasDue(view);
    // The favicon comes with the favicon cache; until then a try makes none.
    if (view->FaviconRetries() > 0) {
        view->SetFaviconRetries(view->FaviconRetries() - 1);
        m_timers->SetTimer(kTimerTabExtras, kTabExtrasRetryMs);
    } else {
        m_timers->KillTimer(kTimerTabExtras);
    }
}

void WebDlg::RunAutoRefresh()
{
    const std::int64_t now = Clock();
    bool anyOn = false;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        HtmlView* view = GetTab(i);
        if (!view || view->AutoRefreshSeconds() == 0)
            continue;
        anyOn = true;
        if (IsRefreshDue(view->AutoRefreshSeconds(), view->LastRefreshTick(), now)) {
            AutoRefreshTab(i);
            view->SetLastRefreshTick(now);
        }
    }
    if (anyOn)
        PaintTabStrip();
}

void WebDlg::ReceiveFeeds()
{
    const FeedReceiptStep step =
        FeedReceiptTick(QGuiApplication::mouseButtons() != Qt::NoButton, m_settings.m_CHECK_RSS,
                        m_settings.m_CHECK_RSS_AUTOLOAD, m_settings.m_CHECK_RSS_INTERVAL);
    if (step.receiveHeadlines)
        emit HeadlineFeedsDue();
    if (step.receiveChipFeeds)
        emit ChipFeedsDue();
    if (step.nextPeriodMs != 0)
        m_timers->SetTimer(kTimerFeeds, step.nextPeriodMs);
    else
        m_timers->KillTimer(kTimerFeeds);
}

// Each line is one address exactly as the second copy wrote it, asked for by the user
// who started that copy.
void WebDlg::OpenHandedOffLines()
{
    if (!HandOff.TakeAll())
        return;
    std::string line;
    for (int i = 0; HandOff.GetAt(i, &line); ++i)
        NewTabForUser(line, {});
    HandOff.Clear();
}

void WebDlg::SetPictureWindow(PicturePane* picture)
{
    PictureWindow = picture;
    LayoutPanes(-1, -1, false, true);
}

void WebDlg::SetPaneMode(int mode)
{
    double zoom = PictureWindow ? PictureWindow->FreeViewZoom() : 0.0;
    if (ApplyPaneMode(mode, m_settings, SavedPictureZoom, PictureWindow ? &zoom : nullptr, UseOpenGL))
        PictureWindow->SetFreeViewZoom(zoom);
    LayoutPanes(-1, -1, false, true);
    update();
    UpdateBarButtons();
}

bool WebDlg::GetPageRect(QRect* page) const
{
    if (!m_settings.bWebPaneShown) {
        *page = rect();
        return false;
    }
    *page = PageRect(width(), height(), m_settings.SplitX, TabSpacing, TabWidth, m_tabs.Count(),
                     m_settings.TAB_HEIGHT);
    return true;
}

bool WebDlg::PtInPageArea(const QPoint& screenPoint) const
{
    if (m_settings.ThePaneMode == 0 || !m_settings.bWebPaneShown)
        return false;
    QRect page;
    GetPageRect(&page);
    return page.contains(mapFromGlobal(screenPoint));
}

void WebDlg::UpdateBarButtons()
{
    if (!PictureWindow)
        return;
    const HtmlView* view = CurrentView();
    BarButtonInput input;
    input.paneMode = m_settings.ThePaneMode;
    input.webPaneShown = m_settings.bWebPaneShown;
    input.hasCurrentTab = m_tabs.Current() != -1 && !m_tabs.Empty();
    input.pageToBookmark = ShowsPageToBookmark();
    input.canGoBack = view && view->CanGoBack();
    input.canGoForward = view && view->CanGoForward();
    input.tabsEmpty = m_tabs.Empty();
    input.graphOpen = m_settings.m_NaviDlg != 0;
    input.graphDocked = IsGraphDocked();
    input.naviDocking = m_settings.bNaviDocking;
    input.quickTab = m_settings.bQuickTab;
    input.closedPagesEmpty = !ClosedPagesEmpty || ClosedPagesEmpty();
    input.useOpenGL = UseOpenGL;
    const auto buttons = BrowserBarButtons(input);
    for (int i = 0; i < kBarButtonCount; ++i) {
        if (buttons[i].enabled)
            PictureWindow->SetBarButtonEnable(i, *buttons[i].enabled);
        if (buttons[i].checked)
            PictureWindow->SetBarButtonCheck(i, *buttons[i].checked);
    }
    // The sort and search bar works on the picture list, which the browser alone hides.
    if (QWidget* sortBar = PictureWindow->SearchBar())
        sortBar->setEnabled(m_settings.ThePaneMode != 2);
    PictureWindow->RepaintBar();
}

void WebDlg::SetTabZoom(int percent)
{
    HtmlView* view = CurrentView();
    if (!view || view->ZoomPercent() == percent)
        return;
    view->SetZoomPercent(percent);
    ApplyZoom(percent, view);
}

// A notch of Ctrl and the wheel is a step of the bar's slider, so the bar always shows
// the page's own zoom.
void WebDlg::OnZoomWheel(int serial, int notches)
{
    HtmlView* view = CurrentView();
    if (!view || view->Serial != serial)
        return;
    SetTabZoom(std::clamp(view->ZoomPercent() + notches * 10, kLeastPageZoom, kMostPageZoom));
    ShowTabZoom();
}

// The engine zooms without a script in the page, so the zone's switches stay as they are.
void WebDlg::ApplyZoom(int percent, HtmlView* view)
{
    constexpr double kEngineMinZoom = 0.25;
    if (view)
        view->page()->setZoomFactor(std::max(percent * 0.01, kEngineMinZoom));
}

void WebDlg::SyncBars(bool pageEvent)
{
    if (m_searchBar) {
        m_searchBar->SelectEngine(m_settings.SearchEngineIndex);
        m_searchBar->SetHighlight(bHighlight);
        m_searchBar->SetQuery(m_settings.Query);
    }
    if (m_addressBar) {
        if (pageEvent && m_addressBar->Typing())
            m_addressBar->UpdateGoButton();
        else
            m_addressBar->SetAddress(m_settings.Url);
    }
    ShowTabZoom();
}

void WebDlg::ShowTabZoom()
{
    const HtmlView* view = CurrentView();
    if (view && m_shell)
        m_shell->SetPageZoom(view->ZoomPercent() / 10);
}

void WebDlg::ReadBars()
{
    ReadSearchBar();
    if (m_addressBar)
        m_settings.Url = m_addressBar->Address();
}

// What the search bar's own commands and every load's highlighting read: the address
// box may hold text the user is still typing, which is no page's address.
void WebDlg::ReadSearchBar()
{
    if (m_searchBar) {
        m_settings.SearchEngineIndex = m_searchBar->EngineIndex();
        m_settings.Query = m_searchBar->Query();
        bHighlight = m_searchBar->Highlight();
    }
}

void WebDlg::FocusAddressBar()
{
    if (m_addressBar)
        m_addressBar->FocusAddress();
}

// The frame gives the page the focus when the wheel enters the page area; starting
// the hover state over makes the next wheel turn there do it again, once the focus
// has gone elsewhere in between.
void WebDlg::FocusCurrentTab()
{
    if (HtmlView* view = CurrentView()) {
        view->FocusTabView();
        SetPageHoverState(0);
    }
}

HtmlView* WebDlg::GetTab(int index) const
{
    const TabEntry* tab = m_tabs.GetTab(index);
    return tab ? ViewOf(tab->Serial) : nullptr;
}

HtmlView* WebDlg::ViewOf(int serial) const
{
    const auto found = m_views.find(serial);
    return found == m_views.end() ? nullptr : found->second.data();
}

TabEntry* WebDlg::EntryOf(int serial)
{
    return m_tabs.GetTab(m_tabs.FindTabBySerial(serial));
}

HtmlView* WebDlg::MakeView(const std::string& url, bool fetchFavicon, bool popup)
{
    auto* view = new HtmlView(this);
    view->hide();
    ConnectView(view);
    view->SetFetchFavicon(fetchFavicon);
    view->SetTitle(url);
    view->SetTabSiteRoot(url);
    view->SetPopup(popup);
    emit TabViewMade(view);
    return view;
}

// Every event of a tab may change what its box in the strip shows. What a tab's
// events change for the current tab alone comes through the relay; its receivers run
// after these, as they were connected later, so the tab's entry is up to date for them.
void WebDlg::ConnectView(HtmlView* view)
{
    const auto repaintStrip = [this] { m_strip->update(); };
    for (auto signal : {&HtmlView::LoadStarted, &HtmlView::LoadEnded, &HtmlView::CloseRequested})
        connect(view, signal, this, repaintStrip);
    connect(view, &HtmlView::UrlChanged, this, repaintStrip);
    connect(view, &HtmlView::HistoryChanged, this, repaintStrip);
    connect(view, &HtmlView::StatusTextChanged, this, repaintStrip);
    connect(view, &HtmlView::IconChanged, this, repaintStrip);
    connect(view, &HtmlView::TitleChanged, this, [this](int serial) {
        m_strip->update();
        OnTitleChange(serial);
    });
    connect(view, &HtmlView::DocumentComplete, this, [this](int serial) {
        m_strip->update();
        OnDocumentComplete(serial);
    });
    connect(view, &HtmlView::CloseRequested, this, &WebDlg::CloseTabLater);
    connect(view, &HtmlView::ZoomWheelTurned, this, &WebDlg::OnZoomWheel);
    connect(view, &HtmlView::NewWindowRequested, this, &WebDlg::OnNewWindow);
    connect(view, &HtmlView::NavigationRequested, this, &WebDlg::OnBeforeNavigate);
}

void WebDlg::ConnectCurrentTab()
{
    connect(&m_currentTab, &CurrentTabRelay::TitleChanged, this, &WebDlg::OnCurrentTitleChange);
    connect(&m_currentTab, &CurrentTabRelay::DocumentComplete, this, &WebDlg::OnCurrentDocumentComplete);
    connect(&m_currentTab, &CurrentTabRelay::HistoryChanged, this, &WebDlg::UpdateBarButtons);
    connect(&m_currentTab, &CurrentTabRelay::StatusTextChanged, this, &WebDlg::OnStatusText);
}

int WebDlg::NewTab(int openerSerial, const std::string& url, const NewTabOptions& options)
{
    HtmlView* view = MakeView(url, options.fetchFavicon, options.popup);
    TabEntry entry;
    entry.Serial = view->Serial;
    entry.OpenerSerial = openerSerial;
    entry.URL = url;
    entry.Title = url;
    m_views[view->Serial] = view;
    const int index = m_tabs.Insert(std::move(entry), options.append, options.activate);
    LayoutPanes(-1, -1, false, false);
    LayoutPanes(-1, -1, false, true);
    m_currentTab.Follow(CurrentView());
    NavigateTab(view, url);
    if (const TabEntry* current = m_tabs.CurrentTab())
        m_settings.Url = current->URL;
    SyncBars();
    UpdateBarButtons();
    return index;
}

void WebDlg::NewHomeTab()
{
    NewCommandTab(HomeURL, false);
}

// The new tab in front hides the page that may hold the focus, and a tab just closed
// may have taken it along: the new tab takes the focus, as a tab switched to does, or
// the keys go where Qt left the focus, the search box that begins the window's order.
int WebDlg::NewTabForUser(const std::string& url, const NewTabOptions& options)
{
    const int index = NewTab(-1, url, options);
    update();
    if (options.activate)
        FocusCurrentTab();
    return index;
}

// Behind a locked tab, the locked tab stays in front with the focus it has.
void WebDlg::NewCommandTab(const std::string& url, bool append)
{
    NewTabForUser(url, {.append = append, .activate = !m_tabs.CurrentLocked()});
}

void WebDlg::ForgetViews(const std::vector<TabEntry>& closed)
{
    for (const TabEntry& tab : closed) {
        // A receiver of the closing may let events run, in which the view can go.
        if (const QPointer<HtmlView> view = ViewOf(tab.Serial)) {
            emit TabClosing(view);
            if (view)
                view->Destroy();
        }
        m_views.erase(tab.Serial);
        m_userLoads.erase(tab.Serial);
        m_selectionAsked.erase(tab.Serial);
        m_reopenedLoads.erase(tab.Serial);
    }
}

// While the picture window fills the frame no tab is closed: the user cannot see
// which one would go, whether a page asks for it or a pop-up is blocked.
void WebDlg::CloseTab()
{
    if (!m_settings.bWebPaneShown)
        return;
    const int index = m_tabs.Current();
    if (std::optional<TabEntry> closed = m_tabs.CloseTab()) {
        ForgetViews({*closed});
        AnimateClosing(index, closed->Title + " " + closed->URL);
        AfterCurrentChanged();
    }
}

// The closed tab's box shrinks in its slot for 90 ms. The loop takes no events, so
// nothing can change the strip under it. A command that closes many tabs would hold
// the window for 90 ms a tab: the tabs of one command share half a second of
// animation, and the rest close at once.
void WebDlg::AnimateClosing(int index, const std::string& title)
{
    constexpr std::int64_t kClosingBudgetMs = 450;
    if (!m_strip || !m_strip->isVisible() || m_closingSpentMs >= kClosingBudgetMs)
        return;
    if (m_closingSpentMs == 0)
        QTimer::singleShot(0, this, [this] { m_closingSpentMs = 0; });
    ClosingTab = index;
    ClosingTitle = title;
    QElapsedTimer elapsed;
    elapsed.start();
    for (std::int64_t ms = 0; ms <= kClosingMs; ms = elapsed.elapsed()) {
        ClosingScale = ClosingScaleAt(ms);
        m_strip->repaint();
    }
    m_closingSpentMs += std::max<std::int64_t>(elapsed.elapsed(), 1);
    ClosingTab = -1;
    m_strip->repaint();
}

void WebDlg::CloseRightTabs()
{
    if (!m_settings.bWebPaneShown)
        return;
    ForgetViews(m_tabs.CloseRight());
    AfterCurrentChanged();
}

void WebDlg::CloseOtherTabs()
{
    if (!m_settings.bWebPaneShown)
        return;
    ForgetViews(m_tabs.CloseOthers());
    AfterCurrentChanged();
}

void WebDlg::CloseAllTabs()
{
    if (!m_settings.bWebPaneShown)
        return;
    ForgetViews(m_tabs.CloseAll());
    AfterCurrentChanged();
}

void WebDlg::SelectLeftTab()
{
    if (m_tabs.SelectLeftTab())
        AfterCurrentChanged();
}

void WebDlg::SelectRightTab()
{
    if (m_tabs.SelectRightTab())
        AfterCurrentChanged();
}

void WebDlg::ActivateTab(int index)
{
    if (m_tabs.ActivateTab(index))
        AfterCurrentChanged();
}

void WebDlg::ToggleTabLock()
{
    if (m_tabs.ToggleTabLock())
        PaintTabStrip();
}

void WebDlg::AfterCurrentChanged()
{
    m_currentTab.Follow(CurrentView());
    LayoutPanes(-1, -1, false, true);
    update();
    m_strip->update();
    if (const TabEntry* current = m_tabs.CurrentTab())
        m_settings.Url = current->URL;
    SyncBars();
    UpdateBarButtons();
    TitleSet();
    callback_highlight();
    // With no tab left, what the user types next can only be a new address; left to Qt,
    // the focus would fall to the search box that begins the window's order.
    if (CurrentView())
        FocusCurrentTab();
    else
        FocusAddressBar();
}

void WebDlg::TitleSet()
{
    window()->setWindowTitle(FromCp932(TitleSetText(m_tabs)));
}

// A locked tab keeps its page: the address goes to a new tab behind it.
bool WebDlg::WantNewTab(bool setting) const
{
    return WantsNewTab(setting ? 1 : 0, ShiftHeld());
}

bool WebDlg::OpenURL(const std::string& url, bool newTab, bool activate)
{
    if (m_settings.ThePaneMode == 0)
        newTab = true;
    LayoutPanes(-1, -1, false, true);
    std::string oldAddress;
    HtmlView* target = nullptr;
    if (const TabEntry* current = m_tabs.CurrentTab()) {
        oldAddress = current->URL;
        if (current->bLocked) {
            target = GetTab(NewTab(-1, std::string(), {.activate = false}));
            newTab = false;
        }
    }
    if (!target)
        target = (m_tabs.Empty() || newTab) ? GetTab(NewTab(-1, std::string(), {.activate = activate}))
                                            : CurrentView();
    m_settings.Url = activate ? url : oldAddress;
    if (!target) {
        Prompter().Error("OpenURLERROR");
        return false;
    }
    target->SetTitle(url);
    if (TabEntry* entry = EntryOf(target->Serial))
        entry->Title = url;
    NavigateTab(target, url);
    SyncBars();
    if (m_settings.ThePaneMode == 0)
        SetPaneMode(1);
    FocusCurrentTab();
    return true;
}

void WebDlg::NavigateTab(HtmlView* view, const std::string& url)
{
    if (!view)
        return;
    update();
    NoteSelectionAsked(view);
    view->Navigate(url);
}

// What the user typed into the address box and left there names no page once the user
// has asked for another: the box shows the tab's address again, and the page's own
// events write the next one.
void WebDlg::EndAddressTyping()
{
    if (m_addressBar)
        m_addressBar->EndTyping();
}

// Without history of its own, back returns to the tab this one was opened from.
void WebDlg::GoBack()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    EndAddressTyping();
    if (view->CanGoBack()) {
        NoteSelectionAsked(view);
        view->back();
        return;
    }
    const int opener = m_tabs.FindTabBySerial(m_tabs.CurrentTab()->OpenerSerial);
    if (opener != -1)
        ActivateTab(opener);
    else if (RefusalMark)
        RefusalMark(1);
}

// Without history of its own, forward goes to the first tab opened from this one.
void WebDlg::GoForward()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    EndAddressTyping();
    if (view->CanGoForward()) {
        NoteSelectionAsked(view);
        view->forward();
        return;
    }
    const int child = m_tabs.FindTabByOpener(view->Serial);
    if (child != -1)
        ActivateTab(child);
    else if (RefusalMark)
        RefusalMark(2);
}

void WebDlg::RefreshTab()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    EndAddressTyping();
    view->SetFetchFavicon(true);
    CaptureTabThumbnail(view, view->URL());
    update();
    view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void WebDlg::StopTab()
{
    if (HtmlView* view = CurrentView())
        view->triggerPageAction(QWebEnginePage::Stop);
}

void WebDlg::OnTitleChange(int serial)
{
    HtmlView* view = ViewOf(serial);
    TabEntry* entry = EntryOf(serial);
    if (!view || !entry)
        return;
    entry->Title = view->Title();
    update();
}

void WebDlg::OnCurrentTitleChange()
{
    SyncBars(true);
    TitleSet();
}

void WebDlg::OnDocumentComplete(int serial)
{
    HtmlView* view = ViewOf(serial);
    TabEntry* entry = EntryOf(serial);
    if (!view || !entry)
        return;
    entry->URL = view->URL();
    entry->Title = view->Title();
    // An open is counted, and the selection follows, only for a page the user asked
    // for in the tab in front: the library's order and the items' dates are the user's.
    if (const auto load = m_userLoads.find(serial); load != m_userLoads.end()) {
        const std::vector<int> asked = std::move(load->second);
        m_userLoads.erase(load);
        if (entry == m_tabs.CurrentTab())
            SelectLibraryItemOf(view->URL(), asked);
    }
    if (ClosePopupIfBlocked(view))
        return;
    UpdateBarButtons();
}

void WebDlg::OnCurrentDocumentComplete()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    bNavigationPending = false;
    m_settings.Url = view->URL();
    SyncBars(true);
    // The bars show the page now there: the bookmark button may take it.
    UpdateBarButtons();
    TitleSet();
    callback_highlight();
    CaptureWhenPainted(view, view->URL(), kFirstFrameLimitMs);
    view->SetFaviconRetries(kTabExtrasRetries);
    m_timers->SetTimer(kTimerTabExtras, kTabExtrasFirstMs);
    if (view->ZoomPercent() != 100)
        ApplyZoom(view->ZoomPercent(), view);
}

// The library follows the pages the user reads, except where it cannot be seen (the
// picture window hidden) or where its order must not move (search and colour views).
// Items the user chose while the page loaded (a Shift+click, Select All) stay chosen:
// the page's item then only counts the open.
void WebDlg::SelectLibraryItemOf(const std::string& url, const std::vector<int>& asked)
{
    if (m_settings.ThePaneMode == 0 || !PictureWindow)
        return;
    const int mode = PictureWindow->ViewMode();
    if (mode == 6 || mode == 7)
        return;
    if (SelectionUnchangedSince(asked))
        PictureWindow->SelectPictureByUrl(url, true, true);
    else
        PictureWindow->CountOpenByUrl(url, true);
}

// The engine asks for a navigation some time after the program started it: a click
// in the library meanwhile must not pass for the selection the user asked with. A page
// asked for in a reopened tab whose saved page never began to load is the user's.
void WebDlg::NoteSelectionAsked(const HtmlView* view)
{
    if (!view)
        return;
    m_reopenedLoads.erase(view->Serial);
    if (PictureWindow)
        m_selectionAsked[view->Serial] = PictureWindow->Selection();
}

bool WebDlg::SelectionUnchangedSince(const std::vector<int>& asked) const
{
    return PictureWindow && PictureWindow->Selection() == asked;
}

// A pop-up is judged by its first real page; "about:blank" is where every pop-up
// starts before its script writes or loads anything.
bool WebDlg::ClosePopupIfBlocked(HtmlView* view)
{
    if (!view->IsPopup() || view->URL() == "about:blank")
        return false;
    view->SetPopup(false);
    if (!IsPopupBlocked(view->URL(), m_settings.PopupBlockList))
        return false;
    CloseTabLater(view->Serial);
    return true;
}

// A status message shown while the mouse still rests on a link keeps the link.
void WebDlg::OnStatusText(const std::string& text)
{
    if (text.rfind("http", 0) == 0) {
        bLinkUnderMouse = true;
        LinkUnderMouse = text;
    } else if (text.empty()) {
        bLinkUnderMouse = false;
    }
}

// The engine wants the new page at once, so this is the one place a tab is made
// inside a page's signal. A window opened from a locked tab stays in the background
// and is no pop-up to judge, as the user keeps looking at the locked page; so does a
// link the user sent to a background tab, which the user asked for, not the page.
void WebDlg::OnNewWindow(int serial, NewWindowRequest& request)
{
    const TabEntry* current = m_tabs.CurrentTab();
    if (!current) {
        QTimer::singleShot(0, this, [] { Prompter().Error("NewWindowError"); });
        return;
    }
    const TabEntry* opener = EntryOf(serial) ? EntryOf(serial) : current;
    const int openerSerial = opener->Serial;
    const bool background = request.Background() || opener->bLocked;
    request.OpenIn(GetTab(NewTab(openerSerial, std::string(), {.popup = !background, .activate = !background})));
}

// A locked tab that is idle keeps its page: a link or form the page follows opens
// its own address in a new tab behind it. Sub-frames load inside the page and are
// left alone.
void WebDlg::OnBeforeNavigate(int serial, NavigationRequest& request)
{
    HtmlView* view = ViewOf(serial);
    const TabEntry* entry = EntryOf(serial);
    if (!view || !entry || !request.mainFrame)
        return;
    if (entry == m_tabs.CurrentTab())
        bNavigationPending = true;
    view->SetHighlightCount(0);
    if (entry->bLocked && !view->Busy() && IsStartedByPage(request.type)) {
        request.cancel = true;
        OpenInBackgroundLater(serial, request.url);
    }
    // A redirect goes on with the load it belongs to. A page the user follows a link
    // to was asked for just now.
    if (request.type != QWebEnginePage::NavigationTypeRedirect) {
        const auto noted = m_selectionAsked.find(serial);
        std::vector<int> asked = noted != m_selectionAsked.end() ? std::move(noted->second)
                                 : PictureWindow                 ? PictureWindow->Selection()
                                                                 : std::vector<int>();
        if (noted != m_selectionAsked.end())
            m_selectionAsked.erase(noted);
        const bool reopened = m_reopenedLoads.erase(serial) > 0;
        if (!request.cancel && !reopened && entry == m_tabs.CurrentTab() && IsUserNavigation(request.type))
            m_userLoads[serial] = std::move(asked);
        else
            m_userLoads.erase(serial);
    }
    // The library follows the page the user leaves for at once, before it loads; in
    // every pane and view mode, as it is a selection only, counting no open. A tab's
    // first page has nothing to leave, and its load completing selects it anyway.
    const auto load = m_userLoads.find(serial);
    if (PictureWindow && load != m_userLoads.end() && view->history()->count() > 0
        && SelectionUnchangedSince(load->second)) {
        PictureWindow->SelectPictureByUrl(request.url, false, false);
        load->second = PictureWindow->Selection();
    }
}

// The page is still inside its own signal: the tab goes once control is back in the
// event loop. Made current first, so that the closing returns to its opener.
void WebDlg::CloseTabLater(int serial)
{
    QTimer::singleShot(0, this, [this, serial] {
        const int index = m_tabs.FindTabBySerial(serial);
        if (index == -1)
            return;
        ActivateTab(index);
        CloseTab();
    });
}

void WebDlg::OpenInBackgroundLater(int openerSerial, const std::string& url)
{
    QTimer::singleShot(0, this, [this, openerSerial, url] {
        const int opener = m_tabs.FindTabBySerial(openerSerial) != -1 ? openerSerial : -1;
        NewTab(opener, url, {.activate = false});
    });
}

void WebDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPanes(event->size().width(), event->size().height(), false, true);
    update();
}

PaneLayoutInput WebDlg::LayoutInput(int cx, int cy) const
{
    PaneLayoutInput input;
    input.clientWidth = width();
    input.clientHeight = height();
    input.cx = cx;
    input.cy = cy;
    input.paneMode = m_settings.ThePaneMode;
    input.webPaneShown = m_settings.bWebPaneShown;
    input.splitX = m_settings.SplitX;
    input.tabMinWidth = m_settings.TAB_MIN_WIDTH;
    input.tabHeight = m_settings.TAB_HEIGHT;
    input.tabCount = m_tabs.Count();
    input.searchBarWidth = m_searchBar ? m_searchBar->NaturalWidth() : 0;
    input.searchBarMinWidth = m_searchBar ? m_searchBar->LeastWidth() : 0;
    input.addressBarMinWidth = m_addressBar ? m_addressBar->LeastWidth() : 0;
    input.pictureBarsRight = m_pictureBarsRight;
    return input;
}

void WebDlg::LayoutPanes(int cx, int cy, bool updateNow, bool showCurrent)
{
    PlaceDockedGraph();
    if (cx == -1 && cy == -1) {
        cx = width();
        cy = height();
    }
    const PaneLayout layout = ::LayoutPanes(LayoutInput(cx, cy));
    TabSpacing = layout.tabSpacing;
    TabWidth = layout.tabWidth;

    if (PictureWindow) {
        QWidget* picture = PictureWindow->Widget();
        picture->setGeometry(layout.picture);
        picture->setVisible(layout.picture.width() > 0);
    }
    HtmlView* current = CurrentView();
    for (const auto& [serial, view] : m_views) {
        if (!view)
            continue;
        if (!layout.browserShown) {
            view->hide();
        } else if (view != current) {
            view->hide();
            view->setGeometry(layout.page);
        } else if (showCurrent) {
            view->setGeometry(layout.page);
            view->show();
            if (updateNow)
                view->repaint();
        }
    }
    PlaceBars();
    PlaceStrip();
    if (PictureWindow && m_settings.SplitX != 0)
        PictureWindow->Widget()->update();
}

// Where the browser is hidden, so are its bars, and they need no room.
int WebDlg::BandBarsLeastWidth() const
{
    if (!m_settings.bWebPaneShown || !m_addressBar || !m_searchBar)
        return 0;
    return m_addressBar->LeastWidth() + m_searchBar->LeastWidth();
}

void WebDlg::SetPictureBarsRight(int x)
{
    if (x == m_pictureBarsRight)
        return;
    m_pictureBarsRight = x;
    PlaceBars();
}

// Picture-only mode hides the browser's bars; the picture window's own bars stay, and
// so does the toolbar host, where it was.
void WebDlg::PlaceBars()
{
    // Laid out afresh: placing the picture window above makes the frame place its
    // bars, which moves where the picture window's bars end.
    const PaneLayout layout = ::LayoutPanes(LayoutInput(width(), height()));
    QWidget* quickLinks = m_toolbarHost ? m_toolbarHost->findChild<QWidget*>(QStringLiteral("QuickLink")) : nullptr;
    if (!layout.browserShown) {
        if (quickLinks)
            quickLinks->hide();
        if (m_addressBar)
            m_addressBar->hide();
        if (m_searchBar)
            m_searchBar->hide();
        return;
    }
    const QPoint origin = BandOrigin();
    if (m_toolbarHost) {
        m_toolbarHost->setGeometry(layout.toolbarHost.translated(origin));
        m_toolbarHost->show();
        // The picture window's bar band spans the frame's width and comes later.
        m_toolbarHost->raise();
    }
    if (quickLinks) {
        quickLinks->setGeometry(layout.quickLinks);
        quickLinks->show();
    }
    if (m_addressBar) {
        m_addressBar->setGeometry(layout.addressBar.translated(origin));
        m_addressBar->show();
        m_addressBar->raise();
    }
    if (m_searchBar) {
        m_searchBar->setGeometry(
            QRect(layout.searchBar.topLeft() + origin, QSize(layout.searchBar.width(), m_searchBar->height())));
        m_searchBar->show();
        m_searchBar->raise();
    }
}

TabStripGeometry WebDlg::StripGeometry() const
{
    TabStripGeometry strip;
    strip.shown = m_settings.bWebPaneShown;
    strip.left = m_settings.SplitX + TabSpacing;
    strip.right = width();
    strip.tabWidth = TabWidth;
    strip.tabHeight = m_settings.TAB_HEIGHT;
    strip.tabCount = m_tabs.Count();
    strip.hasCurrent = m_tabs.Current() != -1;
    return strip;
}

bool WebDlg::GetTabRect(int index, QRect* rect) const
{
    return ::GetTabRect(StripGeometry(), index, rect);
}

void WebDlg::PaintTabStrip()
{
    if (m_strip->isVisible())
        m_strip->repaint();
}

// The strip and the splitter are widgets of their own over the window's client area.
void WebDlg::PlaceStrip()
{
    const QRect strip = ::GetTabStripRect(StripGeometry());
    m_strip->setGeometry(strip);
    m_strip->setVisible(m_settings.bWebPaneShown && !strip.isEmpty());
    m_splitter->setGeometry(m_settings.SplitX, 0, TabSpacing, height());
    m_splitter->setVisible(m_settings.bWebPaneShown && m_settings.ThePaneMode != 2 && TabSpacing > 0);
}

void WebDlg::DragSplitter(int x)
{
    m_settings.SplitX = std::max(x, 1);
    LayoutPanes(-1, -1, false, true);
    update();
}

// Without a tab the page area shows plain grey; the quick-link pane learns the current
// page when it exists.
void WebDlg::paintEvent(QPaintEvent*)
{
    if (!m_settings.bWebPaneShown || m_tabs.CurrentTab())
        return;
    QRect page;
    GetPageRect(&page);
    QPainter painter(this);
    painter.fillRect(page, ToQColor(kEmptyPageColor));
}

TabStripScene WebDlg::StripScene() const
{
    TabStripScene scene;
    scene.tabs.reserve(m_tabs.Count());
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const TabEntry* entry = m_tabs.GetTab(i);
        TabStripTab tab;
        tab.Serial = entry->Serial;
        tab.OpenerSerial = entry->OpenerSerial;
        tab.Title = entry->Title;
        tab.URL = entry->URL;
        tab.bLocked = entry->bLocked;
        if (const HtmlView* view = ViewOf(entry->Serial)) {
            tab.FadeAlpha = view->FadeAlpha();
            tab.SpinnerTicks = view->SpinnerTicks();
            tab.bBusy = view->Busy();
            if (view->HasThumbnail())
                tab.Thumbnail = view->Thumbnail();
            if (view->HasFavicon())
                tab.Favicon = view->Favicon();
            tab.AutoRefreshSeconds = view->AutoRefreshSeconds();
            tab.LastRefreshTick = view->LastRefreshTick();
        }
        scene.tabs.push_back(std::move(tab));
    }
    scene.current = m_tabs.Current();
    scene.tabWidth = TabWidth;
    scene.tabMinWidth = m_settings.TAB_MIN_WIDTH;
    scene.tabHeight = m_settings.TAB_HEIGHT;
    scene.quickTab = m_settings.bQuickTab;
    scene.now = Clock();
    scene.closingTab = ClosingTab;
    scene.closingScale = ClosingScale;
    scene.closingTitle = ClosingTitle;
    return scene;
}

// The pressed tab becomes current at once, and the library shows its page's item where
// the picture window can show it.
bool WebDlg::PressTab(int index)
{
    if (!m_tabs.GetTab(index))
        return false;
    ActivateTab(index);
    const bool leftQuickTab = m_settings.bQuickTab;
    if (leftQuickTab)
        ToggleQuickTab();
    const TabEntry* current = m_tabs.CurrentTab();
    if (current)
        CaptureTabThumbnail(CurrentView(), current->URL);
    if (current && m_settings.ThePaneMode != 0 && PictureWindow) {
        const int mode = PictureWindow->ViewMode();
        if (mode != 6 && mode != 7)
            PictureWindow->SelectPictureByUrl(current->URL, false, true);
    }
    return leftQuickTab;
}

void WebDlg::DropTab(int source, int drop)
{
    const int moved = m_tabs.MoveTab(source, drop);
    if (moved == -1)
        return;
    AfterCurrentChanged();
}

void WebDlg::ResizeTabs(int minWidth, int height)
{
    m_settings.TAB_MIN_WIDTH = minWidth;
    m_settings.TAB_HEIGHT = height;
    LayoutPanes(-1, -1, false, true);
    update();
}

CommandUi WebDlg::QueryCommand(int id) const
{
    if (m_shell)
        return m_shell->Router().Query(id);
    CommandUi ui(id);
    if (const auto* update = m_commands.FindUpdate(id))
        (*update)(ui);
    else
        ui.Enable(m_commands.FindHandler(id) != nullptr);
    return ui;
}

// A right click on a tab makes it current first, so that every item acts on it.
void WebDlg::ShowTabMenu(int index, const QPoint& globalPos)
{
    const Menu* menu = CurrentResources().FindMenu(kTabMenu);
    if (!menu || menu->items.size() < 2)
        return;
    const bool onTab = m_tabs.GetTab(index) != nullptr;
    if (onTab)
        ActivateTab(index);
    QMenu popup(this);
    FillCommandMenu(&popup, menu->items[onTab ? 0 : 1].items, [this](int id) { return QueryCommand(id); });
    const QAction* chosen = popup.exec(globalPos);
    if (chosen && chosen->data().toInt() != 0)
        RunKeyCommand(chosen->data().toInt());
}

// The tab that was current stays current, found by its identity: closing the clicked
// tab moves the positions, and a locked tab is not closed at all.
void WebDlg::MiddleClickTab(int index)
{
    if (!m_tabs.GetTab(index)) {
        NewTabForUser(HomeURL, {.append = true});
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TabEntry* current = m_tabs.CurrentTab();
    const int keptSerial = current ? current->Serial : -1;
    const bool wasCurrent = index == m_tabs.Current();
    ActivateTab(index);
    CloseTab();
    if (!wasCurrent) {
        const int kept = m_tabs.FindTabBySerial(keptSerial);
        if (kept != -1)
            ActivateTab(kept);
    }
    QApplication::restoreOverrideCursor();
}

void WebDlg::WheelTabs(int delta)
{
    if (delta > 0)
        SelectLeftTab();
    else
        SelectRightTab();
}

void WebDlg::DoubleClickTab(int index)
{
    const QPointer<HtmlView> view = CurrentView();
    if (!view)
        return;
    if (!m_tabs.GetTab(index)) {
        RefreshAllTabs();
        // Its captures let events run; the tab may have closed meanwhile.
        if (view)
            view->SetFetchFavicon(true);
        return;
    }
    EndAddressTyping();
    view->SetFetchFavicon(true);
    view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

// The preview shows a tab's full page capture once the start-up period is over; a tab
// without a capture shows nothing.
void WebDlg::HoverTabChanged(int index)
{
    if (!m_settings.bBigImage || bStartingUp || !m_preview)
        return;
    const TabEntry* entry = m_tabs.GetTab(index);
    const HtmlView* view = GetTab(index);
    if (!entry || !view || entry->URL == "about:blank" || view->PageCapture().isNull()) {
        m_preview->Hide();
        return;
    }
    LorixImage capture;
    if (!capture.FromQImage(view->PageCapture()) ||
        !m_preview->ShowImage(entry->URL, capture, entry->Title + " - " + entry->URL, kPreviewOffset.x(),
                              kPreviewOffset.y()))
        m_preview->Hide();
}

void WebDlg::HidePreview()
{
    if (m_settings.bBigImage && m_preview)
        m_preview->Hide();
}

// Quick-tab mode shows big thumbnail tabs; its sizes are the run's only and never saved.
void WebDlg::ToggleQuickTab()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WebDlgSettings& s = m_settings;
    s.bQuickTab = !s.bQuickTab;
    UpdateBarButtons();
    if (s.bQuickTab) {
        s.SavedBigImage = s.bBigImage;
        s.bBigImage = false;
        s.SavedTabMinWidth = s.TAB_MIN_WIDTH;
        s.SavedTabHeight = s.TAB_HEIGHT;
        s.TAB_MIN_WIDTH = kQuickTabWidth;
        s.TAB_HEIGHT = kQuickTabHeight;
        LayoutPanes(-1, -1, false, true);
        bHistoryDialogOpen = false;
        s.bCapture = true;
        if (HtmlView* current = CurrentView())
            CaptureTabThumbnail(current, current->URL());
        CaptureEveryTab(CurrentView());
    } else {
        s.bBigImage = s.SavedBigImage;
        s.TAB_MIN_WIDTH = s.SavedTabMinWidth;
        s.TAB_HEIGHT = s.SavedTabHeight;
    }
    LayoutPanes(-1, -1, false, true);
    PaintTabStrip();
    QApplication::restoreOverrideCursor();
}

void WebDlg::RefreshAllTabs()
{
    EndAddressTyping();
    CaptureEveryTab(nullptr);
    LayoutPanes(-1, -1, false, true);
    PaintTabStrip();
    for (int i = 0; i < m_tabs.Count(); ++i) {
        if (HtmlView* view = GetTab(i))
            view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    }
}

void WebDlg::AutoRefreshTab(int index)
{
    if (HtmlView* view = GetTab(index))
        view->triggerPageAction(QWebEnginePage::Reload);
}

void WebDlg::SetAutoRefresh(int seconds)
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    view->SetAutoRefresh(seconds, Clock());
    PaintTabStrip();
}

bool WebDlg::BrUp(std::string* wentTo)
{
    if (m_tabs.Current() == -1 || !m_settings.bWebPaneShown)
        return false;
    ReadBars();
    std::string& url = m_settings.Url;
    if (!UpOneLevel(url))
        return false;
    SyncBars();
    if (wentTo)
        *wentTo = url;
    if (m_tabs.CurrentLocked())
        return OpenURL(CompleteTypedAddress(url), false, false);
    HtmlView* view = CurrentView();
    if (!view) {
        Prompter().Error("BrUpError");
        return false;
    }
    NavigateTab(view, CompleteTypedAddress(url));
    return true;
}

// A locked tab keeps its page: what the bars send it opens in a tab behind it, by the
// rule every address sent to a locked tab follows.
bool WebDlg::NavigateFromBar(const std::string& url, bool newTabWish, const char* error)
{
    if (m_tabs.CurrentLocked())
        return OpenURL(url, false, false);
    const bool openNew = m_tabs.Current() == -1 || m_tabs.Empty() || newTabWish;
    if (openNew)
        NewTab(-1, url, {});
    HtmlView* view = CurrentView();
    TabEntry* entry = m_tabs.CurrentTab();
    if (!view || !entry) {
        Prompter().Error(error);
        return false;
    }
    view->SetTitle(url);
    entry->Title = url;
    if (!openNew)
        NavigateTab(view, url);
    return true;
}

// The up step navigates the current tab itself; all that is left is to remember
// where it went, so the tab is not sent there a second time nor a new tab opened.
bool WebDlg::OnAddressBar(int code)
{
    if (code == AddressBar::kUp) {
        std::string upTo;
        if (!BrUp(&upTo))
            return false;
        RememberAddress(upTo);
        return true;
    }
    const bool newTab = WantsNewTab(m_settings.m_TC_AB_NEW, ShiftHeld());
    ReadBars();
    std::string url = m_settings.Url;
    std::string historyLine;
    switch (ClassifyAddressInput(url)) {
    case AddressInput::kSearch: {
        historyLine = WithoutTrailingBlanks(url);
        const std::string utf8 = AnsiToUtf8(historyLine);
        if (utf8.empty())
            return false;
        url = LuckySearchUrl(PercentEncodeAll(utf8));
        break;
    }
    case AddressInput::kLiteralAddress:
        url.erase(0, 1);
        historyLine = " " + url;
        break;
    case AddressInput::kAddress:
        historyLine = url;
        break;
    }
    m_settings.Url = url;
    if (!NavigateFromBar(CompleteTypedAddress(url), newTab, "callbackurl error"))
        return false;
    if (!IsScriptAddress(url))
        RememberAddress(historyLine);
    return true;
}

bool WebDlg::OnSearchBar(int code)
{
    switch (code) {
    case SearchBar::kSearch: return OnSearch();
    case SearchBar::kHighlight: return callback_highlight();
    case SearchBar::kPageSearch: return callback_pagesearch();
    default: return false;
    }
}

// An empty query opens nothing, not even the new tab it would have gone to.
bool WebDlg::OnSearch()
{
    ReadSearchBar();
    // The visited pages are searched in the program's own list, never on the web.
    if (m_settings.SearchEngineIndex == kVisitedPagesEngine) {
        if (SearchVisitedPages)
            SearchVisitedPages(m_settings.Query);
        return true;
    }
    const bool newTab = WantsNewTab(m_settings.m_TC_QB_NEW, ShiftHeld());
    const std::string utf8 = AnsiToUtf8(m_settings.Query);
    if (utf8.empty())
        return false;
    const std::string url =
        EngineSearchPrefix(m_settings.SearchEngineIndex, EnglishUi()) + PercentEncodeAll(utf8);
    if (!NavigateFromBar(url, newTab, "callback_searcherror"))
        return false;
    RememberQuery(m_settings.Query);
    return true;
}

void WebDlg::RememberAddress(const std::string& line)
{
    if (AddHistoryLine(m_settings.UrlHistory, line) && m_addressBar)
        m_addressBar->ShowHistory(m_settings.UrlHistory);
}

void WebDlg::RememberQuery(const std::string& line)
{
    if (AddHistoryLine(m_settings.QueryHistory, line) && m_searchBar)
        m_searchBar->ShowHistory(m_settings.QueryHistory);
}

HtmlView* WebDlg::FocusedPage() const
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<HtmlView*>(widget))
            return view->parentWidget() == this ? view : nullptr;
    }
    return nullptr;
}

// Backspace and Esc also edit a page's text fields. While a page has the focus, the
// frame's shortcuts leave both keys to the page; once the page has had the key, the
// page tells whether its focus is in editable content, and only where it is not does
// the key go back or stop.
bool WebDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int command = key->key() == Qt::Key_Backspace ? kCmdBack
                          : key->key() == Qt::Key_Escape    ? kCmdStop
                                                            : 0;
        HtmlView* view = command != 0 && key->modifiers() == Qt::NoModifier ? FocusedPage() : nullptr;
        if (view) {
            event->accept();
            const QPointer<WebDlg> self(this);
            // Asked in the program's own script world, which runs while pages may not.
            view->page()->runJavaScript(QString::fromLatin1(kEditableFocusScript), QWebEngineScript::ApplicationWorld,
                                        [self, command](const QVariant& editable) {
                                            if (self && !editable.toBool())
                                                self->RunKeyCommand(command);
                                        });
            return true;
        }
    }
    return QWidget::event(event);
}

// Through the frame's router where there is one, so the update rules and a running
// long loop are respected as for any shortcut.
void WebDlg::RunKeyCommand(int id)
{
    if (m_shell) {
        m_shell->Router().Execute(id);
        return;
    }
    CommandUi ui(id);
    if (const auto* update = m_commands.FindUpdate(id))
        (*update)(ui);
    if (!ui.IsEnabled())
        return;
    if (const auto* handler = m_commands.FindHandler(id))
        (*handler)();
}
