#include "common/frame_panes.h"
#include "resources/command_ids.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "browser_tools/zone_settings.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/zone_store.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/slider_driving.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

namespace {

// The page's script writes into the title, so the title tells whether it ran.
constexpr char kScriptPage[] =
    "<html><head><title>static</title></head><body><script>document.title='ran';</script>x</body></html>";

// The program's frame with the real web window, its browser tools and the page settings
// bar in the status bar, as main() makes them.
class PageSettingsWebTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n"
                                   "[ProgramData]\r\nm_StatusBar=1\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web, [this](FramePanes& panes) {
            panes.makePageSettingsBar = [this](QWidget* statusBar) { return bar = MakePageSettingsBar(statusBar, web); };
        }));
        ASSERT_NE(bar, nullptr);
    }

    void TearDown() override
    {
        ZoneSettings zone;
        zone.Read();
        zone.ScriptAllowed = true;
        zone.Apply();
        ToolsFrameTest::TearDown();
    }

    // Opens the page in a new tab and waits for its document.
    HtmlView* Open(const std::string& path, const std::string& body)
    {
        m_server.Serve(path, body);
        const std::string url = m_server.Url(path);
        if (!web->OpenURL(url, true, true))
            return nullptr;
        if (!Shows(url))
            return nullptr;
        return web->CurrentView();
    }

    // F5 on the frame, then the title once the document has completed again.
    std::string ReloadWithF5(HtmlView* view)
    {
        QSignalSpy completed(view, &HtmlView::DocumentComplete);
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame))
            return "<inactive>";
        QTest::keyClick(frame, Qt::Key_F5);
        if (!completed.wait(15000))
            return "<no reload>";
        QTest::qWait(200);  // time for a script that would still run
        return view->Title();
    }

    void ChooseFromSecurityMenu(std::vector<QString> path)
    {
        QMenuBar* menuBar = frame->menuBar();
        QAction* security = FindAction(menuBar->actions(), "セキュリティ(&S)");
        ASSERT_NE(security, nullptr);
        ChooseFromNextMenu(frame, std::move(path));
        QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(security).center());
    }

    static int FirstPressDelay() { return QApplication::doubleClickInterval() + 10; }

    LoopbackHttpServer m_server;
    PageSettingsBar* bar = nullptr;
};

// Scripts go off from the Security menu and on again from the bar's check, each taking
// effect at the next reload; then the zoom slider, dragged with the mouse, zooms the page
// once it is let go, and a click on the zoom label brings it back to 100 per cent.
TEST_F(PageSettingsWebTest, SecurityMenuSwitchesScriptsAndTheSliderZoomsThePage)
{
    HtmlView* view = Open("/script.html", kScriptPage);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->Title() == "ran"; }, 60000)) << view->Title();
    auto* javaScript = qobject_cast<QCheckBox*>(bar->Control(kPageJavaScriptCheck));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(javaScript->isChecked());

    ChooseFromSecurityMenu({QString::fromUtf8("Java スクリプト(&S)")});
    ASSERT_TRUE(WaitFor([&] { return !javaScript->isChecked(); }));
    EXPECT_FALSE(bar->ZoomSlider()->isEnabled());
    EXPECT_FALSE(frame->Router().Query(kCmdToggleScript).IsChecked());
    EXPECT_EQ(ReloadWithF5(view), "static");

    QTest::mouseClick(javaScript, Qt::LeftButton, {}, QPoint(5, javaScript->height() / 2), FirstPressDelay());
    EXPECT_TRUE(frame->Router().Query(kCmdToggleScript).IsChecked());
    ASSERT_TRUE(bar->ZoomSlider()->isEnabled());
    EXPECT_EQ(ReloadWithF5(view), "ran");

    QSlider* slider = bar->ZoomSlider();
    const QPoint handle = SliderHandleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle, FirstPressDelay());
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(slider, handle + QPoint(4 * step, 0));
    EXPECT_DOUBLE_EQ(view->page()->zoomFactor(), 1.0) << "the page waits for the drag to end";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(20, 0));
    ASSERT_GT(bar->Zoom(), 10);
    EXPECT_NEAR(view->page()->zoomFactor(), bar->Zoom() / 10.0, 1e-9);
    EXPECT_EQ(view->ZoomPercent(), bar->Zoom() * 10);

    QTest::mouseClick(bar->ZoomLabel(), Qt::LeftButton, {}, QPoint(3, 3), FirstPressDelay());
    EXPECT_EQ(bar->ZoomLabel()->text(), QString::fromUtf8("ズーム:100%"));
    EXPECT_NEAR(view->page()->zoomFactor(), 1.0, 1e-9);
}

// Choosing a cookie level leaves the zone's cookie templates, and the menu and the bar
// go on showing the zone's own level.
TEST_F(PageSettingsWebTest, ACookieLevelFromTheMenuLeavesTheCookiesAsTheyWere)
{
    ChooseFromSecurityMenu({QString::fromUtf8("クッキー(&C)"), QString::fromUtf8("高(&H)")});
    QTest::qWait(300);
    std::uint32_t firstParty = 0;
    std::uint32_t thirdParty = 0;
    InternetZone().GetPrivacyTemplate(kPrivacyFirstParty, &firstParty);
    InternetZone().GetPrivacyTemplate(kPrivacyThirdParty, &thirdParty);
    EXPECT_EQ(firstParty, kPrivacyTemplateMedium);
    EXPECT_EQ(thirdParty, kPrivacyTemplateMedium);
    EXPECT_TRUE(frame->Router().Query(kCmdCookieMedium).IsChecked());
    EXPECT_EQ(bar->CookieList()->currentIndex(), 3);
}

// Zooming goes through the engine: the same percent again leaves the page alone, 20 per
// cent is the engine's smallest zoom, and scripts stay off while a page zooms.
TEST_F(PageSettingsWebTest, ZoomGoesThroughTheEngineAndLeavesTheZoneAlone)
{
    HtmlView* view = Open("/zoom.html", "<html><body>zoom</body></html>");
    ASSERT_NE(view, nullptr);
    ZoneSettings zone;
    zone.Read();
    zone.ScriptAllowed = false;
    zone.Apply();

    web->SetTabZoom(150);
    EXPECT_NEAR(view->page()->zoomFactor(), 1.5, 1e-9);
    view->page()->setZoomFactor(1.0);
    web->SetTabZoom(150);
    EXPECT_NEAR(view->page()->zoomFactor(), 1.0, 1e-9) << "the same percent is not sent again";
    web->SetTabZoom(20);
    EXPECT_NEAR(view->page()->zoomFactor(), 0.25, 1e-9);
    web->SetTabZoom(100);
    EXPECT_NEAR(view->page()->zoomFactor(), 1.0, 1e-9);

    std::uint32_t policy = 0;
    InternetZone().GetActionPolicy(kUrlActionScriptRun, &policy);
    EXPECT_EQ(policy, kPolicyDisallow);
    EXPECT_FALSE(SharedWebProfile()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

// A zoomed tab keeps its zoom on the next page it loads.
TEST_F(PageSettingsWebTest, AZoomedTabStaysZoomedWhileItNavigates)
{
    HtmlView* view = Open("/first.html", "<html><body>first</body></html>");
    ASSERT_NE(view, nullptr);
    web->SetTabZoom(120);
    m_server.Serve("/second.html", "<html><body>second</body></html>");
    QSignalSpy completed(view, &HtmlView::DocumentComplete);
    web->NavigateTab(view, m_server.Url("/second.html"));
    ASSERT_TRUE(completed.wait(15000));
    EXPECT_NEAR(view->page()->zoomFactor(), 1.2, 1e-9);
}

// Ctrl with the wheel over the page zooms it in steps of 10 per cent within the bar's
// range, and the bar's label and slider show the page's zoom after every turn; a
// half notch of a fine wheel waits for the other half, and the plain wheel leaves the
// zoom alone.
TEST_F(PageSettingsWebTest, CtrlWheelOverThePageZoomsItAndTheBarShowsThePagesZoom)
{
    HtmlView* view = Open("/wheel.html", "<html><body style='height:3000px'>wheel</body></html>");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntilPainted(*view));
    struct Turn {
        int angle;
        Qt::KeyboardModifiers modifiers;
        int tenths;  // what the bar and the page then show
    };
    const Turn turns[] = {
        {120, Qt::ControlModifier, 11}, {240, Qt::ControlModifier, 13}, {-120, Qt::ControlModifier, 12},
        {60, Qt::ControlModifier, 12},  {60, Qt::ControlModifier, 13},  {-120, Qt::NoModifier, 13},
        {1200, Qt::ControlModifier, 20}, {-120, Qt::ControlModifier, 19},
    };
    for (const Turn& turn : turns) {
        QWidget* input = view->focusProxy();
        ASSERT_NE(input, nullptr);
        const QPointF at = input->rect().center();
        QWheelEvent wheel(at, input->mapToGlobal(at), QPoint(), QPoint(0, turn.angle), Qt::NoButton, turn.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &wheel);
        const double factor = turn.tenths / 10.0;
        EXPECT_TRUE(WaitFor([&] { return std::abs(view->page()->zoomFactor() - factor) < 1e-6; }))
            << "the page's zoom is " << view->page()->zoomFactor() << " after " << turn.angle << ", wanted " << factor;
        EXPECT_EQ(bar->ZoomLabel()->text().toStdString(), "ズーム:" + std::to_string(turn.tenths * 10) + "%") << turn.angle;
        EXPECT_EQ(bar->ZoomSlider()->value(), turn.tenths) << turn.angle;
        EXPECT_EQ(view->ZoomPercent(), turn.tenths * 10) << turn.angle;
    }
}

}  // namespace
