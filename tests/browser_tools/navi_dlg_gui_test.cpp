/*
 * Drives the graph window with mouse, wheel and key events and checks what they do to a small
 * graph. The window reads the graph, the current tab and the page area from a fake host, and
 * reports what it opens or closes through a callback that the fixture records. Tests therefore
 * change the host's fields to set a scene, then look at the graph, the recorded calls or the
 * window's geometry. The window must be exposed and a tab selected before node positions are used.
 * Later fixtures reuse the same scene for saved window places and for text that must fit.
 */
#include "browser_tools/navi_dlg.h"

#include "common/ui_strings.h"
#include "browser_tools/graph.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "resources/builtin_resources.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/wait_for_value.h"

#include <QDir>

#include <QCursor>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Has a single tab, index 0, and gives null for other indexes. The current tab's URL is that of
// node 0, so node 0 counts as the page being shown. The address bar's URL differs from every
// node's, which lets a test tell which of the two was used.
class FakeGraphHost : public GraphHost {
public:
    Graph graph;
    // The area a docked window takes. Tests change it to act as a web window whose layout has
    // moved on.
    QRect page{0, 0, 600, 400};
    Graph* TabGraph(int index) override { return index == 0 ? &graph : nullptr; }
    int CurrentTabIndex() const override { return 0; }
    std::string CurrentTabUrl() const override { return graph.nodes.empty() ? std::string() : graph.nodes[0].url; }
    bool GetTabTitleByURL(const std::string&, std::string&) const override { return false; }
    // Off unless a test is about bringing the current node into view.
    bool animate = false;
    bool Animate() const override { return animate; }
    HoverPreview* Preview() const override { return nullptr; }
    QRect PageRect() const override { return page; }
    std::vector<std::string> PageLinks(int) override { return {}; }
    std::string AddressUrl() const override { return "http://a/"; }
    void UpdateBarButtons() override {}
};

// A root with a child below it, whose own child lies above the pressed node's row.
class NaviDlgTest : public ::testing::Test {
protected:
    // Runs once per test suite, derived fixtures included, and loads the strings that menus,
    // captions and messages are compared with.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    void SetUp() override
    {
        Graph& graph = host.graph;
        graph.FindFavicon = nullptr;
        graph.nodes.resize(3);
        // Node 2 descends from the root but sits at y = 0, above the root's 5. That separates "all
        // descendants" from "descendants lying lower" when the root is dragged.
        const std::pair<int, int> places[] = {{20, 5}, {20, 150}, {250, 0}};
        for (int i = 0; i < 3; ++i) {
            graph.nodes[size_t(i)].url = "http://a/" + std::to_string(i);
            graph.nodes[size_t(i)].x = places[i].first;
            graph.nodes[size_t(i)].y = places[i].second;
        }
        // Links are indexes into the node list and are entered on both sides, parent and child.
        graph.nodes[1].parents = {0};
        graph.nodes[2].parents = {1};
        graph.nodes[0].children = {1};
        graph.nodes[1].children = {2};
        // Starts as a floating window (the false) at the given place. The callback only notes each
        // code and URL and answers true.
        window = new NaviDlg(&parent, host, [this](int code, const std::string& url) {
            calls.emplace_back(code, url);
            return true;
        }, false, QRect(50, 50, 600, 400));
        parent.resize(800, 600);
        parent.show();
        window->show();
        // Input and positions need a window that is really on the screen. The repaint below then
        // draws the selected tab at once instead of on a later pass of the event loop.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->SelectTab(0);
        window->repaint();
    }

    // In window coordinates and asked afresh on each call, so it follows a node that has moved.
    QPoint Centre(int node) const { return window->NodeBox(node).center(); }

    TempProgramDir programDir;
    FakeGraphHost host;
    QWidget parent;
    NaviDlg* window = nullptr;
    std::vector<std::pair<int, std::string>> calls;
};

TEST_F(NaviDlgTest, APlainDragCarriesTheNodesBelowAndCtrlMovesTheNodeAlone)
{
    const Graph& graph = host.graph;
    // Press, move and release are separate steps because a click at one point would open the node.
    // The drag adds (30, 40) to the graph's coordinates: the root goes from (20, 5) to (50, 45),
    // its child from y = 150 to 190.
    QTest::mousePress(window, Qt::LeftButton, {}, Centre(0));
    QTest::mouseMove(window, Centre(0) + QPoint(30, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, Centre(0) + QPoint(30, 40));
    EXPECT_EQ(graph.nodes[0].x, 50);
    EXPECT_EQ(graph.nodes[1].y, 190);  // the child below came along
    EXPECT_EQ(graph.nodes[2].y, 0);  // the grandchild above the pressed row stayed

    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, Centre(1));
    QTest::mouseMove(window, Centre(1) + QPoint(0, 20));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, Centre(1) + QPoint(0, 20));
    // With Ctrl the child alone moves, from 190 to 210, and the root keeps the 45 it got from the
    // first drag.
    EXPECT_EQ(graph.nodes[1].y, 210);
    EXPECT_EQ(graph.nodes[0].y, 45);
    for (const auto& [code, url] : calls)  // a drag opens nothing
        EXPECT_TRUE(code != kGraphOpenHere && code != kGraphOpenBehind) << url;
}

TEST_F(NaviDlgTest, AClickOpensTheNodeHereAndAMiddleClickBehindStampingItsVisit)
{
    // Forgets whatever was reported while the window was set up, so that the counts below are of
    // clicks only.
    calls.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, Centre(1));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(int(kGraphOpenHere), std::string("http://a/1")));
    QTest::mouseClick(window, Qt::MiddleButton, {}, Centre(2));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::make_pair(int(kGraphOpenBehind), std::string("http://a/2")));
    EXPECT_GT(host.graph.nodes[2].visitTime, 0);
    EXPECT_TRUE(window->isVisible());  // floating, the window stays
}

TEST_F(NaviDlgTest, TheDockButtonDocksOverThePageWhereGClosesTheWindow)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, window->DockButtonRect().center());
    ASSERT_TRUE(window->IsDocked());
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_EQ(window->geometry(), host.page);
    // Becomes null when the window is destroyed. After the key press the fixture's plain pointer
    // can no longer be used to find that out.
    const QPointer<NaviDlg> guard(window);
    calls.clear();
    QTest::keyClick(window, Qt::Key_G);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].first, kGraphClosing);
    // A deletion put off with deleteLater waits for the event loop, which does not run here, so
    // the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// The timer carries the view in steps until the page's node lies 32 pixels inside the
// edge it was beyond.
TEST_F(NaviDlgTest, TheCurrentNodeOutOfViewGlidesIn)
{
    host.animate = true;
    // Moves the pointer off the window first: while it rests there the view is not expected to
    // glide, which the docked test further down relies on.
    QCursor::setPos(window->mapToGlobal(QPoint(-100, -100)));
    // Far to the right of a window 600 pixels wide, so the view has to travel.
    host.graph.nodes[0].x = 2000;
    window->currentUrl = host.CurrentTabUrl();
    ASSERT_TRUE(window->ScrollToCurrentNode());
    // QRect's right() is the last column inside the box. In a window 600 wide that is 567, which
    // leaves columns 568 to 599, 32 pixels, free.
    EXPECT_TRUE(WaitFor([&] { return window->NodeBox(0).right() == window->width() - 33; }))
        << window->NodeBox(0).right();
}

TEST_F(NaviDlgTest, AWheelNotchScrollsTwentyPixels)
{
    const int before = window->PanY();
    // An angle delta of 120 is one notch. The event is sent directly, so it has been handled by
    // the time PanY() is read.
    QWheelEvent wheel(QPointF(100, 100), window->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    EXPECT_EQ(window->PanY(), before + 20);
}

// Right-clicking empty space offers clearing; the pictures go to the page cache first
// and the graph starts again from the address bar's page.
TEST_F(NaviDlgTest, ClearingKeepsThePicturesInTheCacheAndRestartsFromTheShownPage)
{
    // Only this node has a picture, so exactly one file is expected in the cache directory.
    host.graph.nodes[2].thumbnail = LorixImage(4, 4);
    host.graph.nodes[2].hasThumbnail = true;
    // The choice is arranged before the click, since the click is what brings up the menu.
    ChooseFromNextMenu(window, {QString::fromUtf8("全て消去する")});
    // In a window of 600 by 400 this is (450, 340), well away from the three nodes.
    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(window->width() - 150, window->height() - 60));
    ASSERT_EQ(host.graph.nodes.size(), 1u);
    EXPECT_EQ(host.graph.nodes[0].url, "http://a/");
    EXPECT_EQ(host.graph.moveTargetX, 20);
    EXPECT_EQ(host.graph.moveTargetY, 5);
    EXPECT_EQ(QDir(programDir.File(QStringLiteral("GraphCache"))).entryList(QDir::Files).size(), 1);
}

TEST_F(NaviDlgTest, ExpandingAPageWithoutLinksSaysSoAndChangesNothing)
{
    // Collects the message in place of a box that would wait for a user. The fake host returns no
    // links for the page, which leads to the message.
    ScriptedPrompter prompter;
    ChooseFromNextMenu(window, {QString::fromUtf8("HTML リンク抽出展開")});
    QTest::mouseClick(window, Qt::RightButton, {}, Centre(0));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{UiString(62034)});
    EXPECT_EQ(host.graph.nodes.size(), 3u);
}

// Docked, the window first gets whatever page area the web window has before its
// layout; the pointer rests on it, so no glide may be what brings the node into view.
TEST_F(NaviDlgTest, ADockedViewIsLaidOutAgainForTheSizeTheDockGives)
{
    host.animate = true;
    // A first area far too small for the graph. The tab is selected while the window has this
    // size, so the view is laid out for it once before the real size arrives.
    host.page = QRect(0, 0, 120, 60);
    // A second window beside the fixture's, docked from the start. It gets no callback, as this
    // test opens nothing, and goes away before its parent does.
    NaviDlg docked(&parent, host, {}, true, QRect(50, 50, 600, 400));
    docked.currentUrl = host.CurrentTabUrl();
    docked.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&docked));
    docked.SelectTab(0);
    host.page = QRect(10, 20, 600, 400);
    docked.PlaceDocked();
    QCursor::setPos(docked.mapToGlobal(docked.rect().center()));
    ASSERT_EQ(docked.geometry(), host.page);
    const QRect node = docked.NodeBox(0);
    EXPECT_TRUE(docked.rect().contains(node)) << node.x() << "," << node.y();
    // The node must be centred, not merely visible. The distance is the sum of both axes, so 2
    // leaves room for a pixel of rounding on each.
    EXPECT_LE((node.center() - docked.rect().center()).manhattanLength(), 2);
}

// A saved place made on another screen setup or for a larger screen: the window opens
// wholly inside the screen's available area, keeping its size where that fits.
struct FloatingPlaceCase {
    const char* name;
    // A function and not a fixed rectangle, because the screen's size is known only when the test
    // runs.
    QRect (*place)(const QRect& area);
    bool keepsSize;
    friend void PrintTo(const FloatingPlaceCase& c, std::ostream* os) { *os << c.name; }
};
// Takes the parameter through WithParamInterface, since NaviDlgTest already brings in the
// ::testing::Test base.
class NaviDlgPlaceTest : public NaviDlgTest, public ::testing::WithParamInterface<FloatingPlaceCase> {};

TEST_P(NaviDlgPlaceTest, AFloatingWindowOpensWhollyOnTheScreen)
{
    const QRect area = parent.screen()->availableGeometry();
    const QRect saved = GetParam().place(area);
    NaviDlg floating(&parent, host, {}, false, saved);
    floating.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&floating));
    // Measured with the title bar and borders, which geometry() leaves out.
    EXPECT_TRUE(area.contains(floating.frameGeometry()));
    if (GetParam().keepsSize) {
        EXPECT_EQ(floating.size(), saved.size());
    }
    // The exact place is demanded only where it lies 40 pixels clear of every edge. Closer to an
    // edge the window's frame may force it to move.
    if (area.contains(saved.adjusted(-40, -40, 40, 40))) {
        EXPECT_EQ(floating.geometry(), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, NaviDlgPlaceTest, ::testing::Values(
    FloatingPlaceCase{"Inside", [](const QRect& a) { return QRect(a.left() + 100, a.top() + 100, 110, 300); },
                      true},
    FloatingPlaceCase{"HalfBelowTheBottom",
                      [](const QRect& a) { return QRect(a.left() + 10, a.bottom() - 150, 110, 300); }, true},
    FloatingPlaceCase{"BeyondTheRightEdge",
                      [](const QRect& a) { return QRect(a.right() - 50, a.top() + 80, 200, 150); }, true},
    FloatingPlaceCase{"OnNoScreen", [](const QRect& a) { return QRect(a.left() - 5000, a.top() - 5000, 110, 300); },
                      true},
    FloatingPlaceCase{"LargerThanTheScreen", [](const QRect& a) { return a.adjusted(-20, -20, 300, 300); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user reads of the window is whole: the dock button's caption inside its frame
// and the help's lines inside the window, one under the other, every word of the help
// on one of them. The floating default is 110 pixels wide, narrower than a help line.
struct WindowSizeCase {
    QSize size;
    friend void PrintTo(const WindowSizeCase& c, std::ostream* os) { *os << c.size.width() << "x" << c.size.height(); }
};

class NaviDlgTextFitTest : public NaviDlgTest, public ::testing::WithParamInterface<WindowSizeCase> {
protected:
    // Checks the window in its present state, so it is called again after docking. The state's
    // name is added to each failure.
    void ExpectTextsFit(const char* state)
    {
        SCOPED_TRACE(state);
        window->repaint();
        const QFontMetrics metrics(window->font());
        const QRect button = window->DockButtonRect();
        // The button names what it would do next, so its caption changes with the docked state.
        const QString caption = FromCp932(UiString(window->IsDocked() ? 62022 : 62021));
        // Two pixels go to the button's frame, one on each side.
        EXPECT_GE(button.width() - 2, metrics.horizontalAdvance(caption));
        EXPECT_GE(button.height() - 2, metrics.height());
        EXPECT_TRUE(window->rect().contains(button));
        QString shown;
        QRect above;
        for (const auto& [place, line] : window->HelpLines()) {
            EXPECT_TRUE(window->rect().contains(place)) << line.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(line), place.width()) << line.toStdString();
            EXPECT_GE(place.height(), metrics.height());
            // An empty QRect has its bottom at -1, so the first line may start at 0. Each later
            // line must start below the one before.
            EXPECT_GE(place.top(), above.bottom() + 1) << line.toStdString();
            above = place;
            shown += line;
        }
        const QString help = FromCp932(UiString(62027) + UiString(62028));
        // Spaces are left out of the comparison because wrapping may drop them at a line's end.
        // The rest must match, so no word is lost or repeated.
        EXPECT_EQ(shown.remove(u' '), QString(help).remove(u' '));
    }
};

TEST_P(NaviDlgTextFitTest, TheDockButtonAndTheHelpShowWhole)
{
    const QSize size = GetParam().size;
    window->resize(size);
    // The window system may apply a resize later, so the test waits for the size before measuring.
    ASSERT_TRUE(WaitFor([&] { return window->size() == size; }));
    ExpectTextsFit("floating");
    QTest::mouseClick(window, Qt::LeftButton, {}, window->DockButtonRect().center());
    ASSERT_TRUE(window->IsDocked());
    // Docking gives the window the host's page area, so this check runs at 600 by 400 whichever
    // size the case began with.
    ExpectTextsFit("docked");
}

// Tests are named by width alone, so each size added here needs a width of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, NaviDlgTextFitTest,
                         ::testing::Values(WindowSizeCase{QSize(110, 300)}, WindowSizeCase{QSize(600, 400)}),
                         [](const auto& info) { return std::to_string(info.param.size.width()); });

}  // namespace
