// The picture window's free view over a small library: the visible set and the
// selection, the arrangement and tool commands through the router with their update
// rules, and the time navigation in the free view and the lists.
#include "picture_view/pointer_rules.h"
#include "platform/command_router.h"
#include "resources/command_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/menu_driving.h"
#include "tests/support/numbered_name.h"

#include <QTest>

#include <algorithm>
#include <ctime>
#include <ostream>

namespace {

class FreeViewWindowTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        router.SetTargets({&web, window.get()});
    }

    // A record at the date in days, on the row below the axis.
    int AddAt(const std::string& path, double date)
    {
        const int index = AddItem(path);
        ChangeRecord(index, [date](PictureRecord& record) {
            record.entry.time = int32_t(date * 86400);
            record.entry.y = -0.2f;
        });
        return index;
    }

    void LookAt(double day)
    {
        SetView(kViewFree, 0);
        window->FreeCamera().centerX = day;
        window->FreeCamera().centerY = 0;
        window->UpdateVisibleItems();
    }

    CommandRouter router;
};

TEST_F(FreeViewWindowTest, AReSortEmptiesTheSelectionAndASecondCallKeepsIt)
{
    AddAt("b.url", 400.3);
    AddAt("a.url", 400.1);
    LookAt(400.2);  // the first call sorts the two into date order
    ASSERT_EQ(window->DrawnItems(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Record(0).path, "a.url");
    window->Selection() = {1};
    window->Db().SetDirty();
    window->UpdateVisibleItems();
    EXPECT_TRUE(window->Selection().empty());
    window->Selection() = {1};
    window->UpdateVisibleItems();
    EXPECT_EQ(window->Selection(), std::vector<int>{1});
}

TEST_F(FreeViewWindowTest, ArrangementsAreEnabledOnlyInTheFreeViewWithASelection)
{
    const int item = AddAt("a.url", 400.0);
    LookAt(400.0);
    EXPECT_FALSE(router.Query(kCmdAlignOnAxis).IsEnabled());
    window->Selection() = {item};
    EXPECT_TRUE(router.Query(kCmdAlignOnAxis).IsEnabled());
    EXPECT_TRUE(router.Query(kCmdAlignOnAxisButton).IsEnabled());
    SetView(kViewFolder, 0);
    EXPECT_FALSE(router.Query(kCmdAlignOnAxis).IsEnabled());
    EXPECT_FALSE(router.Query(kCmdRotateModeButton).IsEnabled());
}

// Lock takes the locked items along; every other command leaves them as they are.
TEST_F(FreeViewWindowTest, LockedItemsStayUnderEveryCommandButUnlock)
{
    const int item = AddAt("a.url", 400.0);
    LookAt(400.0);
    window->Selection() = {item};
    ChangeRecord(item, [](PictureRecord& record) { record.entry.scale = 3; });
    EXPECT_TRUE(router.Execute(kCmdLock));
    EXPECT_TRUE(Record(item).IsLocked());
    EXPECT_TRUE(router.Execute(kCmdResetScale));
    EXPECT_FLOAT_EQ(Record(item).entry.scale, 3);
    EXPECT_TRUE(router.Execute(kCmdUnlock));
    EXPECT_FALSE(Record(item).IsLocked());
    EXPECT_TRUE(router.Execute(kCmdResetScale));
    EXPECT_FLOAT_EQ(Record(item).entry.scale, 1);
}

TEST_F(FreeViewWindowTest, AToolModeWantsASelectionAndTogglesWithItsCheck)
{
    const int item = AddAt("a.url", 400.0);
    LookAt(400.0);
    window->OnRotateMode();
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, UiString(62136));
    EXPECT_EQ(prompts.Records()[0].icon, PromptIcon::kError);
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
    window->Selection() = {item};
    EXPECT_TRUE(router.Execute(kCmdRotateMode));
    EXPECT_EQ(window->MouseMode(), kMouseRotateTool);
    EXPECT_TRUE(router.Query(kCmdRotateModeButton).IsChecked());
    EXPECT_TRUE(router.Execute(kCmdRotateModeButton));
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
    EXPECT_FALSE(router.Query(kCmdRotateModeButton).IsChecked());
}

struct FreeStepCase {
    const char* name;
    int command;
    double centre;  // after the step, from 400
    friend void PrintTo(const FreeStepCase& c, std::ostream* os) { *os << c.name; }
};

class FreeTimeStepTest : public FreeViewWindowTest, public ::testing::WithParamInterface<FreeStepCase> {};

// Items half a day and a day and a half on: the neighbour step skips the first.
TEST_P(FreeTimeStepTest, MovesTheCentreAlongTheAxis)
{
    AddAt("near.url", 400.5);
    AddAt("far.url", 401.5);
    LookAt(400.0);
    EXPECT_TRUE(router.Execute(GetParam().command));
    EXPECT_NEAR(window->FreeCamera().centerX, GetParam().centre, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Commands, FreeTimeStepTest, ::testing::Values(
    FreeStepCase{"WeekOn", kCmdTimeForwardWeek, 407.0},
    FreeStepCase{"MonthOn", kCmdTimeForwardMonth, 430.0},
    FreeStepCase{"NeighbourBeyondTheDay", kCmdStepForward, 401.5},
    // Every record lies after the centre: nothing to step back to.
    FreeStepCase{"NoNeighbourBehind", kCmdStepBackButton, 400.0}));

// Today re-sorts even a library already in date order, which renumbers nothing here
// but would carry no selection across.
TEST_F(FreeViewWindowTest, TodayCentresTheFreeViewOnNowAndLeavesTheListsAlone)
{
    AddAt("a.url", 400.0);
    LookAt(400.0);
    const double before = double(std::time(nullptr)) / 86400.0;
    EXPECT_TRUE(router.Execute(kCmdToday));
    EXPECT_GE(window->FreeCamera().centerX, before);
    EXPECT_LT(window->FreeCamera().centerX, before + 1.0 / 24);
    SetView(kViewFolder, 0);
    window->FreeCamera().centerX = 400.0;
    EXPECT_TRUE(router.Execute(kCmdToday));
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 400.0);
}

// One degree a pixel of the pointer; the tool stays after a drag and ends at a click.
TEST_F(FreeViewWindowTest, TheRotateToolTurnsTheSelectionByThePointer)
{
    const int item = AddAt("a.url", 400.0);
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    LookAt(400.0);
    window->Selection() = {item};
    window->OnRotateMode();
    const QPoint at(window->FreeCamera().WorldToPixelX(400.0), window->FreeCamera().WorldToPixelY(-0.2));
    ASSERT_EQ(window->HitTestItem(at.x(), at.y()), item);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
    QTest::mouseMove(window.get(), at + QPoint(10, 0));
    QTest::mouseMove(window.get(), at + QPoint(30, 5));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at + QPoint(30, 5));
    EXPECT_FLOAT_EQ(Record(item).entry.rotation, 30);
    EXPECT_EQ(window->MouseMode(), kMouseRotateTool);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
    EXPECT_FLOAT_EQ(Record(item).entry.rotation, 30);
}

struct MenuToolCase {
    const char* entry;
    int mode;
    float (*value)(const PictureRecord& record);  // what the tool's drag changes
    friend void PrintTo(const MenuToolCase& c, std::ostream* os) { *os << c.mode; }
};

class MenuToolTest : public FreeViewWindowTest, public ::testing::WithParamInterface<MenuToolCase> {};

// The command runs inside the menu's own event loop, before the right release that
// opened the menu has finished: the tool it starts must outlast that release.
TEST_P(MenuToolTest, TheToolChosenFromTheItemMenuIsTheOneTheNextDragUses)
{
    const int item = AddAt("a.url", 400.0);
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    LookAt(400.0);
    const QPoint at(window->FreeCamera().WorldToPixelX(400.0), window->FreeCamera().WorldToPixelY(-0.2));
    ASSERT_EQ(window->HitTestItem(at.x(), at.y()), item);
    const PictureRecord before = Record(item);

    ChooseFromNextMenu(window.get(), {QString::fromUtf8("編集(&E)"), QString::fromUtf8(GetParam().entry)});
    QTest::mouseClick(window.get(), Qt::RightButton, {}, at);
    ASSERT_EQ(window->MouseMode(), GetParam().mode);

    QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
    QTest::mouseMove(window.get(), at + QPoint(10, 10));
    QTest::mouseMove(window.get(), at + QPoint(20, 20));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at + QPoint(20, 20));
    EXPECT_NE(GetParam().value(Record(item)), GetParam().value(before));
    EXPECT_EQ(Record(item).entry.dayOffset, before.entry.dayOffset);  // the drag moved nothing
    EXPECT_EQ(Record(item).entry.y, before.entry.y);
    EXPECT_EQ(window->MouseMode(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Tools, MenuToolTest, ::testing::Values(
    MenuToolCase{"回転(&R)\tR", kMouseRotateTool, [](const PictureRecord& r) { return float(r.entry.rotation); }},
    MenuToolCase{"拡大縮小(&S)\tS", kMouseScaleTool, [](const PictureRecord& r) { return float(r.entry.scale); }},
    MenuToolCase{"Z値調整(Z)\tZ", kMouseDepthTool, [](const PictureRecord& r) { return float(r.entry.depth); }}));

TEST_F(FreeViewWindowTest, AStepForwardWithNothingBeyondADayStaysPut)
{
    AddAt("near.url", 400.5);
    LookAt(400.0);
    EXPECT_TRUE(router.Execute(kCmdStepForward));
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 400.0);
}

// Where the start ends, in the grid's own columns.
enum class Lands { kAtZero, kOneRowOn, kAtTheLastColumns };

struct ListStepCase {
    const char* name;
    int mode;
    int command;
    int start;
    Lands expected;
    friend void PrintTo(const ListStepCase& c, std::ostream* os) { *os << c.name; }
};

class ListTimeNavigationTest : public FreeViewWindowTest, public ::testing::WithParamInterface<ListStepCase> {};

// Twelve items in the grid the last paint laid out.
TEST_P(ListTimeNavigationTest, PagesTheList)
{
    for (int i = 0; i < 12; ++i)
        AddAt(NumberedName("i", i, ".url"), 400.0 + i);
    SetView(GetParam().mode, 0);
    window->resize(800, 600);
    window->repaint();
    window->Settings().PicStartIndex = GetParam().start;
    const int columns = window->View().Columns;
    ASSERT_GT(columns, 1);
    EXPECT_TRUE(router.Execute(GetParam().command));
    const int expected = GetParam().expected == Lands::kAtZero     ? 0
                         : GetParam().expected == Lands::kOneRowOn ? columns
                                                                   : 12 - columns;
    EXPECT_EQ(window->Settings().PicStartIndex, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ListTimeNavigationTest, ::testing::Values(
    ListStepCase{"NewestYearOnEndsAtTheLastColumns", kViewNewest, kCmdTimeForwardYear, 0, Lands::kAtTheLastColumns},
    ListStepCase{"OldestYearBackStopsAtZero", kViewOldest, kCmdTimeBackYear, 5, Lands::kAtZero},
    ListStepCase{"DirectoryWeekOnIsOneRow", kViewFolder, kCmdTimeForwardWeek, 0, Lands::kOneRowOn}));

}  // namespace
