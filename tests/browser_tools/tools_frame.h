#pragma once
// The program's frame as the browser tools' web tests start it: the real web window
// with every browser tool, beside a fake picture window, shown and active.
#include "common/frame_panes.h"
#include "shell/main_frame.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "tests/support/fake_panes.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

// Makes the frame into `frame` and its web window into `web`; `adjust` may add to the
// panes before the frame is made, and `picture`, when given, receives the fake picture
// window.
inline ::testing::AssertionResult StartToolsFrame(QPointer<CMainFrame>& frame, WebDlg*& web,
                                                  const std::function<void(FramePanes&)>& adjust = {},
                                                  FakePicturePane** picture = nullptr)
{
    FramePanes panes;
    panes.makeWebWindow = [&web](ShellServices& shell) -> WebPane* {
        web = new WebDlg(&shell, {});
        WireBrowserTools(web);
        return web;
    };
    panes.makePictureWindow = [picture](WebPane* pane, ShellServices&) -> PicturePane* {
        auto* made = new FakePicturePane(pane->Widget());
        made->settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
        if (picture)
            *picture = made;
        return made;
    };
    if (adjust)
        adjust(panes);
    frame = new CMainFrame(panes);
    if (!frame->Create())
        return ::testing::AssertionFailure() << "the frame was not made";
    frame->resize(1200, 800);
    frame->show();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        return ::testing::AssertionFailure() << "the frame did not become active";
    return ::testing::AssertionSuccess();
}

// The fixture of the browser tools' web tests: the frame a test starts with
// StartToolsFrame, deleted after the test, which then checks that no page reached
// beyond loopback.
class ToolsFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepareWebTests(); }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    // Waits until the current tab shows the page.
    bool Shows(const std::string& url)
    {
        return WaitFor([&] { return web->CurrentView() && web->CurrentView()->URL() == url; }, 15000);
    }

    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
};
