// Where the user's keys go once a tab comes to the front by the user's command: to its
// page, whatever page had the focus before and went away or was hidden, never to the
// search box that comes first in the window's order of focus.
#include "browser/search_bar.h"
#include "browser/tab_strip.h"
#include "browser_tools/closed_pages_dlg.h"
#include "common/export_list.h"
#include "tests/browser/program_window_e2e.h"
#include "tests/picture_view/bar_buttons.h"
#include "tests/support/menu_driving.h"

#include <QApplication>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kQuickTabButton = 15;
constexpr int kClosedPagesButton = 18;

class TabToFront;

struct FrontTabWay {
    const char* name;
    std::vector<const char*> opened;  // the library items the session opened, in order
    void (TabToFront::*bringBack)();
    const char* front;  // the page in front then: a path of the server, or the home page
    friend void PrintTo(const FrontTabWay& way, std::ostream* os) { *os << way.name; }
};

class TabToFront : public ProgramWindowTest, public ::testing::WithParamInterface<FrontTabWay> {
public:
    void CloseAndPressCtrlU()
    {
        PressKey(Qt::Key_W, Qt::ControlModifier);
        PressKey(Qt::Key_U, Qt::ControlModifier);
    }

    // The closed pages window from the picture bar's button, its first cell clicked.
    void CloseAndChooseFromClosedPages()
    {
        PressKey(Qt::Key_W, Qt::ControlModifier);
        bool chosen = false;
        WhenDialogOpens([&](QDialog* dialog) {
            if (qobject_cast<ClosedPagesDlg*>(dialog)) {
                QTest::mouseMove(dialog, QPoint(60, 60));
                QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(60, 60));
                chosen = true;
            } else {
                dialog->reject();
            }
        });
        woxBar& bar = *picture->PictureBar();
        ASSERT_TRUE(WaitFor([&] { return bar.Model().Buttons()[kClosedPagesButton].enabled; }, 60000));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, kClosedPagesButton));
        EXPECT_TRUE(chosen);
        // Without a window manager nothing gives the frame back the activation the window
        // took; the frame's focus is where it was left.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    // A middle click on the strip beside the tabs opens the home page in a new tab.
    void MiddleClickBesideTheTabs()
    {
        QTest::mouseClick(web->Strip(), Qt::MiddleButton, {}, QPoint(web->Strip()->width() - 10, 10));
    }

    // A second start of the program with an address hands it over to this one.
    void HandOverFromASecondStart()
    {
        const int tabs = web->Tabs().Count();
        ExportList secondCopy;
        secondCopy.SetFile(ProgramDir(), "lorix");
        ASSERT_TRUE(secondCopy.HandOver({server.Url("/a.html")}));
        ASSERT_TRUE(WaitFor([&] { return web->Tabs().Count() == tabs + 1; }, 60000));
    }

    // Quick-tab mode from the bar's button, then a click on the first tab's thumbnail.
    void PickFirstQuickTab()
    {
        woxBar& bar = *picture->PictureBar();
        ASSERT_TRUE(WaitFor([&] { return bar.Model().Buttons()[kQuickTabButton].enabled; }, 60000));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, kQuickTabButton));
        ASSERT_TRUE(web->Settings().bQuickTab);
        QRect first;
        ASSERT_TRUE(web->GetTabRect(0, &first));
        QTest::mouseClick(web->Strip(), Qt::LeftButton, {}, web->Strip()->mapFrom(web, first.center()));
        EXPECT_FALSE(web->Settings().bQuickTab);
    }

protected:
    void StartWithLibrary()
    {
        for (const char* page : {"/a.html", "/b.html"})
            server.Serve(page, TestPage(page + 1, "<p>text</p>"));
        MakeLibrary({{"a.url", "/a.html"}, {"b.url", "/b.html"}});
        StartProgram(true);
    }

    // A session that opened its pages from the library: each click on an item opens its
    // page in a tab of its own. The last page opened is in front.
    void OpenFromLibrary(const std::vector<const char*>& items)
    {
        for (const char* item : items) {
            picture->repaint();
            QTest::mouseClick(picture, Qt::LeftButton, {}, CellCentre(*picture, Item((std::string(item) + ".url").c_str())));
            const std::string url = server.Url(std::string("/") + item + ".html");
            ASSERT_TRUE(WaitFor([&] { return Loaded(web->CurrentView(), url); }, 60000)) << item;
        }
        ASSERT_EQ(web->Tabs().Count(), int(items.size()));
        ASSERT_TRUE(WaitUntilPainted(*web->CurrentView()));
    }

    // The letters as the desktop sends them, each to the window's focus.
    void Type(const char* letters)
    {
        for (const char* letter = letters; *letter; ++letter)
            PressKey(Qt::Key(Qt::Key_A + (*letter - 'a')));
    }

    // The letters typed at once reach the page in front, which then shows its address;
    // nothing reached the search box.
    void ExpectTheKeysReach(const std::string& url)
    {
        Type("xyz");
        ASSERT_TRUE(WaitFor([&] { return Loaded(web->CurrentView(), url); }, 60000));
        EXPECT_TRUE(web->CurrentView()->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
        EXPECT_EQ(web->GetSearchBar()->Query(), "");
        EXPECT_EQ(web->GetAddressBar()->Address(), url);
    }
};

TEST_P(TabToFront, GivesItsPageTheKeys)
{
    StartWithLibrary();
    OpenFromLibrary(GetParam().opened);
    ClickIntoPage(web->CurrentView());
    (this->*GetParam().bringBack)();
    const std::string front = GetParam().front;
    ExpectTheKeysReach(front.starts_with("/") ? server.Url(front) : front);
}

INSTANTIATE_TEST_SUITE_P(, TabToFront, ::testing::Values(
    // The only tab closes with the focus in its page, which goes to the address box.
    FrontTabWay{"CtrlUAfterTheOnlyTabClosed", {"a"}, &TabToFront::CloseAndPressCtrlU, "/a.html"},
    // The tab beside takes the focus as the closed one goes; the reopened tab hides it.
    FrontTabWay{"CtrlUAfterATabBesideAnotherClosed", {"b", "a"}, &TabToFront::CloseAndPressCtrlU, "/a.html"},
    FrontTabWay{"TheClosedPagesWindow", {"b", "a"}, &TabToFront::CloseAndChooseFromClosedPages, "/a.html"},
    FrontTabWay{"AQuickTabPick", {"a", "b"}, &TabToFront::PickFirstQuickTab, "/a.html"},
    FrontTabWay{"AHandOverFromASecondStart", {"b"}, &TabToFront::HandOverFromASecondStart, "/a.html"},
    FrontTabWay{"AMiddleClickBesideTheTabs", {"a"}, &TabToFront::MiddleClickBesideTheTabs, "about:blank"}),
    [](const auto& info) { return std::string(info.param.name); });

class LastTabClosed : public TabToFront {};

// With no tab left, what the user types can only begin a new address: the keys after
// Ctrl+W closed the only tab land in the address box, none in the search box, and
// Return opens the address typed.
TEST_F(LastTabClosed, TheKeysTypedNextGoToTheAddressBox)
{
    StartWithLibrary();
    OpenFromLibrary({"a"});
    ClickIntoPage(web->CurrentView());
    PressKey(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(web->Tabs().Empty());

    Type("xyz");
    EXPECT_EQ(web->GetAddressBar()->Address(), "xyz");
    EXPECT_EQ(web->GetSearchBar()->Query(), "");
    QTest::keyClick(frame->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(server.Url("/b.html")));
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return Loaded(web->CurrentView(), server.Url("/b.html")); }, 60000));
    EXPECT_EQ(web->GetSearchBar()->Query(), "");
}

}  // namespace
