#include "common/export_list.h"
#include "common/frame_panes.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/quick_link_pane.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/dialog_builder.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// The real frame with its web window and browser tools; the pane starts with one chip,
// so no sample chip is made.
class QuickLinkE2eTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        iniPath = WebTestProgramDir().File(QStringLiteral("Lorix.ini"));
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n",
                                   "U0=http://127.0.0.1:1/kept.html\r\nT0=kept\r\nC0=16777215\r\nX0=2\r\nY0=3\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));
    }

    QuickLinkPane* Pane() const { return web->GetToolbarHost()->findChild<QuickLinkPane*>(); }

    QString iniPath;
    LoopbackHttpServer server;
};

// The user right-clicks the empty pane and adds the page of the current tab, renames
// the chip in its properties dialog, and clicks it to open the page again: the chip
// reaches "QuickLink" at once and its new title when the window goes.
TEST_F(QuickLinkE2eTest, AddTheCurrentPageRenameItAndOpenIt)
{
    server.Serve("/page.html", "<html><head><title>Loopback Page</title></head><body>x</body></html>");
    server.Serve("/other.html", "<html><head><title>Other</title></head><body>y</body></html>");
    const std::string page = server.Url("/page.html");
    ASSERT_TRUE(web->OpenURL(page, true, true));
    ASSERT_TRUE(Shows(page));
    ASSERT_TRUE(WaitFor([&] { return web->CurrentView()->Title() == "Loopback Page"; }, 60000));

    QuickLinkPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->geometry(), QRect(0, 0, web->GetToolbarHost()->width(), 48));
    EXPECT_EQ(pane->TickerPeriod(), 450);  // the web window's settings arm the ticker
    EXPECT_EQ(pane->TickerStep(), 3);
    EXPECT_EQ(pane->CurrentUrl(), page);
    const QPoint spot(300, 20);
    ChooseFromNextMenu(frame, {QString::fromUtf8("ここへ現在のタブのURLを追加")});
    QTest::mouseClick(pane, Qt::RightButton, {}, spot);

    ASSERT_EQ(pane->ChipList().Count(), 2);
    const LinkChip& added = pane->ChipList().Chips[1];
    EXPECT_EQ(added.Label, "Loopback");
    EXPECT_EQ(added.Rect, (ChipRect{300, 20, 300 + 6 * 8 + 3, 38}));
    IniProfile written;
    ASSERT_TRUE(written.Open(iniPath));
    EXPECT_EQ(written.GetString("QuickLink", "U1", ""), page);
    EXPECT_EQ(written.GetString("QuickLink", "T1", ""), "Loopback");
    EXPECT_EQ(written.GetInt("QuickLink", "X1", 0), 300);
    EXPECT_EQ(written.GetInt("QuickLink", "Y1", 0), 20);

    WhenDialogOpens([](QDialog* dialog) {
        auto* title = qobject_cast<QLineEdit*>(ControlById(dialog, kLinkChipTitleEdit));
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Renamed"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ChooseFromNextMenu(frame, {QString::fromUtf8("プロパティ...")});
    QTest::mouseClick(pane, Qt::RightButton, {}, spot + QPoint(5, 5));
    EXPECT_EQ(pane->ChipList().Chips[1].Label, "Renamed");

    const std::string other = server.Url("/other.html");
    ASSERT_TRUE(web->OpenURL(other, false, true));
    ASSERT_TRUE(Shows(other));
    const int tabs = web->Tabs().Count();
    QTest::mouseClick(pane, Qt::LeftButton, {}, spot + QPoint(5, 5));
    EXPECT_TRUE(Shows(page));
    EXPECT_EQ(web->Tabs().Count(), tabs + 1);  // the tab setting opens chips in a new tab

    web->SetPaneMode(0);  // the picture window alone: the pane goes with the browser's bars
    EXPECT_FALSE(pane->isVisible());
    web->SetPaneMode(2);
    EXPECT_TRUE(pane->isVisible());

    delete frame.data();
    IniProfile closed;
    ASSERT_TRUE(closed.Open(iniPath));
    EXPECT_EQ(closed.GetString("QuickLink", "T1", ""), "Renamed");
    EXPECT_EQ(closed.GetString("QuickLink", "U0", ""), "http://127.0.0.1:1/kept.html");
}

// "Add the current tab's URL here" takes the tab the user sees, however it became
// current: a click on its tab, the keys that step through the tabs, the close of the
// tab after it, and an address a second copy of the program handed over.
TEST_F(QuickLinkE2eTest, AddingTheCurrentPageTakesTheTabShownAfterEverySwitch)
{
    server.Serve("/a.html", TestPage("A"));
    server.Serve("/b.html", TestPage("B"));
    const std::string a = server.Url("/a.html");
    const std::string b = server.Url("/b.html");
    ASSERT_TRUE(web->OpenURL(a, false, true));
    ASSERT_TRUE(Shows(a));
    ASSERT_TRUE(web->OpenURL(b, true, true));
    ASSERT_TRUE(Shows(b));
    ASSERT_EQ(web->Tabs().Count(), 2);
    QuickLinkPane* pane = Pane();
    ASSERT_NE(pane, nullptr);

    // Right-clicks the empty pane at x and takes the menu's first entry; the URL of the
    // chip it adds, or what went wrong.
    int x = 200;
    const auto addHere = [&]() -> std::string {
        const int before = pane->ChipList().Count();
        ChooseFromNextMenu(frame, {QString::fromUtf8("ここへ現在のタブのURLを追加")});
        QTest::mouseClick(pane, Qt::RightButton, {}, QPoint(x, 20));
        x += 120;
        if (pane->ChipList().Count() != before + 1)
            return "<no chip added>";
        return pane->ChipList().Chips.back().Address;
    };
    const auto tabCentre = [&](int index) {
        QRect rect;
        EXPECT_TRUE(web->GetTabRect(index, &rect)) << index;
        return rect.center() - web->Strip()->pos();
    };

    QTest::mouseClick(web->Strip(), Qt::LeftButton, {}, tabCentre(0));
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after a click on the first tab";

    QTest::keyClick(frame, Qt::Key_F3);
    ASSERT_TRUE(Shows(b));
    EXPECT_EQ(addHere(), b) << "after the key for the tab on the right";

    QTest::keyClick(frame, Qt::Key_F2);
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after the key for the tab on the left";

    QTest::mouseClick(web->Strip(), Qt::LeftButton, {}, tabCentre(1));
    ASSERT_TRUE(Shows(b));
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(web->Tabs().Count(), 1);
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after the tab on the right was closed";

    ExportList secondCopy;
    secondCopy.SetFile(ProgramDir(), "lorix");
    ASSERT_TRUE(secondCopy.HandOver({b}));
    ASSERT_TRUE(WaitFor([&] { return web->Tabs().Count() == 2; }, 15000));
    ASSERT_TRUE(Shows(b));
    EXPECT_EQ(addHere(), b) << "after a second copy handed its address over";
}

}  // namespace
