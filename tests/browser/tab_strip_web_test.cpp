// The tab strip in the real web window with real pages, driven by real mouse events.
#include "common/frame_panes.h"
#include "common/hover_preview.h"
#include "resources/command_ids.h"
#include "shell/main_frame.h"
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/tab_strip.h"
#include "browser/web_dlg.h"
#include "image/lorix_image.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string TitledPage(const std::string& title)
{
    return TestPage(title, "<p>" + title + "</p>");
}

class RecordingPreview : public HoverPreview {
public:
    bool ShowImage(const std::string&, const LorixImage& image, const std::string& key, int offsetX,
                   int offsetY) override
    {
        shown.push_back(key);
        offsets = QPoint(offsetX, offsetY);
        width = image.Width();
        return true;
    }
    bool ShowFile(const std::string&, const std::string&, int, int) override { return false; }
    void Hide() override { ++hides; }
    void HideIfShowing(const std::string&) override {}

    std::vector<std::string> shown;
    QPoint offsets;
    int width = 0;
    int hides = 0;
};

// The picture window beside the browser, inert but for a button bar as wide as the
// program's, so that the frame's top band is laid out as in the program.
// A picture pane with the settings of the program folder and a bar host of the
// skin's size, as the frame lays them out.
FakePicturePane* MakeStandInPicture(QWidget* parent)
{
    auto* picture = new FakePicturePane(parent);
    picture->settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
    picture->barHost = new QWidget(picture);
    (new QWidget(picture->barHost))->setGeometry(0, 0, 506, 48);
    return picture;
}

ColorRef PixelAt(const QImage& image, const QPoint& point)
{
    return ToColorRef(image.pixelColor(point));
}

class TabStripWebTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareWebTests();
    }

    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("SplitX=200\r\n"));
        for (const char* name : {"One", "Two", "Three", "Four"})
            m_server.Serve(std::string("/") + name + ".html", TitledPage(name));
    }

    void TearDown() override
    {
        delete m_frame.data();
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    WebDlg& OpenWindow(const QStringList& commandLine = {})
    {
        m_dlg = std::make_unique<WebDlg>(nullptr, commandLine);
        m_dlg->resize(1000, 600);
        m_dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        return *m_dlg;
    }

    // The program's own frame around the web window, as the program makes it.
    WebDlg& OpenFrame()
    {
        FramePanes panes;
        panes.makeWebWindow = [](ShellServices& shell) -> WebPane* { return new WebDlg(&shell, {}); };
        panes.makePictureWindow = [](WebPane* web, ShellServices&) -> PicturePane* { return MakeStandInPicture(web->Widget()); };
        m_frame = new CMainFrame(panes);
        EXPECT_TRUE(m_frame->Create());
        m_frame->resize(1200, 700);
        m_frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_frame));
        m_web = static_cast<WebDlg*>(m_frame->WebWindow());
        return *m_web;
    }

    void CloseWindow()
    {
        delete m_frame.data();
        m_web = nullptr;
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The web window under test, alone or in the frame.
    WebDlg* Dlg() const { return m_web ? m_web : m_dlg.get(); }

    std::string Url(const char* name) const { return m_server.Url(std::string("/") + name + ".html"); }

    void OpenPages(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            ASSERT_TRUE(Dlg()->OpenURL(Url(name), true, true));
            const QPointer<HtmlView> view = Dlg()->CurrentView();
            ASSERT_TRUE(WaitFor([&] { return view && view->URL() == Url(name) && view->Title() == name; },
                                        15000))
                << name;
        }
    }

    std::vector<std::string> TabUrls() const
    {
        std::vector<std::string> urls;
        for (int i = 0; i < Dlg()->Tabs().Count(); ++i)
            urls.push_back(Dlg()->Tabs().GetTab(i)->URL);
        return urls;
    }

    // The centre of a tab in the strip's own coordinates.
    QPoint TabCentre(int index) const
    {
        QRect rect;
        EXPECT_TRUE(Dlg()->GetTabRect(index, &rect)) << index;
        return rect.center() - Dlg()->Strip()->pos();
    }

    // A point of the strip right of every tab.
    QPoint EmptyStrip() const { return QPoint(Dlg()->Strip()->width() - 10, 10); }

    // Right-clicks the strip and, in the menu that opens, does what act does with the
    // command's item, opening the submenu that holds it first, as a user would.
    void WithStripMenuItem(const QPoint& point, int command, const std::function<void(QMenu*, QAction*)>& act)
    {
        bool found = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || found)
                return;
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == command) {
                    found = true;
                    act(menu, action);
                    return;
                }
                if (action->menu() && !action->menu()->isVisible()) {
                    for (const QAction* inner : action->menu()->actions()) {
                        if (inner->data().toInt() == command)
                            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    }
                }
            }
        });
        poll.start(50);
        QTest::mouseClick(Dlg()->Strip(), Qt::RightButton, {}, point);
        EXPECT_TRUE(found) << command;
    }

    void ChooseFromStripMenu(const QPoint& point, int command)
    {
        WithStripMenuItem(point, command, [](QMenu* menu, QAction* action) {
            ASSERT_TRUE(action->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
    }

    // Whether the menu shows the command's item checked; the menu is closed unused.
    bool IsCheckedInStripMenu(const QPoint& point, int command)
    {
        bool checked = false;
        WithStripMenuItem(point, command, [&](QMenu*, QAction* action) {
            checked = action->isChecked();
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        return checked;
    }

    LoopbackHttpServer m_server;
    std::unique_ptr<WebDlg> m_dlg;
    QPointer<CMainFrame> m_frame;
    WebDlg* m_web = nullptr;
};

TEST_F(TabStripWebTest, WithoutTabsThePageAreaIsGreyUnderAnEmptyStrip)
{
    WebDlg& dlg = OpenWindow();
    QRect page;
    ASSERT_TRUE(dlg.GetPageRect(&page));
    const QImage image = dlg.grab().toImage();
    EXPECT_EQ(PixelAt(image, page.center()), MakeColorRef(210, 210, 210));
    EXPECT_EQ(PixelAt(image, page.bottomRight() - QPoint(2, 2)), MakeColorRef(210, 210, 210));
    EXPECT_EQ(dlg.Strip()->geometry(), QRect(205, 0, 795, 28));
}

// The user's main road: click a tab to read its page, lock it from the strip's menu,
// and close everything else from the menu of the empty strip.
TEST_F(TabStripWebTest, ClickedTabShowsItsPageAndALockedTabSurvivesCloseAll)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two", "Three"});
    ASSERT_EQ(dlg.Tabs().Current(), 2);

    QTest::mouseClick(dlg.Strip(), Qt::LeftButton, {}, TabCentre(1));
    EXPECT_EQ(dlg.Tabs().Current(), 1);
    EXPECT_TRUE(dlg.GetTab(1)->isVisible());
    EXPECT_FALSE(dlg.GetTab(2)->isVisible());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Two - Lorix"));
    EXPECT_EQ(dlg.Url(), Url("Two"));

    ChooseFromStripMenu(TabCentre(1), kCmdLockTab);
    ASSERT_TRUE(dlg.Tabs().GetTab(1)->bLocked);
    QRect locked;
    ASSERT_TRUE(dlg.GetTabRect(1, &locked));
    const QImage strip = dlg.Strip()->grab().toImage();
    EXPECT_EQ(PixelAt(strip, locked.topLeft() - dlg.Strip()->pos()), kLockedOuterFrame);

    EXPECT_TRUE(IsCheckedInStripMenu(TabCentre(1), kCmdLockTab));
    EXPECT_FALSE(IsCheckedInStripMenu(TabCentre(2), kCmdLockTab));
    QTest::mouseClick(dlg.Strip(), Qt::LeftButton, {}, TabCentre(1));

    ChooseFromStripMenu(EmptyStrip(), kCmdCloseAll);
    EXPECT_EQ(TabUrls(), std::vector<std::string>{Url("Two")});
    EXPECT_EQ(dlg.Tabs().Current(), 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Two - Lorix"));
}

// The window listens to the current tab alone: a page behind renaming itself leaves
// the window's title as it is, and once its tab is clicked the window follows it and
// no longer the tab it left.
TEST_F(TabStripWebTest, TheWindowTitleFollowsTheCurrentTabAcrossSwitches)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two"});
    const auto rename = [&](int index, const char* title) {
        HtmlView* view = dlg.GetTab(index);
        view->page()->runJavaScript(QStringLiteral("document.title='%1';").arg(QLatin1String(title)));
        return WaitFor([&] { return view->Title() == title; }, 60000);
    };
    ASSERT_TRUE(rename(0, "One renamed"));
    EXPECT_EQ(dlg.Tabs().GetTab(0)->Title, "One renamed");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Two - Lorix"));

    QTest::mouseClick(dlg.Strip(), Qt::LeftButton, {}, TabCentre(0));
    ASSERT_EQ(dlg.Tabs().Current(), 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("One renamed - Lorix"));
    ASSERT_TRUE(rename(1, "Two renamed"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("One renamed - Lorix"));
    ASSERT_TRUE(rename(0, "One again"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("One again - Lorix"));
}

// The same road in the program's frame: the tabs lie where the pointer can reach them,
// the frame's title follows, and the menu's commands go through the frame's router.
TEST_F(TabStripWebTest, InTheProgramFrameTabsAreReachableAndTheFrameTitleFollows)
{
    WebDlg& web = OpenFrame();
    OpenPages({"One", "Two", "Three"});
    for (int i = 0; i < 3; ++i) {
        const QPoint centre = web.Strip()->mapToGlobal(TabCentre(i));
        EXPECT_EQ(QApplication::widgetAt(centre), web.Strip()) << i;
    }

    QTest::mouseClick(web.Strip(), Qt::LeftButton, {}, TabCentre(1));
    EXPECT_EQ(web.Tabs().Current(), 1);
    EXPECT_TRUE(web.GetTab(1)->isVisible());
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Two - Lorix"));

    ChooseFromStripMenu(TabCentre(1), kCmdLockTab);
    EXPECT_TRUE(web.Tabs().GetTab(1)->bLocked);
    ChooseFromStripMenu(EmptyStrip(), kCmdCloseAll);
    EXPECT_EQ(TabUrls(), std::vector<std::string>{Url("Two")});
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Two - Lorix"));
}

TEST_F(TabStripWebTest, DraggingTheFirstTabOntoTheThirdReordersForTheNextStartToo)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two", "Three"});
    const QPoint from = TabCentre(0);
    const QPoint to = TabCentre(2);
    QTest::mousePress(dlg.Strip(), Qt::LeftButton, {}, from);
    QTest::mouseMove(dlg.Strip(), (from + to) / 2);
    QTest::mouseMove(dlg.Strip(), to);
    QTest::mouseRelease(dlg.Strip(), Qt::LeftButton, {}, to);
    const std::vector<std::string> reordered{Url("Two"), Url("Three"), Url("One")};
    EXPECT_EQ(TabUrls(), reordered);
    EXPECT_EQ(dlg.Tabs().Current(), 2);
    EXPECT_TRUE(dlg.GetTab(2)->isVisible());

    CloseWindow();
    OpenWindow();
    EXPECT_EQ(TabUrls(), reordered);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Dlg()->GetTab(i)->FadeAlpha(), 1.0) << i;  // reopened tabs are there at once
}

// The tab current before a middle click stays current, whatever the click closed.
TEST_F(TabStripWebTest, MiddleClickClosesTheClickedTabAndKeepsTheCurrentOne)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two", "Three", "Four"});
    dlg.ActivateTab(1);
    dlg.ToggleTabLock();
    dlg.ActivateTab(2);
    auto current = [&] { return dlg.Tabs().CurrentTab()->URL; };

    QTest::mouseClick(dlg.Strip(), Qt::MiddleButton, {}, TabCentre(0));  // left of the current tab
    EXPECT_EQ(TabUrls(), (std::vector<std::string>{Url("Two"), Url("Three"), Url("Four")}));
    EXPECT_EQ(current(), Url("Three"));

    QTest::mouseClick(dlg.Strip(), Qt::MiddleButton, {}, TabCentre(0));  // locked, left of the current tab
    EXPECT_EQ(dlg.Tabs().Count(), 3);
    EXPECT_EQ(current(), Url("Three"));

    QTest::mouseClick(dlg.Strip(), Qt::MiddleButton, {}, TabCentre(2));  // right of the current tab
    EXPECT_EQ(TabUrls(), (std::vector<std::string>{Url("Two"), Url("Three")}));
    EXPECT_EQ(current(), Url("Three"));
    EXPECT_TRUE(dlg.CurrentView()->isVisible());

    QTest::mouseClick(dlg.Strip(), Qt::MiddleButton, {}, EmptyStrip());
    EXPECT_EQ(dlg.Tabs().Count(), 3);
    EXPECT_EQ(dlg.Tabs().GetTab(2)->URL, dlg.HomeURL);
    EXPECT_EQ(dlg.Tabs().Current(), 2);
    // The new tab grows in on the animation timer.
    EXPECT_LT(dlg.GetTab(2)->FadeAlpha(), 1.0);
    EXPECT_TRUE(WaitFor([&] { return dlg.GetTab(2)->FadeAlpha() == 1.0; }));
}

TEST_F(TabStripWebTest, HoverShowsATabsCaptureOnlyAfterStartUpAndOnlyWhereThereIsOne)
{
    WebDlg& dlg = OpenWindow({QString::fromStdString(Url("One")), QString::fromStdString(Url("Two"))});
    RecordingPreview preview;
    dlg.SetPreview(&preview);
    dlg.Settings().bBigImage = true;
    QImage capture(64, 48, QImage::Format_RGB32);
    capture.fill(Qt::blue);
    dlg.GetTab(1)->SetPageCapture(capture);

    // The pointer moves through the display server: the strip sees the move some time
    // after the call that makes it.
    const auto hover = [&](int index) {
        QTest::mouseMove(dlg.Strip(), TabCentre(index));
        return WaitFor([&] { return dlg.Strip()->HoverTab() == index; }, 60000);
    };
    ASSERT_TRUE(hover(1));
    // On a busy machine the window may take longer to show than the start-up lasts;
    // the hold can then no longer be seen, only its end.
    if (dlg.bStartingUp) {
        EXPECT_TRUE(preview.shown.empty());
    }
    ASSERT_TRUE(WaitFor([&] { return !dlg.bStartingUp; }, 60000));
    ASSERT_TRUE(WaitFor([&] { return dlg.Tabs().GetTab(1)->Title == "Two"; }, 60000));
    preview.shown.clear();

    ASSERT_TRUE(hover(0));
    EXPECT_TRUE(preview.shown.empty());  // no capture yet
    const int hidesBefore = preview.hides;
    ASSERT_TRUE(hover(1));
    ASSERT_EQ(preview.shown, std::vector<std::string>{"Two - " + Url("Two")});
    EXPECT_EQ(preview.offsets, QPoint(8, 20));
    // The page's own capture, once its load has ended, takes the place of the one set above.
    EXPECT_EQ(preview.width, dlg.GetTab(1)->PageCapture().width());
    QTest::mouseClick(dlg.Strip(), Qt::LeftButton, {}, TabCentre(1));
    EXPECT_GT(preview.hides, hidesBefore);
    dlg.SetPreview(nullptr);
}

TEST_F(TabStripWebTest, AutomaticRefreshReloadsOnceThePeriodHasPassedOnTheWindowsClock)
{
    std::int64_t now = 4294967296LL - 2000;  // where 32-bit ticks wrapped
    int clockReads = 0;
    WebDlg& dlg = OpenWindow();
    dlg.Clock = [&] {
        ++clockReads;
        return now;
    };
    // Each pass of the refresh timer reads the clock once and once more for the
    // countdown it repaints; a pass that refreshed nothing shows only there.
    auto waitForRefreshPasses = [&](int passes) {
        const int until = clockReads + 2 * passes;
        ASSERT_TRUE(WaitFor([&] { return clockReads >= until; }, 60000));
    };
    OpenPages({"One"});
    dlg.SetAutoRefresh(15);
    const int loads = m_server.RequestCount("/One.html");

    now += 14999;
    waitForRefreshPasses(2);
    EXPECT_EQ(m_server.RequestCount("/One.html"), loads);

    now += 1;
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/One.html") == loads + 1; }, 60000));
    waitForRefreshPasses(2);
    EXPECT_EQ(m_server.RequestCount("/One.html"), loads + 1);  // not again before another period
    EXPECT_EQ(dlg.GetTab(0)->LastRefreshTick(), now);
}

TEST_F(TabStripWebTest, TheStripMenuSetsATabsAutomaticRefreshAndShowsItChecked)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two"});
    EXPECT_TRUE(IsCheckedInStripMenu(TabCentre(0), kCmdAutoRefreshOff));  // off at first
    ChooseFromStripMenu(TabCentre(0), kCmdAutoRefresh2Minutes);
    EXPECT_EQ(dlg.Tabs().Current(), 0);
    EXPECT_EQ(dlg.GetTab(0)->AutoRefreshSeconds(), 120);
    EXPECT_EQ(dlg.GetTab(1)->AutoRefreshSeconds(), 0);
    EXPECT_TRUE(IsCheckedInStripMenu(TabCentre(0), kCmdAutoRefresh2Minutes));
    EXPECT_FALSE(IsCheckedInStripMenu(TabCentre(0), kCmdAutoRefreshOff));
    EXPECT_TRUE(IsCheckedInStripMenu(TabCentre(1), kCmdAutoRefreshOff));
}

TEST_F(TabStripWebTest, ADoubleClickOnTheEmptyStripReloadsEveryTab)
{
    WebDlg& dlg = OpenWindow();
    OpenPages({"One", "Two"});
    const int one = m_server.RequestCount("/One.html");
    const int two = m_server.RequestCount("/Two.html");
    // The button goes up after the double click, as it does on a real mouse; QTest would
    // otherwise hold it down for every later test.
    QTest::mouseDClick(dlg.Strip(), Qt::LeftButton, {}, EmptyStrip());
    QTest::mouseRelease(dlg.Strip(), Qt::LeftButton, {}, EmptyStrip());
    EXPECT_TRUE(WaitFor(
        [&] { return m_server.RequestCount("/One.html") > one && m_server.RequestCount("/Two.html") > two; },
        10000));
    EXPECT_EQ(dlg.Tabs().Current(), 1);
}

}  // namespace
