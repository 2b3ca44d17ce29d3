/*
 * Creates the browser tools for one web window and connects the feed reader to the quick link pane
 * through two callbacks. The graph tools come before the visited pages, which take a reference to
 * them.
 */
#include "lorix/browser_tools_wiring.h"

#include "browser/web_dlg.h"
#include "browser_tools/closed_tabs.h"
#include "browser_tools/feed_reader.h"
#include "browser_tools/gesture_tools.h"
#include "browser_tools/graph_tools.h"
#include "browser_tools/history_tools.h"
#include "browser_tools/quick_link_pane.h"
#include "browser_tools/quick_link_tools.h"
#include "browser_tools/zone_commands.h"
#include "browser_tools/visited_pages.h"

void WireBrowserTools(WebDlg* web)
{
    if (!web)
        return;
    auto* graphs = new GraphTools(*web);  // children of the web window
    new ClosedTabs(*web);
    new HistoryTools(*web);
    auto* feeds = new FeedReader(*web);
    auto* links = new QuickLinkTools(*web);
    // The forced receipt also refreshes the chips' tickers, and the RSS settings
    // re-time them.
    feeds->ReceiveChipFeeds = [links] {
        // The pane is looked up anew at each call, so a receipt without one does nothing.
        if (links->Pane())
            links->Pane()->ReceiveFeeds();
    };
    feeds->SetTickerTiming = [links](int periodMs, int stepPixels) {
        // Timing set while no pane exists is dropped here, not kept for a later pane.
        if (links->Pane())
            links->Pane()->SetTickerTimer(periodMs, stepPixels);
    };
    new ZoneCommands(*web);
    new MouseGestures(*web);
    new VisitedPages(*web, *graphs);
}
