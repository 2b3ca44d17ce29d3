#include "app/frame_panes.h"
#include "app/main_frame.h"
#include "app/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/web_fixture.h"

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

LoopbackOnlyInterceptor& Interceptor()
{
    static LoopbackOnlyInterceptor interceptor;
    return interceptor;
}

// The program's frame with the real web window and its browser tools.
class ClosedTabsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WebTestProgramDir();
        InstallBuiltInResources();
        LoadUiStrings();
        SharedWebProfile()->setUrlRequestInterceptor(&Interceptor());
    }

    void SetUp() override
    {
        const QString path = WebTestProgramDir().File(QStringLiteral("Lorix.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[WebDlg]\r\nm_CHECK_RSS=0\r\nm_CHECK_RSS_AUTOLOAD=0\r\nThePaneMode=2\r\nm_NaviDlg=0\r\n");
        ini.close();
        ASSERT_TRUE(Profile().Open(path));
        FramePanes panes;
        panes.makeWebWindow = [this](CMainFrame* owner) -> WebPane* {
            web = new WebDlg(owner, {});
            WireBrowserTools(web);
            return web;
        };
        panes.makePictureWindow = [](WebPane* pane) -> PicturePane* {
            auto* picture = new FakePicturePane(pane->Widget());
            picture->settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
            return picture;
        };
        frame = new CMainFrame(panes);
        ASSERT_TRUE(frame->Create());
        frame->resize(1200, 800);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList refused = Interceptor().TakeRefusedHosts();
        EXPECT_TRUE(refused.isEmpty()) << refused.join(u' ').toStdString();
    }

    bool Shows(const std::string& url)
    {
        return QTest::qWaitFor([&] { return web->CurrentView() && web->CurrentView()->URL() == url; }, 15000);
    }

    LoopbackHttpServer m_server;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
};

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
        QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(web->Tabs().Count(), tabs - 3);

    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        QTest::keyClick(frame, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(Shows(*it)) << *it;
    }
    EXPECT_EQ(web->Tabs().Count(), tabs);

    // Nothing is left to reopen.
    QTest::keyClick(frame, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(web->Tabs().Count(), tabs);
}

}  // namespace
