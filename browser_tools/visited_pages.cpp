#include "browser_tools/visited_pages.h"

#include "common/shell_services.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/graph.h"
#include "browser_tools/graph_tools.h"
#include "browser_tools/visited_pages_dlg.h"
#include "platform/native_path.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

namespace {

constexpr int kVisitedPagesButton = 19;

}  // namespace

VisitedPages::VisitedPages(WebDlg& web, GraphTools& graphs) : QObject(&web), m_web(web), m_graphs(graphs)
{
    m_web.ExtendCommands().On(kCmdShowVisitedPages, [this] { ShowVisitedPages(); });
    m_web.SearchVisitedPages = [this](const std::string& query) { SearchVisitedPages(query); };
}

void VisitedPages::ShowVisitedPages()
{
    if (m_web.PictureWindow)
        m_web.PictureWindow->SetBarButtonEnable(kVisitedPagesButton, false);
    Run({});
    if (m_web.PictureWindow)
        m_web.PictureWindow->SetBarButtonEnable(kVisitedPagesButton, !m_web.IsGraphDocked());
}

void VisitedPages::SearchVisitedPages(const std::string& query) { Run(query); }

// The open tabs' pages join the list and the search before the window reads the caches.
void VisitedPages::WriteTabCaches()
{
    WaitCursor wait;
    for (int i = 0; i < m_web.Tabs().Count(); ++i) {
        HtmlView* view = m_web.GetTab(i);
        if (!view)
            continue;
        if (view->PageGraph())
            view->PageGraph()->WriteGraphCache();
        m_graphs.CachePageText(view, false);
    }
}

// Tab captures wait while the window is open, so that none is taken of a page the
// window covers.
void VisitedPages::Run(const std::string& query)
{
    m_web.bHistoryDialogOpen = true;
    WriteTabCaches();
    m_web.SetPageHoverState(kPageHoverModalDialog);  // the frame leaves the wheel alone meanwhile
    WebDlgRect& kept = m_web.Settings().VisWinRect;
    VisitedPagesDlg dialog(ProgramDir(), QRect(QPoint(kept.left, kept.top), QPoint(kept.right - 1, kept.bottom - 1)),
                           query, &m_web, m_web.EnglishUi());
    dialog.Run();
    const QRect shown = dialog.WindowRect();
    kept = {shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1};
    if (!dialog.ChosenUrl().empty())
        m_web.OpenURL(dialog.ChosenUrl(), true, true);
    m_web.bHistoryDialogOpen = false;
    m_web.SetPageHoverState(0);
}
