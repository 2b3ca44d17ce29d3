#include "browser/web_dlg.h"

#include "common/export_list.h"
#include "resources/command_ids.h"
#include "shell/main_frame.h"
#include "common/frame_panes.h"
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/search_bar.h"
#include "browser/search_services.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/web_fixture.h"
#include "tests/support/fake_panes.h"
#include "tests/support/menu_driving.h"
#include "tests/support/wait_for_value.h"
#include "tests/support/window_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWheelEvent>
#include <QWindow>
#include <QWebEngineSettings>
#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

std::string OpenerPage(const std::string& title, const std::string& popupPath)
{
    return TestPage(title, "<script>window.open('" + popupPath + "');</script>");
}

// Records what the web window asks of the picture window; everything else is inert.
class WebDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareWebTests();
    }

    void SetUp() override { StartWithSettings(""); }

    void TearDown() override
    {
        CloseWindow();
        ExpectNoRefusedHosts();
    }

    // Each test starts from its own "WebDlg" section, so no test reopens another's tabs.
    void StartWithSettings(const std::string& webDlgLines)
    {
        ASSERT_TRUE(OpenWebTestIni(webDlgLines));
    }

    WebDlg& OpenWindow(const QStringList& commandLine = {})
    {
        m_dlg = std::make_unique<WebDlg>(nullptr, commandLine);
        m_dlg->resize(900, 600);
        m_dlg->show();
        return *m_dlg;
    }

    // A picture window the test owns leaves the web window before it goes.
    void CloseWindow()
    {
        for (const QPointer<QWidget>& picture : m_attached) {
            if (picture)
                picture->setParent(nullptr);
        }
        m_attached.clear();
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As in the program, the picture window is a child of the web window; a window
    // of its own would get the platform's frame around it.
    void Attach(FakePicturePane& picture, WebDlg& dlg)
    {
        m_attached.emplace_back(&picture);
        picture.setParent(&dlg);
        picture.show();
        dlg.SetPictureWindow(&picture);
    }

    int CurrentSerial() const
    {
        const TabEntry* tab = m_dlg->Tabs().CurrentTab();
        return tab ? tab->Serial : -1;
    }

    std::string TabUrl(int index) const
    {
        const TabEntry* tab = m_dlg->Tabs().GetTab(index);
        return tab ? tab->URL : std::string();
    }

    bool WaitForTabCount(int count, int timeoutMs = 15000)
    {
        return WaitFor([&] { return m_dlg->Tabs().Count() == count; }, timeoutMs);
    }

    bool OpenAndLoad(const std::string& path, bool newTab)
    {
        if (!m_dlg->OpenURL(m_server.Url(path), newTab, true))
            return false;
        // A page may open a pop-up that becomes current before the page completes.
        const QPointer<HtmlView> view = m_dlg->CurrentView();
        return WaitFor([&] { return view && view->URL() == m_server.Url(path); }, 60000);
    }

    LoopbackHttpServer m_server;
    std::unique_ptr<WebDlg> m_dlg;
    std::vector<QPointer<QWidget>> m_attached;
};

TEST_F(WebDlgTest, StartsWithoutTabsAndWithTheTabCommandsDisabled)
{
    WebDlg& dlg = OpenWindow();
    EXPECT_EQ(dlg.Tabs().Current(), -1);
    const CommandTable& commands = dlg.Commands();
    for (int id : {kCmdCloseTab, kCmdBack, kCmdForward, kCmdRefresh, kCmdStop}) {
        CommandUi ui(id);
        (*commands.FindUpdate(id))(ui);
        EXPECT_FALSE(ui.IsEnabled()) << id;
    }
    CommandUi newTab(kCmdNewTab);
    (*commands.FindUpdate(kCmdNewTab))(newTab);
    EXPECT_TRUE(newTab.IsEnabled());
}

TEST_F(WebDlgTest, EachLineOfTheHandOffFileOpensOneTabAndTheFileIsConsumed)
{
    m_server.Serve("/one.html", TestPage("One"));
    m_server.Serve("/two.html", TestPage("Two"));
    WebDlg& dlg = OpenWindow();
    ExportList secondCopy;
    secondCopy.SetFile(ProgramDir(), "lorix");
    ASSERT_TRUE(secondCopy.HandOver({m_server.Url("/one.html")}));
    ASSERT_TRUE(secondCopy.HandOver({m_server.Url("/two.html")}));

    ASSERT_TRUE(WaitForTabCount(2, 10000));
    EXPECT_EQ(TabUrl(0), m_server.Url("/one.html"));
    EXPECT_EQ(TabUrl(1), m_server.Url("/two.html"));
    EXPECT_EQ(dlg.Tabs().Current(), 1);
    EXPECT_FALSE(secondCopy.Exists());
    // The tick that takes a later line would open the first two again if they were
    // still waiting: only the new line comes.
    ASSERT_TRUE(secondCopy.HandOver({m_server.Url("/one.html#3")}));
    ASSERT_TRUE(WaitForTabCount(3, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Tabs().Count(), 3);
    EXPECT_EQ(TabUrl(2), m_server.Url("/one.html#3"));
}

// The program opens its library once the start page's load has begun: with a page
// to load the call waits for that start (and comes once), without one it comes at once.
TEST_F(WebDlgTest, TheStartPageBeginsLoadingBeforeTheStartGoesOn)
{
    m_server.Serve("/start.html", TestPage("Start"));
    for (const bool withPage : {true, false}) {
        CloseWindow();
        StartWithSettings("");
        const QStringList commandLine =
            withPage ? QStringList{QString::fromStdString(m_server.Url("/start.html"))} : QStringList{};
        // Made hidden, as the program's frame is until the library is open.
        m_dlg = std::make_unique<WebDlg>(nullptr, commandLine);
        HtmlView* view = m_dlg->CurrentView();
        ASSERT_EQ(view != nullptr, withPage);
        bool startedWhenCalled = false;
        int calls = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 calledAfterMs = -1;
        m_dlg->WhenStartPageBegun([&] {
            ++calls;
            calledAfterMs = clock.elapsed();
            startedWhenCalled = view && (view->Busy() || !view->Title().empty());
        });
        if (!withPage) {
            EXPECT_EQ(calls, 1);
            continue;
        }
        EXPECT_EQ(calls, 0) << "the engine starts a load only on the event loop";
        ASSERT_TRUE(WaitFor([&] { return calls > 0; }, 60000));
        // Only a machine too busy to start the load within the bound goes on without it.
        if (calledAfterMs < WebDlg::kStartPageBoundMs) {
            EXPECT_TRUE(startedWhenCalled) << calledAfterMs;
        }
        ASSERT_TRUE(WaitFor([&] { return view->Title() == "Start"; }, 60000));
        EXPECT_EQ(calls, 1);
    }
}

// The program shows its window once the start page has its own title: not while the
// engine still calls the page by its address or the tab only remembers an old title,
// never later than the bound for a page that does not answer, and at once without a
// page. The program asks once the library is open, when the page has mostly come in.
TEST_F(WebDlgTest, TheStartWaitsForThePagesOwnTitleWithinItsBound)
{
    struct Case {
        const char* path;
        const char* title;  // the page's own title once called; empty for none expected
        bool answers;
    };
    // The title comes a little after the page's first bytes, as over a network.
    LoopbackHttpServer::Response titledLater;
    titledLater.body = TestPage("Start");
    titledLater.chunkBytes = 12;
    titledLater.chunkPauseMs = 40;
    m_server.Serve("/titled.html", titledLater);
    m_server.Serve("/untitled.html", "<html><body><p>text</p></body></html>");
    m_server.Hold("/silent.html");
    for (const Case& c : {Case{"/titled.html", "Start", true}, Case{"/untitled.html", "", true},
                          Case{"/silent.html", "", false}, Case{"", "", false}}) {
        SCOPED_TRACE(c.path);
        CloseWindow();
        StartWithSettings("");
        const bool withPage = *c.path != 0;
        const QStringList commandLine =
            withPage ? QStringList{QString::fromStdString(m_server.Url(c.path))} : QStringList{};
        m_dlg = std::make_unique<WebDlg>(nullptr, commandLine);
        HtmlView* view = m_dlg->CurrentView();
        ASSERT_EQ(view != nullptr, withPage);
        if (withPage) {
            view->SetTitle("Remembered");
            QSignalSpy started(view, &HtmlView::LoadStarted);
            QSignalSpy answered(view, &HtmlView::UrlChanged);
            ASSERT_TRUE(WaitFor([&] { return started.count() > 0 && (!c.answers || answered.count() > 0); },
                                        15000));
        }
        int calls = 0;
        QString titleWhenCalled;
        QElapsedTimer clock;
        clock.start();
        qint64 calledAfterMs = -1;
        m_dlg->WhenStartPageTitled([&] {
            ++calls;
            calledAfterMs = clock.elapsed();
            titleWhenCalled = view ? view->page()->title() : QString();
        });
        if (!withPage) {
            EXPECT_EQ(calls, 1);
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return calls > 0; }, 60000));
        // A machine too busy to bring the title within the bound goes on without it.
        if (*c.title && calledAfterMs < WebDlg::kStartTitleBoundMs) {
            EXPECT_EQ(titleWhenCalled.toStdString(), c.title);
        }
        if (!c.answers) {
            EXPECT_GE(calledAfterMs, WebDlg::kStartTitleBoundMs - 1);
        }
        QTest::qWait(WebDlg::kStartTitleBoundMs + 100);
        EXPECT_EQ(calls, 1);
    }
}

// Back and forward without history of their own follow the opener link both ways.
TEST_F(WebDlgTest, BackAndForwardWithoutHistoryMoveBetweenOpenerAndChild)
{
    const ScriptsMayOpenWindows scripted;
    m_server.Serve("/opener.html", OpenerPage("Opener", "/child.html"));
    m_server.Serve("/child.html", TestPage("Child"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/opener.html", true));
    ASSERT_TRUE(WaitForTabCount(2));
    ASSERT_TRUE(WaitFor([&] { return TabUrl(1) == m_server.Url("/child.html"); }, 60000));
    const int openerSerial = dlg.Tabs().GetTab(0)->Serial;
    const int childSerial = dlg.Tabs().GetTab(1)->Serial;
    ASSERT_EQ(CurrentSerial(), childSerial);

    dlg.GoBack();
    EXPECT_EQ(CurrentSerial(), openerSerial);
    dlg.GoForward();
    EXPECT_EQ(CurrentSerial(), childSerial);

    // With the opener gone the link is forgotten: back stays where it is.
    dlg.ActivateTab(0);
    dlg.CloseTab();
    ASSERT_EQ(dlg.Tabs().Count(), 1);
    dlg.GoBack();
    EXPECT_EQ(CurrentSerial(), childSerial);
}

TEST_F(WebDlgTest, APopupFromAListedSiteIsClosedAndItsOpenerBecomesCurrent)
{
    const ScriptsMayOpenWindows scripted;
    StartWithSettings("PopupBlockURLs=/ads/\r\n");
    m_server.Serve("/news.html", OpenerPage("News", "/ads/banner.html"));
    m_server.Serve("/ads/banner.html", TestPage("Banner"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/news.html", true));
    const int openerSerial = dlg.Tabs().GetTab(0)->Serial;

    ASSERT_TRUE(WaitFor([&] { return m_server.RequestCount("/ads/banner.html") > 0; }, 60000));
    ASSERT_TRUE(WaitForTabCount(1));
    EXPECT_EQ(CurrentSerial(), openerSerial);
    EXPECT_EQ(dlg.CurrentView()->URL(), m_server.Url("/news.html"));
    EXPECT_TRUE(dlg.CurrentView()->isVisible());
}

// The locked page stays; the followed link opens, by its own address, behind it.
TEST_F(WebDlgTest, ALinkClickedInALockedIdleTabOpensABackgroundTab)
{
    m_server.Serve("/locked.html",
                   TestPage("Locked", "<a href='/other.html' style='display:block;width:100%;height:300px'>go</a>"));
    m_server.Serve("/other.html", TestPage("Other"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/locked.html", true));
    dlg.ToggleTabLock();
    HtmlView* locked = dlg.CurrentView();
    const int lockedSerial = locked->Serial;
    QWidget* surface = locked->focusProxy();
    ASSERT_NE(surface, nullptr);
    const std::string link = m_server.Url("/other.html");
    int step = 0;
    ASSERT_TRUE(WaitFor([&] {
        QTest::mouseMove(surface, QPoint(40 + 10 * (++step % 2), 50));
        return locked->StatusText() == link;
    }, 60000));
    // A link shown earlier must not stand in for the one clicked.
    dlg.LinkUnderMouse = m_server.Url("/stale.html");

    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitForTabCount(2));
    EXPECT_EQ(TabUrl(1), link);
    EXPECT_EQ(dlg.Tabs().GetTab(1)->OpenerSerial, lockedSerial);
    EXPECT_EQ(CurrentSerial(), lockedSerial);
    EXPECT_TRUE(WaitFor([&] { return dlg.GetTab(1)->URL() == link; }, 60000));
    EXPECT_EQ(locked->URL(), m_server.Url("/locked.html"));
    EXPECT_EQ(m_server.RequestCount("/stale.html"), 0);
}

TEST_F(WebDlgTest, AnAddressOpenedWhileTheCurrentTabIsLockedGoesToABackgroundTab)
{
    m_server.Serve("/locked.html", TestPage("Locked"));
    m_server.Serve("/next.html", TestPage("Next"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/locked.html", true));
    dlg.ToggleTabLock();
    const int lockedSerial = CurrentSerial();

    ASSERT_TRUE(dlg.OpenURL(m_server.Url("/next.html"), false, false));
    ASSERT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_EQ(CurrentSerial(), lockedSerial);
    EXPECT_EQ(dlg.Url(), m_server.Url("/locked.html"));
    EXPECT_TRUE(WaitFor([&] { return dlg.GetTab(1)->URL() == m_server.Url("/next.html"); }, 60000));
    EXPECT_EQ(dlg.CurrentView()->URL(), m_server.Url("/locked.html"));
}

TEST_F(WebDlgTest, SavedTabsAreReopenedWithTheirLocksAndTheCurrentTab)
{
    m_server.Serve("/a.html", TestPage("A"));
    m_server.Serve("/b.html", TestPage("B"));
    m_server.Serve("/c.html", TestPage("C"));
    OpenWindow();
    for (const char* path : {"/a.html", "/b.html", "/c.html"})
        ASSERT_TRUE(OpenAndLoad(path, true));
    m_dlg->ActivateTab(0);
    m_dlg->ToggleTabLock();
    m_dlg->ActivateTab(1);
    CloseWindow();

    WebDlg& again = OpenWindow();
    ASSERT_EQ(again.Tabs().Count(), 3);
    EXPECT_EQ(TabUrl(0), m_server.Url("/a.html"));
    EXPECT_EQ(TabUrl(1), m_server.Url("/b.html"));
    EXPECT_EQ(TabUrl(2), m_server.Url("/c.html"));
    EXPECT_TRUE(again.Tabs().GetTab(0)->bLocked);
    EXPECT_FALSE(again.Tabs().GetTab(1)->bLocked);
    EXPECT_EQ(again.Tabs().Current(), 1);
    EXPECT_TRUE(WaitFor([&] { return again.GetTab(2)->URL() == m_server.Url("/c.html"); }, 60000));
}

// Each argument is one address; quotes go, empty arguments open nothing, and the last
// address is shown even though a saved tab was current.
TEST_F(WebDlgTest, CommandLineAddressesOpenAfterTheSavedTabsAndTheLastIsCurrent)
{
    m_server.Serve("/saved.html", TestPage("Saved"));
    m_server.Serve("/x.html", TestPage("X"));
    m_server.Serve("/y.html", TestPage("Y"));
    StartWithSettings("URL_0=" + m_server.Url("/saved.html") + "\r\nhtmlIndex=0\r\n");
    const QString x = QString::fromStdString(m_server.Url("/x.html"));
    const QString y = QString::fromStdString(m_server.Url("/y.html"));
    WebDlg& dlg = OpenWindow({u'"' + x + u'"', QString(), y});

    ASSERT_EQ(dlg.Tabs().Count(), 3);
    EXPECT_EQ(TabUrl(0), m_server.Url("/saved.html"));
    EXPECT_EQ(TabUrl(1), m_server.Url("/x.html"));
    EXPECT_EQ(TabUrl(2), m_server.Url("/y.html"));
    EXPECT_EQ(dlg.Tabs().Current(), 2);
    EXPECT_TRUE(WaitFor([&] { return dlg.GetTab(1)->URL() == m_server.Url("/x.html"); }, 60000));
}

// The current tab fills the page area right of the picture window and below the tab
// strip's row; in browser-only mode it starts at the left edge, and with the picture
// window alone no point is in the page area.
TEST_F(WebDlgTest, TheCurrentPageFillsThePageAreaByThePaneMode)
{
    StartWithSettings("SplitX=300\r\n");
    m_server.Serve("/page.html", TestPage("Page"));
    FakePicturePane picture;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    ASSERT_TRUE(dlg.OpenURL(m_server.Url("/page.html"), true, true));
    ASSERT_TRUE(dlg.OpenURL(m_server.Url("/page.html"), true, true));
    EXPECT_EQ(dlg.CurrentView()->geometry(), QRect(305, 28, 595, 572));
    EXPECT_EQ(picture.geometry(), QRect(0, 0, 300, 600));
    EXPECT_FALSE(dlg.GetTab(0)->isVisible());
    QRect page;
    EXPECT_TRUE(dlg.GetPageRect(&page));
    EXPECT_EQ(page, QRect(305, 28, 595, 572));
    EXPECT_TRUE(dlg.PtInPageArea(dlg.mapToGlobal(QPoint(310, 40))));
    EXPECT_FALSE(dlg.PtInPageArea(dlg.mapToGlobal(QPoint(310, 10))));  // the tab strip
    EXPECT_FALSE(dlg.PtInPageArea(dlg.mapToGlobal(QPoint(302, 40))));  // the gap
    EXPECT_FALSE(dlg.PtInPageArea(dlg.mapToGlobal(QPoint(900, 40))));  // right edge excluded

    dlg.SetPaneMode(2);
    EXPECT_EQ(dlg.CurrentView()->geometry(), QRect(0, 28, 900, 572));
    EXPECT_EQ(picture.width(), 0);
    dlg.SetPaneMode(0);
    EXPECT_FALSE(dlg.CurrentView()->isVisible());
    EXPECT_EQ(picture.geometry(), QRect(0, 0, 900, 600));
    EXPECT_FALSE(dlg.PtInPageArea(dlg.mapToGlobal(QPoint(310, 40))));
    EXPECT_FALSE(dlg.GetPageRect(&page));
    EXPECT_EQ(page, dlg.rect());
    EXPECT_FALSE(dlg.GetAddressBar()->isVisible());
    EXPECT_FALSE(dlg.GetSearchBar()->isVisible());
    EXPECT_TRUE(dlg.GetToolbarHost()->isVisible());

    dlg.SetPaneMode(1);
    EXPECT_EQ(dlg.CurrentView()->geometry(), QRect(305, 28, 595, 572));
    EXPECT_TRUE(dlg.CurrentView()->isVisible());
    EXPECT_TRUE(dlg.GetAddressBar()->isVisible());
}

// The picture window's zoom goes to the overview while it fills the frame and comes
// back with the split; the split width comes back from the browser alone.
TEST_F(WebDlgTest, PaneModesGiveBackThePictureZoomAndTheSplit)
{
    StartWithSettings("SplitX=320\r\n");
    FakePicturePane picture;
    picture.zoom = 4.0;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    dlg.SetPaneMode(1);
    dlg.SetPaneMode(0);
    EXPECT_EQ(picture.zoom, 10.0);
    dlg.SetPaneMode(1);
    EXPECT_EQ(picture.zoom, 4.0);
    dlg.SetPaneMode(2);
    EXPECT_EQ(dlg.Settings().SplitX, 0);
    dlg.SetPaneMode(1);
    EXPECT_EQ(dlg.Settings().SplitX, 320);
    EXPECT_EQ(picture.width(), 320);
}

// Closing in browser-only mode keeps the split the picture window had, and the bars'
// texts are what the next run shows.
TEST_F(WebDlgTest, ClosingSavesTheSplitToComeBackToAndTheBarTexts)
{
    StartWithSettings("SplitX=320\r\n");
    WebDlg& dlg = OpenWindow();
    dlg.SetPaneMode(2);
    dlg.GetSearchBar()->SetQuery("words");
    dlg.GetAddressBar()->SetAddress("http://example.com/");
    CloseWindow();
    EXPECT_EQ(Profile().GetInt("WebDlg", "SplitX", 0), 320);
    EXPECT_EQ(Profile().GetString("WebDlg", "Query", ""), "words");
    EXPECT_EQ(Profile().GetString("WebDlg", "Url", ""), "http://example.com/");
}

// The browser's buttons of the picture bar follow the tabs and the pane mode.
TEST_F(WebDlgTest, TheBrowserButtonsOfThePictureBarFollowTheWindow)
{
    m_server.Serve("/a.html", TestPage("A"));
    m_server.Serve("/b.html", TestPage("B"));
    FakePicturePane picture;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    dlg.UpdateBarButtons();
    EXPECT_FALSE(picture.enabled.at(11));
    EXPECT_FALSE(picture.enabled.at(14));
    EXPECT_TRUE(picture.enabled.at(13));
    EXPECT_FALSE(picture.enabled.at(3));

    ASSERT_TRUE(OpenAndLoad("/a.html", false));
    ASSERT_TRUE(OpenAndLoad("/b.html", false));
    ASSERT_TRUE(WaitFor([&] { return picture.enabled.at(11); }, 60000));
    EXPECT_TRUE(picture.enabled.at(14));
    EXPECT_TRUE(picture.enabled.at(16));
    EXPECT_TRUE(picture.enabled.at(5));

    dlg.SetPaneMode(2);
    EXPECT_FALSE(picture.enabled.at(16));
    EXPECT_FALSE(picture.enabled.at(5));
    EXPECT_TRUE(picture.enabled.at(11));
}

}  // namespace

namespace {

// A loaded page selects its library item, except where the picture window is hidden
// (pane mode 0) or in the views whose order must stay (search 6, colour 7).
TEST_F(WebDlgTest, LoadedPageSelectsItsLibraryItemWhereThePictureWindowShows)
{
    m_server.Serve("/item.html", TestPage("item"), "text/html");
    struct Case {
        int paneMode;
        int viewMode;
        bool selects;
    };
    for (const Case& c : {Case{1, 2, true}, Case{2, 0, true}, Case{1, 6, false}, Case{1, 7, false}}) {
        StartWithSettings("");  // the last round's saved tab must not load again
        FakePicturePane picture;
        picture.settings.PictureDrawMode = c.viewMode;
        WebDlg& dlg = OpenWindow();
        Attach(picture, dlg);
        dlg.SetPaneMode(c.paneMode);
        ASSERT_TRUE(OpenAndLoad("/item.html", true));
        QCoreApplication::processEvents();
        if (c.selects) {
            ASSERT_EQ(picture.selections.size(), 1u) << c.paneMode << "/" << c.viewMode;
            EXPECT_EQ(picture.selections[0].url, m_server.Url("/item.html"));
            EXPECT_TRUE(picture.selections[0].countOpen);
            EXPECT_TRUE(picture.selections[0].show);
        } else {
            EXPECT_TRUE(picture.selections.empty()) << c.paneMode << "/" << c.viewMode;
        }
        CloseWindow();
    }
}

// Opening a URL brings the browser into view, so the hidden picture window is tested
// with a page the tab itself moves to.
TEST_F(WebDlgTest, PageLoadedWhileThePictureWindowFillsTheFrameCountsNoOpen)
{
    m_server.Serve("/first.html", TestPage("first"), "text/html");
    m_server.Serve("/second.html", TestPage("second"), "text/html");
    FakePicturePane picture;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    dlg.SetPaneMode(0);
    picture.selections.clear();
    HtmlView* view = dlg.CurrentView();
    view->Navigate(m_server.Url("/second.html"));
    ASSERT_TRUE(WaitFor([&] { return view->URL() == m_server.Url("/second.html"); }, 60000));
    QCoreApplication::processEvents();
    // Only the selection made on leaving the page, which holds in every pane mode.
    ASSERT_EQ(picture.selections.size(), 1u);
    EXPECT_FALSE(picture.selections[0].countOpen);
    CloseWindow();
}

}  // namespace

namespace {

class AddressBarTest : public WebDlgTest {
protected:
    void Type(QWidget* edit, const std::string& text, Qt::KeyboardModifiers enter = Qt::NoModifier)
    {
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return, enter);
    }

    QLineEdit* UrlEdit() { return m_dlg->GetAddressBar()->UrlBox()->lineEdit(); }
    QLineEdit* QueryEdit() { return m_dlg->GetSearchBar()->QueryBox()->lineEdit(); }
};

TEST_F(AddressBarTest, EnterLoadsTheTypedAddressInTheCurrentTabAndShiftEnterInANewOne)
{
    m_server.Serve("/first.html", TestPage("First"));
    m_server.Serve("/typed.html", TestPage("Typed"));
    m_server.Serve("/shifted.html", TestPage("Shifted"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    const int firstSerial = CurrentSerial();
    // The bar shows the page's own address: going there again is a refresh.
    EXPECT_EQ(dlg.GetAddressBar()->Address(), m_server.Url("/first.html"));
    EXPECT_EQ(dlg.GetAddressBar()->GoButton()->text(), FromCp932(UiString(62024)));

    UrlEdit()->clear();
    Type(UrlEdit(), m_server.Url("/typed.html"));
    ASSERT_EQ(dlg.Tabs().Count(), 1);
    EXPECT_EQ(CurrentSerial(), firstSerial);
    EXPECT_TRUE(WaitFor([&] { return dlg.CurrentView()->URL() == m_server.Url("/typed.html"); }, 60000));
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/typed.html") == 1; }, 60000));

    UrlEdit()->clear();
    Type(UrlEdit(), m_server.Url("/shifted.html"), Qt::ShiftModifier);
    ASSERT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_NE(CurrentSerial(), firstSerial);
    EXPECT_TRUE(WaitFor([&] { return dlg.CurrentView()->URL() == m_server.Url("/shifted.html"); }, 60000));
    EXPECT_EQ(dlg.GetTab(0)->URL(), m_server.Url("/typed.html"));
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/shifted.html") == 1; }, 60000));

    // Both addresses are in the history, the newest on top, each once.
    UrlEdit()->clear();
    Type(UrlEdit(), m_server.Url("/shifted.html"));
    const std::vector<std::string> expected{m_server.Url("/shifted.html"), m_server.Url("/typed.html")};
    EXPECT_EQ(dlg.Settings().UrlHistory, expected);
    EXPECT_EQ(dlg.GetAddressBar()->UrlBox()->count(), 2);
}

// With the new-tab setting on, Enter opens a new tab and Shift+Enter keeps the current.
TEST_F(AddressBarTest, TheNewTabSettingTurnsShiftAround)
{
    StartWithSettings("m_TC_AB_NEW=1\r\n");
    m_server.Serve("/first.html", TestPage("First"));
    m_server.Serve("/second.html", TestPage("Second"));
    m_server.Serve("/third.html", TestPage("Third"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    UrlEdit()->clear();
    Type(UrlEdit(), m_server.Url("/second.html"));
    EXPECT_EQ(dlg.Tabs().Count(), 2);
    const int secondSerial = CurrentSerial();
    UrlEdit()->clear();
    Type(UrlEdit(), m_server.Url("/third.html"), Qt::ShiftModifier);
    EXPECT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_EQ(CurrentSerial(), secondSerial);
    EXPECT_TRUE(WaitFor([&] { return dlg.CurrentView()->URL() == m_server.Url("/third.html"); }, 60000));
}

// The up step already navigates: the tab goes there once, and no tab is added even
// where the address bar would open new tabs.
TEST_F(AddressBarTest, UpGoesOneLevelUpOnceInTheCurrentTab)
{
    StartWithSettings("m_TC_AB_NEW=1\r\n");
    m_server.Serve("/a/b/page.html", TestPage("Page"));
    m_server.Serve("/a/b", TestPage("Folder"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/a/b/page.html", false));
    ASSERT_EQ(dlg.GetAddressBar()->Address(), m_server.Url("/a/b/page.html"));

    QTest::mouseClick(ControlById(dlg.GetAddressBar(), 1289), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] {
        return dlg.CurrentView()->URL() == m_server.Url("/a/b") && !dlg.CurrentView()->Busy();
    }, 60000));
    EXPECT_EQ(dlg.Tabs().Count(), 1);
    EXPECT_EQ(m_server.RequestCount("/a/b"), 1);
    ASSERT_FALSE(dlg.Settings().UrlHistory.empty());
    EXPECT_EQ(dlg.Settings().UrlHistory.front(), m_server.Url("/a/b"));
}

TEST_F(AddressBarTest, AScriptAddressRunsButNeverEntersTheHistory)
{
    m_server.Serve("/first.html", TestPage("First"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    UrlEdit()->clear();
    Type(UrlEdit(), "javascript:document.title='ran'");
    EXPECT_TRUE(WaitFor([&] { return dlg.CurrentView()->title() == QStringLiteral("ran"); }, 60000));
    EXPECT_TRUE(dlg.Settings().UrlHistory.empty());
    EXPECT_EQ(dlg.GetAddressBar()->UrlBox()->count(), 0);
}

// The address-input command of the picture window lands here: the whole address is
// selected for typing over.
TEST_F(AddressBarTest, FocusingTheAddressBarSelectsTheWholeAddress)
{
    WebDlg& dlg = OpenWindow();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.GetAddressBar()->SetAddress("http://example.com/");
    dlg.FocusAddressBar();
    EXPECT_TRUE(UrlEdit()->hasFocus());
    EXPECT_EQ(UrlEdit()->selectedText(), QStringLiteral("http://example.com/"));
}

// Esc in the address box gives up what was typed there for the page's address; the
// query stays for the next search.
TEST_F(AddressBarTest, EscLeavesBothBarsOpenAndTheAddressThePagesOwn)
{
    WebDlg& dlg = OpenWindow();
    const QString page = UrlEdit()->text();
    UrlEdit()->setText(QStringLiteral("example"));
    QueryEdit()->setText(QStringLiteral("words"));
    QTest::keyClick(UrlEdit(), Qt::Key_Escape);
    QTest::keyClick(QueryEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.GetAddressBar()->isVisible());
    EXPECT_TRUE(dlg.GetSearchBar()->isVisible());
    EXPECT_EQ(UrlEdit()->text(), page);
    EXPECT_EQ(UrlEdit()->text(), FromCp932(dlg.Url()));
    EXPECT_EQ(QueryEdit()->text(), QStringLiteral("words"));
}

// A search goes to a service this machine never reaches; the test looks at where the
// tab was sent and lets the interceptor's refusal go.
TEST_F(AddressBarTest, ASearchOpensTheServiceWithTheEncodedQueryByTheNewTabSetting)
{
    StartWithSettings("m_TC_QB_NEW=1\r\n");
    m_server.Serve("/first.html", TestPage("First"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    // No engine row chosen: the first service, never a bare relative address.
    dlg.GetSearchBar()->SelectEngine(-1);
    QueryEdit()->clear();
    Type(QueryEdit(), "a b");
    ASSERT_EQ(dlg.Tabs().Count(), 2);
    const std::string url = dlg.CurrentView()->Title();
    EXPECT_EQ(url, EngineSearchPrefix(0, false) + "%61%20%62");
    EXPECT_EQ(dlg.Tabs().CurrentTab()->Title, url);

    // Shift turns the setting around: the same tab, and the query is not listed twice.
    const int serial = CurrentSerial();
    dlg.GetSearchBar()->SelectEngine(12);
    Type(QueryEdit(), "", Qt::ShiftModifier);
    EXPECT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_EQ(CurrentSerial(), serial);
    EXPECT_EQ(dlg.CurrentView()->Title(), EngineSearchPrefix(12, false) + "%61%20%62");
    EXPECT_EQ(dlg.Settings().QueryHistory, std::vector<std::string>{"a b"});
    EXPECT_EQ(dlg.GetSearchBar()->QueryBox()->count(), 1);
    // The search went to a service this machine never reaches: its refusal is expected.
    EXPECT_TRUE(WaitFor([&] { return !TestInterceptor().TakeRefusedHosts().isEmpty(); }, 60000));
}

// A blank-only query opens nothing, not even the new tab the setting asks for; the
// visited-pages row never opens a tab.
TEST_F(AddressBarTest, SearchesThatGoNowhereOpenNoTab)
{
    StartWithSettings("m_TC_QB_NEW=1\r\n");
    WebDlg& dlg = OpenWindow();
    QueryEdit()->clear();
    EXPECT_FALSE(dlg.OnSearchBar(SearchBar::kSearch));
    EXPECT_EQ(dlg.Tabs().Count(), 0);

    dlg.GetSearchBar()->SelectEngine(13);
    QueryEdit()->setText(QStringLiteral("words"));
    EXPECT_TRUE(dlg.OnSearchBar(SearchBar::kSearch));
    EXPECT_EQ(dlg.Tabs().Count(), 0);

    UrlEdit()->setText(QStringLiteral(" "));
    EXPECT_FALSE(dlg.OnAddressBar(AddressBar::kGo));
    EXPECT_EQ(dlg.Tabs().Count(), 0);
}

// Backspace goes back only when the page does not take it for its own text field.
TEST_F(AddressBarTest, BackspaceInThePageGoesBackOnlyOutsideItsTextFields)
{
    m_server.Serve("/first.html", TestPage("First"));
    m_server.Serve("/form.html", TestPage("Form", "<input id='f' value='abc'>"));
    m_server.Serve("/plain.html", TestPage("Plain"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/first.html", false));
    ASSERT_TRUE(OpenAndLoad("/form.html", false));
    HtmlView* view = dlg.CurrentView();
    ASSERT_TRUE(WaitFor([&] { return view->CanGoBack(); }, 60000));
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QWidget* surface = view->focusProxy();
    ASSERT_NE(surface, nullptr);
    surface->setFocus();
    bool focused = false;
    view->page()->runJavaScript(QStringLiteral("var f=document.getElementById('f');f.focus();f.setSelectionRange(3,3);"),
                                [&](const QVariant&) { focused = true; });
    ASSERT_TRUE(WaitFor([&] { return focused; }, 60000));
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Backspace);
    QString value;
    ASSERT_TRUE(WaitFor([&] {
        view->page()->runJavaScript(QStringLiteral("document.getElementById('f').value"),
                                    [&](const QVariant& v) { value = v.toString(); });
        return value == QStringLiteral("ab");
    }, 60000));
    // A Backspace gone back would have left the page by now; nothing else can show
    // that no navigation starts, so this one wait stays fixed.
    QTest::qWait(500);
    EXPECT_EQ(view->URL(), m_server.Url("/form.html"));

    // A page loaded since is focused as the user focuses it, by a click into it.
    ASSERT_TRUE(OpenAndLoad("/plain.html", false));
    ASSERT_TRUE(WaitUntilPainted(*view));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    bool bodyFocused = false;
    ASSERT_TRUE(WaitFor([&] {
        view->page()->runJavaScript(QStringLiteral("document.hasFocus() && document.activeElement === document.body"),
                                    [&](const QVariant& v) { bodyFocused = v.toBool(); });
        return bodyFocused;
    }, 60000));
    QTest::keyClick(dlg.windowHandle(), Qt::Key_Backspace);
    EXPECT_TRUE(WaitFor([&] { return view->URL() == m_server.Url("/form.html"); }, 60000));
}

}  // namespace

namespace {

// What the bars send a locked tab follows the rule of every address sent to it: the
// locked page stays, and the address opens in a new tab behind it.
struct LockedBarCase {
    enum Action { kTypedAddress, kSearch, kUp };
    Action action;
    const char* name;
    friend void PrintTo(const LockedBarCase& c, std::ostream* os) { *os << c.name; }
};

class LockedTabBarTest : public AddressBarTest, public ::testing::WithParamInterface<LockedBarCase> {};

TEST_P(LockedTabBarTest, TheLockedPageStaysAndTheAddressOpensBehindIt)
{
    m_server.Serve("/dir/locked.html", TestPage("Locked"));
    m_server.Serve("/next.html", TestPage("Next"));
    m_server.Serve("/dir", TestPage("Dir"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/dir/locked.html", false));
    dlg.ToggleTabLock();
    const int lockedSerial = CurrentSerial();
    HtmlView* locked = dlg.CurrentView();

    std::string expected;
    switch (GetParam().action) {
    case LockedBarCase::kTypedAddress:
        expected = m_server.Url("/next.html");
        UrlEdit()->clear();
        Type(UrlEdit(), expected);
        break;
    case LockedBarCase::kSearch:
        expected = EngineSearchPrefix(0, false) + "%77%6F%72%64%73";
        dlg.GetSearchBar()->SelectEngine(0);
        QueryEdit()->clear();
        Type(QueryEdit(), "words");
        break;
    case LockedBarCase::kUp:
        expected = m_server.Url("/dir");
        QTest::mouseClick(ControlById(dlg.GetAddressBar(), 1289), Qt::LeftButton);
        break;
    }

    ASSERT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_EQ(CurrentSerial(), lockedSerial);
    EXPECT_EQ(dlg.CurrentView(), locked);
    EXPECT_TRUE(dlg.Tabs().GetTab(0)->bLocked);
    EXPECT_FALSE(dlg.Tabs().GetTab(1)->bLocked);
    EXPECT_EQ(dlg.GetTab(1)->Title(), expected);
    if (GetParam().action != LockedBarCase::kSearch) {
        EXPECT_TRUE(WaitFor([&] { return dlg.GetTab(1)->URL() == expected && !dlg.GetTab(1)->Busy(); }, 60000));
    }
    EXPECT_EQ(locked->URL(), m_server.Url("/dir/locked.html"));
    EXPECT_EQ(m_server.RequestCount("/dir/locked.html"), 1);
    // The bar goes on showing the page in front, the locked one.
    EXPECT_EQ(dlg.GetAddressBar()->Address(), m_server.Url("/dir/locked.html"));
    // The search went to a service this machine never reaches.
    TestInterceptor().TakeRefusedHosts();
}

INSTANTIATE_TEST_SUITE_P(Bars, LockedTabBarTest, ::testing::Values(
    LockedBarCase{LockedBarCase::kTypedAddress, "TypedAddress"},
    LockedBarCase{LockedBarCase::kSearch, "Search"},
    LockedBarCase{LockedBarCase::kUp, "Up"}));

// A middle click or a Ctrl+click on a link asks for a tab behind the page: the user's
// wish, so no pop-up is judged by the block list, and the page in front stays.
struct BackgroundClickCase {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    friend void PrintTo(const BackgroundClickCase& c, std::ostream* os) { *os << c.name; }
};

class BackgroundTabTest : public WebDlgTest, public ::testing::WithParamInterface<BackgroundClickCase> {};

TEST_P(BackgroundTabTest, ALinkSentToABackgroundTabOpensThereAndIsNoPopup)
{
    StartWithSettings("PopupBlockURLs=/ads/\r\n");
    m_server.Serve("/page.html",
                   TestPage("Page", "<a href='/ads/offer.html' style='display:block;width:100%;height:300px'>go</a>"));
    m_server.Serve("/ads/offer.html", TestPage("Offer"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/page.html", true));
    HtmlView* page = dlg.CurrentView();
    const int pageSerial = page->Serial;
    QWidget* surface = page->focusProxy();
    ASSERT_NE(surface, nullptr);
    // The pointer must really move for the page to see it arrive over the link; an
    // earlier test may have left it at the same place.
    int step = 0;
    ASSERT_TRUE(WaitFor([&] {
        QTest::mouseMove(surface, QPoint(40 + 10 * (++step % 2), 50));
        return page->StatusText() == m_server.Url("/ads/offer.html");
    }, 60000));

    QTest::mouseClick(surface, GetParam().button, GetParam().modifiers, QPoint(50, 50));
    ASSERT_TRUE(WaitForTabCount(2));
    HtmlView* opened = dlg.GetTab(1);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsPopup());
    EXPECT_EQ(dlg.Tabs().GetTab(1)->OpenerSerial, pageSerial);
    EXPECT_EQ(CurrentSerial(), pageSerial);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(opened->isVisible());
    ASSERT_TRUE(WaitFor([&] { return opened->URL() == m_server.Url("/ads/offer.html") && !opened->Busy(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Tabs().Count(), 2);
    EXPECT_EQ(CurrentSerial(), pageSerial);
}

INSTANTIATE_TEST_SUITE_P(Clicks, BackgroundTabTest, ::testing::Values(
    BackgroundClickCase{Qt::MiddleButton, Qt::NoModifier, "MiddleClick"},
    BackgroundClickCase{Qt::LeftButton, Qt::ControlModifier, "CtrlClick"}));

// With the picture window filling the frame the user sees no tab: neither a page
// closing itself nor a blocked pop-up closes one there.
TEST_F(WebDlgTest, NoTabIsClosedWhileThePictureWindowFillsTheFrame)
{
    const ScriptsMayOpenWindows scripted;
    StartWithSettings("PopupBlockURLs=/ads/\r\n");
    m_server.Serve("/opener.html", OpenerPage("Opener", "/child.html"));
    m_server.Serve("/child.html", TestPage("Child"));
    m_server.Serve("/ads/banner.html", TestPage("Banner"));
    FakePicturePane picture;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    ASSERT_TRUE(OpenAndLoad("/opener.html", true));
    ASSERT_TRUE(WaitForTabCount(2));
    HtmlView* child = dlg.GetTab(1);
    ASSERT_TRUE(WaitFor([&] { return child->URL() == m_server.Url("/child.html"); }, 60000));

    dlg.SetPaneMode(0);
    QSignalSpy closeRequests(child, &HtmlView::CloseRequested);
    child->page()->runJavaScript(QStringLiteral("window.close();"));
    dlg.GetTab(0)->page()->runJavaScript(QStringLiteral("window.open('/ads/banner.html');"));
    ASSERT_TRUE(WaitFor([&] { return m_server.RequestCount("/ads/banner.html") > 0; }, 60000));
    ASSERT_TRUE(WaitForTabCount(3));
    ASSERT_TRUE(WaitFor([&] {
        return closeRequests.count() > 0 && dlg.GetTab(2)->URL() == m_server.Url("/ads/banner.html") &&
               !dlg.GetTab(2)->Busy();
    }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Tabs().Count(), 3);

    // Back in view, the page's own request closes its tab.
    dlg.SetPaneMode(1);
    child->page()->runJavaScript(QStringLiteral("window.close();"));
    EXPECT_TRUE(WaitForTabCount(2));
}

// Leaving a page selects the library item of where the tab goes, before it loads; a
// tab's first page selects when it completes. What a tab behind loads by itself
// selects nothing and counts no open.
TEST_F(WebDlgTest, LeavingAPageSelectsTheLibraryItemOfWhereItGoes)
{
    m_server.Serve("/first.html",
                   TestPage("First", "<a href='/second.html' style='display:block;width:100%;height:300px'>go</a>"));
    m_server.Serve("/second.html", TestPage("Second"));
    m_server.Serve("/behind.html", TestPage("Behind"));
    m_server.Serve("/moved.html", TestPage("Moved"));
    FakePicturePane picture;
    WebDlg& dlg = OpenWindow();
    Attach(picture, dlg);
    ASSERT_TRUE(OpenAndLoad("/first.html", true));
    QCoreApplication::processEvents();
    ASSERT_EQ(picture.selections.size(), 1u);
    EXPECT_TRUE(picture.selections[0].countOpen);

    picture.selections.clear();
    HtmlView* view = dlg.CurrentView();
    QWidget* surface = view->focusProxy();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(WaitUntilPainted(*view));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitFor([&] { return view->URL() == m_server.Url("/second.html"); }, 60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(picture.selections.size(), 2u);
    EXPECT_EQ(picture.selections[0].url, m_server.Url("/second.html"));
    EXPECT_FALSE(picture.selections[0].countOpen);
    EXPECT_FALSE(picture.selections[0].show);
    EXPECT_TRUE(picture.selections[1].countOpen);

    ASSERT_TRUE(dlg.OpenURL(m_server.Url("/behind.html"), true, false));
    HtmlView* behind = dlg.GetTab(1);
    ASSERT_TRUE(WaitFor([&] { return behind->URL() == m_server.Url("/behind.html"); }, 60000));
    picture.selections.clear();
    QSignalSpy moved(behind, &HtmlView::DocumentComplete);
    behind->page()->runJavaScript(QStringLiteral("location.href='/moved.html';"));
    ASSERT_TRUE(WaitFor([&] { return moved.count() > 0 && behind->URL() == m_server.Url("/moved.html"); }, 60000));
    EXPECT_TRUE(picture.selections.empty());
}

// A title the current page gives itself later writes the window's state into the
// bars again, as every change of the current page does.
TEST_F(AddressBarTest, ATitleChangeOfTheCurrentPageWritesTheBarsAgain)
{
    m_server.Serve("/late.html", TestPage("Early", "<script>setTimeout(function(){document.title='Late';},700);</script>"));
    WebDlg& dlg = OpenWindow();
    ASSERT_TRUE(OpenAndLoad("/late.html", true));
    UrlEdit()->setText(QStringLiteral("half typed"));
    ASSERT_TRUE(WaitFor([&] { return dlg.CurrentView()->Title() == "Late"; }, 60000));
    EXPECT_EQ(dlg.GetAddressBar()->Address(), m_server.Url("/late.html"));
    EXPECT_EQ(dlg.window()->windowTitle(), QStringLiteral("Late - Lorix"));
}

// The window's update rules of the commands whose actions belong to tools not built
// yet keep their items grey; the tab position items show the stored position.
struct UpdateRuleCase {
    int id;
    bool withTab;
    int paneMode;
    bool enabled;
    int check;  // -1 not checkable, 0 unchecked, 1 checked
    friend void PrintTo(const UpdateRuleCase& c, std::ostream* os)
    {
        *os << c.id << (c.withTab ? "_tab" : "_none") << "_mode" << c.paneMode;
    }
};

class UpdateRuleTest : public WebDlgTest, public ::testing::WithParamInterface<UpdateRuleCase> {};

TEST_P(UpdateRuleTest, EachCommandFollowsItsRule)
{
    StartWithSettings("tabMode=3\r\n");
    WebDlg& dlg = OpenWindow();
    if (GetParam().withTab)
        dlg.NewHomeTab();
    dlg.SetPaneMode(GetParam().paneMode);
    const auto* update = dlg.Commands().FindUpdate(GetParam().id);
    ASSERT_NE(update, nullptr);
    CommandUi ui(GetParam().id);
    (*update)(ui);
    EXPECT_EQ(ui.IsEnabled(), GetParam().enabled);
    EXPECT_EQ(ui.HasCheck() ? int(ui.IsChecked()) : -1, GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(Commands, UpdateRuleTest, ::testing::Values(
    UpdateRuleCase{kCmdUp, false, 1, false, -1},  // up: as the other tab commands
    UpdateRuleCase{kCmdUp, true, 1, true, -1},
    UpdateRuleCase{kCmdUp, true, 0, false, -1},
    UpdateRuleCase{kCmdAddBookmark, true, 1, false, -1},  // a new tab's blank page is no page to bookmark
    UpdateRuleCase{kCmdAddBookmark, true, 2, false, -1},
    UpdateRuleCase{kCmdAddBookmark, false, 1, false, -1},
    UpdateRuleCase{kCmdSaveAs, true, 0, true, -1},  // the File items need a tab and nothing more
    UpdateRuleCase{kCmdPrint, false, 1, false, -1},
    UpdateRuleCase{kCmdPageSetup, false, 1, false, -1},
    UpdateRuleCase{kCmdPrintPreview, false, 1, false, -1},
    UpdateRuleCase{kCmdPrintPreview, true, 1, true, -1},
    UpdateRuleCase{kCmdTabsTop, true, 1, false, 0},
    UpdateRuleCase{kCmdTabsBottom, true, 1, false, 1},  // as stored
    UpdateRuleCase{kCmdTabsLeft, true, 1, false, 0},
    UpdateRuleCase{kCmdTabsRight, true, 1, false, 0},
    UpdateRuleCase{kCmdReceiveFeedsNow, true, 1, false, -1},  // feeds are not received yet
    UpdateRuleCase{kCmdFaviconViewer, true, 1, false, -1},  // the favicon viewer never opens
    UpdateRuleCase{kCmdGestureSettings, true, 1, false, -1},
    UpdateRuleCase{kCmdRssSettings, true, 1, false, -1},
    UpdateRuleCase{kCmdShowVisitedPages, true, 1, false, -1},
    UpdateRuleCase{kCmdDeleteHistory, true, 1, false, -1},
    UpdateRuleCase{kCmdAddToFullTextSearch, true, 1, false, -1},
    UpdateRuleCase{kCmdTabSettings, true, 1, false, -1}));

}  // namespace

namespace {

// The program's own frame with the real web window beside a recording picture window
// that carries a button bar as wide as the program's.
class WebFrameTest : public WebDlgTest {
protected:
    static constexpr int kButtonBarWidth = 506;

    void OpenFrame()
    {
        FramePanes panes;
        panes.makeWebWindow = [this](ShellServices& shell) -> WebPane* { return web = new WebDlg(&shell, {}); };
        panes.makePictureWindow = [this](WebPane* pane, ShellServices&) -> PicturePane* {
            picture = new FakePicturePane(pane->Widget());
            picture->settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
            picture->barHost = new QWidget(picture);
            buttonBar = new QWidget(picture->barHost);
            buttonBar->setGeometry(0, 0, kButtonBarWidth, 48);
            return picture;
        };
        frame = new CMainFrame(panes);
        ASSERT_TRUE(frame->Create());
        frame->RestoreWindowPlacement();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WebDlgTest::TearDown();
    }

    QRect InFrame(const QWidget* widget) const
    {
        return QRect(widget->mapTo(frame.data(), QPoint(0, 0)), widget->size());
    }

    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
    FakePicturePane* picture = nullptr;
    QWidget* buttonBar = nullptr;
};

// The frame gives the page the focus at the first wheel turn over it, and again at
// the next one once the focus has gone elsewhere.
TEST_F(WebFrameTest, AWheelTurnOverThePageGivesItTheFocusEachTime)
{
    m_server.Serve("/page.html", TestPage("Page", "<div style='height:3000px'>tall</div>"));
    OpenFrame();
    ASSERT_TRUE(web->OpenURL(m_server.Url("/page.html"), true, true));
    HtmlView* view = web->CurrentView();
    ASSERT_TRUE(WaitFor([&] { return view->URL() == m_server.Url("/page.html"); }, 60000));
    const QPoint overPage = view->mapToGlobal(view->rect().center());
    // Loading a page may take the activation from the frame under this display.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    for (int turn = 0; turn < 2; ++turn) {
        picture->setFocusPolicy(Qt::StrongFocus);
        picture->setFocus();
        ASSERT_TRUE(WaitFor([&] { return picture->hasFocus(); })) << turn;
        QWheelEvent wheel(frame->windowHandle()->mapFromGlobal(overPage), overPage, QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(frame->windowHandle(), &wheel);
        EXPECT_TRUE(WaitFor([&] { return view->hasFocus(); })) << turn;
        EXPECT_EQ(frame->PageHoverState(), 0) << turn;
    }
}

// The band above the panes holds the picture window's button bar at the left and the
// web window's bars beside and below it: at the size the frame starts with and at
// 1024 x 768 none covers another, none leaves the frame, and none reaches the panes.
TEST_F(WebFrameTest, TheBarsOfTheTopBandNeitherOverlapNorLeaveTheFrame)
{
    OpenFrame();
    for (const QSize size : {frame->size(), QSize(1024, 768), QSize(800, 600)}) {
        frame->resize(size);
        QTest::qWait(100);
        const QRect menu = InFrame(frame->menuBar());
        const QRect panes = InFrame(web);
        const QRect pictureBar = InFrame(buttonBar);
        const QRect host = InFrame(web->GetToolbarHost());
        const QRect address = InFrame(web->GetAddressBar());
        const QRect search = InFrame(web->GetSearchBar());
        const int top = menu.bottom() + 1;
        const int w = web->width();
        // The search bar gives up width only where the band has no room for both bars.
        const int s = web->GetSearchBar()->width();
        EXPECT_EQ(s, std::clamp(w - 270 - web->GetAddressBar()->LeastWidth(), web->GetSearchBar()->LeastWidth(),
                                web->GetSearchBar()->NaturalWidth()));
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());

        EXPECT_EQ(InFrame(picture->barHost), QRect(0, top + 1, 520, 48));
        EXPECT_EQ(host, QRect(519, top + 1, w - 519, 48));
        EXPECT_EQ(address, QRect(270, top + 49, w - s - 270, 21));
        EXPECT_EQ(search.topLeft(), QPoint(w - s, top + 49));
        EXPECT_TRUE(web->GetToolbarHost()->isVisible());

        const std::vector<std::pair<const char*, QRect>> bars{
            {"picture bar", pictureBar}, {"toolbar host", host}, {"address bar", address}, {"search bar", search}};
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), frame->size()).contains(bars[i].second)) << bars[i].first;
            EXPECT_FALSE(bars[i].second.intersects(menu)) << bars[i].first;
            EXPECT_FALSE(bars[i].second.intersects(panes)) << bars[i].first;
            for (size_t j = i + 1; j < bars.size(); ++j)
                EXPECT_FALSE(bars[i].second.intersects(bars[j].second)) << bars[i].first << " / " << bars[j].first;
        }
        // No control is cut by its bar's edge; the address bar's own layout puts none on
        // another (the search bar's template has its buttons overlap by a unit).
        for (const QWidget* bar : {static_cast<const QWidget*>(web->GetAddressBar()),
                                   static_cast<const QWidget*>(web->GetSearchBar())}) {
            std::vector<QRect> controls;
            for (const QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->isHidden())
                    continue;
                const QRect place(control->pos(), QSize(control->width(), std::min(control->height(), bar->height())));
                EXPECT_TRUE(bar->rect().contains(place)) << control->metaObject()->className();
                if (bar != web->GetAddressBar())
                    continue;
                for (const QRect& other : controls)
                    EXPECT_FALSE(place.intersects(other)) << control->metaObject()->className();
                controls.push_back(place);
            }
        }
        // The go button has room for the longest of its labels.
        const QPushButton* go = web->GetAddressBar()->GoButton();
        for (int label : {kGoLabelRefresh, kGoLabelSearch, kGoLabelGo})
            EXPECT_LT(go->fontMetrics().horizontalAdvance(FromCp932(UiString(label))), go->width()) << label;
    }
}

}  // namespace

namespace {

// Calls back when the watched object gets an event of the given type.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// When the window manager's close reaches the program.
enum class CloseMoment {
    // Handled in the print dialog's own loop, once the dialog has gone at the click on
    // Print and before the command goes on to print: a loaded machine does this.
    AsThePrintDialogGoes,
    // Handled while the engine prints the page.
    WhileThePageIsPrinted,
};

const char* MomentName(CloseMoment moment)
{
    return moment == CloseMoment::AsThePrintDialogGoes ? "AsThePrintDialogGoes" : "WhileThePageIsPrinted";
}

void PrintTo(CloseMoment moment, std::ostream* os)
{
    *os << MomentName(moment);
}

class PrintCloseTest : public WebFrameTest, public ::testing::WithParamInterface<CloseMoment> {};

// The window manager's close button, clicked as the user prints the page with Ctrl+P and
// the print dialog's Print button: the print goes on to its end and the frame then
// closes by itself, as the program does nothing else.
TEST_P(PrintCloseTest, ACloseDuringAPrintIsCarriedOutOnceThePrintHasFinished)
{
    m_server.Serve("/page.html", TestPage("Page"));
    OpenFrame();
    ASSERT_TRUE(web->OpenURL(m_server.Url("/page.html"), true, true));
    HtmlView* view = web->CurrentView();
    ASSERT_TRUE(WaitFor([&] { return view->URL() == m_server.Url("/page.html") && !view->Busy(); }, 60000));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    bool printed = false;
    QObject::connect(view->page(), &QWebEnginePage::pdfPrintingFinished, frame, [&printed] { printed = true; });
    bool closed = false;
    bool printedAtTheClose = false;
    EventWatch hidden(frame, QEvent::Hide, [&] {
        closed = true;
        printedAtTheClose = printed;
    });
    bool closeArrived = false;
    EventWatch closeRequest(frame->windowHandle(), QEvent::Close, [&] { closeArrived = true; });
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const auto frameWindow = xcb_window_t(frame->winId());
    bool sent = false;

    // A file of its own, which no earlier case of the run has written: the print dialog
    // would ask whether to replace one, and nothing here answers it.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    bool accepted = false;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!file || !buttons) {
            ADD_FAILURE() << "no file box or buttons in the print dialog";
            dialog->reject();
            return;
        }
        file->selectAll();
        QTest::keyClicks(file, pdf);
        accepted = true;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (GetParam() != CloseMoment::AsThePrintDialogGoes)
            return;
        sent = SendCloseRequest(connection, frameWindow);
        QTimer wake;
        wake.start(10);
        const QDeadlineTimer deadline(kWaitMs);
        while (sent && !closeArrived && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        EXPECT_TRUE(closeArrived);
    }, [] { return true; }, 30000);
    // The other close comes once the print runs: the dialog gone, the command not yet
    // returned.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!accepted || QApplication::activeModalWidget() || sent)
            return;
        sent = SendCloseRequest(connection, frameWindow);
        closer.stop();
    });
    if (GetParam() == CloseMoment::WhileThePageIsPrinted)
        closer.start(5);
    QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
    closer.stop();
    xcb_disconnect(connection);
    ASSERT_TRUE(sent) << "the print ended before the close could be sent";
    EXPECT_TRUE(printed);
    EXPECT_FALSE(closed && !printedAtTheClose) << "the frame closed before its page was printed";
    // No input comes after the print: any the display may still hand over is held back,
    // as it is while the program waits for none. The close needs none to go on.
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(kWaitMs);
    while (!closed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(closed) << "the frame still stood after the print";
    EXPECT_TRUE(printedAtTheClose);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF")) << bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Moments, PrintCloseTest,
                         ::testing::Values(CloseMoment::AsThePrintDialogGoes, CloseMoment::WhileThePageIsPrinted),
                         [](const ::testing::TestParamInfo<CloseMoment>& info) { return MomentName(info.param); });

}  // namespace
