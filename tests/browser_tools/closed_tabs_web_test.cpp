#include "common/frame_panes.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/closed_pages_dlg.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// The program's frame with the real web window and its browser tools.
class ClosedTabsTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));
    }

    LoopbackHttpServer m_server;
};

// The keys go where the desktop sends them: to the widget that has the focus. A
// reopened page must not leave it in a box that takes Ctrl+U as a line edit's key.
void PressOnFocused(Qt::Key key)
{
    QCoreApplication::processEvents();  // what the desktop's event loop does between two keys
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, Qt::ControlModifier);
}

// Three tabs closed in quick succession (within one second, as a user does) come
// back newest first, one per Ctrl+U.
TEST_F(ClosedTabsTest, CtrlUThreeTimesReopensInReverseCloseOrder)
{
    for (const char* name : {"/a.html", "/b.html", "/c.html"}) {
        m_server.Serve(name, std::string("<html><head><title>") + name + "</title></head><body>x</body></html>");
        ASSERT_TRUE(web->OpenURL(m_server.Url(name), true, true));
        ASSERT_TRUE(Shows(m_server.Url(name)));
    }
    std::vector<std::string> closed;
    QObject::connect(web, &WebDlg::TabClosing, web, [&](HtmlView* view) { closed.push_back(view->URL()); });
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const int tabs = web->Tabs().Count();

    for (int i = 0; i < 3; ++i)
        PressOnFocused(Qt::Key_W);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(web->Tabs().Count(), tabs - 3);

    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        PressOnFocused(Qt::Key_U);
        EXPECT_TRUE(Shows(*it)) << *it;
    }
    EXPECT_EQ(web->Tabs().Count(), tabs);

    // Nothing is left to reopen.
    PressOnFocused(Qt::Key_U);
    EXPECT_EQ(web->Tabs().Count(), tabs);
}

// The closed page is chosen from the View menu's window by a click on its cell and
// comes back in a new active tab; the window keeps its place for the next opening.
TEST_F(ClosedTabsTest, ClickInTheClosedPagesWindowOpensThePage)
{
    m_server.Serve("/gone.html", "<html><head><title>Gone</title></head><body>x</body></html>");
    const std::string gone = m_server.Url("/gone.html");
    ASSERT_TRUE(web->OpenURL(gone, true, true));
    ASSERT_TRUE(Shows(gone));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_FALSE(web->CurrentView() && web->CurrentView()->URL() == gone);
    const int tabs = web->Tabs().Count();

    QRect shownAt;
    std::string caption;
    int hoverState = -1;
    bool capturesHeld = false;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* closed = qobject_cast<ClosedPagesDlg*>(dialog);
        if (!closed) {
            dialog->reject();
            return;
        }
        caption = closed->windowTitle().toStdString();
        hoverState = frame->PageHoverState();
        capturesHeld = web->bHistoryDialogOpen;
        shownAt = closed->geometry();
        QTest::mouseMove(closed, QPoint(60, 60));
        QTest::mouseClick(closed, Qt::LeftButton, {}, QPoint(60, 60));
    });
    QMenuBar* bar = frame->menuBar();
    QAction* view = FindAction(bar->actions(), "表示(&V)");
    ASSERT_NE(view, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8("最近閉じたページ...")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());

    EXPECT_TRUE(Shows(gone));
    EXPECT_EQ(web->Tabs().Count(), tabs + 1);
    EXPECT_EQ(caption.rfind("最近閉じたタブ", 0), 0u) << caption;
    EXPECT_EQ(hoverState, kPageHoverModalDialog);
    EXPECT_TRUE(capturesHeld);
    EXPECT_EQ(frame->PageHoverState(), 0);
    EXPECT_FALSE(web->bHistoryDialogOpen);
    const WebDlgRect kept = web->Settings().LatWinRect;
    EXPECT_EQ(QRect(QPoint(kept.left, kept.top), QPoint(kept.right - 1, kept.bottom - 1)), shownAt);
}

// With the settings a new user has, the window shows the closed page as it looked:
// its cell holds the page's colour, not an empty grey box.
TEST_F(ClosedTabsTest, ClosedPagesWindowShowsTheClosedPagesCapture)
{
    m_server.Serve("/blue.html", "<html><head><title>Blue</title></head>"
                                 "<body style='background:#3366cc'>&nbsp;</body></html>");
    const std::string blue = m_server.Url("/blue.html");
    ASSERT_TRUE(web->OpenURL(blue, true, true));
    ASSERT_TRUE(Shows(blue));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_FALSE(web->CurrentView() && web->CurrentView()->URL() == blue);

    QColor centre;
    bool seen = false;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* closed = qobject_cast<ClosedPagesDlg*>(dialog);
        if (closed) {
            QPoint cell(-1, -1);
            for (int y = 0; y < closed->height() && cell.y() < 0; ++y)
                for (int x = 0; x < closed->ClientWidth() && cell.x() < 0; ++x)
                    if (closed->HitTest(QPoint(x, y)) == 0)
                        cell = QPoint(x, y);
            const int half = ClosedPagesDlg::kCellWidth / 2;
            centre = closed->grab().toImage().pixelColor(cell + QPoint(half, half));
            seen = true;
        }
        dialog->reject();
    });
    QMenuBar* bar = frame->menuBar();
    QAction* view = FindAction(bar->actions(), "表示(&V)");
    ASSERT_NE(view, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8("最近閉じたページ...")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
    ASSERT_TRUE(WaitFor([&] { return seen; }, 60000));

    EXPECT_NEAR(centre.red(), 0x33, 8);
    EXPECT_NEAR(centre.green(), 0x66, 8);
    EXPECT_NEAR(centre.blue(), 0xCC, 8);
}

// The user is asked first, the caches named as the user reads paths, with "/" between
// the folders; Yes moves the page and text caches to the trash, which here is a
// temporary folder.
TEST_F(ClosedTabsTest, DeletingTheVisitHistoryFromTheMenuTrashesTheCaches)
{
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString cached = NativePath(ProgramDir() + "TextCache\\002_0000ABCD.dat");
    QDir().mkpath(QFileInfo(cached).path());
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedPrompter prompter;
    prompter.AnswerButton(kIdYes);
    QMenuBar* bar = frame->menuBar();
    QAction* security = FindAction(bar->actions(), "セキュリティ(&S)");
    ASSERT_NE(security, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8("訪問履歴データ削除...")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(security).center());
    ASSERT_TRUE(WaitFor([&] { return !prompter.Messages().empty(); }));

    EXPECT_EQ(prompter.Records()[0].buttons, PromptButtons::kYesNo);
    EXPECT_EQ(prompter.Records()[0].icon, PromptIcon::kQuestion);
    const std::string folder = ToCp932(NativePath(ProgramDir()));
    EXPECT_NE(prompter.Messages()[0].find(folder + "GraphCache/*.dat," + folder + "TextCache/*.dat"), std::string::npos)
        << prompter.Messages()[0];
    EXPECT_EQ(prompter.Messages()[0].find('\\'), std::string::npos) << prompter.Messages()[0];
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(cached); }));
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("Trash/files/002_0000ABCD.dat"))));
    qputenv("XDG_DATA_HOME", previous);
}

}  // namespace
