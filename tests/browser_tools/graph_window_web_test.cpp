#include "common/frame_panes.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/graph.h"
#include "browser_tools/navi_dlg.h"
#include "library/favicon_lookup.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QImageWriter>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

std::string RedIcon()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(220, 20, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(icon);
    return bytes.toStdString();
}

// The program's frame with the real web window and its browser tools, beside a
// picture window that records what it is asked.
class GraphWindowTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n"
                                   "naviLeft=100\r\nnaviTop=100\r\nnaviRight=600\r\nnaviBottom=500\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web, {}, &picture));
    }

    bool ShowsPage(const std::string& path)
    {
        return Shows(m_server.Url(path));
    }

    // Ctrl+G as the user presses it; the window once it stands with its dock button.
    NaviDlg* OpenGraph()
    {
        QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
        NaviDlg* window = nullptr;
        return WaitFor([&] {
                   return (window = web->findChild<NaviDlg*>()) && window->isVisible()
                          && !window->DockButtonRect().isEmpty();
               }, 60000)
                   ? window
                   : nullptr;
    }

    LoopbackHttpServer m_server;
    FakePicturePane* picture = nullptr;
};

// Ctrl+G opens the graph of the current tab, whose node shows the page's capture; its
// context menu adds the page's plain links as nodes; a click on one opens its page in
// the tab; the graph and the node pictures land on disk.
TEST_F(GraphWindowTest, ExpandedLinksBecomeNodesThatOpenTheirPagesAndAreSaved)
{
    m_server.Serve("/a/index.html", TestPage("Top", "<a href='b.html'>b</a> <a href='c.html'>c</a>"
                                                    " <a href='x.php'>x</a> <a href='b.html#s'>s</a>"));
    m_server.Serve("/a/b.html", TestPage("Bee", "<p>b</p>"));
    m_server.Serve("/a/c.html", TestPage("Sea", "<p>c</p>"));
    m_server.Serve("/a/favicon.ico", RedIcon(), "image/x-icon");
    ASSERT_TRUE(web->OpenURL(m_server.Url("/a/index.html"), true, true));
    ASSERT_TRUE(ShowsPage("/a/index.html"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
    NaviDlg* graphWindow = web->findChild<NaviDlg*>();
    ASSERT_NE(graphWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graphWindow));
    EXPECT_EQ(web->Settings().m_NaviDlg, 1);
    ASSERT_TRUE(WaitFor([&] { return graphWindow->CurrentNode() == 0; }));
    const QRect root = graphWindow->NodeBox(0);
    ASSERT_TRUE(graphWindow->rect().contains(root)) << root.x() << "," << root.y();

    // The tab's capture becomes the picture of the page's node.
    const Graph& graph = *web->CurrentView()->PageGraph();
    EXPECT_TRUE(WaitFor([&] { return graph.nodes[0].hasThumbnail; }, 60000));

    ChooseFromNextMenu(graphWindow, {QString::fromUtf8("HTML リンク抽出展開")});
    QTest::mouseClick(graphWindow, Qt::RightButton, {}, root.center());
    ASSERT_TRUE(WaitFor([&] { return graph.nodes.size() == 3; }, 60000)) << graph.nodes.size();
    EXPECT_EQ(graph.nodes[1].url, m_server.Url("/a/b.html"));
    EXPECT_EQ(graph.nodes[2].url, m_server.Url("/a/c.html"));
    EXPECT_EQ(graph.nodes[1].parents, std::vector<int32_t>{0});

    // The new node is drawn where a click finds it: the window paints its box.
    QTest::qWait(100);
    const QRect bee = graphWindow->NodeBox(1);
    ASSERT_TRUE(graphWindow->rect().contains(bee.center()));
    const QImage shown = graphWindow->grab().toImage();
    EXPECT_EQ(shown.pixelColor(bee.left(), bee.center().y()), QColor(Qt::black));  // its frame
    QTest::mouseClick(graphWindow, Qt::LeftButton, {}, bee.center());
    EXPECT_TRUE(ShowsPage("/a/b.html"));

    // The favicon of the page's folder came from the server into the cache.
    const std::string favicon = ProgramDir() + "FaviconCache\\" +
                                MakeCacheFileName(m_server.Url("/a/favicon.ico"));
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(NativePath(favicon)); }, 60000));

    ASSERT_TRUE(web->FlushWebData());
    EXPECT_TRUE(QFile::exists(
        NativePath(ProgramDir() + "GraphCache\\" + MakeCacheFileName(m_server.Url("/a/index.html")))));
    Graph saved;
    ASSERT_TRUE(saved.Load(0));
    ASSERT_EQ(saved.nodes.size(), 3u);
    EXPECT_EQ(saved.nodes[2].url, m_server.Url("/a/c.html"));

    QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return web->findChild<NaviDlg*>() == nullptr; }));
    EXPECT_EQ(web->Settings().m_NaviDlg, 0);
}

// Whether a row of the picture, between two columns, holds a pixel of the black text.
bool InkInRow(const QImage& image, int y, int left, int right)
{
    for (int x = left; x <= right; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() < 100 && pixel.green() < 100 && pixel.blue() < 100)
            return true;
    }
    return false;
}

// A title longer than a node's box holds keeps the whole lines there is room for: the
// lines beyond it pushed the first and the last line half out of the box. The title
// has capitals only, whose ink never reaches the top or bottom row of a whole line, so
// ink on the box's edge rows is a line cut in two.
TEST_F(GraphWindowTest, ANodeShowsWholeLinesOfATitleLongerThanItsBox)
{
    const std::string title = "ALPHA BRAVO CHARLIE DELTA ECHO FOXTROT HOTEL INDIA KILO LIMA MIKE OSCAR";
    m_server.Serve("/long.html", TestPage(title, "<p>p</p>"));
    ASSERT_TRUE(web->OpenURL(m_server.Url("/long.html"), true, true));
    ASSERT_TRUE(ShowsPage("/long.html"));
    const Graph& graph = *web->CurrentView()->PageGraph();
    ASSERT_TRUE(WaitFor([&] { return !graph.nodes.empty() && graph.nodes[0].title == title; }, 60000));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QCursor::setPos(0, 0);  // away from the node, which a hover would draw larger
    NaviDlg* window = OpenGraph();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window->CurrentNode() == 0; }, 60000));
    const QRect inner = window->NodeBox(0).adjusted(2, 2, -2, -2);
    ASSERT_TRUE(window->rect().contains(inner));

    const QImage shot = window->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    // Right of the square the page's capture takes once it comes, text either way.
    const int left = int((inner.left() + inner.height() + 2) * scale);
    const int right = int((inner.right() + 1) * scale) - 1;
    const int top = int(inner.top() * scale);
    const int bottom = int((inner.bottom() + 1) * scale) - 1;
    bool inked = false;
    for (int y = top; y <= bottom && !inked; ++y)
        inked = InkInRow(shot, y, left, right);
    ASSERT_TRUE(inked) << "no text in the node";
    for (int y : {top, bottom})
        EXPECT_FALSE(InkInRow(shot, y, left, right)) << "a line cut at row " << y << " of " << top << "-" << bottom;
}

}  // namespace

namespace {

// Docked, closed, opened again and undocked: an exit with the window open must find it
// floating, so that it comes back at the next start.
TEST_F(GraphWindowTest, UndockingIsKeptForTheNextStart)
{
    m_server.Serve("/page.html", TestPage("Page", "<p>p</p>"));
    ASSERT_TRUE(web->OpenURL(m_server.Url("/page.html"), true, true));
    ASSERT_TRUE(ShowsPage("/page.html"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    NaviDlg* window = OpenGraph();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, window->DockButtonRect().center());
    ASSERT_TRUE(window->IsDocked());
    QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return web->findChild<NaviDlg*>() == nullptr; }, 60000));
    EXPECT_TRUE(web->Settings().bNaviDocking);

    window = OpenGraph();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsDocked());
    QTest::mouseClick(window, Qt::LeftButton, {}, window->DockButtonRect().center());
    ASSERT_FALSE(window->IsDocked());
    EXPECT_FALSE(web->Settings().bNaviDocking);

    ASSERT_TRUE(web->Settings().Save(Profile(), web->Tabs()));
    WebDlgSettings next;
    next.Load(Profile());
    EXPECT_EQ(next.m_NaviDlg, 1);
    EXPECT_FALSE(next.bNaviDocking);
}

}  // namespace

namespace {

// How the user leaves the graph window before closing the program, and how the next
// start must show it.
enum class GraphAtExit { kDocked, kFloating, kClosed };
struct RestartCase {
    const char* name;
    GraphAtExit atExit;
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class GraphRestartTest : public GraphWindowTest, public ::testing::WithParamInterface<RestartCase> {
protected:
    bool CloseFrame()
    {
        frame->close();
        return WaitFor([&] { return frame.isNull(); }, 60000);
    }

    // Where the user moved the floating window: its size, as the fixture's ini gives
    // it, stays, so only the move tells of the new place.
    const QRect movedPlace{230, 170, 500, 400};
};

// The graph comes back as it was left: floating where it stood, or not at all. Left
// docked, it stays away and leaves the page and the browser's buttons to the user until
// Ctrl+G, which opens it docked over the page, with its node drawn in view at once
// although the pointer rests on it.
TEST_P(GraphRestartTest, GraphComesBackAsItWasLeft)
{
    m_server.Serve("/page.html", TestPage("Page", "<p>p</p>"));
    ASSERT_TRUE(web->OpenURL(m_server.Url("/page.html"), true, true));
    ASSERT_TRUE(ShowsPage("/page.html"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    NaviDlg* window = OpenGraph();
    ASSERT_NE(window, nullptr);
    const GraphAtExit atExit = GetParam().atExit;
    if (atExit == GraphAtExit::kDocked) {
        QTest::mouseClick(window, Qt::LeftButton, {}, window->DockButtonRect().center());
        ASSERT_TRUE(window->IsDocked());
    } else if (atExit == GraphAtExit::kFloating) {
        window->setGeometry(movedPlace);
        ASSERT_TRUE(WaitFor([&] { return window->geometry() == movedPlace; }, 60000));
    } else {
        QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return web->findChild<NaviDlg*>() == nullptr; }, 60000));
    }
    QRect page;
    web->GetPageRect(&page);
    const QPoint pageCentre = web->mapToGlobal(page.center());
    ASSERT_TRUE(CloseFrame());

    // The pointer rests where the docked graph will lie.
    QCursor::setPos(pageCentre);
    ASSERT_TRUE(StartToolsFrame(frame, web, {}, &picture));
    ASSERT_TRUE(Shows(m_server.Url("/page.html")));
    if (atExit != GraphAtExit::kFloating) {
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(web->findChild<NaviDlg*>(), nullptr);
        EXPECT_EQ(web->Settings().m_NaviDlg, 0);
        EXPECT_FALSE(web->IsGraphDocked());
        EXPECT_EQ(web->Settings().bNaviDocking, atExit == GraphAtExit::kDocked);
        if (atExit == GraphAtExit::kClosed)
            return;
        // New tab, refresh and visited pages: a docked graph would grey them.
        for (int button : {13, 14, 19})
            EXPECT_TRUE(picture->enabled[button]) << "button " << button;
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
    }
    ASSERT_TRUE(WaitFor([&] { return (window = web->findChild<NaviDlg*>()) && window->isVisible(); }, 60000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (atExit == GraphAtExit::kFloating) {
        EXPECT_FALSE(window->IsDocked());
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->geometry(), movedPlace);
        return;
    }
    EXPECT_TRUE(window->IsDocked());
    EXPECT_TRUE(web->IsGraphDocked());
    web->GetPageRect(&page);
    ASSERT_TRUE(WaitFor([&] { return window->geometry() == page; }, 60000));
    ASSERT_TRUE(WaitFor([&] { return window->CurrentNode() == 0; }, 60000));
    ASSERT_TRUE(window->rect().contains(QCursor::pos() - window->mapToGlobal(QPoint())));
    const QRect node = window->NodeBox(0);
    EXPECT_TRUE(window->rect().contains(node)) << node.x() << "," << node.y();
}

INSTANTIATE_TEST_SUITE_P(AtExit, GraphRestartTest, ::testing::Values(
    RestartCase{"Docked", GraphAtExit::kDocked},
    RestartCase{"Floating", GraphAtExit::kFloating},
    RestartCase{"Closed", GraphAtExit::kClosed}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh program folder has no graph to show: the frame opens alone.
TEST_F(ToolsFrameTest, FirstStartOpensNoGraphWindow)
{
    ASSERT_TRUE(OpenWebTestIni());
    ASSERT_TRUE(StartToolsFrame(frame, web));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(web->findChild<NaviDlg*>(), nullptr);
}

}  // namespace
