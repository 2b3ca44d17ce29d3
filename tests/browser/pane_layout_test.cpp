/*
 * Checks three sets of rules without opening a window: LayoutPanes turns sizes, split and tab
 * count into rectangles, ApplyPaneMode moves settings and picture zoom from one pane mode to
 * another, and BrowserBarButtons gives the state of the bar's buttons. Mode 0 is the picture
 * window alone, 1 both side by side, 2 the browser alone. The layout and button tests fill an
 * input and compare the result, while the mode tests carry settings and zoom from call to call, so
 * there the order of calls matters.
 */
#include "browser/pane_layout.h"

#include "browser/web_dlg_settings.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The page starts at rows times 28 and takes the rest of the 600: two rows give y 56 and height
// 544. PrintTo is a friend so that GoogleTest finds it through the argument's type and names a
// failing case by its inputs.
struct TabRowCase {
    int clientWidth;
    int paneMode;
    int splitX;
    int tabCount;
    int tabWidth;
    int rows;
    QRect page;
    friend void PrintTo(const TabRowCase& c, std::ostream* os) { *os << "width " << c.clientWidth << " mode " << c.paneMode << " split " << c.splitX << " tabs " << c.tabCount; }
};

class TabRowTest : public ::testing::TestWithParam<TabRowCase> {};

TEST_P(TabRowTest, TabsShareTheWidthAndWrapIntoRows)
{
    const TabRowCase& c = GetParam();
    PaneLayoutInput input;
    input.clientWidth = c.clientWidth;
    input.clientHeight = 600;
    input.cx = c.clientWidth;
    input.cy = 600;
    input.paneMode = c.paneMode;
    input.splitX = c.splitX;
    input.tabCount = c.tabCount;
    const PaneLayout layout = LayoutPanes(input);
    EXPECT_EQ(layout.tabWidth, c.tabWidth);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.page, c.page);
    EXPECT_EQ(layout.picture, QRect(0, 0, c.splitX, 600));
}

// The tab width is the strip's width divided by the tabs in a full row, less a gap of 5 beside the
// picture window: 714 / 5 = 142, less 5 is 137, while 1000 / 7 = 142 stays whole. One tab more
// starts a second row. At width 400 only 114 pixels remain, under the least width of 140, and the
// rows come to one more than the tabs.
INSTANTIATE_TEST_SUITE_P(Clients, TabRowTest, ::testing::Values(
    // 714 pixels beside the picture window: five tabs of 142 less the gap fit a row.
    TabRowCase{1000, 1, 286, 5, 137, 1, QRect(291, 28, 709, 572)},
    TabRowCase{1000, 1, 286, 6, 137, 2, QRect(291, 56, 709, 544)},
    // The browser alone: no gap, seven tabs a row, strip and page from x 0.
    TabRowCase{1000, 2, 0, 7, 142, 1, QRect(0, 28, 1000, 572)},
    TabRowCase{1000, 2, 0, 8, 142, 2, QRect(0, 56, 1000, 544)},
    // No tabs still keep one row for the strip.
    TabRowCase{1000, 1, 286, 0, 137, 1, QRect(291, 28, 709, 572)},
    // Too narrow for one tab: the smallest width, and every tab wraps.
    TabRowCase{400, 1, 286, 1, 140, 2, QRect(291, 56, 109, 544)},
    TabRowCase{400, 1, 286, 3, 140, 4, QRect(291, 112, 109, 488)}));

// The picture takes cx by cy, 1004 by 604, not the client size of 1000 by 600, and the split of
// 286 has no effect.
TEST(PaneLayoutTest, PictureOnlyGivesThePictureWindowTheWholeSizeAndPlacesNoBars)
{
    PaneLayoutInput input;
    input.clientWidth = 1000;
    input.clientHeight = 600;
    input.cx = 1004;
    input.cy = 604;
    input.paneMode = 0;
    input.webPaneShown = false;
    input.splitX = 286;
    const PaneLayout layout = LayoutPanes(input);
    EXPECT_FALSE(layout.browserShown);
    EXPECT_EQ(layout.picture, QRect(0, 0, 1004, 604));
    EXPECT_TRUE(layout.page.isNull());
    EXPECT_TRUE(layout.addressBar.isNull());
}

// The search bar ends at the client's right edge, so it starts at 1000 - 300 = 700, and the
// address bar fills 270 to 700. The toolbar host reaches the same edge: 519 + 481 = 1000.
TEST(PaneLayoutTest, TheBarsShareTheBandRightOfThePictureBars)
{
    PaneLayoutInput input;
    input.clientWidth = 1000;
    input.clientHeight = 600;
    input.splitX = 286;
    input.searchBarWidth = 300;
    const PaneLayout layout = LayoutPanes(input);
    EXPECT_EQ(layout.toolbarHost, QRect(519, 1, 481, 48));
    EXPECT_EQ(layout.quickLinks, QRect(0, 0, 481, 48));
    EXPECT_EQ(layout.addressBar, QRect(270, 49, 430, 21));
    EXPECT_EQ(layout.searchBar.topLeft(), QPoint(700, 49));
}

// A narrow band takes width from the search bar's query box before the address bar
// loses its least, and never more than the search bar can give.
TEST(PaneLayoutTest, ANarrowBandNarrowsTheSearchBarDownToItsLeast)
{
    PaneLayoutInput input;
    input.clientHeight = 600;
    input.splitX = 286;
    input.searchBarWidth = 300;
    input.searchBarMinWidth = 120;
    input.addressBarMinWidth = 100;
    // The address bar starts at 270 and needs 100, so the search bar gets width - 370, held
    // between 120 and 300: 670 gives 300, 600 gives 230, 490 gives 120, and 300 still gives 120.
    // The first pair names its type so that the bare braces after it convert to it.
    for (const auto& [width, search] : {std::pair{1000, 300}, {670, 300}, {600, 230}, {490, 120}, {300, 120}}) {
        input.clientWidth = width;
        const PaneLayout layout = LayoutPanes(input);
        EXPECT_EQ(layout.searchBar.left(), width - search) << width;
        EXPECT_EQ(layout.searchBar.width(), search) << width;
        // QRect::right() is left + width - 1, so one is added to check that the two bars meet
        // exactly.
        EXPECT_EQ(layout.addressBar.right() + 1, width - search) << width;
    }
}

WebDlgSettings SettingsWithSplit(int mode, int splitX, int savedSplitX)
{
    WebDlgSettings settings;
    settings.ThePaneMode = mode;
    settings.bWebPaneShown = mode != 0;
    settings.SplitX = splitX;
    settings.SavedSplitX = savedSplitX;
    return settings;
}

// A saved zoom of -10.0 stands for none saved. Mode 0 keeps the 3.5 and sets the zoom to 10.0, as
// the last argument is false; mode 1 then puts 3.5 back. Both calls change the zoom and return
// true.
TEST(PaneModeTest, PictureOnlyAndBackRestoresThePictureZoom)
{
    WebDlgSettings settings = SettingsWithSplit(1, 286, 286);
    double saved = -10.0;
    double zoom = 3.5;
    EXPECT_TRUE(ApplyPaneMode(0, settings, saved, &zoom, false));
    EXPECT_FALSE(settings.bWebPaneShown);
    EXPECT_EQ(zoom, 10.0);
    EXPECT_EQ(settings.SplitX, 286);
    EXPECT_TRUE(ApplyPaneMode(1, settings, saved, &zoom, false));
    EXPECT_TRUE(settings.bWebPaneShown);
    EXPECT_EQ(zoom, 3.5);
    EXPECT_EQ(settings.ThePaneMode, 1);
}

// The split of 412 differs from the remembered 286 to show that mode 2 stores the current split
// before setting it to 0.
TEST(PaneModeTest, BrowserOnlyAndBackRestoresTheSplit)
{
    WebDlgSettings settings = SettingsWithSplit(1, 412, 286);
    double saved = -10.0;
    double zoom = 3.5;
    EXPECT_FALSE(ApplyPaneMode(2, settings, saved, &zoom, false));
    EXPECT_EQ(settings.SplitX, 0);
    EXPECT_EQ(settings.SavedSplitX, 412);
    EXPECT_TRUE(settings.bWebPaneShown);
    // Nothing was saved on the way, so the zoom stays as it is.
    EXPECT_FALSE(ApplyPaneMode(1, settings, saved, &zoom, false));
    EXPECT_EQ(settings.SplitX, 412);
    EXPECT_EQ(zoom, 3.5);
}

// With the last argument true, mode 0 sets the zoom to 1.0 instead of 10.0, and going on to mode 2
// does not bring back 3.5.
TEST(PaneModeTest, PictureOnlyThenBrowserOnlyKeepsTheOverviewZoom)
{
    WebDlgSettings settings = SettingsWithSplit(1, 286, 286);
    double saved = -10.0;
    double zoom = 3.5;
    ApplyPaneMode(0, settings, saved, &zoom, true);
    EXPECT_EQ(zoom, 1.0);
    ApplyPaneMode(2, settings, saved, &zoom, true);
    EXPECT_EQ(zoom, 1.0);
    EXPECT_EQ(settings.SavedSplitX, 286);
}

// With both widths 0 there is no split to restore, so 300 is used and remembered too. The zoom
// pointer may be null here.
TEST(PaneModeTest, SplitWithNoWidthEverRememberedGets300)
{
    WebDlgSettings settings = SettingsWithSplit(2, 0, 0);
    double saved = -10.0;
    ApplyPaneMode(1, settings, saved, nullptr, false);
    EXPECT_EQ(settings.SplitX, 300);
    EXPECT_EQ(settings.SavedSplitX, 300);
}

// The saved zoom is a real 2.0, so a mistaken restore would show as 2.0 in place of 3.5.
TEST(PaneModeTest, AnUnknownModeChangesOnlyTheModeNumber)
{
    WebDlgSettings settings = SettingsWithSplit(1, 286, 286);
    double saved = 2.0;
    double zoom = 3.5;
    EXPECT_FALSE(ApplyPaneMode(5, settings, saved, &zoom, false));
    EXPECT_EQ(settings.ThePaneMode, 5);
    EXPECT_TRUE(settings.bWebPaneShown);
    EXPECT_EQ(settings.SplitX, 286);
    EXPECT_EQ(zoom, 3.5);
}

// Each row: the state, then the expected enable of buttons 11 to 19 (-1 untouched)
// and the check marks of 15 and 17.
struct ButtonCase {
    const char* name;
    BarButtonInput input;
    int enabled[9];
    bool quickTabChecked;
    bool graphChecked;
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};

BarButtonInput LoadedPage(int paneMode)
{
    BarButtonInput input;
    input.paneMode = paneMode;
    input.hasCurrentTab = true;
    input.pageToBookmark = true;
    input.tabsEmpty = false;
    input.canGoBack = true;
    return input;
}

BarButtonInput PageOnItsWay()
{
    BarButtonInput input = LoadedPage(1);
    input.pageToBookmark = false;
    return input;
}

class BarButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(BarButtonTest, BrowserButtonsFollowTheWebWindow)
{
    const ButtonCase& c = GetParam();
    const auto buttons = BrowserBarButtons(c.input);
    for (int i = 0; i < 9; ++i) {
        const BarButtonState& state = buttons[11 + i];
        // A negative entry wants the optional empty. Otherwise it must hold the value, since an
        // empty optional equals neither true nor false.
        if (c.enabled[i] < 0)
            EXPECT_FALSE(state.enabled.has_value()) << c.name << " button " << 11 + i;
        else
            EXPECT_EQ(state.enabled, c.enabled[i] != 0) << c.name << " button " << 11 + i;
    }
    EXPECT_EQ(buttons[15].checked, c.quickTabChecked) << c.name;
    EXPECT_EQ(buttons[17].checked, c.graphChecked) << c.name;
    // The pane-mode buttons are the picture window's own.
    for (int i : {0, 2, 4})
        EXPECT_FALSE(buttons[i].enabled.has_value() || buttons[i].checked.has_value()) << c.name;
}

BarButtonInput Docked()
{
    BarButtonInput input = LoadedPage(1);
    input.graphOpen = true;
    input.graphDocked = true;
    input.naviDocking = true;
    return input;
}

BarButtonInput QuickTabOn()
{
    BarButtonInput input = LoadedPage(1);
    input.quickTab = true;
    return input;
}

// Docking is set without an open graph, so buttons 13 and 19 stay enabled, unlike in Docked().
BarButtonInput NoTabs()
{
    BarButtonInput input;
    input.naviDocking = true;
    return input;
}

// Three changes from the split row show in three buttons: going forward enables 12, closed pages
// enable 18, and mode 2 disables 16.
BarButtonInput WithClosedPages()
{
    BarButtonInput input = LoadedPage(2);
    input.closedPagesEmpty = false;
    input.canGoForward = true;
    return input;
}

INSTANTIATE_TEST_SUITE_P(States, BarButtonTest, ::testing::Values(
    //                           11 12 13 14 15 16 17 18 19
    ButtonCase{"split", LoadedPage(1), {1, 0, 1, 1, 1, 1, 1, 0, 1}, false, false},
    // Bookmarking needs the picture window beside the page, and a page.
    ButtonCase{"browser only", WithClosedPages(), {1, 1, 1, 1, 1, 0, 1, 1, 1}, false, false},
    ButtonCase{"page on its way", PageOnItsWay(), {1, 0, 1, 1, 1, 0, 1, 0, 1}, false, false},
    // The docked graph covers the page: the page buttons go, the graph stays checked.
    ButtonCase{"docked", Docked(), {0, 0, 0, 0, 0, 0, 1, 0, 0}, false, true},
    // While quick-tab mode is on its button keeps its enabled state.
    ButtonCase{"quick tab", QuickTabOn(), {1, 0, 1, 1, -1, 1, 1, 0, 1}, true, false},
    ButtonCase{"no tabs, graph docking", NoTabs(), {0, 0, 1, 0, 0, 0, 0, 0, 1}, false, false}));

// A plain TEST can share the suite name because the parameterised runs are registered as
// States/BarButtonTest. Button 3 must hold false, not be left empty.
TEST(BarButtonTest, PictureButtonsFollowThePaneModeAndTheKeywordPaneStaysOff)
{
    for (int mode : {0, 1, 2}) {
        BarButtonInput input = LoadedPage(mode);
        const auto buttons = BrowserBarButtons(input);
        for (int i : {1, 5, 6, 7, 8, 9, 10})
            EXPECT_EQ(buttons[i].enabled, mode != 2) << mode << " button " << i;
        EXPECT_EQ(buttons[3].enabled, false) << mode;
    }
}

}  // namespace
