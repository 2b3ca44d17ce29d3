// Pages that work against the user, in the program's frame driven by real input: a
// script opening windows in a loop, a page whose renderer dies, a page calling alert()
// in a loop.
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

std::string MarginlessPage(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body style='margin:0'>" + body + "</body></html>";
}

class HostilePageTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));
    }

    bool Titled(const std::string& title)
    {
        return WaitFor([&] { return web->CurrentView() && web->CurrentView()->Title() == title; }, 60000);
    }

    // The page's script dialog standing over the frame, if one is shown.
    static QDialog* ShownDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() && dialog->findChild<QDialogButtonBox*>())
                return dialog;
        }
        return nullptr;
    }

    LoopbackHttpServer server;
};

// Without the user's click a script opens no window, however often it tries; the
// user's own click on the page still opens one.
TEST_F(HostilePageTest, ScriptsOpenNoWindowsButAClickDoes)
{
    server.Serve("/child.html", MarginlessPage("Child", "c"));
    server.Serve("/loop.html",
                 MarginlessPage("Loop", "<button id='b' style='width:100%;height:400px' "
                                        "onclick=\"window.open('/child.html')\">open</button>"
                                        "<script>for (let i = 0; i < 40; ++i) window.open('/p' + i + '.html');"
                                        "document.title = 'Looped';</script>"));
    const int tabs = web->Tabs().Count();
    ASSERT_TRUE(web->OpenURL(server.Url("/loop.html"), false, true));
    ASSERT_TRUE(Titled("Looped"));
    QWidget* surface = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (surface = web->CurrentView()->focusProxy()) != nullptr; }, 60000));

    // On a busy machine a click can come before the page takes input and be lost:
    // click again until one opens the child, and count every child a click opened.
    for (int i = 0; i < 10 && server.RequestCount("/child.html") == 0; ++i) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
        (void)WaitFor([&] { return server.RequestCount("/child.html") > 0; }, 3000);
    }
    ASSERT_GT(server.RequestCount("/child.html"), 0);
    const auto opened = [&] { return tabs + 1 + server.RequestCount("/child.html"); };
    EXPECT_TRUE(WaitFor([&] { return web->Tabs().Count() == opened(); }, 60000)) << web->Tabs().Count();
    EXPECT_EQ(web->Tabs().Count(), opened());  // the loop's page and the clicked children, nothing more
    for (const std::string& request : server.Requests())
        EXPECT_EQ(request.rfind("/p", 0), std::string::npos) << request;
}

// A renderer that dies leaves a message in the page area instead of a frozen last
// frame; F5, pressed where the focus is, loads the page again.
TEST_F(HostilePageTest, ACrashedPageSaysSoAndF5ReloadsIt)
{
    server.Serve("/page.html", MarginlessPage("Alive", "a"));
    ASSERT_TRUE(web->OpenURL(server.Url("/page.html"), false, true));
    ASSERT_TRUE(Titled("Alive"));
    HtmlView* view = web->CurrentView();
    const qint64 renderer = view->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ::kill(pid_t(renderer), SIGKILL);

    ASSERT_TRUE(WaitFor([&] { return view->StoppedNotice() && view->StoppedNotice()->isVisible(); }, 60000));
    EXPECT_EQ(view->StoppedNotice()->geometry(), view->rect());
    EXPECT_TRUE(view->StoppedNotice()->text().contains(QStringLiteral("F5")));

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_F5);
    EXPECT_TRUE(WaitFor([&] { return !view->StoppedNotice()->isVisible(); }, 60000));
    EXPECT_TRUE(WaitFor([&] { return server.RequestCount("/page.html") >= 2; }, 60000));
    EXPECT_TRUE(WaitFor([&] { return view->page()->renderProcessPid() > 0 && view->page()->renderProcessPid() != renderer; }, 60000));
}

// A page calling alert() in a loop: from the third dialog on the user may stop the
// page's dialogs, and the rest of the page's script then runs without them. Each
// dialog runs its own event loop inside the engine's call, so the user's clicks come
// from a timer, as they come from the desktop.
TEST_F(HostilePageTest, TheUserCanStopAPagesDialogs)
{
    server.Serve("/alerts.html",
                 MarginlessPage("Alerts", "<script>for (let i = 0; i < 100; ++i) alert('again ' + i);"
                                "document.title = 'Quiet';</script>"));
    std::vector<bool> offered;
    std::vector<QString> texts;
    QPointer<QDialog> handled;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QDialog* dialog = ShownDialog();
        if (!dialog || dialog == handled)
            return;
        handled = dialog;
        texts.push_back(dialog->findChild<QLabel*>()->text());
        auto* stop = dialog->findChild<QCheckBox*>();
        offered.push_back(stop != nullptr);
        if (stop)
            QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(4, stop->height() / 2));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    user.start();
    ASSERT_TRUE(web->OpenURL(server.Url("/alerts.html"), false, true));
    EXPECT_TRUE(Titled("Quiet"));
    user.stop();
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("again 0"), QStringLiteral("again 1"),
                                           QStringLiteral("again 2")}));
    EXPECT_EQ(ShownDialog(), nullptr);
}

}  // namespace
