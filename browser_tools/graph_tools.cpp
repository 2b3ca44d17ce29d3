#include "browser_tools/graph_tools.h"

#include "common/read_only_run.h"
#include "browser/html_view.h"
#include "browser/link_extraction.h"
#include "browser/web_dlg.h"
#include "browser_tools/graph.h"
#include "browser_tools/page_cache.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "resources/command_ids.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWebEnginePage>


namespace {

// A page that does not answer the link query in this time gives no links.
constexpr int kLinkQueryTimeoutMs = 3000;

std::shared_ptr<Graph> GraphOf(HtmlView* view)
{
    if (!view->PageGraph())
        view->SetPageGraph(std::make_shared<Graph>());
    return view->PageGraph();
}

}  // namespace

GraphTools::GraphTools(WebDlg& web) : QObject(&web), m_web(web)
{
    BindCommands();
    m_web.GraphDocked = [this] { return IsGraphDocked(); };
    m_web.PlaceGraph = [this] { PlaceDockedGraph(); };
    connect(&m_web, &WebDlg::TabViewMade, this, &GraphTools::AdoptView);
    connect(&m_web, &WebDlg::TabClosing, this, &GraphTools::OnTabClosing);
    connect(&m_web, &WebDlg::WebDataFlushing, this, &GraphTools::SaveGraphs);
    connect(&m_web, &WebDlg::WebDataFlushing, this, &GraphTools::KeepGraphPlace);
    connect(&m_web, &WebDlg::TabExtrasDue, this, &GraphTools::OnTabExtrasDue);
    connect(&m_web, &WebDlg::TabCaptured, this, &GraphTools::StoreTabCapture);
    RestoreTabs();
    WebDlgSettings& settings = m_web.Settings();
    if (settings.m_NaviDlg == 1) {
        settings.m_NaviDlg = 0;
        ShowGraphWithFrame();
    }
}

// The graph window stands by the frame: shown before it, it would stand alone on the
// screen, empty, while the program starts.
void GraphTools::ShowGraphWithFrame()
{
    QWidget* frame = m_web.window();
    if (frame->isVisible()) {
        ShowGraph();
        return;
    }
    m_graphWaitsForFrame = true;
    frame->installEventFilter(this);
}

bool GraphTools::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_graphWaitsForFrame && watched == m_web.window()) {
        m_graphWaitsForFrame = false;
        watched->removeEventFilter(this);
        // After the frame's own showing, and only if the user has not opened it meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (m_web.Settings().m_NaviDlg == 0)
                ShowGraph();
        });
    }
    return QObject::eventFilter(watched, event);
}

// A child of the web window, this goes while the window's own members are already
// gone: it touches nothing of the window here.
GraphTools::~GraphTools() { delete m_window; }

void GraphTools::BindCommands()
{
    CommandTable& commands = m_web.ExtendCommands();
    commands.On(kCmdShowGraph, [this] { ShowGraph(); });
    commands.OnUpdate(kCmdShowGraph, [this](CommandUi& ui) { ui.SetCheck(m_web.Settings().m_NaviDlg != 0); });
    commands.On(kCmdAddToFullTextSearch, ProgramFolderChange([this] { OnAddToFullTextSearch(); }));
}

// Each reopened tab starts from its own page, then takes what its graph file holds.
void GraphTools::RestoreTabs()
{
    const std::vector<SavedTab>& saved = m_web.Settings().SavedTabs;
    for (int i = 0; i < m_web.Tabs().Count(); ++i) {
        HtmlView* view = m_web.GetTab(i);
        if (!view)
            continue;
        AdoptView(view);
        if (size_t(i) < saved.size() && !saved[size_t(i)].URL.empty()) {
            std::shared_ptr<Graph> graph = GraphOf(view);
            graph->AddPage(saved[size_t(i)].URL, saved[size_t(i)].URL, std::string(), 0, m_window != nullptr);
            graph->Load(saved[size_t(i)].Slot);
        }
        LoadTabThumbnail(view, view->URL());
    }
}

void GraphTools::AdoptView(HtmlView* view)
{
    GraphOf(view)->Clear();
    connect(view, &HtmlView::DocumentComplete, this, [this, view] { OnDocumentComplete(view); });
    connect(view, &HtmlView::TitleChanged, this, [this, view] { OnTitleChanged(view); });
    connect(view, &HtmlView::UrlChanged, this,
            [this, view](int, const std::string& url) { LoadTabThumbnail(view, url); });
}

void GraphTools::OnDocumentComplete(HtmlView* view)
{
    std::shared_ptr<Graph> graph = GraphOf(view);
    if (m_window)
        graph->SetViewRect(-m_window->PanX(), m_window->width() - m_window->PanX());
    graph->AddPage(view->URL(), view->Title(), view->PreviousURL(), 0, m_window != nullptr);
    if (m_window && view == m_web.CurrentView()) {
        m_window->currentUrl = view->URL();
        m_window->ScrollToCurrentNode();
        m_window->update();
    }
    if (m_web.Settings().m_CHECK_GET_HTML_TEXT)
        TakePageText(view, true);
}

void GraphTools::OnTitleChanged(HtmlView* view)
{
    TabFavicon& favicon = m_favicons[view->Serial];
    LoadCachedTabFavicon(favicon, ProgramDir(), view->URL(), m_web.Settings().bMasterFavicon);
    ShowFavicon(view, favicon);
}

void GraphTools::ShowFavicon(HtmlView* view, const TabFavicon& favicon)
{
    view->SetFavicon(favicon.hasFavicon ? favicon.favicon.ToQImage() : QImage());
}

// A reopened or newly opened page shows its cached picture and title in the strip
// until it is captured again.
bool GraphTools::LoadTabThumbnail(HtmlView* view, const std::string& url)
{
    if (url.empty() || url == "about:blank")
        return false;
    std::string storedUrl, title = view->Title();
    LorixImage picture;
    int64_t time = 0;
    const bool read =
        ReadGraphCache(ProgramDir() + "GraphCache\\", url, storedUrl, title, picture, time, false);
    view->SetTitle(title);
    if (read)
        view->SetThumbnail(picture.ToQImage());
    m_web.PaintTabStrip();
    return read;
}

// The engine hands the text over later; it is kept for the writes that must happen
// at once (a closing tab, the visited pages window) and written when it comes.
void GraphTools::TakePageText(HtmlView* view, bool checkAge)
{
    QPointer<HtmlView> guarded(view);
    const int serial = view->Serial;
    const std::string url = view->URL();
    view->page()->toPlainText([this, guarded, serial, url, checkAge](const QString& text) {
        if (!guarded || guarded->URL() != url)
            return;
        m_pageTexts[serial] = PageText{url, guarded->Title(), ToCp932(text)};
        CachePageText(guarded, checkAge);
    });
}

bool GraphTools::CachePageText(HtmlView* view, bool checkAge)
{
    if (!m_web.Settings().m_CHECK_GET_HTML_TEXT || !view)
        return false;
    if (checkAge && TextCacheIsFresh(ProgramDir(), view->URL()))
        return false;
    const PageText* taken = TakenText(view);
    TextCacheWriter writer;
    writer.Write(ProgramDir() + "TextCache\\", view->URL(), view->Title(), taken ? taken->text : std::string());
    return true;
}

const GraphTools::PageText* GraphTools::TakenText(HtmlView* view) const
{
    const auto taken = m_pageTexts.find(view->Serial);
    return taken != m_pageTexts.end() && taken->second.url == view->URL() ? &taken->second : nullptr;
}

// A page whose text was not taken at its load's end (it was loaded with the switch
// off, or the text is still on its way) is asked for it now.
void GraphTools::OnAddToFullTextSearch()
{
    HtmlView* view = m_web.CurrentView();
    if (!view || !m_web.Settings().m_CHECK_GET_HTML_TEXT)
        return;
    if (TakenText(view))
        CachePageText(view, false);
    else
        TakePageText(view, false);
}

void GraphTools::OnTabClosing(HtmlView* view)
{
    CachePageText(view, false);
    if (view->PageGraph())
        view->PageGraph()->WriteGraphCache();
    m_pageTexts.erase(view->Serial);
    m_favicons.erase(view->Serial);
}

bool GraphTools::StoreTabCapture(int serial, const std::string& url, const QImage& capture, bool keepFull)
{
    const int index = m_web.Tabs().FindTabBySerial(serial);
    HtmlView* view = m_web.GetTab(index);
    LorixImage picture;
    return view && picture.FromQImage(capture) && GraphOf(view)->SetNodeCapture(url, picture, keepFull);
}

// The favicon comes from the network off the window's thread: the tab may be closed,
// or gone on to another folder, by the time it arrives.
void GraphTools::OnTabExtrasDue(HtmlView* view)
{
    if (!view->FetchFavicon())
        return;
    TabFavicon& favicon = m_favicons[view->Serial];
    const std::string pageUrl = view->URL();
    if (SettleTabFavicon(favicon, pageUrl, ProgramDir(), m_web.Settings().bMasterFavicon)) {
        ApplyFetchedFavicon(view, pageUrl, favicon);
        return;
    }
    const int serial = view->Serial;
    const std::string faviconUrl = favicon.faviconUrl;
    FetchFavicon(faviconUrl, ProgramDir(), this,
                 [this, serial, pageUrl, faviconUrl](bool found, const LorixImage& picture) {
                     const auto kept = m_favicons.find(serial);
                     HtmlView* tab = m_web.GetTab(m_web.Tabs().FindTabBySerial(serial));
                     if (kept == m_favicons.end() || !tab || FolderFaviconUrl(tab->URL()) != faviconUrl)
                         return;
                     kept->second.faviconUrl = faviconUrl;
                     kept->second.favicon = picture;
                     kept->second.hasFavicon = found;
                     ApplyFetchedFavicon(tab, pageUrl, kept->second);
                 });
}

void GraphTools::ApplyFetchedFavicon(HtmlView* view, const std::string& pageUrl, const TabFavicon& favicon)
{
    std::shared_ptr<Graph> graph = GraphOf(view);
    ShowFavicon(view, favicon);
    if (favicon.hasFavicon) {
        graph->SetNodeFavicon(pageUrl, &favicon.favicon);
        m_web.PaintTabStrip();
    } else {
        graph->ClearNodeFavicon(pageUrl);
    }
}

// Files go by strip position, the last tab first.
void GraphTools::SaveGraphs()
{
    for (int i = m_web.Tabs().Count() - 1; i >= 0; --i) {
        if (HtmlView* view = m_web.GetTab(i))
            GraphOf(view)->Save(i);
    }
}

void GraphTools::ShowGraph()
{
    WebDlgSettings& settings = m_web.Settings();
    if (settings.m_NaviDlg == 0) {
        settings.m_NaviDlg = 1;
        const WebDlgRect& r = settings.NaviRect;
        const QRect floating(r.left, r.top, r.right - r.left, r.bottom - r.top);
        m_window = new NaviDlg(&m_web, *this, [this](int code, const std::string& url) {
            return CallbackGraph(code, url);
        }, settings.bNaviDocking, floating, m_web.EnglishUi());
        m_window->show();
        m_window->currentUrl = CurrentTabUrl();
        m_window->SelectTab(CurrentTabIndex());
    } else if (m_window) {
        m_window->CloseWindow();
    } else {
        settings.m_NaviDlg = 0;
    }
    m_web.UpdateBarButtons();
}

bool GraphTools::CallbackGraph(int code, const std::string& url)
{
    WebDlgSettings& settings = m_web.Settings();
    switch (code) {
    case kGraphClosing: {
        KeepGraphPlace();
        settings.m_NaviDlg = 0;
        m_window = nullptr;
        m_web.UpdateBarButtons();
        return true;
    }
    case kGraphOpenHere:
    case kGraphOpenBehind:
        if (HtmlView* view = m_web.CurrentView()) {
            view->SetTabSiteRoot(url);
            if (code == kGraphOpenHere)
                m_web.OpenURL(url, (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0, true);
            else
                m_web.OpenURL(url, true, false);
        }
        return true;
    case kGraphDockingChanged:
    case kGraphResized:
        KeepGraphPlace();
        return true;
    default:
        return true;
    }
}

// Kept at every change and at every save: an exit with the window open writes no
// closing of it, and a move of the floating window reports nothing.
void GraphTools::KeepGraphPlace()
{
    if (!m_window)
        return;
    WebDlgSettings& settings = m_web.Settings();
    settings.bNaviDocking = m_window->IsDocked();
    const QRect r = m_window->IsDocked() ? m_window->FloatingRect() : m_window->geometry();
    settings.NaviRect = WebDlgRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool GraphTools::IsGraphDocked() const
{
    return m_web.Settings().m_NaviDlg != 0 && m_window && m_window->IsDocked();
}

void GraphTools::PlaceDockedGraph()
{
    if (IsGraphDocked())
        m_window->PlaceDocked();
}

Graph* GraphTools::TabGraph(int tabIndex)
{
    HtmlView* view = m_web.GetTab(tabIndex);
    return view ? GraphOf(view).get() : nullptr;
}

int GraphTools::CurrentTabIndex() const { return m_web.Tabs().Current(); }

std::string GraphTools::CurrentTabUrl() const
{
    const HtmlView* view = m_web.CurrentView();
    return view ? view->URL() : std::string();
}

bool GraphTools::GetTabTitleByURL(const std::string& url, std::string& title) const
{
    return m_web.Tabs().GetTabTitleByURL(url, &title);
}

bool GraphTools::Animate() const { return m_web.Settings().m_NaviMasterAnimate != 0; }

HoverPreview* GraphTools::Preview() const { return m_web.HoverPreviewOn() ? m_web.Preview() : nullptr; }

QRect GraphTools::PageRect() const
{
    QRect rect;
    m_web.GetPageRect(&rect);
    return rect;
}

// The engine hands the page's documents over later; the menu command waits here for
// them, as the expansion shows its result before the command returns.
std::vector<std::string> GraphTools::PageLinks(int)
{
    HtmlView* view = m_web.CurrentView();
    if (!view)
        return {};
    // The answer may come after the wait gave up: it lands in state that outlives it.
    struct Answer {
        std::vector<std::string> links;
        bool answered = false;
        QEventLoop wait;
    };
    auto answer = std::make_shared<Answer>();
    ExtractPageLinks(view, [answer](std::vector<std::string> links) {
        answer->links = std::move(links);
        answer->answered = true;
        answer->wait.quit();
    });
    if (!answer->answered) {
        QTimer::singleShot(kLinkQueryTimeoutMs, &answer->wait, &QEventLoop::quit);
        answer->wait.exec();
    }
    return answer->links;
}

std::string GraphTools::AddressUrl() const { return m_web.Url(); }

void GraphTools::UpdateBarButtons() { m_web.UpdateBarButtons(); }
