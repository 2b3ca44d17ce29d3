#include "common/frame_panes.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

namespace {

QMenu* OpenPopupMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The program's frame with the real web window and its browser tools, one tab that
// has gone from a first page to a second.
class GestureWebTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        QFile::remove(NativePath(ProgramDir() + "lorix_gesture.dat"));
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));

        m_server.Serve("/first.html", "<html><head><title>first</title></head><body>first</body></html>");
        m_server.Serve("/second.html", "<html><head><title>second</title></head><body>second</body></html>");
        first = m_server.Url("/first.html");
        ASSERT_TRUE(web->OpenURL(first, true, true));
        ASSERT_TRUE(Shows(first));
        ASSERT_TRUE(web->OpenURL(m_server.Url("/second.html"), false, true));
        ASSERT_TRUE(Shows(m_server.Url("/second.html")));
        ASSERT_TRUE(WaitFor([&] { return web->CurrentView()->CanGoBack(); }, 60000));
        input = web->CurrentView()->focusProxy();
        ASSERT_NE(input, nullptr);
    }

    void TearDown() override
    {
        if (QMenu* menu = OpenPopupMenu())
            menu->close();
        ToolsFrameTest::TearDown();
    }

    // A right drag through the offsets from the middle of the page, a move every 12
    // pixels as a hand gives them; the wheel turned by `wheel` notches half-way.
    void RightDrag(const std::vector<QPoint>& corners, int wheel = 0)
    {
        QPoint at = input->rect().center();
        QTest::mousePress(input, Qt::RightButton, {}, at);
        for (size_t i = 0; i < corners.size(); ++i) {
            const QPoint to = input->rect().center() + corners[i];
            const QPoint step = (to - at) / std::max(1, (to - at).manhattanLength() / 12);
            while ((to - at).manhattanLength() > step.manhattanLength() && !step.isNull()) {
                at += step;
                QTest::mouseMove(input, at);
            }
            at = to;
            QTest::mouseMove(input, at);
            if (wheel != 0 && i == corners.size() / 2) {
                QWheelEvent turn(at, input->mapToGlobal(at), {}, QPoint(0, 120 * wheel), Qt::RightButton, {},
                                 Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(input, &turn);
            }
        }
        strokeStatus = StatusText();
        QTest::mouseRelease(input, Qt::RightButton, {}, at);
    }

    std::string StatusText() const
    {
        for (const QLabel* label : frame->statusBar()->findChildren<QLabel*>()) {
            if (label->text().startsWith(QString::fromUtf8("マウスジェスチャ受付:")))
                return label->text().toStdString();
        }
        return {};
    }

    LoopbackHttpServer m_server;
    QPointer<QWidget> input;
    std::string strokeStatus;  // what the status bar said just before the release
    std::string first;
};

// A stroke to the left, drawn in steps as a hand draws it, goes back; the engine's
// context menu, which a right press would open, never comes.
TEST_F(GestureWebTest, RightDragToTheLeftGoesBackWithoutContextMenu)
{
    RightDrag({{-72, 0}});

    EXPECT_TRUE(Shows(first));
    EXPECT_EQ(strokeStatus, "マウスジェスチャ受付:4  back");
    EXPECT_EQ(StatusText(), "");  // the stroke's line ends with it
    QTest::qWait(500);
    EXPECT_EQ(OpenPopupMenu(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A square matches no gesture: the cursor gives way to the red mark for a moment,
// nothing runs and no context menu follows.
TEST_F(GestureWebTest, UnknownStrokeFlashesTheMarkAndRunsNothing)
{
    const std::string second = web->CurrentView()->URL();
    RightDrag({{60, 0}, {60, 60}, {0, 60}, {0, 0}});

    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }));
    EXPECT_EQ(OpenPopupMenu(), nullptr);
    EXPECT_EQ(web->CurrentView()->URL(), second);
    EXPECT_EQ(strokeStatus, "マウスジェスチャ受付:6248  ");
    EXPECT_EQ(StatusText(), "");
}

// The wheel turned up during the drag shows the tab on the left; the stroke then
// runs nothing and no context menu follows.
TEST_F(GestureWebTest, WheelDuringTheDragSwitchesTabsInsteadOfTheStroke)
{
    const std::string second = web->CurrentView()->URL();
    const std::string third = m_server.Url("/first.html?third");
    ASSERT_TRUE(web->OpenURL(third, true, true));
    ASSERT_TRUE(Shows(third));
    ASSERT_TRUE(WaitFor([&] { return (input = web->CurrentView()->focusProxy()) != nullptr; }, 60000));

    RightDrag({{-72, 0}}, 1);

    EXPECT_EQ(web->CurrentView()->URL(), second);
    QTest::qWait(500);
    EXPECT_EQ(OpenPopupMenu(), nullptr);
    EXPECT_EQ(web->CurrentView()->URL(), second);
}

// With gestures switched off the page has the right button to itself.
TEST_F(GestureWebTest, SwitchedOffTheDragIsTheEnginesRightClick)
{
    web->Settings().m_CHECK_MOUSE_GESTURE = false;
    const std::string second = web->CurrentView()->URL();
    RightDrag({{-72, 0}});

    EXPECT_TRUE(WaitFor([] { return OpenPopupMenu() != nullptr; }, 60000));
    EXPECT_EQ(web->CurrentView()->URL(), second);
}

// Without movement the press was only a right click: the page gets it at the release
// and its context menu opens; the tab stays where it was.
TEST_F(GestureWebTest, RightClickWithoutMovementOpensTheContextMenu)
{
    const std::string second = web->CurrentView()->URL();
    const QPoint at = input->rect().center();
    QTest::mousePress(input, Qt::RightButton, {}, at);
    QTest::mouseMove(input, at + QPoint(3, 2));
    QTest::mouseRelease(input, Qt::RightButton, {}, at + QPoint(3, 2));

    EXPECT_TRUE(WaitFor([] { return OpenPopupMenu() != nullptr; }, 60000));
    EXPECT_EQ(web->CurrentView()->URL(), second);
}

// The settings dialog from the Tools menu: a table typed there is in force at once and
// lands in the table file when OK is pressed.
TEST_F(GestureWebTest, TableTypedInTheSettingsDialogIsSavedAndUsed)
{
    std::string caption;
    WhenDialogOpens([&](QDialog* dialog) {
        caption = dialog->windowTitle().toStdString();
        auto* table = dialog->findChild<QPlainTextEdit*>();
        if (table) {
            table->selectAll();
            QTest::keyClicks(table, QStringLiteral("back,6"));
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QMenuBar* bar = frame->menuBar();
    QAction* tools = FindAction(bar->actions(), "ツール(&T)");
    ASSERT_NE(tools, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8("マウスジェスチャ設定...")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools).center());
    ASSERT_TRUE(WaitFor([&] { return !caption.empty() && !QApplication::activeModalWidget(); }, 60000));
    EXPECT_EQ(caption, "マウスジェスチャ設定");

    QFile file(NativePath(ProgramDir() + "lorix_gesture.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("back,6\r\n"));

    RightDrag({{72, 0}});
    EXPECT_TRUE(Shows(first));
}

}  // namespace

namespace {

// Back from a tab's first page, with no tab it was opened from, has nowhere to go.
TEST_F(GestureWebTest, BackWithNowhereToGoFlashesTheMark)
{
    RightDrag({{-72, 0}});
    ASSERT_TRUE(Shows(first));
    ASSERT_TRUE(WaitFor([&] { return !web->CurrentView()->CanGoBack(); }, 60000));
    ASSERT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }));

    RightDrag({{-72, 0}});
    EXPECT_TRUE(WaitFor(
        [] { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BlankCursor; },
        3000));
    EXPECT_EQ(web->CurrentView()->URL(), first);
}

struct CloseCase {
    const char* path;
    bool closes;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.path + 1; }
};
class GestureCloseTest : public GestureWebTest, public ::testing::WithParamInterface<CloseCase> {};

// Down then right closes the tab whose page took the stroke, but not a tab that
// shows a picture, where the stroke is refused.
TEST_P(GestureCloseTest, DownThenRightClosesTheTab)
{
    m_server.Serve(GetParam().path, "<html><body>x</body></html>");
    const std::string url = m_server.Url(GetParam().path);
    ASSERT_TRUE(web->OpenURL(url, true, true));
    ASSERT_TRUE(Shows(url));
    ASSERT_TRUE(WaitFor([&] { return (input = web->CurrentView()->focusProxy()) != nullptr; }, 60000));
    const int tabs = web->Tabs().Count();

    RightDrag({{0, 72}, {72, 72}});

    if (GetParam().closes) {
        EXPECT_TRUE(WaitFor([&] { return web->Tabs().Count() == tabs - 1; }));
    } else {
        EXPECT_TRUE(WaitFor(
            [] { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BlankCursor; },
            3000));
        QTest::qWait(300);
        EXPECT_EQ(web->Tabs().Count(), tabs);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GestureCloseTest, ::testing::Values(
    CloseCase{"/page.html", true},
    CloseCase{"/picture.PNG", false}));

}  // namespace
