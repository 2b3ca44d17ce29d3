#include "lorix/browser_tools_wiring.h"

#include "browser/web_dlg.h"
#include "browser_tools/graph_tools.h"

void WireBrowserTools(WebDlg* web)
{
    if (web)
        new GraphTools(*web);  // a child of the web window
}
