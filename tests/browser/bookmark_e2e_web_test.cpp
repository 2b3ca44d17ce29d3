// The program's main window with the real web window and the real picture window,
// driven as a user drives it: a page typed into the address bar and bookmarked with
// Ctrl+D becomes a shortcut in "Favorites\" and a library item that shows the page.
#include "app/main_frame.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "library/picture_db.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <string>

namespace {

// How many pixels of the picture are near the colour: a JPEG thumbnail keeps a flat
// colour within a few steps.
int PixelsNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 && std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12)
                ++count;
        }
    }
    return count;
}

class BookmarkEndToEnd : public ::testing::Test {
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
        FramePanes panes;
        panes.makeWebWindow = [this, withBrowserTools](CMainFrame* owner) -> WebPane* {
            web = new WebDlg(owner, {});
            if (withBrowserTools)
                WireBrowserTools(web);
            return web;
        };
        panes.makePictureWindow = [this](WebPane* pane) -> PicturePane* { return picture = static_cast<PictureWnd*>(MakePictureWindow(pane)); };
        frame = new CMainFrame(panes);
        ASSERT_TRUE(frame->Create());
        ASSERT_NE(picture, nullptr);
        frame->resize(1200, 800);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    LoopbackHttpServer server;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
    PictureWnd* picture = nullptr;
};

TEST_F(BookmarkEndToEnd, CtrlDAddsTheLoadedPageAsAShortcutAndAnItemShowingThePage)
{
    const QColor green(0, 160, 0);
    server.Serve("/green.html", "<html><head><title>Green: page</title></head>"
                                "<body style='background:#00a000;margin:0'></body></html>");
    ScriptedPrompter prompter;
    StartProgram();

    QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
    address->setFocus();
    address->setText(QString::fromStdString(server.Url("/green.html")));
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const HtmlView* view = web->CurrentView();
        return view && view->URL() == server.Url("/green.html") && view->Title() == "Green: page" && !view->Busy();
    }, 15000));

    // Without a window manager nothing gives the frame back the activation that the
    // page's loading took; a user's click on the frame would.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::ControlModifier);

    const std::string shortcut = ProgramDir() + "Favorites\\Green_page.url";
    QFile file(NativePath(shortcut));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[InternetShortcut]\r\nURL=" + server.Url("/green.html") + "\r\n");

    const int index = picture->Db().FindPathLinear("Green_page.url");
    ASSERT_GE(index, 0);
    std::string title;
    ASSERT_TRUE(picture->Db().GetTitle(index, title));
    EXPECT_EQ(title, "Green: page");
    EXPECT_EQ(picture->Selection(), std::vector<int>{index});
    // The item's thumbnail is the page itself: the list shows it as the item's icon,
    // the only green in the picture window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return PixelsNear(picture->grab().toImage(), green) > 60; }, 5000));
    EXPECT_TRUE(prompter.Messages().empty());
}

// Letters CP932 lacks stay whole from the page's title to the frame, the shortcut's
// file name and the library item's caption, also after a restart.
TEST_F(BookmarkEndToEnd, APageTitleBeyondCp932KeepsItsLettersThroughCtrlDAndARestart)
{
    const QString title = QString::fromUtf8("Caf\xC3\xA9 M\xC3\xBCller \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1");
    server.Serve("/cafe.html", "<html><head><meta charset='utf-8'><title>" + title.toStdString() +
                                   "</title></head><body></body></html>");
    ScriptedPrompter prompter;
    StartProgram();

    QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
    address->setFocus();
    address->setText(QString::fromStdString(server.Url("/cafe.html")));
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const HtmlView* view = web->CurrentView();
        return view && FromCp932(view->Title()) == title && !view->Busy();
    }, 15000)) << (web->CurrentView() ? web->CurrentView()->Title() + " " + web->CurrentView()->URL() : "no view");
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->windowTitle().contains(title); }, 5000)) << frame->windowTitle().toStdString();

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::ControlModifier);

    // The name rules drop the blanks; every letter is the page's own.
    const QString fileName = QString::fromUtf8("Caf\xC3\xA9M\xC3\xBCller\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1.url");
    EXPECT_TRUE(QFileInfo::exists(WebTestProgramDir().File(QStringLiteral("Favorites/") + fileName)));
    const std::string stored = StoredPath(fileName);
    ASSERT_GE(picture->Db().FindPathLinear(stored), 0);

    delete frame.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StartProgram();
    const int index = picture->Db().FindPathLinear(stored);
    ASSERT_GE(index, 0);
    std::string caption;
    ASSERT_TRUE(picture->Db().GetTitle(index, caption));
    EXPECT_EQ(FromCp932(caption), title);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A first start offers the user's favourites; a shortcut whose name CP932 cannot
// hold is imported like any other.
TEST_F(BookmarkEndToEnd, AFavouriteNamedBeyondCp932IsImportedAtStart)
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const QString name = QString::fromUtf8("Caf\xC3\xA9 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1.url");
    QDir(home.path()).mkpath(QStringLiteral("Favorites"));
    QFile shortcut(home.filePath(QStringLiteral("Favorites/") + name));
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.write("[InternetShortcut]\r\nURL=http://127.0.0.1:1/\r\n");
    shortcut.close();

    ScriptedPrompter prompter;
    prompter.AnswerButton(kIdYes);  // import the favourites
    prompter.AnswerButton(kIdNo);   // no page captures now
    StartProgram();
    qputenv("HOME", previousHome);

    const int index = picture->Db().FindPathLinear(StoredPath(name));
    ASSERT_GE(index, 0);
    EXPECT_TRUE(QFileInfo::exists(NativePath(ProgramDir() + "Favorites\\" + picture->Db().Record(index).path)));
}

// The picture window's bar band spans the frame's width and is made after the web
// window's bars; the quick-link chips beside it must still be what the mouse reaches.
TEST_F(BookmarkEndToEnd, TheQuickLinkChipsStandAboveThePictureWindowsBarBand)
{
    StartProgram(true);
    auto* pane = web->GetToolbarHost()->findChild<QWidget*>(QStringLiteral("QuickLink"));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isVisible(); }, 5000));
    // The fixture's one chip stands at the pane's top left corner.
    const QPoint inChip = pane->mapTo(frame.data(), QPoint(6, 6));
    QWidget* hit = frame->childAt(inChip);
    EXPECT_TRUE(hit == pane || pane->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "nothing");
}

}  // namespace
