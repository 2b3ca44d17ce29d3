// The View menu's floating windows over the real frame on the X display, with a page
// open: what the screen shows of the frame's menu bar and top band must stay what the
// frame draws, while the window stands and after it has gone. The frame composes with
// OpenGL there, and a floating window that made the frame's widgets native left the
// band black and a ghost of the window on it.
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "platform/message_pump.h"
#include "tests/support/wait_for_value.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>

#include <string>

namespace {

struct FloatingWindowCase {
    const char* entry;  // of the View menu, in the built-in tables
    const char* name;
    friend void PrintTo(const FloatingWindowCase& c, std::ostream* os) { *os << c.name; }
};

class FloatingWindowPaintTest : public ToolsFrameTest, public ::testing::WithParamInterface<FloatingWindowCase> {
protected:
    // The share of the frame's pixels that the screen shows as the frame draws them,
    // leaving out `covered` (global) and the page, which the engine draws apart.
    double ShownAsDrawn(const QRect& covered = {}) const
    {
        const QImage drawn = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, origin.x(), origin.y(), frame->width(), frame->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.size() != drawn.size())
            return 0;
        QWidget* page = web->CurrentView();
        const QRegion skipped = QRegion(covered) + QRect(page->mapToGlobal(QPoint(0, 0)), page->size());
        int compared = 0, same = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (skipped.contains(origin + QPoint(x, y)))
                    continue;
                ++compared;
                same += drawn.pixel(x, y) == shown.pixel(x, y);
            }
        }
        return compared ? double(same) / compared : 0;
    }

    // A caret, a hover or the open menu's title may differ; a black band or a ghost of
    // the window differs over a large part.
    bool ShowsTheFrame(const QRect& covered = {}) const
    {
        return WaitFor([&] { return ShownAsDrawn(covered) > 0.95; }, 10000);
    }

    LoopbackHttpServer m_server;
};

TEST_P(FloatingWindowPaintTest, TheFrameKeepsPaintingWhileTheWindowStandsAndAfterItCloses)
{
    ASSERT_TRUE(OpenWebTestIni("m_NaviDlg=0\r\n"));
    ASSERT_TRUE(StartToolsFrame(frame, web));
    m_server.Serve("/p.html", "<html><head><title>P</title></head><body><p>A page.</p></body></html>");
    ASSERT_TRUE(web->OpenURL(m_server.Url("/p.html"), true, true));
    ASSERT_TRUE(Shows(m_server.Url("/p.html")));
    ASSERT_TRUE(ShowsTheFrame()) << "the frame was not shown before the window opened: " << ShownAsDrawn();

    bool exposed = false;
    bool shownMeanwhile = false;
    double meanwhile = 0;
    bool closed = false;
    // The window may fill its list inside its own opening, a busy loop that takes Esc as
    // a stop; act on it once its own event loop runs. It is closed whatever was seen:
    // left open, it would hold the test for ever.
    WhenDialogOpens([&](QDialog* dialog) {
        exposed = QTest::qWaitForWindowExposed(dialog, kWaitMs);
        const QRect covered = dialog->frameGeometry();
        shownMeanwhile = exposed && ShowsTheFrame(covered);
        meanwhile = ShownAsDrawn(covered);
        QTest::keyClick(dialog, Qt::Key_Escape);
        closed = true;
    }, [] { return !IsBusy(); }, 30000);
    QMenuBar* bar = frame->menuBar();
    QAction* view = FindAction(bar->actions(), "表示(&V)");
    ASSERT_NE(view, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8(GetParam().entry)});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
    ASSERT_TRUE(WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, 30000));

    EXPECT_TRUE(exposed);
    EXPECT_TRUE(shownMeanwhile) << "share of the frame shown as drawn: " << meanwhile;
    EXPECT_TRUE(ShowsTheFrame()) << "share of the frame shown as drawn after the close: " << ShownAsDrawn();
}

INSTANTIATE_TEST_SUITE_P(ViewMenu, FloatingWindowPaintTest, ::testing::Values(
    FloatingWindowCase{"最近訪問したページ...", "VisitedPages"},
    FloatingWindowCase{"最近閉じたページ...", "ClosedPages"}));

}  // namespace
