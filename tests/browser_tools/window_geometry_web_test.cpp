// The program's main window with its real web and picture windows, shown as the program
// shows it at start, and the graph window opened with Ctrl+G: every window lies wholly
// inside the work area of the screen the test runs on, status bar and title bar
// included. The visited-pages window from the View menu, in both languages, shows its
// caption and its day labels whole. CTest runs these once more on screens of
// 1024 x 768, and at scale 2 on 1920 x 1080 and 2048 x 1536.
#include "shell/main_frame.h"
#include "common/program_settings.h"
#include "common/window_placement.h"
#include "browser/web_dlg.h"
#include "browser_tools/navi_dlg.h"
#include "browser_tools/visited_pages_dlg.h"
#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/dialog_builder.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"
#include "tests/support/window_manager.h"
#include "tests/support/wait_for_value.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

class WindowGeometry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepareWebTests(); }

    void SetUp() override
    {
        PreparePictureWindowFolder(WebTestProgramDir());
        InstallPictureWindowResources();
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    // The frame made and shown by the program's own start-up step, over the settings
    // the ini holds once the lines are added to its sections.
    ::testing::AssertionResult Start(std::string_view webDlgLines, const std::vector<std::pair<const char*, int>>& placement,
                                     bool englishResources = false)
    {
        if (!OpenWebTestIni(std::string("ThePaneMode=1\r\n") + std::string(webDlgLines)))
            return ::testing::AssertionFailure() << "no ini";
        for (const auto& [key, value] : placement)
            Profile().WriteInt(kProgramDataSection, key, value);
        FramePanes panes;
        panes.makeWebWindow = [this](ShellServices& shell) -> WebPane* {
            web = new WebDlg(&shell, {});
            WireBrowserTools(web);
            return web;
        };
        panes.makePictureWindow = MakePictureWindow;
        frame = new CMainFrame(panes, englishResources);
        if (!frame->Create())
            return ::testing::AssertionFailure() << "the frame was not made";
        frame->ShowAndStart();
        if (!QTest::qWaitForWindowExposed(frame))
            return ::testing::AssertionFailure() << "the frame did not show";
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame))
            return ::testing::AssertionFailure() << "the frame did not become active";
        return ::testing::AssertionSuccess();
    }

    QRect WorkArea() const { return frame->screen()->availableGeometry(); }

    // The frame, title bar included, and its status bar inside the work area.
    ::testing::AssertionResult FrameFits() const
    {
        const QRect outer = frame->frameGeometry();
        const QStatusBar* status = frame->statusBar();
        const QRect statusPlace(status->mapToGlobal(QPoint(0, 0)), status->size());
        if (!WorkArea().contains(outer))
            return ::testing::AssertionFailure() << "frame " << Describe(outer) << " in " << Describe(WorkArea());
        if (status->isVisible() && !WorkArea().contains(statusPlace))
            return ::testing::AssertionFailure() << "status bar " << Describe(statusPlace);
        return ::testing::AssertionSuccess();
    }

    NaviDlg* PressCtrlG()
    {
        QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
        NaviDlg* window = nullptr;
        const bool shown =
            WaitFor([&] { return (window = web->findChild<NaviDlg*>()) && window->isVisible(); }, 60000);
        return shown && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // For a look at the screen: LORIX_GEOMETRY_SHOTS names a folder for its pictures.
    static void SaveScreen(const char* name)
    {
        const char* folder = std::getenv("LORIX_GEOMETRY_SHOTS");
        QScreen* screen = QGuiApplication::primaryScreen();
        if (folder && screen)
            screen->grabWindow(0).save(QStringLiteral("%1/%2_%3x%4_x%5.png")
                                           .arg(QString::fromLocal8Bit(folder), QString::fromLatin1(name))
                                           .arg(screen->size().width() * screen->devicePixelRatio())
                                           .arg(screen->size().height() * screen->devicePixelRatio())
                                           .arg(screen->devicePixelRatio()));
    }

    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
};

// The first start's frame and the graph window at its default place.
TEST_F(WindowGeometry, AFirstStartAndItsGraphWindowLieInsideTheWorkArea)
{
    ASSERT_TRUE(Start("", {}));
    EXPECT_TRUE(WaitFor([&] { return bool(FrameFits()); }, 60000)) << FrameFits().message();

    NaviDlg* graph = PressCtrlG();
    ASSERT_NE(graph, nullptr);
    ASSERT_FALSE(graph->IsDocked());
    EXPECT_TRUE(WaitFor([&] { return WorkArea().contains(graph->frameGeometry()); }, 60000))
        << Describe(graph->frameGeometry()) << " in " << Describe(WorkArea());
    // The default place is a small window: it keeps its size wherever that fits.
    if (WorkArea().height() >= 400) {
        EXPECT_EQ(graph->size(), QSize(110, 300));
    }
    EXPECT_TRUE(FrameFits()) << FrameFits().message();
    SaveScreen("first_start");
}

// A frame and a graph window saved on a larger screen come back inside this one: the
// frame maximised-sized, the graph window larger than the screen and below it.
TEST_F(WindowGeometry, PlacesSavedOnALargerScreenAreFittedIntoTheWorkArea)
{
    ASSERT_TRUE(Start("naviLeft=1500\r\nnaviTop=900\r\nnaviRight=1900\r\nnaviBottom=2500\r\n",
                      {{"m_LAST_WINDOW_SIZE_AND_POS", 1},
                       {"m_LW_SHOWCMD", kShowNormal},
                       {"m_LW_PTNORMALPOSITIONLEFT", -2},
                       {"m_LW_PTNORMALPOSITIONTOP", 40},
                       {"m_LW_PTNORMALPOSITIONRIGHT", 2042},
                       {"m_LW_PTNORMALPOSITIONBOTTOM", 1550}}));
    EXPECT_TRUE(WaitFor([&] { return bool(FrameFits()); }, 60000)) << FrameFits().message();

    NaviDlg* graph = PressCtrlG();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(WaitFor([&] { return WorkArea().contains(graph->frameGeometry()); }, 60000))
        << Describe(graph->frameGeometry()) << " in " << Describe(WorkArea());
    EXPECT_EQ(graph->width(), 400);
    EXPECT_TRUE(FrameFits()) << FrameFits().message();
    SaveScreen("restored");
}

struct VisitedLanguage {
    const char* name;
    bool english;
    const char* viewMenu;
    const char* visitedPages;
    friend void PrintTo(const VisitedLanguage& language, std::ostream* os) { *os << language.name; }
};

class VisitedPagesGeometry : public WindowGeometry, public ::testing::WithParamInterface<VisitedLanguage> {
protected:
    void SetUp() override
    {
        WindowGeometry::SetUp();
        if (GetParam().english) {
            const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
            QFile::copy(bin.filePath(QStringLiteral("lorix_en.dll")), EnglishModule());
            ASSERT_NE(InstallEnglishResources(), 0);
        }
        LoadUiStrings();
        InitWeekdayNames();
    }

    void TearDown() override
    {
        WindowGeometry::TearDown();
        QFile::remove(EnglishModule());
        InstallBuiltInResources();
        LoadUiStrings();
        InitWeekdayNames();
    }

    static QString EnglishModule() { return WebTestProgramDir().File(QStringLiteral("lorix_en.dll")); }

    // The caption as the window manager shows it, in the desktop's title font, against
    // the title bar's width less the manager's icon and buttons, each about a title bar
    // high: a caption cut short by the bar fails. The manager draws in the screen's
    // pixels, whatever scale the program runs at.
    static ::testing::AssertionResult CaptionWhole(const QWidget* window)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QString caption = window->windowTitle() + QStringLiteral(" \u2014 Lorix");
        const qreal needed = QFontMetricsF(font, window).horizontalAdvance(caption) / window->devicePixelRatioF();
        const int titleBar = window->geometry().top() - window->frameGeometry().top();
        const int room = window->frameGeometry().width() - 4 * titleBar;
        if (needed > room)
            return ::testing::AssertionFailure() << "a caption " << needed << " wide in a title bar with " << room;
        return ::testing::AssertionSuccess();
    }

    // The label's advance, and its ink where that reaches past the advance, inside the
    // place it is drawn flush right in.
    static ::testing::AssertionResult LabelFits(const VisitedPagesDlg& window, const QString& label, const QRect& cell)
    {
        const QFontMetricsF metrics(window.DayLabelFont(), &window);
        const QRectF ink = metrics.boundingRect(label);
        const qreal advance = metrics.horizontalAdvance(label);
        if (std::max(advance, ink.right()) - std::min(0.0, ink.left()) > cell.width())
            return ::testing::AssertionFailure() << ToCp932(label) << ": advance " << advance << ", ink from "
                                                 << ink.left() << " to " << ink.right() << " in " << cell.width();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(VisitedPagesGeometry, TheCaptionAndEveryDayLabelOfTheTimeLineStandWhole)
{
    ASSERT_TRUE(Start("", {}, GetParam().english));
    bool checked = false;
    WhenDialogOpens(
        [&](QDialog* dialog) {
            auto* visited = static_cast<VisitedPagesDlg*>(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(visited));
            EXPECT_TRUE(WaitFor([&] { return bool(CaptionWhole(visited)); }, 10000)) << CaptionWhole(visited).message();
            EXPECT_TRUE(WorkArea().contains(visited->frameGeometry()))
                << Describe(visited->frameGeometry()) << " in " << Describe(WorkArea());
            for (int band = 0; visited->DayLabelCell(band).top() < visited->height(); ++band) {
                const QRect cell = visited->DayLabelCell(band);
                EXPECT_TRUE(LabelFits(*visited, visited->DayLabel(band), cell));
                EXPECT_LE(cell.right(), visited->ClientRight() - 1);
            }
            // Today's labels, and those of every day of a month to come.
            for (int day = 1; day <= 31; ++day)
                for (int weekday = 1; weekday <= 7; ++weekday) {
                    const QString label = QString::number(day).rightJustified(2, u'0') + FromCp932(WeekdayNames[weekday]);
                    EXPECT_TRUE(LabelFits(*visited, label, visited->DayLabelCell(0)));
                }
            SaveScreen(GetParam().english ? "visited_pages_en" : "visited_pages_ja");
            checked = true;
            QTest::mouseClick(ControlById(visited, kVisitedCloseButton), Qt::LeftButton);
        },
        [] {
            auto* visited = qobject_cast<VisitedPagesDlg*>(QApplication::activeModalWidget());
            return visited && visited->isVisible() && !visited->IsLoading();
        },
        30000);
    ChooseFromNextMenu(frame, {QString::fromUtf8(GetParam().visitedPages)});
    QMenuBar* bar = frame->menuBar();
    QAction* view = FindAction(bar->actions(), GetParam().viewMenu);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
    EXPECT_TRUE(WaitFor([&] { return checked; }, 30000));
}

INSTANTIATE_TEST_SUITE_P(Languages, VisitedPagesGeometry,
                         ::testing::Values(VisitedLanguage{"Japanese", false, "表示(&V)", "最近訪問したページ..."},
                                           VisitedLanguage{"English", true, "&View", "Recently Visited Pages..."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window manager takes the display only once the frame shows, as a manager slowed
// by a busy machine decorates a window long after the program mapped it. The frame is
// fitted the moment its margins become known, and a size the user gives it afterwards
// stays. A test of its own, because it starts the manager itself on a display that has
// none.
class LateWindowManager : public WindowGeometry {
protected:
    void TearDown() override
    {
        manager.terminate();
        manager.waitForFinished(10000);
        WindowGeometry::TearDown();
    }

    ::testing::AssertionResult StartManager()
    {
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager.waitForStarted(10000))
            return ::testing::AssertionFailure() << "openbox did not start";
        if (!WaitFor([&] { return frame->frameGeometry() != frame->geometry(); }, 30000))
            return ::testing::AssertionFailure() << "the window manager did not decorate the frame";
        return ::testing::AssertionSuccess();
    }

    // What a pager asks of the window manager for the user: the frame's outer corner and
    // the size of its inside.
    void AskWindowManagerToPlace(const QRect& place) const
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const qreal ratio = frame->devicePixelRatio();
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(frame->winId());
        event.type = Atom(connection, "_NET_MOVERESIZE_WINDOW");
        // North-west gravity, x, y, width and height given, from a pager.
        event.data.data32[0] = 1 | (0xF << 8) | (2 << 12);
        event.data.data32[1] = uint32_t(place.x() * ratio);
        event.data.data32[2] = uint32_t(place.y() * ratio);
        event.data.data32[3] = uint32_t(place.width() * ratio);
        event.data.data32[4] = uint32_t(place.height() * ratio);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
        xcb_disconnect(connection);
    }

    // Asks again until the manager has placed the frame: a request that reaches it while
    // it is still taking the frame over is lost.
    bool PlaceThroughWindowManager(const QRect& place) const
    {
        return WaitFor(
            [&] {
                if (frame->frameGeometry().topLeft() == place.topLeft() && frame->size() == place.size())
                    return true;
                AskWindowManagerToPlace(place);
                return false;
            },
            10000);
    }

    QProcess manager;
};

TEST_F(LateWindowManager, AFrameDecoratedAfterItShowsIsFittedIntoTheWorkArea)
{
    ASSERT_TRUE(Start("", {}));
    ASSERT_TRUE(StartManager());
    EXPECT_TRUE(WaitFor([&] { return bool(FrameFits()); }, 10000)) << FrameFits().message();
    SaveScreen("late_window_manager");

    // The user's size and place, then a move alone: the frame keeps the size.
    const QRect chosen(WorkArea().topLeft() + QPoint(40, 30), WorkArea().size() / 2);
    EXPECT_TRUE(PlaceThroughWindowManager(chosen)) << Describe(frame->frameGeometry()) << " " << Describe(frame->geometry());
    const QRect moved = chosen.translated(20, 10);
    EXPECT_TRUE(PlaceThroughWindowManager(moved)) << Describe(frame->frameGeometry()) << " " << Describe(frame->geometry());
    EXPECT_EQ(frame->size(), chosen.size()) << Describe(frame->geometry());
}

}  // namespace
