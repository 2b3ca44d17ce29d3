#include "lorix/browser_tools_wiring.h"

#include "browser/web_dlg.h"
#include "browser_tools/closed_tabs.h"
#include "browser_tools/gesture_tools.h"
#include "browser_tools/graph_tools.h"
#include "browser_tools/history_tools.h"

void WireBrowserTools(WebDlg* web)
{
    if (!web)
        return;
    new GraphTools(*web);  // children of the web window
    new ClosedTabs(*web);
    new HistoryTools(*web);
    new MouseGestures(*web);
}
