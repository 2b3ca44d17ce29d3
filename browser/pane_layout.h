#pragma once
// The web window's geometry without widgets: where the picture window, the tab strip,
// the current page and the bars of the frame's top band go, how the pane mode moves
// the split and the picture zoom, and which buttons of the picture bar the browser's
// state enables.
#include <QRect>

#include <array>
#include <optional>

struct WebDlgSettings;

// Gap between the picture window and the browser side; the browser alone has none.
int TabSpacingFor(int paneMode);

// As many tabs of at least tabMinWidth as fit beside the picture window share the
// width evenly; a side too narrow for one tab gets tabs of the smallest width.
int ComputeTabWidth(int clientWidth, int splitX, int tabMinWidth, int tabSpacing);

// Tabs flow from the strip's left edge and wrap when the next would pass the right
// edge; with no tabs there is still one row. A tab wider than the whole strip already
// wraps once before the first tab, which the strip's painting relies on.
int CountTabRows(int tabCount, int stripLeft, int tabWidth, int clientRight);

// The page below the strip, right of the picture window.
QRect PageRect(int clientWidth, int clientHeight, int splitX, int tabSpacing, int tabWidth, int tabCount,
               int tabHeight);

struct PaneLayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    // The size given to the picture window (the window's own size with its border).
    int cx = 0;
    int cy = 0;
    int paneMode = 1;
    bool webPaneShown = true;
    int splitX = 0;
    int tabMinWidth = 140;
    int tabHeight = 28;
    int tabCount = 0;
    // The width the search bar had when it was made; the address bar takes the rest.
    int searchBarWidth = 0;
    // Where the band is narrow the search bar gives up width down to its least, so
    // that the address bar keeps its own least and no bar covers another.
    int searchBarMinWidth = 0;
    int addressBarMinWidth = 0;
    // Where the picture window's bars of the same row end, in the frame's client
    // coordinates; the address bar starts there when that lies right of its own place.
    int pictureBarsRight = 0;
};

// Rectangles of the frame's top band are in the frame's client coordinates, the
// others in the web window's.
struct PaneLayout {
    int tabSpacing = 5;
    int tabWidth = 140;
    int rows = 1;
    bool browserShown = true;
    QRect picture;
    QRect page;
    QRect toolbarHost;
    QRect quickLinks;  // inside the toolbar host
    QRect addressBar;
    QRect searchBar;  // its height is the bar's own
};

PaneLayout LayoutPanes(const PaneLayoutInput& input);

// Switches the pane mode in the settings. pictureZoom is the picture window's
// free-view zoom, null without a picture window; savedZoom keeps it while the picture
// window fills the frame. Returns whether the picture zoom was changed, so that its
// slider follows. A mode other than 0, 1 and 2 changes nothing but ThePaneMode.
bool ApplyPaneMode(int mode, WebDlgSettings& settings, double& savedZoom, double* pictureZoom, bool useOpenGL);

constexpr int kBarButtonCount = 20;

// What the browser asks of one button of the picture bar; an empty field stays as the
// picture window set it.
struct BarButtonState {
    std::optional<bool> enabled;
    std::optional<bool> checked;
};

struct BarButtonInput {
    int paneMode = 1;
    bool webPaneShown = true;
    bool hasCurrentTab = false;
    bool pageToBookmark = false;  // the current tab holds the page the bars show
    bool canGoBack = false;
    bool canGoForward = false;
    bool tabsEmpty = true;
    bool graphOpen = false;  // m_NaviDlg is not 0
    bool graphDocked = false;
    bool naviDocking = false;
    bool quickTab = false;
    bool closedPagesEmpty = true;
    bool useOpenGL = false;
};

std::array<BarButtonState, kBarButtonCount> BrowserBarButtons(const BarButtonInput& input);
