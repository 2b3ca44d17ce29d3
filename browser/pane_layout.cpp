/*
 * Works out the web window's rectangles, mode changes and button states from plain values, without
 * touching a widget. LayoutPanes settles the tab spacing and width first, as the row count and the
 * page's top depend on them; with the browser side hidden it stops after the picture.
 * ApplyPaneMode changes the caller's split and zoom, using a split of 0 for the browser alone and
 * a saved copy to bring the old one back.
 */
#include "browser/pane_layout.h"

#include "browser/web_dlg_settings.h"

#include <algorithm>

namespace {

// The picture window's own bars own the band left of these edges; the main frame
// places them.
constexpr int kToolbarHostLeft = 519;
constexpr int kBandTop = 1;
constexpr int kBandHeight = 48;
constexpr int kAddressBarLeft = 270;
// Equals kBandTop + kBandHeight, so this row starts right below the toolbar band.
constexpr int kBarRowTop = 49;
constexpr int kAddressBarHeight = 21;

// Entering the split with no width ever remembered still shows the picture window.
constexpr int kFallbackSplitX = 300;

}  // namespace

int TabSpacingFor(int paneMode)
{
    return paneMode == 2 ? 0 : 5;
}

int ComputeTabWidth(int clientWidth, int splitX, int tabMinWidth, int tabSpacing)
{
    const int available = clientWidth - splitX;
    // With 700 pixels free, a minimum of 140 and a spacing of 5, five tabs fit and each is 700 / 5
    // - 5 = 135 wide. A minimum of 0 skips both divisions and is returned as it is.
    const int perRow = tabMinWidth > 0 ? available / tabMinWidth : 0;
    return perRow != 0 ? available / perRow - tabSpacing : tabMinWidth;
}

int CountTabRows(int tabCount, int stripLeft, int tabWidth, int clientRight)
{
    int rows = 1;
    int x = stripLeft;
    for (int i = 0; i < tabCount; ++i) {
        // A tab ending exactly at the right edge stays in its row. From 305 with tabs 135 wide and
        // the edge at 1000, five end at 980 and the sixth wraps.
        if (x + tabWidth > clientRight) {
            x = stripLeft;
            ++rows;
        }
        x += tabWidth;
    }
    return rows;
}

QRect PageRect(int clientWidth, int clientHeight, int splitX, int tabSpacing, int tabWidth, int tabCount,
               int tabHeight)
{
    const int left = splitX + tabSpacing;
    const int top = CountTabRows(tabCount, left, tabWidth, clientWidth) * tabHeight;
    // The corners of a QRect are inclusive, hence the - 1: a client area of 1000 by 700 ends at
    // (999, 699).
    return QRect(QPoint(left, top), QPoint(clientWidth - 1, clientHeight - 1));
}

PaneLayout LayoutPanes(const PaneLayoutInput& input)
{
    PaneLayout layout;
    layout.tabSpacing = TabSpacingFor(input.paneMode);
    layout.tabWidth = ComputeTabWidth(input.clientWidth, input.splitX, input.tabMinWidth, layout.tabSpacing);
    layout.browserShown = input.webPaneShown;
    if (!input.webPaneShown) {
        layout.picture = QRect(0, 0, input.cx, input.cy);
        return layout;
    }
    layout.picture = QRect(0, 0, input.splitX, input.cy);
    layout.rows = CountTabRows(input.tabCount, input.splitX + layout.tabSpacing, layout.tabWidth, input.clientWidth);
    layout.page = PageRect(input.clientWidth, input.clientHeight, input.splitX, layout.tabSpacing, layout.tabWidth,
                           input.tabCount, input.tabHeight);

    const int w = input.clientWidth;
    const int left = std::max(kAddressBarLeft, input.pictureBarsRight);
    // The address bar's least width is reserved first, but the search bar's own least wins when
    // both cannot fit. With left 270, a search width of 400 and leasts of 200 and 150, a band of
    // 800 gives the search bar 330, and one of 600 gives it 150.
    const int s = std::max(std::min(input.searchBarWidth, w - left - input.addressBarMinWidth),
                           std::min(input.searchBarMinWidth, input.searchBarWidth));
    layout.toolbarHost = QRect(kToolbarHostLeft, kBandTop, w - kToolbarHostLeft, kBandHeight);
    layout.quickLinks = QRect(0, 0, w - kToolbarHostLeft, kBandHeight);
    layout.addressBar = QRect(left, kBarRowTop, w - s - left, kAddressBarHeight);
    layout.searchBar = QRect(w - s, kBarRowTop, s, 0);
    return layout;
}

// Only the split mode remembers the picture zoom; leaving picture-only mode for the
// browser alone keeps the overview zoom, as nothing of the pictures shows there.
bool ApplyPaneMode(int mode, WebDlgSettings& settings, double& savedZoom, double* pictureZoom, bool useOpenGL)
{
    bool zoomChanged = false;
    switch (mode) {
    case 0:
        settings.bWebPaneShown = false;
        // A split of 0 is what mode 2 leaves behind, so the remembered one is brought back before
        // it is saved again.
        if (settings.SplitX == 0)
            settings.SplitX = settings.SavedSplitX;
        if (settings.SplitX != 0)
            settings.SavedSplitX = settings.SplitX;
        if (pictureZoom) {
            savedZoom = *pictureZoom;
            *pictureZoom = useOpenGL ? 1.0 : 10.0;
            zoomChanged = true;
        }
        break;
    case 1:
        settings.bWebPaneShown = true;
        if (settings.SplitX == 0)
            settings.SplitX = settings.SavedSplitX;
        if (settings.SplitX <= 0)
            settings.SplitX = kFallbackSplitX;
        settings.SavedSplitX = settings.SplitX;
        // A saved zoom of 0 or less counts as none, and the picture keeps its present zoom.
        if (pictureZoom && savedZoom > 0.0) {
            *pictureZoom = savedZoom;
            zoomChanged = true;
        }
        break;
    case 2:
        settings.bWebPaneShown = true;
        // Saved before it is cleared: a split of 420 comes back on the next change to mode 0 or 1.
        // The test keeps a repeated mode 2 from saving 0 over it.
        if (settings.SplitX != 0)
            settings.SavedSplitX = settings.SplitX;
        settings.SplitX = 0;
        break;
    default:
        break;
    }
    settings.ThePaneMode = mode;
    return zoomChanged;
}

// The browser's buttons act on the current page, which a docked graph window covers.
std::array<BarButtonState, kBarButtonCount> BrowserBarButtons(const BarButtonInput& in)
{
    const bool active = in.hasCurrentTab && in.webPaneShown && !in.graphDocked;
    const bool pictureShown = in.paneMode != 2;
    std::array<BarButtonState, kBarButtonCount> buttons;
    buttons[1].enabled = pictureShown;
    // The keyword pane needs the OpenGL drawing, which never runs.
    buttons[3].enabled = in.useOpenGL;
    for (int view = 5; view <= 10; ++view)
        buttons[view].enabled = pictureShown;
    buttons[11].enabled = active && in.canGoBack;
    buttons[12].enabled = active && in.canGoForward;
    buttons[13].enabled = in.webPaneShown && !in.graphDocked;
    buttons[14].enabled = active;
    // Quick-tab mode can always be left again.
    if (!in.quickTab)
        buttons[15].enabled = active;
    buttons[15].checked = in.quickTab && !in.graphDocked;
    buttons[16].enabled = active && in.pageToBookmark && in.paneMode == 1;
    buttons[17].checked = in.graphOpen;
    // Disabled only when there are no tabs and naviDocking is set.
    buttons[17].enabled = !in.tabsEmpty || !in.naviDocking;
    buttons[18].enabled = !in.closedPagesEmpty && !in.graphDocked;
    buttons[19].enabled = !in.graphDocked;
    return buttons;
}
