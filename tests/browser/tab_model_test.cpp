/*
 * Checks how a browser's list of tabs orders its entries and picks the current one when tabs are
 * added, closed, locked, selected or looked up. Apart from the window title test, each test
 * describes its tabs as short Tab rows, lets MakeTabs turn them into a TabModel, runs commands on
 * it and compares serials, indexes or return values. Insert and close rules are tables of named
 * cases fed to one parameterised body, so a further rule usually needs just another row. Every
 * test builds its own model, so nothing carries over from one to the next.
 */
#include "browser/tab_model.h"
#include "browser/window_title.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tab {
    int serial;
    // Holds the serial of the opening tab, not its index; -1 means it has no opener.
    int opener = -1;
    bool locked = false;
};

// Appends the rows in the background, so list order equals index order, and activates the wanted
// index last. That step cannot be dropped: the first insert into an empty model becomes current
// whatever the flag says, so index 0 would stay current. Cases without tabs pass -1, which matches
// no tab and leaves the model without a current one. Each URL ends in the tab's serial, which the
// lookup test relies on.
TabModel MakeTabs(const std::vector<Tab>& tabs, int current)
{
    TabModel model;
    for (const Tab& tab : tabs)
        model.Insert({tab.serial, tab.opener, tab.locked, "http://x/" + std::to_string(tab.serial), ""}, true, false);
    model.ActivateTab(current);
    return model;
}

std::vector<int> Serials(const TabModel& model)
{
    std::vector<int> serials;
    for (int i = 0; i < model.Count(); ++i)
        serials.push_back(model.GetTab(i)->Serial);
    return serials;
}

std::vector<int> Serials(const std::vector<TabEntry>& tabs)
{
    std::vector<int> serials;
    for (const TabEntry& tab : tabs)
        serials.push_back(tab.Serial);
    return serials;
}

// Returns -1 when there is no current tab; the cases use positive serials, so this cannot be
// mistaken for a tab.
int CurrentSerial(const TabModel& model)
{
    return model.CurrentTab() ? model.CurrentTab()->Serial : -1;
}

}  // namespace

struct InsertCase {
    const char* name;
    std::vector<Tab> tabs;
    int current;
    bool append;
    bool activate;
    // The index Insert must return, which is also where serial 9 stands in the expected order.
    int position;
    std::vector<int> order;
    int currentSerial;
    friend void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }
};

class TabInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(TabInsertTest, PlacesTheTabAndChoosesTheCurrentOne)
{
    const InsertCase& c = GetParam();
    TabModel model = MakeTabs(c.tabs, c.current);
    TabEntry tab;
    // No row in the table uses serial 9, so the new tab is easy to tell apart in the result.
    tab.Serial = 9;
    EXPECT_EQ(model.Insert(tab, c.append, c.activate), c.position);
    EXPECT_EQ(Serials(model), c.order);
    EXPECT_EQ(CurrentSerial(model), c.currentSerial);
}

// With tabs 1, 2, 3 and index 1 current, a tab that is not appended goes to index 2, directly
// right of serial 2. In the background serial 2 stays current. An empty model activates its first
// tab even when asked not to, since it would otherwise hold a tab but have no current one.
INSTANTIATE_TEST_SUITE_P(Cases, TabInsertTest, ::testing::Values(
    InsertCase{"AfterCurrent", {{1}, {2}, {3}}, 1, false, true, 2, {1, 2, 9, 3}, 9},
    InsertCase{"Appended", {{1}, {2}, {3}}, 1, true, true, 3, {1, 2, 3, 9}, 9},
    InsertCase{"InBackground", {{1}, {2}, {3}}, 1, false, false, 2, {1, 2, 9, 3}, 2},
    InsertCase{"AppendedInBackground", {{1}, {2}}, 0, true, false, 2, {1, 2, 9}, 1},
    InsertCase{"FirstTabIsAlwaysActivated", {}, -1, false, false, 0, {9}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    std::vector<Tab> tabs;
    int current;
    bool closes;
    std::vector<int> order;
    int currentSerial;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class TabCloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(TabCloseTest, ChoosesTheNextCurrentTab)
{
    const CloseCase& c = GetParam();
    TabModel model = MakeTabs(c.tabs, c.current);
    // Read before the call, because closing makes another tab current.
    const int closing = CurrentSerial(model);
    const std::optional<TabEntry> closed = model.CloseTab();
    ASSERT_EQ(closed.has_value(), c.closes);
    if (closed) {
        EXPECT_EQ(closed->Serial, closing);
    }
    EXPECT_EQ(Serials(model), c.order);
    EXPECT_EQ(CurrentSerial(model), c.currentSerial);
}

// The opener wins over the neighbours: closing serial 4, opened by 1, selects 1 and not the
// adjacent 3. When the opener is on the right, its index drops by one as the closed tab leaves:
// serial 4 moves from index 3 to 2 and must still be the one selected. Without an opener the right
// neighbour follows, and the left one when the last tab closes.
INSTANTIATE_TEST_SUITE_P(Cases, TabCloseTest, ::testing::Values(
    CloseCase{"OpenerOnTheLeft", {{1}, {2}, {3}, {4, 1}}, 3, true, {1, 2, 3}, 1},
    CloseCase{"OpenerOnTheRight", {{1}, {2, 4}, {3}, {4}}, 1, true, {1, 3, 4}, 4},
    CloseCase{"RightNeighbour", {{1}, {2}, {3}}, 1, true, {1, 3}, 3},
    CloseCase{"LeftNeighbourOfTheLast", {{1}, {2}, {3}}, 2, true, {1, 2}, 2},
    CloseCase{"OnlyTab", {{1}}, 0, true, {}, -1},
    CloseCase{"LockedStays", {{1}, {2, -1, true}}, 1, false, {1, 2}, 2},
    CloseCase{"NoTab", {}, -1, false, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing serial 1 leaves 2, 3, 4. Serial 3 loses its link to the closed tab, while serial 4 keeps
// its link to 3, so just the direct children are changed.
TEST(TabModelTest, ClosingAnOpenerLeavesItsTabsWithoutOne)
{
    TabModel model = MakeTabs({{1}, {2}, {3, 1}, {4, 3}}, 0);
    model.CloseTab();
    EXPECT_EQ(model.GetTab(1)->OpenerSerial, -1);
    EXPECT_EQ(model.GetTab(2)->OpenerSerial, 3);
    EXPECT_EQ(model.FindTabByOpener(1), -1);
}

struct CloseManyCase {
    const char* name;
    std::vector<Tab> tabs;
    int current;
    // A pointer to the close command under test, which lets one body run CloseRight, CloseOthers
    // and CloseAll.
    std::vector<TabEntry> (TabModel::*command)();
    std::vector<int> closed;
    std::vector<int> order;
    int currentSerial;
    friend void PrintTo(const CloseManyCase& c, std::ostream* os) { *os << c.name; }
};

class TabCloseManyTest : public ::testing::TestWithParam<CloseManyCase> {};

TEST_P(TabCloseManyTest, ClosesEveryUnlockedTabMeantAndKeepsTheCurrentOne)
{
    const CloseManyCase& c = GetParam();
    TabModel model = MakeTabs(c.tabs, c.current);
    // Compares order as well as content: the closed tabs are listed from left to right as they
    // stood in the strip.
    EXPECT_EQ(Serials((model.*c.command)()), c.closed);
    EXPECT_EQ(Serials(model), c.order);
    EXPECT_EQ(CurrentSerial(model), c.currentSerial);
}

// Closing a tab selects its opener; the close commands must not then close the
// tabs beside that opener instead of the ones they were asked to close.
INSTANTIATE_TEST_SUITE_P(Cases, TabCloseManyTest, ::testing::Values(
    CloseManyCase{"RightWithOpenerOnTheLeft", {{1}, {2}, {3, 1}, {4}}, 1, &TabModel::CloseRight,
                  {3, 4}, {1, 2}, 2},
    CloseManyCase{"RightSkipsLocked", {{1}, {2}, {3, -1, true}, {4}}, 0, &TabModel::CloseRight,
                  {2, 4}, {1, 3}, 1},
    CloseManyCase{"RightOfTheLast", {{1}, {2}}, 1, &TabModel::CloseRight, {}, {1, 2}, 2},
    CloseManyCase{"OthersWithOpenersOnBothSides", {{1}, {2, 4}, {3}, {4, 1}}, 2, &TabModel::CloseOthers,
                  {1, 2, 4}, {3}, 3},
    CloseManyCase{"OthersPastALockedFirstTab", {{1, -1, true}, {2}, {3}, {4}}, 2, &TabModel::CloseOthers,
                  {2, 4}, {1, 3}, 3},
    CloseManyCase{"OthersKeepsALockedCurrentTab", {{1}, {2, -1, true}, {3}}, 1, &TabModel::CloseOthers,
                  {1, 3}, {2}, 2},
    CloseManyCase{"AllPastALockedFirstTab", {{1, -1, true}, {2}, {3, -1, true}, {4}}, 3, &TabModel::CloseAll,
                  {2, 4}, {1, 3}, 3},
    CloseManyCase{"AllUnlocked", {{1}, {2, 1}, {3}}, 1, &TabModel::CloseAll, {1, 2, 3}, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabModelTest, SelectsNeighboursWithoutWrappingAround)
{
    TabModel model = MakeTabs({{1}, {2}}, 0);
    EXPECT_FALSE(model.SelectLeftTab());
    EXPECT_TRUE(model.SelectRightTab());
    EXPECT_EQ(model.Current(), 1);
    EXPECT_FALSE(model.SelectRightTab());
    EXPECT_TRUE(model.SelectLeftTab());
    EXPECT_EQ(model.Current(), 0);

    // With no tabs, each command must report failure instead of reaching for a current tab.
    TabModel empty;
    EXPECT_FALSE(empty.SelectLeftTab());
    EXPECT_FALSE(empty.SelectRightTab());
    EXPECT_FALSE(empty.ActivateTab(0));
    EXPECT_FALSE(empty.ToggleTabLock());
    EXPECT_FALSE(empty.CurrentLocked());
}

TEST(TabModelTest, ActivatesOnlyExistingTabs)
{
    TabModel model = MakeTabs({{1}, {2}}, 1);
    EXPECT_FALSE(model.ActivateTab(-1));
    EXPECT_FALSE(model.ActivateTab(2));
    EXPECT_EQ(model.Current(), 1);
    // Indexes just outside both ends give a null pointer, so callers can test the result instead
    // of checking the range first.
    EXPECT_EQ(model.GetTab(-1), nullptr);
    EXPECT_EQ(model.GetTab(2), nullptr);
}

TEST(TabModelTest, TogglesTheLockOfTheCurrentTab)
{
    TabModel model = MakeTabs({{1}, {2}}, 1);
    EXPECT_TRUE(model.ToggleTabLock());
    EXPECT_TRUE(model.CurrentLocked());
    EXPECT_FALSE(model.GetTab(0)->bLocked);
    // The lock makes CloseTab return an empty optional and keep the tab; after the second toggle
    // the same call succeeds.
    EXPECT_FALSE(model.CloseTab());
    EXPECT_TRUE(model.ToggleTabLock());
    EXPECT_TRUE(model.CloseTab());
}

TEST(TabModelTest, LooksTabsUpBySerialOpenerAndUrl)
{
    TabModel model = MakeTabs({{5}, {6, 5}, {7, 5}}, 0);
    model.GetTab(1)->Title = "first";
    // Gives two tabs the same URL, so the title lookup below shows that the leftmost match wins.
    // The last lookup adds a trailing slash and finds nothing, as URLs must match exactly.
    model.GetTab(2)->URL = model.GetTab(1)->URL;
    model.GetTab(2)->Title = "second";
    EXPECT_EQ(model.FindTabBySerial(7), 2);
    EXPECT_EQ(model.FindTabBySerial(8), -1);
    EXPECT_EQ(model.FindTabByOpener(5), 1);
    EXPECT_EQ(model.FindTabByOpener(6), -1);
    std::string title;
    EXPECT_TRUE(model.GetTabTitleByURL("http://x/6", &title));
    EXPECT_EQ(title, "first");
    EXPECT_FALSE(model.GetTabTitleByURL("http://x/6/", &title));
}

TEST(WindowTitleTest, FollowsTheCurrentTab)
{
    TabModel model;
    EXPECT_EQ(TitleSetText(model), "WebView - Lorix");
    model.Insert({1, -1, false, "http://news.example/", "News"}, true, true);
    EXPECT_EQ(TitleSetText(model), "News - Lorix");
    // An empty title falls back to the URL; the fixed text at the top is used when there is no
    // current tab.
    model.CurrentTab()->Title.clear();
    EXPECT_EQ(TitleSetText(model), "http://news.example/ - Lorix");
}
