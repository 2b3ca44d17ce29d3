// The picture window under real mouse and key events: selection by click, the drag
// threshold, opening at the release in the list views, the free-view move, the
// splitter, the context menus, the bar buttons, zoom, scrolling and the view reload.
#include "picture_view/title_strip_dlg.h"
#include "picture_view/pointer_rules.h"
#include "platform/native_path.h"
#include "resources/command_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/picture_view/bar_buttons.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>

namespace {

// The items get the indexes 0 to 11. Tests that need a longer list go on adding from kItemCount,
// so their new names and times continue the same sequence.
constexpr int kItemCount = 12;

// The common start of the tests below: a shown 800 by 600 window in the free view with twelve
// shortcut items, painted once so that points on the items can be asked for. A test that needs a
// list view calls Show itself.
class PictureInputTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        // AddUrlItem opens its files for writing in this folder, and QFile creates the file but
        // not the directory, so the folder has to be there before the loop.
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
        for (int i = 0; i < kItemCount; ++i)
            AddUrlItem(i);
        window->SetZoomFromSlider(30);  // thumbnails in a grid
        window->resize(800, 600);
        window->show();
        // The painting and the mouse events need a window that is really on the screen. A fatal
        // failure here makes the framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Show(kViewFree);
        // The free view looks at the middle of the row the items make on the axis.
        window->FreeCamera().centerX = 400.0 + (kItemCount - 1) / 2.0 / 24.0;
        window->FreeCamera().centerY = 0.0;
        // The camera was moved after Show had painted, so the visible items and their hit areas
        // are brought up to date again. Without these two calls the first Centre() of a test could
        // rest on the old camera position.
        window->UpdateVisibleItems();
        window->repaint();
    }

    // Items in date order, an hour apart on the axis, small enough to stand apart in
    // the free view: index i is the item made i-th.
    void AddUrlItem(int i)
    {
        // The two-digit name takes seven characters and the closing null, for example "i07.url".
        // The leading zero makes the order by name the same as the order by index.
        char name[16];
        std::snprintf(name, sizeof name, "i%02d.url", i);
        const std::string url = "http://127.0.0.1/" + std::to_string(i);
        QFile file(NativePath(ProgramDir() + "Favorites\\" + name));
        // A failed ASSERT leaves only this function, so the item is then missing while the
        // caller's loop goes on; the test still counts as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[InternetShortcut]\r\nURL=") + QByteArray::fromStdString(url) + "\r\n");
        // Closing writes the buffered text out, so the shortcut is complete on disk before AddItem
        // puts the item into the list.
        file.close();
        const int index = AddItem(name, kKindFile, url);
        ChangeRecord(index, [i](PictureRecord& record) {
            // The time is in seconds and the view's axis in days: item 0 stands at day 400, item 6
            // at 400.25 and item 11 at about 400.458. The middle of the row is therefore 400 + 5.5
            // / 24, about 400.229, which is the centre SetUp gives the camera.
            record.entry.time = 86400 * 400 + 3600 * i;
            record.entry.scale = 0.15f;
        });
    }

    void Show(int mode)
    {
        window->ChangeViewMode(mode);
        window->repaint();  // loads the thumbnails, which gives the cells their hit areas
    }

    // The point fits the layout at the time of the call. Take it again after a change of mode,
    // size, zoom or scroll position, since a stored point does not follow the cell.
    QPoint Centre(int index) { return CellCentre(*window, index); }

    // Taken from the window's present size, (740, 580) at 800 by 600 and (740, 280) at 800 by 300.
    // ClickSelectionTest asserts that it hits no item in the start layout; a test with another
    // layout relies on the same corner being free.
    QPoint EmptyPoint() const { return QPoint(window->width() - 60, window->height() - 20); }

    // The window keeps the selection in an order of its own, so tests that care only about the
    // members compare this sorted copy. The window's own list stays as it was.
    std::vector<int> SortedSelection() const
    {
        std::vector<int> sorted = window->Selection();
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // Runs the step, which opens a popup menu, and hands the open menu to inspect
    // before it is closed.
    void WithPopup(const std::function<void()>& step, const std::function<void(QMenu&)>& inspect)
    {
        bool seen = false;
        // The timer is set before the step because seen is checked directly after it, with no
        // event processing between them. The callback has to run while the step is still busy,
        // inside the event loop of the open menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no popup, or one that is not a QMenu, seen stays false and the check after the
            // step reports it.
            if (!menu)
                return;
            seen = true;
            inspect(*menu);
            // Closing the menu ends its event loop and lets the step return. An ASSERT that fails
            // in inspect leaves only inspect, so the menu is closed in that case too.
            menu->close();
        });
        step();
        EXPECT_TRUE(seen) << "no menu opened";
    }

    // The text must match in full, with the mnemonic part such as "(&P)". Only the menu's own
    // entries are searched, not those of its submenus, and the result is null when none matches.
    static QAction* ActionOf(QMenu& menu, const char* text)
    {
        for (QAction* action : menu.actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        return nullptr;
    }
};

struct ClickCase {
    const char* name;
    std::vector<int> before;
    int target;  // -1: empty item area
    Qt::KeyboardModifiers keys;
    std::vector<int> after;  // ascending
    // The test framework finds this function by its argument type and prints the case's name in
    // its messages instead of the bytes of the struct. The other case structs below do the same.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class ClickSelectionTest : public PictureInputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSelectionTest, SelectsByTheClickAndItsKeys)
{
    // Selection() gives access to the window's own list, so the start state is set without a click
    // that could have effects of its own.
    window->Selection() = GetParam().before;
    const QPoint point = GetParam().target < 0 ? EmptyPoint() : Centre(GetParam().target);
    // Checks the premise first: the point must hit the wanted item, or nothing (-1) for the empty
    // area. Otherwise a shifted layout would look like a wrong selection rule.
    ASSERT_EQ(window->HitTestItem(point.x(), point.y()), GetParam().target);
    QTest::mouseClick(window.get(), Qt::LeftButton, GetParam().keys, point);
    EXPECT_EQ(SortedSelection(), GetParam().after);
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
}

// In the shift case item 5 is 3 away from item 2 and 4 away from item 9. The range therefore runs
// from 5 to 9, and item 2 stays selected beside it.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickSelectionTest, ::testing::Values(
    // 9 is farther from 5 than 2; 9 is selected already and must not stand twice.
    ClickCase{"ShiftRangeToTheFarEnd", {2, 9}, 5, Qt::ShiftModifier, {2, 5, 6, 7, 8, 9}},
    ClickCase{"CtrlAddsAnItem", {2, 9}, 5, Qt::ControlModifier, {2, 5, 9}},
    ClickCase{"CtrlRemovesASelectedItem", {2, 5, 9}, 5, Qt::ControlModifier, {2, 9}},
    ClickCase{"PlainOnUnselectedSelectsItAlone", {2, 9}, 4, Qt::NoModifier, {4}},
    ClickCase{"PlainOnSelectedKeepsTheSelection", {2, 9}, 9, Qt::NoModifier, {2, 9}},
    ClickCase{"EmptySpaceClears", {2, 9}, -1, Qt::NoModifier, {}},
    ClickCase{"EmptySpaceWithCtrlKeeps", {2, 9}, -1, Qt::ControlModifier, {2, 9}}));

TEST_F(PictureInputTest, ABandSelectsTheItemsItCovers)
{
    const QPoint first = Centre(0);
    const QPoint second = Centre(1);
    const QPoint start(first.x(), first.y() - 10);
    // A band starts only on empty space; a press on an item would begin a move. The press point
    // lies 50 pixels above the centre of item 0, the 10 of start and 40 more.
    ASSERT_EQ(window->HitTestItem(start.x(), start.y() - 40), -1);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start - QPoint(0, 40));
    EXPECT_EQ(window->MouseMode(), kMouseBand);
    // The band reaches from the centre of item 0 to the centre of item 1, so it covers only a part
    // of both. Being touched by the band is enough to be selected.
    QTest::mouseMove(window.get(), second + QPoint(0, 5));
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, second + QPoint(0, 5));
    EXPECT_EQ(SortedSelection(), (std::vector<int>{0, 1}));
}

// The caption goes back to the view's name, and the strip's caption box has no item.
TEST_F(PictureInputTest, AClickOnEmptySpaceShutsTheTitleStripsCaption)
{
    ASSERT_NE(window->TitleStrip(), nullptr);
    QLineEdit* box = window->TitleStrip()->CaptionBox();
    ASSERT_NE(box, nullptr);
    // The box gets a text and is enabled first, so that the click has both states to undo.
    box->setEnabled(true);
    box->setText(QStringLiteral("caption"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, EmptyPoint());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(PictureInputTest, InAListViewAPlainClickOpensAtTheReleaseAndKeysOnlySelect)
{
    Show(kViewNewest);
    window->Selection().clear();
    // The list view has its own order, so the test picks cells by their place in this copied list
    // and not by record index.
    const std::vector<int> drawn = window->DrawnItems();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ControlModifier, Centre(drawn.at(2)));
    // The Ctrl click has selected place 2, and the Shift click adds the range from there to place
    // 4. That makes the three items expected below, and nothing has been opened.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ShiftModifier, Centre(drawn.at(4)));
    EXPECT_TRUE(web.urls.empty());
    EXPECT_EQ(window->Selection().size(), 3u);

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(drawn.at(6)));
    // The plain click replaces the three selected items with the clicked one before it is opened.
    EXPECT_EQ(window->Selection(), std::vector<int>{drawn.at(6)});
    ASSERT_EQ(web.urls.size(), 1u);
    EXPECT_EQ(web.urls[0].url, Record(drawn.at(6)).url);
}

struct ThresholdCase {
    // Applied to x and y alike, so 8 means 8 pixels to the right and 8 down.
    int move;
    bool opens;
    friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.move << "px"; }
};

class DragThresholdTest : public PictureInputTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Seven pixels in each axis are still a click; one more is a drag, which opens nothing.
TEST_P(DragThresholdTest, OpensOnlyAClick)
{
    Show(kViewNewest);
    const QPoint point = Centre(window->DrawnItems().at(1));
    const QPoint moved = point + QPoint(GetParam().move, GetParam().move);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, point);
    // The press alone enters the drag mode, even when the pointer then stays where it is. Whether
    // it was a click or a drag is decided at the release.
    EXPECT_EQ(window->MouseMode(), kMouseDragItems);
    QTest::mouseMove(window.get(), moved);
    // The cursor changes with the first movement, also at 7 pixels, where the release still counts
    // as a click. With no movement there is no cursor to check.
    if (GetParam().move > 0) {
        EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);  // the program's own move cursor
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, moved);
    EXPECT_EQ(web.urls.size(), GetParam().opens ? 1u : 0u);
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
}

INSTANTIATE_TEST_SUITE_P(Moves, DragThresholdTest, ::testing::Values(ThresholdCase{0, true}, ThresholdCase{7, true},
                                                                     ThresholdCase{8, false}));

// The click's release has opened the item already; the double click must not open it again.
TEST_F(PictureInputTest, ADoubleClickInAListViewOpensOnce)
{
    Show(kViewNewest);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, Centre(window->DrawnItems().at(3)));
    EXPECT_EQ(web.urls.size(), 1u);
}

TEST_F(PictureInputTest, AFreeViewDragMovesTheUnlockedSelectedItems)
{
    // Both items are selected but only item 3 may move, so the lock of item 4 has to hold against
    // a drag that begins on another item.
    ChangeRecord(4, [](PictureRecord& record) { record.SetLocked(true); });
    window->Selection() = {3, 4};
    const QPoint from = Centre(3);
    // Forty pixels expressed in the units of the axis at the present zoom. It is worked out before
    // the drag, and the drag must add exactly this much to the item's day offset.
    const double worldStep = window->FreeCamera().PixelsToWorldWidth(40);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    EXPECT_EQ(window->MouseMode(), kMouseMoveItems);
    QTest::mouseMove(window.get(), from + QPoint(40, 0));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_FLOAT_EQ(Record(3).entry.dayOffset, float(worldStep));
    // The pointer moved only sideways, so the height stays 0.
    EXPECT_FLOAT_EQ(Record(3).entry.y, 0.0f);
    EXPECT_FLOAT_EQ(Record(4).entry.dayOffset, 0.0f);
    EXPECT_EQ(window->Selection(), (std::vector<int>{3, 4}));
}

TEST_F(PictureInputTest, TheSplitterDragKeepsThePaneInItsRange)
{
    const int paneWidth = window->FreeCamera().marginLeft;
    ASSERT_GT(paneWidth, 0);
    // Two pixels inside the pane's right edge, where a press takes hold of the splitter and not of
    // a folder row.
    const QPoint strip(paneWidth - 2, window->height() / 2);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, strip);
    EXPECT_EQ(window->MouseMode(), kMouseFolderSplitter);
    QTest::mouseMove(window.get(), strip + QPoint(30, 0));
    EXPECT_EQ(window->FreeCamera().marginLeft, paneWidth + 30);
    QTest::mouseMove(window.get(), strip + QPoint(900, 0));  // would leave no item area
    // The width that is too large is refused as a whole: the pane keeps the last accepted width
    // and does not grow to the greatest possible one.
    EXPECT_EQ(window->FreeCamera().marginLeft, paneWidth + 30);
    QTest::mouseMove(window.get(), QPoint(0, strip.y()));
    QTest::mouseMove(window.get(), QPoint(-300, strip.y()));
    // The pointer holds the splitter 2 pixels left of the edge, so at x = 0 the pane is 2 wide.
    // The further move to -300 does not make it narrower.
    EXPECT_EQ(window->FreeCamera().marginLeft, 2);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(-300, strip.y()));
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
    // The last width is also in the settings, from where the bar's pane button brings it back.
    EXPECT_EQ(window->Settings().windowPoint1_x, 2);
}

struct MenuCase {
    const char* name;
    int mode;
    bool onItem;
    const char* lastEntry;  // tells the three popups apart
    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class ContextMenuTest : public PictureInputTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ContextMenuTest, ARightClickOpensThePopupOfThePlace)
{
    Show(GetParam().mode);
    const int item = window->DrawnItems().at(2);
    const QPoint point = GetParam().onItem ? Centre(item) : EmptyPoint();
    // A selection other than the clicked item makes the effect visible: a right click on an item
    // selects it alone, while one on empty space keeps the selection, unlike a plain left click
    // there.
    window->Selection() = {0, 1};
    WithPopup([&] { QTest::mouseClick(window.get(), Qt::RightButton, {}, point); },
              [&](QMenu& menu) {
                  // back() must not be called on an empty list, so the check ends the inspection
                  // before it.
                  ASSERT_FALSE(menu.actions().isEmpty());
                  EXPECT_EQ(menu.actions().back()->text(), QString::fromUtf8(GetParam().lastEntry));
                  // These two entries are looked up only in the popup of the empty space. The
                  // directory entry is checked only in that view, and the detail entry is disabled
                  // in the free view.
                  if (!GetParam().onItem) {
                      EXPECT_TRUE(ActionOf(menu, "ディレクトリビュー(&P)")->isChecked() == (GetParam().mode == kViewFolder));
                      EXPECT_EQ(ActionOf(menu, "詳細表示(&D)")->isEnabled(), GetParam().mode != kViewFree);
                  }
              });
    if (GetParam().onItem) {
        EXPECT_EQ(window->Selection(), std::vector<int>{item});
        EXPECT_EQ(window->CurrentItem(), item);
    } else {
        EXPECT_EQ(window->Selection(), (std::vector<int>{0, 1}));
    }
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
}

INSTANTIATE_TEST_SUITE_P(Places, ContextMenuTest, ::testing::Values(
    MenuCase{"EmptySpaceOfTheFreeView", kViewFree, false, "更新(&U)"},
    MenuCase{"EmptySpaceOfTheDirectoryView", kViewFolder, false, "更新(&U)"},
    MenuCase{"ItemOfAListView", kViewNewest, true, "キーワードツール"},
    MenuCase{"ItemOfTheFreeView", kViewFree, true, "配置(&A)"}));

TEST_F(PictureInputTest, ARightDragOpensNoMenu)
{
    const QPoint point = EmptyPoint();
    QTest::mousePress(window.get(), Qt::RightButton, {}, point);
    // The move of 20 pixels turns the right click into a drag, so the release must not bring up
    // the popup.
    QTest::mouseMove(window.get(), point - QPoint(0, 20));
    bool opened = false;
    // Set before the release, as in WithPopup. If a menu did open, the callback closes it, so the
    // test fails on its flag and does not hang in the menu's loop.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    QTest::mouseRelease(window.get(), Qt::RightButton, {}, point - QPoint(0, 20));
    // When no menu opens, no event loop has run yet. This lets the timer fire while opened, which
    // the callback holds by reference, still exists and before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

// The library folder's row: a click on its label shows it in the directory view, a
// right click offers the folder's menu, a right click off every row the empty one.
TEST_F(PictureInputTest, TheFolderPaneAnswersClicksAndTheWheel)
{
    // The negative start value means "not found yet" and keeps the outer loop going, since break
    // leaves only the inner one. If nothing is found, the ASSERT after the loops tests (-1, -1)
    // and fails there.
    QPoint label(-1, -1);
    for (int y = window->ClientTop(); y < window->ClientTop() + 40 && label.x() < 0; ++y)
        for (int x = 0; x < window->FreeCamera().marginLeft; ++x)
            if (window->HitTestFolderPane(x, y) == 1) {
                // Three pixels further in each direction, so that the clicks do not land on the
                // very edge of the hit area.
                label = QPoint(x + 3, y + 3);
                break;
            }
    ASSERT_EQ(window->HitTestFolderPane(label.x(), label.y()), 1);

    WithPopup([&] { QTest::mouseClick(window.get(), Qt::RightButton, {}, label); },
              [](QMenu& menu) { EXPECT_NE(ActionOf(menu, "フォルダの中のURLを全て開く"), nullptr); });
    // The path is kept after the menu has closed, which is when it is read here.
    EXPECT_EQ(window->FolderPaneMenuPath(), window->FavoritesFolder());

    const QPoint belowRows(10, window->height() - 10);
    WithPopup([&] { QTest::mouseClick(window.get(), Qt::RightButton, {}, belowRows); },
              [](QMenu& menu) { EXPECT_NE(ActionOf(menu, "何もすることがありません"), nullptr); });

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, label);
    EXPECT_EQ(window->ViewMode(), kViewFolder);
    EXPECT_EQ(window->FolderPaneNode(), 0);

    const double scrolled = window->FreeCamera().folderPaneY;
    // An angle of -120 is one notch towards the user in Qt. The pointer lies over the pane, so the
    // pane scrolls, by 15 for the notch, and not the view beside it.
    QWheelEvent wheel(QPointF(belowRows), QPointF(window->mapToGlobal(belowRows)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &wheel);
    EXPECT_DOUBLE_EQ(window->FreeCamera().folderPaneY, scrolled + 15);
}

// Copying and moving into a folder are not there yet: the drop says that nothing happened.
TEST_F(PictureInputTest, ADropOnTheFolderPaneSaysItDidNothing)
{
    Show(kViewNewest);
    const QPoint from = Centre(window->DrawnItems().at(0));
    const QPoint pane(window->FreeCamera().marginLeft / 2, from.y());
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    // A first short move makes the press a drag, and the next one brings it over the pane. The
    // release there must neither open the item nor stay silent.
    QTest::mouseMove(window.get(), from - QPoint(20, 0));
    QTest::mouseMove(window.get(), pane);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, pane);
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62122)});
    EXPECT_TRUE(web.urls.empty());
    EXPECT_EQ(window->MouseMode(), kMouseIdle);
}

TEST_F(PictureInputTest, BarButtonsActOnThePanesAndTheBrowser)
{
    woxBar& bar = *window->PictureBar();
    const int paneWidth = window->Settings().windowPoint1_x;
    // The first click has to hide the folder pane, so the pane must be on at the start; bit 1 of
    // the pane mode stands for it.
    ASSERT_TRUE(window->Settings().m_PaneMode & 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 1));
    EXPECT_EQ(window->FreeCamera().marginLeft, 0);
    EXPECT_FALSE(bar.Model().Buttons()[1].checked);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 1));
    // Hiding sets the margin to 0 but does not lose the width, so the second click restores the
    // width read at the start.
    EXPECT_EQ(window->FreeCamera().marginLeft, paneWidth);
    EXPECT_TRUE(bar.Model().Buttons()[1].checked);

    // The fake web window is in pane mode 1: only button 2 of the three pane buttons.
    EXPECT_FALSE(bar.Model().Buttons()[0].checked);
    EXPECT_TRUE(bar.Model().Buttons()[2].checked);
    EXPECT_FALSE(bar.Model().Buttons()[4].checked);

    // Button 13 stands twice in the list, so homeTabs must reach 2 while the other counters stop
    // at 1. That shows that a repeated click is passed on again.
    for (int button : {11, 12, 13, 13, 14, 15})
        QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, button));
    EXPECT_EQ(web.backs, 1);
    EXPECT_EQ(web.forwards, 1);
    EXPECT_EQ(web.homeTabs, 2);
    EXPECT_EQ(web.refreshes, 1);
    EXPECT_EQ(web.quickTabToggles, 1);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 6));
    EXPECT_EQ(window->ViewMode(), kViewNewest);
    EXPECT_TRUE(bar.Model().Buttons()[6].checked);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 10));
    EXPECT_EQ(window->Settings().m_DETAIL_REPORT, 1);
}

TEST_F(PictureInputTest, TheWebWindowEnablesTheBrowserButtonsAndEveryButtonHasATip)
{
    woxBar& bar = *window->PictureBar();
    for (int button : {11, 15, 16, 18, 19}) {  // back, quick tabs, the bookmark, the closed and visited pages
        // Off and then on, so both directions are tested whatever state the button had before.
        window->SetBarButtonEnable(button, false);
        EXPECT_FALSE(bar.Model().Buttons()[size_t(button)].enabled) << button;
        window->SetBarButtonEnable(button, true);
        EXPECT_TRUE(bar.Model().Buttons()[size_t(button)].enabled) << button;
    }
    // The loop below relies on this count; with another number of buttons the test stops here.
    ASSERT_EQ(bar.Model().Buttons().size(), 20u);
    for (int button = 0; button < 20; ++button)
        EXPECT_FALSE(bar.TipText(button).isEmpty()) << button;

    const QPoint back = ButtonCentre(bar, 11);
    // The event is sent directly, so there is no waiting for the hover delay. It carries the point
    // in the bar's own coordinates, which picks the button, and on the screen, where the tip
    // appears.
    QHelpEvent help(QEvent::ToolTip, back, bar.mapToGlobal(back));
    QApplication::sendEvent(&bar, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("戻る"));
}

// On a real display a move of the pointer arrives a little later.
bool Eventually(const std::function<bool()>& condition)
{
    return WaitFor(condition, kWaitMs);
}

TEST_F(PictureInputTest, ThePointerMarksTheHotItemAndTheSplitterCursor)
{
    QTest::mouseMove(window.get(), Centre(6));
    EXPECT_TRUE(Eventually([&] { return window->HotItem() == 6; }));
    QTest::mouseMove(window.get(), EmptyPoint());
    EXPECT_TRUE(Eventually([&] { return window->HotItem() == -1; }));
    QTest::mouseMove(window.get(), QPoint(window->FreeCamera().marginLeft - 2, window->height() / 2));
    EXPECT_TRUE(Eventually([&] { return window->cursor().shape() == Qt::SizeHorCursor; }));
    // Back inside the pane and away from its edge, the pointer must get the arrow again and not
    // keep the splitter's cursor.
    QTest::mouseMove(window.get(), QPoint(window->FreeCamera().marginLeft / 2, window->height() - 5));
    EXPECT_TRUE(Eventually([&] { return window->cursor().shape() == Qt::ArrowCursor; }));
}

TEST_F(PictureInputTest, RefreshEmptiesTheSelectionAndResortsTheFreeViewByDate)
{
    window->Db().SortByUrl(false);  // "/9" before "/11": not the order by date
    // The order by URL is descending here: "/9" and "/8" come first, so record 0 is an hour later
    // than record 1. The check makes sure that the refresh has something to put right.
    ASSERT_GT(Record(0).Date(), Record(1).Date());
    // The selection holds indexes, and after the sort 1 and 2 stand for other records. That is why
    // the refresh has to drop it.
    window->Selection() = {1, 2};
    CommandRouter router;
    router.SetTargets({window.get()});
    EXPECT_TRUE(router.Execute(kCmdRefreshView));
    EXPECT_TRUE(window->Selection().empty());
    for (int i = 1; i < window->Db().Count(); ++i)
        EXPECT_LE(Record(i - 1).Date(), Record(i).Date());
}

TEST_F(PictureInputTest, TogglesFlipTheirSettingAndTheirCheck)
{
    CommandRouter router;
    router.SetTargets({window.get()});
    // The loop checks against the state before the command, so it holds whichever panes are on at
    // the start. The two bits are separate flags in one setting.
    for (const auto& [command, bit] : {std::pair{kCmdToggleFolderPane, 1}, std::pair{kCmdToggleKeywordPane, 2}}) {
        const bool before = window->Settings().m_PaneMode & bit;
        EXPECT_TRUE(router.Execute(command));
        EXPECT_EQ(bool(window->Settings().m_PaneMode & bit), !before) << command;
        EXPECT_EQ(router.Query(command).IsChecked(), !before) << command;
    }
    // The detail list has no place in the free view, but the bar button turns it anyway.
    EXPECT_FALSE(router.Query(kCmdToggleDetail).IsEnabled());
    Show(kViewNewest);
    EXPECT_TRUE(router.Execute(kCmdToggleDetail));
    EXPECT_EQ(window->Settings().m_DETAIL_REPORT, 1);
    EXPECT_TRUE(router.Query(kCmdToggleDetail).IsChecked());
}

TEST_F(PictureInputTest, SyncingTheTreeOpensItDownToTheCurrentItemsFolder)
{
    QDir(dir.Path()).mkpath(QStringLiteral("Favorites/deep/er"));
    const int item = AddItem("deep\\er\\x.url", kKindFile);
    // Both panes start hidden. Without a current item the command is still accepted but leaves
    // them so; with one it first has to show the folder pane.
    window->Settings().m_PaneMode = 0;
    CommandRouter router;
    router.SetTargets({window.get()});
    window->SetCurrentItem(-1);
    EXPECT_TRUE(router.Execute(kCmdSyncFolderPane));
    EXPECT_EQ(window->Settings().m_PaneMode, 0);

    window->SetCurrentItem(item);
    EXPECT_TRUE(router.Execute(kCmdSyncFolderPane));
    EXPECT_EQ(window->Settings().m_PaneMode & 1, 1);
    EXPECT_GT(window->FreeCamera().marginLeft, 0);
    FolderNode node;
    ASSERT_TRUE(window->Folders().GetNode(window->FolderPaneNode(), node));
    // The selected node is the innermost folder, not the library folder or "deep", and folder
    // paths end with a backslash.
    EXPECT_EQ(node.path, window->FavoritesFolder() + "deep\\er\\");
}

TEST_F(PictureInputTest, TheZoomPullsTowardsTheOneSelectedItemOrTheClickedPoint)
{
    const double itemX = Record(5).Date();
    window->FreeCamera().centerX = itemX - 0.5;
    window->FreeCamera().centerY = 0.0;
    window->FreeCamera().zoom = 1.0;
    // The camera's fields were written directly, so it is updated before the zoom uses it.
    window->FreeCamera().Update();
    window->Selection() = {5};
    window->ZoomBy(120);
    // The centre was 0.5 days from the item and goes a fifth of the way, 0.1, towards it. The zoom
    // value falls from 1.0 to 0.82, so zooming in means a smaller number.
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, itemX - 0.4);
    EXPECT_DOUBLE_EQ(window->FreeCamera().zoom, 0.82);

    // The click on empty space clears the selection, so no single item can pull any more, and sets
    // the anchor that is used in its place.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, EmptyPoint());
    ASSERT_TRUE(window->AnchorSet());
    const double centre = window->FreeCamera().centerX;
    const double anchor = window->AnchorX();
    window->ZoomBy(-120);
    // The clicked point pulls the centre by 30 percent of the distance, where the selected item
    // pulled by 20. It does so when zooming out as well.
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, centre + (anchor - centre) * 0.3);
}

TEST_F(PictureInputTest, ZoomingInAListStopsAboveTheFloorWithTheCompactList)
{
    Show(kViewNewest);
    CommandRouter router;
    router.SetTargets({window.get()});
    // More steps than the list has room for. The command is still accepted when the zoom can go no
    // lower.
    for (int step = 0; step < 40; ++step)
        EXPECT_TRUE(router.Execute(kCmdZoomIn));
    EXPECT_GT(window->FreeCamera().zoom, 0.4);
    // The limit is 0.4 plus 0.18, the amount one notch took off 1.0 in the test above. From a
    // higher zoom a further step would still have stayed above 0.4.
    EXPECT_LE(window->FreeCamera().zoom, 0.58);
    EXPECT_TRUE(window->IsCompactList());
    EXPECT_TRUE(router.Execute(kCmdZoomOut));
    EXPECT_TRUE(window->IsCompactList());  // still below 0.9
}

struct WheelCase {
    const char* name;
    int mode;
    Qt::KeyboardModifiers keys;
    // Wheel angles sent one after the other; 120 makes a full notch in Qt, and finer devices send
    // smaller parts.
    std::vector<int> deltas;
    bool zooms;
    bool scrolls;
    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }
};

class WheelTest : public PictureInputTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, ScrollsListsAndZoomsTheFreeView)
{
    // With forty items in a window 300 high the list is longer than the window. Twelve items could
    // fit, and then nothing would scroll.
    for (int i = kItemCount; i < 40; ++i)
        AddUrlItem(i);
    window->resize(800, 300);
    Show(GetParam().mode);
    // The list starts at the top, so any start index other than 0 afterwards means that it has
    // scrolled.
    window->Settings().PicStartIndex = 0;
    const double zoom = window->FreeCamera().zoom;
    const QPoint point = EmptyPoint();
    for (int delta : GetParam().deltas) {
        QWheelEvent wheel(QPointF(point), QPointF(window->mapToGlobal(point)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, GetParam().keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &wheel);
    }
    EXPECT_EQ(window->FreeCamera().zoom != zoom, GetParam().zooms);
    EXPECT_EQ(window->Settings().PicStartIndex != 0, GetParam().scrolls);
}

// Three steps of -30 add up to -90 and do nothing; the fourth makes -120 and scrolls. The window
// therefore has to keep the rest from one event to the next.
INSTANTIATE_TEST_SUITE_P(Wheels, WheelTest, ::testing::Values(
    WheelCase{"ListScrolls", kViewNewest, Qt::NoModifier, {-120}, false, true},
    WheelCase{"ListWithAltZooms", kViewNewest, Qt::AltModifier, {-120}, true, false},
    WheelCase{"FreeViewZooms", kViewFree, Qt::NoModifier, {-120}, true, false},
    WheelCase{"SmallStepsBelowANotchDoNothing", kViewNewest, Qt::NoModifier, {-30, -30, -30}, false, false},
    WheelCase{"SmallStepsMakeANotch", kViewNewest, Qt::NoModifier, {-30, -30, -30, -30}, false, true}));

TEST_F(PictureInputTest, BrowserOnlyLeadsBackThroughTheViewCommands)
{
    web.paneMode = 2;
    CommandRouter router;
    // Both the browser and the window are targets, because one command must have an effect on
    // both: the pane mode falls from 2 to 1 and the view changes to the directory.
    router.SetTargets({&web, window.get()});
    EXPECT_TRUE(router.Execute(kCmdFolderView));
    EXPECT_EQ(web.paneMode, 1);
    EXPECT_EQ(window->ViewMode(), kViewFolder);
    EXPECT_TRUE(router.Query(kCmdFolderView).IsChecked());
}

TEST_F(PictureInputTest, AShownScrollBarTakesItsWidthFromTheItemArea)
{
    Show(kViewNewest);  // the free view moves along its axis without one
    window->UpdateScrollBar();
    ASSERT_TRUE(window->VerticalScrollBar()->isHidden());
    EXPECT_EQ(window->FreeCamera().clientWidth, window->width());
    window->resize(800, 100);  // one row of the twelve items
    // Lets the events that the resize has left waiting run before the scroll bar and the item area
    // are read.
    QApplication::processEvents();
    ASSERT_FALSE(window->VerticalScrollBar()->isHidden());
    EXPECT_EQ(window->FreeCamera().clientWidth, window->width() - window->VerticalScrollBar()->width());
    // QRect::right() is the last pixel inside the rectangle, so a bar flush with the window's
    // right edge ends at width() - 1.
    EXPECT_EQ(window->VerticalScrollBar()->geometry().right(), window->width() - 1);
}

// Forty items in a window that shows a few rows: the scroll bar appears and pages.
class PictureScrollTest : public PictureInputTest {
protected:
    void SetUp() override
    {
        PictureInputTest::SetUp();
        for (int i = kItemCount; i < 40; ++i)
            AddUrlItem(i);
        window->resize(800, 300);
        Show(kViewNewest);
        // The number of items, the window size and the view have all changed since the base SetUp,
        // so the bar is worked out anew before the tests read it.
        window->UpdateScrollBar();
    }

    // The ordinal counts from 0, so a row begins at multiples of the column count: with 6 columns
    // 0, 6 and 12 are row starts and 8 is not. at() throws for a start outside the list.
    bool RowStart(int start) { return window->View().GroupOrdinals.at(size_t(start)) % window->View().Columns == 0; }
};

TEST_F(PictureScrollTest, PageDownNearTheEndStopsAtTheLastRowStart)
{
    ASSERT_FALSE(window->VerticalScrollBar()->isHidden());
    // Ten pages are more than the list has, so the later calls press against its end.
    for (int i = 0; i < 10; ++i)
        window->OnVScroll(kScrollPageDown, 0);
    const int start = window->Settings().PicStartIndex;
    EXPECT_LE(start, window->Db().Count() - 1);
    // Together with the check above, the start must lie in the last Columns items. With 40 items
    // in 6 columns that allows 34 to 39, and the row start among them is 36.
    EXPECT_GT(start, window->Db().Count() - 1 - window->View().Columns);
    EXPECT_TRUE(RowStart(start));
    // The start index may be greater than the bar's maximum, and QScrollBar limits its value, so
    // the two are equal only up to that maximum.
    EXPECT_EQ(window->VerticalScrollBar()->value(), std::min(start, window->VerticalScrollBar()->maximum()));
}

TEST_F(PictureScrollTest, KeysScrollAsTheBarDoes)
{
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_TRUE(RowStart(window->Settings().PicStartIndex));
    EXPECT_GT(window->Settings().PicStartIndex, 0);
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_EQ(window->Settings().PicStartIndex, 0);
    QTest::keyClick(window.get(), Qt::Key_Down);
    // One line down is a whole row, so the start moves on by the number of columns and not by one
    // item.
    EXPECT_EQ(window->Settings().PicStartIndex, window->View().Columns);
}

}  // namespace
