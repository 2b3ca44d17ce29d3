#include "lorix/browser_tools_wiring.h"

#include "browser/web_dlg.h"
#include "browser_tools/closed_tabs.h"
#include "browser_tools/graph_tools.h"
#include "browser_tools/history_tools.h"
#include "browser_tools/visited_pages.h"

void WireBrowserTools(WebDlg* web)
{
    if (!web)
        return;
    auto* graphs = new GraphTools(*web);  // children of the web window
    new ClosedTabs(*web);
    new HistoryTools(*web);
    new VisitedPages(*web, *graphs);
}
