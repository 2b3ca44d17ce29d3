#include "browser/web_dlg.h"

#include "app/file_helpers.h"
#include "browser/html_view.h"
#include "browser/popup_block.h"
#include "browser/window_title.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/window_timers.h"

#include <QTimer>

#include <algorithm>

WebDlg* TheWebDlg = nullptr;

namespace {

enum WebCommand {
    kCmdNewTab = 33027,
    kCmdCloseTab = 33028,
    kCmdBack = 33031,
    kCmdForward = 33032,
    kCmdRefresh = 33034,
    kCmdStop = 33035,
    kCmdCloseRight = 33037,
    kCmdLeftTab = 33049,
    kCmdRightTab = 33050,
    kCmdDuplicateTab = 33055,
    kCmdNewTabAtEnd = 33071,
    kCmdCloseAll = 33074,
    kCmdCloseOthers = 33078,
    kCmdLockTab = 33095,
};

constexpr int kTimerHandOff = 129;
constexpr int kHandOffPeriodMs = 3100;

// Only what the page itself starts is taken out of a locked tab: the program's own
// loads, history moves, reloads and redirects go where they were sent.
bool IsStartedByPage(QWebEnginePage::NavigationType type)
{
    return type == QWebEnginePage::NavigationTypeLinkClicked ||
           type == QWebEnginePage::NavigationTypeFormSubmitted;
}

std::string WithoutQuotes(const QString& argument)
{
    std::string piece = ToCp932(argument);
    piece.erase(std::remove(piece.begin(), piece.end(), '"'), piece.end());
    return piece;
}

}  // namespace

WebDlg::WebDlg(QWidget* parent, const QStringList& commandLine)
    : QWidget(parent), m_timers(new WindowTimers([this](int id) { OnTimer(id); }, this))
{
    TheWebDlg = this;
    BindCommands();
    OnCreate(commandLine);
}

WebDlg::~WebDlg()
{
    if (TheWebDlg == this)
        OnDestroy();
}

void WebDlg::OnCreate(const QStringList& commandLine)
{
    MakeProgramFolders();
    m_settings.Load(Profile());
    LayOut();
    ReopenSavedTabs();
    OpenCommandLine(commandLine);
    ShowSavedCurrentTab();
    m_timers->SetTimer(kTimerHandOff, kHandOffPeriodMs);
    FocusCurrentTab();
}

// Callbacks of pages that go down with the window find no window from here on.
void WebDlg::OnDestroy()
{
    m_timers->KillTimer(kTimerHandOff);
    TheWebDlg = nullptr;
    FlushWebData();
    for (int index = m_tabs.Count() - 1; index >= 0; --index) {
        if (HtmlView* view = GetTab(index))
            view->Destroy();
    }
    m_views.clear();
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
void WebDlg::ReopenSavedTabs()
{
    for (const SavedTab& saved : m_settings.SavedTabs)
        NewTab(-1, saved.URL, true, true, false, true);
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
            NewTab(-1, url, true, true, false, true);
    }
    m_settings.SavedHtmlIndex = m_tabs.Count() - 1;
}

void WebDlg::ShowSavedCurrentTab()
{
    const int saved = m_settings.SavedHtmlIndex;
    if (saved != -1 && saved < m_tabs.Count())
        ActivateTab(saved);
}

bool WebDlg::FlushWebData()
{
    return m_settings.Save(Profile(), m_tabs);
}

void WebDlg::BindCommands()
{
    m_commands.On(kCmdNewTab, [this] { NewHomeTab(); });
    m_commands.On(kCmdNewTabAtEnd, [this] {
        NewTab(-1, HomeURL, true, true, false, !m_tabs.CurrentLocked());
        update();
    });
    m_commands.On(kCmdDuplicateTab, [this] {
        if (const TabEntry* tab = m_tabs.CurrentTab())
            NewTab(-1, std::string(tab->URL), false, true, false, !tab->bLocked);
        update();
    });
    m_commands.On(kCmdCloseTab, [this] { CloseTab(); });
    m_commands.On(kCmdCloseRight, [this] { CloseRightTabs(); });
    m_commands.On(kCmdCloseOthers, [this] { CloseOtherTabs(); });
    m_commands.On(kCmdCloseAll, [this] { CloseAllTabs(); });
    m_commands.On(kCmdLeftTab, [this] { SelectLeftTab(); });
    m_commands.On(kCmdRightTab, [this] { SelectRightTab(); });
    m_commands.On(kCmdLockTab, [this] { ToggleTabLock(); });
    m_commands.On(kCmdBack, [this] { GoBack(); });
    m_commands.On(kCmdForward, [this] { GoForward(); });
    m_commands.On(kCmdRefresh, [this] { RefreshTab(); });
    m_commands.On(kCmdStop, [this] { StopTab(); });

    m_commands.OnUpdate(kCmdNewTab, [this](CommandUi& ui) { ui.Enable(m_settings.bWebPaneShown); });
    for (int id : {kCmdCloseTab, kCmdBack, kCmdForward, kCmdRefresh, kCmdStop}) {
        m_commands.OnUpdate(id, [this](CommandUi& ui) {
            ui.Enable(m_settings.bWebPaneShown && m_tabs.Current() != -1);
        });
    }
}

void WebDlg::OnTimer(int id)
{
    if (id == kTimerHandOff)
        OpenHandedOffLines();
}

// Each line is one address exactly as the second copy wrote it.
void WebDlg::OpenHandedOffLines()
{
    if (!HandOff.TakeAll())
        return;
    std::string line;
    for (int i = 0; HandOff.GetAt(i, &line); ++i)
        NewTab(-1, line, false, true, false, true);
    HandOff.Clear();
}

void WebDlg::SetPictureWindow(PicturePane* picture, CMainFrame* frame)
{
    PictureWindow = picture;
    MainFrame = frame;
    LayOut();
}

void WebDlg::SetPaneMode(int mode)
{
    m_settings.ThePaneMode = mode;
    m_settings.bWebPaneShown = mode != 0;
    LayOut();
    UpdateBarButtons();
}

bool WebDlg::PtInPageArea(const QPoint& screenPoint) const
{
    const HtmlView* view = CurrentView();
    return view && view->isVisible() && view->geometry().contains(mapFromGlobal(screenPoint));
}

void WebDlg::FocusCurrentTab()
{
    if (HtmlView* view = CurrentView())
        view->FocusTabView();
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
    view->EventCallback = [](int serial, HtmlEventCode code, const std::string& text, int a, int b) {
        if (TheWebDlg)
            TheWebDlg->OnTabEvent(serial, code, text, a, b);
    };
    view->OnNewWindowCallback = [](int serial) { return TheWebDlg ? TheWebDlg->OnNewWindow(serial) : nullptr; };
    view->OnBeforeNavigateCallback = [](int serial, const std::string& url, QWebEnginePage::NavigationType type,
                                        bool mainFrame, bool* cancel) {
        if (TheWebDlg)
            TheWebDlg->OnBeforeNavigate(serial, url, type, mainFrame, cancel);
    };
    view->bFetchFavicon = fetchFavicon;
    view->Title = url;
    view->SetTabSiteRoot(url);
    view->bPopup = popup;
    return view;
}

int WebDlg::NewTab(int openerSerial, const std::string& url, bool append, bool fetchFavicon, bool popup,
                   bool activate)
{
    HtmlView* view = MakeView(url, fetchFavicon, popup);
    TabEntry entry;
    entry.Serial = view->Serial;
    entry.OpenerSerial = openerSerial;
    entry.URL = url;
    entry.Title = url;
    m_views[view->Serial] = view;
    const int index = m_tabs.Insert(std::move(entry), append, activate);
    LayOut();
    NavigateTab(view, url);
    if (const TabEntry* current = m_tabs.CurrentTab())
        m_settings.Url = current->URL;
    return index;
}

void WebDlg::NewHomeTab()
{
    NewTab(-1, HomeURL, false, true, false, !m_tabs.CurrentLocked());
    update();
}

void WebDlg::ForgetViews(const std::vector<TabEntry>& closed)
{
    for (const TabEntry& tab : closed) {
        if (HtmlView* view = ViewOf(tab.Serial))
            view->Destroy();
        m_views.erase(tab.Serial);
    }
}

void WebDlg::CloseTab()
{
    if (std::optional<TabEntry> closed = m_tabs.CloseTab()) {
        ForgetViews({*closed});
        AfterCurrentChanged();
    }
}

void WebDlg::CloseRightTabs()
{
    ForgetViews(m_tabs.CloseRight());
    AfterCurrentChanged();
}

void WebDlg::CloseOtherTabs()
{
    ForgetViews(m_tabs.CloseOthers());
    AfterCurrentChanged();
}

void WebDlg::CloseAllTabs()
{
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
        update();
}

void WebDlg::AfterCurrentChanged()
{
    LayOut();
    update();
    if (const TabEntry* current = m_tabs.CurrentTab())
        m_settings.Url = current->URL;
    TitleSet();
    FocusCurrentTab();
}

void WebDlg::TitleSet()
{
    window()->setWindowTitle(FromCp932(TitleSetText(m_tabs)));
}

// A locked tab keeps its page: the address goes to a new tab behind it.
bool WebDlg::OpenURL(const std::string& url, bool newTab, bool activate)
{
    if (m_settings.ThePaneMode == 0)
        newTab = true;
    LayOut();
    std::string oldAddress;
    HtmlView* target = nullptr;
    if (const TabEntry* current = m_tabs.CurrentTab()) {
        oldAddress = current->URL;
        if (current->bLocked) {
            target = GetTab(NewTab(-1, std::string(), false, true, false, false));
            newTab = false;
        }
    }
    if (!target)
        target = (m_tabs.Empty() || newTab) ? GetTab(NewTab(-1, std::string(), false, true, false, activate))
                                            : CurrentView();
    m_settings.Url = activate ? url : oldAddress;
    if (!target) {
        Prompter().Error("OpenURLERROR");
        return false;
    }
    target->Title = url;
    if (TabEntry* entry = EntryOf(target->Serial))
        entry->Title = url;
    NavigateTab(target, url);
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
    view->Navigate(url);
}

// Without history of its own, back returns to the tab this one was opened from.
void WebDlg::GoBack()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    if (view->bCanGoBack) {
        view->back();
        return;
    }
    const int opener = m_tabs.FindTabBySerial(m_tabs.CurrentTab()->OpenerSerial);
    if (opener != -1)
        ActivateTab(opener);
}

// Without history of its own, forward goes to the first tab opened from this one.
void WebDlg::GoForward()
{
    HtmlView* view = CurrentView();
    if (!view)
        return;
    if (view->bCanGoForward) {
        view->forward();
        return;
    }
    const int child = m_tabs.FindTabByOpener(view->Serial);
    if (child != -1)
        ActivateTab(child);
}

void WebDlg::RefreshTab()
{
    if (HtmlView* view = CurrentView()) {
        view->bFetchFavicon = true;
        update();
        view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    }
}

void WebDlg::StopTab()
{
    if (HtmlView* view = CurrentView())
        view->triggerPageAction(QWebEnginePage::Stop);
}

void WebDlg::OnTabEvent(int serial, HtmlEventCode code, const std::string& text, int a, int b)
{
    switch (code) {
    case kHtmlTitleChange:
        OnTitleChange(serial);
        break;
    case kHtmlDocumentComplete:
        OnDocumentComplete(serial);
        break;
    case kHtmlCommandStateChange:
        OnCommandStateChange(serial, a, b != 0);
        break;
    case kHtmlStatusTextChange:
        OnStatusText(serial, text);
        break;
    case kHtmlCloseWindow:
        CloseTabLater(serial);
        break;
    default:
        break;
    }
}

void WebDlg::OnTitleChange(int serial)
{
    HtmlView* view = ViewOf(serial);
    TabEntry* entry = EntryOf(serial);
    if (!view || !entry)
        return;
    entry->Title = view->Title;
    if (entry == m_tabs.CurrentTab())
        TitleSet();
    update();
}

void WebDlg::OnDocumentComplete(int serial)
{
    HtmlView* view = ViewOf(serial);
    TabEntry* entry = EntryOf(serial);
    if (!view || !entry)
        return;
    entry->URL = view->URL;
    entry->Title = view->Title;
    const bool current = entry == m_tabs.CurrentTab();
    if (current) {
        bNavigationPending = false;
        m_settings.Url = view->URL;
        TitleSet();
    }
    SelectLibraryItemOf(view->URL, current);
    if (ClosePopupIfBlocked(view))
        return;
    UpdateBarButtons();
}

// The library follows the pages the user reads, except where it cannot be seen (the
// picture window hidden) or where its order must not move (search and colour views).
void WebDlg::SelectLibraryItemOf(const std::string& url, bool show)
{
    if (m_settings.ThePaneMode == 0 || !PictureWindow)
        return;
    const int mode = PictureWindow->ViewMode();
    if (mode == 6 || mode == 7)
        return;
    PictureWindow->SelectPictureByUrl(url, true, show);
}

// A pop-up is judged by its first real page; "about:blank" is where every pop-up
// starts before its script writes or loads anything.
bool WebDlg::ClosePopupIfBlocked(HtmlView* view)
{
    if (!view->bPopup || view->URL == "about:blank")
        return false;
    view->bPopup = false;
    if (!IsPopupBlocked(view->URL, m_settings.PopupBlockList))
        return false;
    CloseTabLater(view->Serial);
    return true;
}

void WebDlg::OnCommandStateChange(int serial, int command, bool enabled)
{
    HtmlView* view = ViewOf(serial);
    if (!view)
        return;
    if (command == kHtmlCommandForward)
        view->bCanGoForward = enabled;
    else if (command == kHtmlCommandBack)
        view->bCanGoBack = enabled;
    else
        return;
    if (view == CurrentView())
        UpdateBarButtons();
}

// A status message shown while the mouse still rests on a link keeps the link.
void WebDlg::OnStatusText(int serial, const std::string& text)
{
    if (ViewOf(serial) != CurrentView())
        return;
    if (text.rfind("http", 0) == 0) {
        bLinkUnderMouse = true;
        LinkUnderMouse = text;
    } else if (text.empty()) {
        bLinkUnderMouse = false;
    }
}

// The engine wants the new page at once, so this is the one place a tab is made
// inside a page's callback. A window opened from a locked tab stays in the background
// and is no pop-up to judge, as the user keeps looking at the locked page.
HtmlView* WebDlg::OnNewWindow(int serial)
{
    const TabEntry* current = m_tabs.CurrentTab();
    if (!current) {
        QTimer::singleShot(0, this, [] { Prompter().Error("NewWindowError"); });
        return nullptr;
    }
    const TabEntry* opener = EntryOf(serial) ? EntryOf(serial) : current;
    const int openerSerial = opener->Serial;
    const bool background = opener->bLocked;
    return GetTab(NewTab(openerSerial, std::string(), false, true, !background, !background));
}

// A locked tab that is idle keeps its page: a link or form the page follows opens
// its own address in a new tab behind it. Sub-frames load inside the page and are
// left alone.
void WebDlg::OnBeforeNavigate(int serial, const std::string& url, QWebEnginePage::NavigationType type,
                              bool mainFrame, bool* cancel)
{
    HtmlView* view = ViewOf(serial);
    const TabEntry* entry = EntryOf(serial);
    if (!view || !entry || !mainFrame)
        return;
    if (entry == m_tabs.CurrentTab())
        bNavigationPending = true;
    view->HighlightCount = 0;
    if (entry->bLocked && !view->bBusy && IsStartedByPage(type)) {
        *cancel = true;
        OpenInBackgroundLater(serial, url);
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
        NewTab(opener, url, false, true, false, false);
    });
}

void WebDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

int WebDlg::SplitEdge() const
{
    switch (m_settings.ThePaneMode) {
    case 0:
        return width();
    case 2:
        return 0;
    default:
        return std::clamp(m_settings.SplitX, 0, width());
    }
}

// The picture window stands left of the split edge, the current tab's page right of
// it; tabs in the background stay hidden.
void WebDlg::LayOut()
{
    const int split = SplitEdge();
    const QRect page(split, 0, width() - split, height());
    HtmlView* current = CurrentView();
    for (const auto& [serial, view] : m_views) {
        if (view && view != current)
            view->hide();
    }
    if (current) {
        current->setGeometry(page);
        current->setVisible(page.width() > 0);
    }
    if (PictureWindow) {
        QWidget* picture = PictureWindow->Widget();
        picture->setGeometry(0, 0, split, height());
        picture->setVisible(split > 0);
    }
}
