#pragma once
// The program's main window with the real web window and the real picture window, on
// the run's program folder, with a loopback server for the pages: the fixture of the
// end-to-end tests that drive both windows as a user does.
#include "common/file_helpers.h"
#include "shell/main_frame.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "library/picture_db.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "platform/native_path.h"
#include "tests/library/library_fixture.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What of the program's main window a test wants beside the two windows: the browser
// tools as main() wires them, and the status bar's page settings (set where given).
struct ProgramWindowParts {
    bool browserTools = false;
    PageSettingsBar** pageSettingsBar = nullptr;
};

// The main window as main() makes it, with the real web and picture windows, shown and
// active.
inline void StartProgramWindow(QPointer<CMainFrame>& frame, WebDlg*& web, PictureWnd*& picture,
                               ProgramWindowParts parts = {})
{
    FramePanes panes;
    panes.makeWebWindow = [&web, parts](ShellServices& shell) -> WebPane* {
        web = new WebDlg(&shell, {});
        if (parts.browserTools)
            WireBrowserTools(web);
        return web;
    };
    panes.makePictureWindow = [&picture](WebPane* pane, ShellServices& shell) -> PicturePane* {
        return picture = static_cast<PictureWnd*>(MakePictureWindow(pane, shell));
    };
    if (parts.pageSettingsBar) {
        panes.makePageSettingsBar = [&web, bar = parts.pageSettingsBar](QWidget* statusBar) {
            return *bar = MakePageSettingsBar(statusBar, web);
        };
    }
    frame = new CMainFrame(panes);
    ASSERT_TRUE(frame->Create());
    ASSERT_NE(picture, nullptr);
    frame->resize(1200, 800);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

class ProgramWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallPictureWindowResources();
        SharedWebProfile()->setUrlRequestInterceptor(&TestInterceptor());
    }

    void SetUp() override
    {
        PreparePictureWindowFolder(WebTestProgramDir());
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=1\r\nSplitX=500\r\n"));
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    void StartProgram(bool withBrowserTools = false)
    {
        StartProgramWindow(frame, web, picture, {.browserTools = withBrowserTools});
    }

    // A library written before the program starts: for each pair, a shortcut at the
    // library-relative path naming the server's page, dated kOldTime, and its item.
    // Whatever an earlier test of this run left in the program folder goes first.
    void MakeLibrary(const std::vector<std::pair<std::string, std::string>>& items)
    {
        QDir folder(WebTestProgramDir().Path());
        for (const QString& name : folder.entryList({QStringLiteral("lorix_*.dat"), QStringLiteral("lorix_*.csv")}, QDir::Files))
            folder.remove(name);
        QDir(WebTestProgramDir().File(QStringLiteral("Favorites"))).removeRecursively();
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        for (const auto& [relative, page] : items) {
            const std::string path = ProgramDir() + "Favorites\\" + relative;
            QDir().mkpath(QFileInfo(NativePath(path)).path());
            const std::string url = server.Url(page);
            WriteAll(NativePath(path), QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + url + "\r\n"));
            ASSERT_TRUE(SetFileTimes(path, kOldTime));
            PictureRecord record = MakeRecord(relative, kOldTime);
            record.url = url;
            ASSERT_TRUE(db.Add(relative, JpegOfColor({90, 90, 200}), record, 640, 480, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
    }

    // A page at the path that the server hands over in pieces for some seconds, as a slow
    // site does; its address.
    std::string ServeSlowly(const std::string& path, std::string_view title, int seconds)
    {
        LoopbackHttpServer::Response slow;
        slow.chunkBytes = 50;
        slow.chunkPauseMs = 40;
        slow.body = TestPage(title, "<p>" + std::string(std::size_t(seconds) * 1000 / 40 * 50, 'x') + "</p>");
        slow.headers.emplace_back("Content-Type", "text/html");
        server.Serve(path, slow);
        return server.Url(path);
    }

    void TypeAddress(const std::string& url)
    {
        QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
        address->setFocus();
        address->setText(QString::fromStdString(url));
        QTest::keyClick(address, Qt::Key_Return);
    }

    bool Loaded(const QPointer<HtmlView>& view, const std::string& url) const
    {
        return view && view->URL() == url && !view->Busy();
    }

    // The program started with the page served at the path typed into its address bar;
    // the page's address, empty when it did not load.
    std::string StartOnPage(const std::string& path, const std::string& html)
    {
        server.Serve(path, html);
        const std::string url = server.Url(path);
        StartProgram();
        TypeAddress(url);
        return WaitFor([&] { return Loaded(web->CurrentView(), url); }, 60000) ? url : std::string();
    }

    // As the user clicks into the page: the frame active, the page with the focus.
    void ClickIntoPage(HtmlView* view)
    {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* page = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, page->rect().center());
        ASSERT_TRUE(WaitFor([&] { return view->hasFocus(); }));
    }

    // Keys go where the user's keys go: to the frame's window, which hands them to the
    // widget with the focus and its shortcuts.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }

    int Item(const char* path) const { return picture->Db().FindPathLinear(path); }
    int OpenCount(const char* path) const { return Item(path) < 0 ? -1 : picture->Db().Record(Item(path)).entry.openCount; }
    std::int64_t FileTime(const char* relative) const
    {
        return QFileInfo(WebTestProgramDir().File(QStringLiteral("Favorites/") + QString::fromLatin1(relative)))
            .lastModified()
            .toSecsSinceEpoch();
    }

    static constexpr int32_t kOldTime = 1262304000;  // 2010-01-01

    ScriptedPrompter prompter;
    LoopbackHttpServer server;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
    PictureWnd* picture = nullptr;
};
