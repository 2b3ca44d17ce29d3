// The program's main window with the real web window and the real picture window,
// driven as a user drives it: a page typed into the address bar and bookmarked with
// Ctrl+D becomes a shortcut in "Favorites\" and a library item that shows the page;
// what page loads do to the library, the bar's quick-tab button, and an address typed
// into a new tab.
#include "browser/search_bar.h"
#include "picture_view/folder_pane.h"
#include "platform/codepage.h"
#include "platform/command_router.h"
#include "resources/command_ids.h"
#include "tests/browser/program_window_e2e.h"
#include "tests/picture_view/bar_buttons.h"
#include "tests/picture_view/folder_rows.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ostream>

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

class BookmarkEndToEnd : public ProgramWindowTest {};

TEST_F(BookmarkEndToEnd, CtrlDAddsTheLoadedPageAsAShortcutAndAnItemShowingThePage)
{
    const QColor green(0, 160, 0);
    server.Serve("/green.html", "<html><head><title>Green: page</title></head>"
                                "<body style='background:#00a000;margin:0'></body></html>");
    StartProgram();

    QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
    address->setFocus();
    address->setText(QString::fromStdString(server.Url("/green.html")));
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] {
        const HtmlView* view = web->CurrentView();
        return view && view->URL() == server.Url("/green.html") && view->Title() == "Green: page" && !view->Busy();
    }, 60000));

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
    EXPECT_TRUE(WaitFor([&] { return PixelsNear(picture->grab().toImage(), green) > 60; }, 60000));
    EXPECT_TRUE(prompter.Messages().empty());
}

// The names of the shortcuts in the library's "Favorites" folder, one blank apart.
std::string Shortcuts()
{
    const QDir favorites(WebTestProgramDir().File(QStringLiteral("Favorites")));
    return favorites.entryList({QStringLiteral("*.url")}, QDir::Files).join(u' ').toStdString();
}

bool BookmarkCommandEnabled(const WebDlg& web)
{
    CommandUi ui(kCmdAddBookmark);
    (*web.Commands().FindUpdate(kCmdAddBookmark))(ui);
    return ui.IsEnabled();
}

// Ctrl+D files the page a tab holds and nothing else. A new tab with an address typed
// holds no page until that page has come, however long it takes: Ctrl+D then files
// nothing (never the blank page under the typed address's name), at once, while the
// page loads and once its title has come, and the command and the bar's bookmark
// button stay grey meanwhile. Once the page is there, Ctrl+D files it. A page shown
// under an address typed after it is no page to file either, by key or by button.
TEST_F(BookmarkEndToEnd, CtrlDFilesATypedPageOnlyOnceItHasCome)
{
    const std::string slow = ServeSlowly("/slow.html", "Slow: orchard", 5);
    MakeLibrary({});
    StartProgram();
    woxBar& bar = *picture->PictureBar();
    constexpr int kBookmarkButton = 16;
    // Without a window manager nothing gives the frame back the activation that a
    // page's loading took; a user's click on the frame would.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        PressKey(key, modifiers);
    };
    // As the user types an address: without its scheme.
    const auto typeAddress = [&](const std::string& url) {
        press(Qt::Key_D, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(url.substr(url.find("://") + 3)));
        PressKey(Qt::Key_Return);
    };
    const auto pressCtrlD = [&] { press(Qt::Key_D, Qt::ControlModifier); };

    press(Qt::Key_N, Qt::ControlModifier);
    const QPointer<HtmlView> tab = web->CurrentView();
    ASSERT_NE(tab, nullptr);
    typeAddress(slow);
    pressCtrlD();
    EXPECT_EQ(Shortcuts(), "") << "at once";

    ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/slow.html") > 0 && tab && tab->Busy(); }, 60000));
    pressCtrlD();
    EXPECT_EQ(Shortcuts(), "") << "while the page loads";

    ASSERT_TRUE(WaitFor([&] { return tab && tab->Title() == "Slow: orchard"; }, 60000));
    ASSERT_FALSE(Loaded(tab, slow)) << "the page came before its title was seen";
    EXPECT_FALSE(BookmarkCommandEnabled(*web));
    EXPECT_FALSE(bar.Model().Buttons()[kBookmarkButton].enabled);
    pressCtrlD();
    EXPECT_EQ(Shortcuts(), "") << "once its title has come";
    EXPECT_EQ(picture->Db().Count(), 0);

    ASSERT_TRUE(WaitFor([&] { return Loaded(tab, slow); }, 60000));
    EXPECT_TRUE(BookmarkCommandEnabled(*web));
    EXPECT_TRUE(bar.Model().Buttons()[kBookmarkButton].enabled);
    pressCtrlD();
    ASSERT_EQ(Shortcuts(), "Slow_orchard.url");
    QFile file(WebTestProgramDir().File(QStringLiteral("Favorites/Slow_orchard.url")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[InternetShortcut]\r\nURL=" + slow + "\r\n");
    EXPECT_GE(Item("Slow_orchard.url"), 0);

    typeAddress(ServeSlowly("/later.html", "Later", 3));
    pressCtrlD();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, kBookmarkButton));
    EXPECT_EQ(Shortcuts(), "Slow_orchard.url");
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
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
    ASSERT_TRUE(WaitFor([&] {
        const HtmlView* view = web->CurrentView();
        return view && FromCp932(view->Title()) == title && !view->Busy();
    }, 60000)) << (web->CurrentView() ? web->CurrentView()->Title() + " " + web->CurrentView()->URL() : "no view");
    EXPECT_TRUE(WaitFor([&] { return frame->windowTitle().contains(title); }, 60000)) << frame->windowTitle().toStdString();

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

    MakeLibrary({});  // the offer is for an empty library, whatever an earlier test left
    ScriptedPrompter prompter;
    prompter.AnswerButton(kIdYes);  // import the favourites
    prompter.AnswerButton(kIdNo);   // no page captures now
    StartProgram();
    frame->ShowAndStart();  // as the program starts: the offer comes once the window shows
    int index = -1;
    EXPECT_TRUE(WaitFor([&] { return (index = picture->Db().FindPathLinear(StoredPath(name))) >= 0; }, 60000));
    qputenv("HOME", previousHome);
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
    ASSERT_TRUE(WaitFor([&] { return pane->isVisible(); }, 60000));
    // The fixture's one chip stands at the pane's top left corner.
    const QPoint inChip = pane->mapTo(frame.data(), QPoint(6, 6));
    QWidget* hit = frame->childAt(inChip);
    EXPECT_TRUE(hit == pane || pane->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "nothing");
}

// Only a load the user starts in the tab in front counts an open of its item and moves
// the library's selection; reloads, of the tab in front and of one behind, leave the
// selection, the counts and the shortcuts' dates as they were.
TEST_F(BookmarkEndToEnd, OnlyALoadTheUserStartsInFrontCountsAnOpenAndMovesTheSelection)
{
    for (const char* page : {"/a.html", "/b.html", "/c.html"})
        server.Serve(page, "<html><body>page</body></html>");
    server.Redirect("/go-a", "/a.html");
    MakeLibrary({{"a.url", "/a.html"}, {"b.url", "/b.html"}, {"c.url", "/c.html"}});
    StartProgram();

    TypeAddress(server.Url("/go-a"));  // redirected, and still the user's load
    ASSERT_TRUE(WaitFor([&] { return picture->Selection() == std::vector<int>{Item("a.url")}; }, 60000));
    EXPECT_EQ(OpenCount("a.url"), 1);
    const std::int64_t openedAt = FileTime("a.url");
    EXPECT_NE(openedAt, kOldTime);

    ASSERT_TRUE(web->OpenURL(server.Url("/b.html"), true, false));
    ASSERT_EQ(web->Tabs().Count(), 2);
    HtmlView* front = web->CurrentView();
    HtmlView* behind = web->GetTab(1);
    ASSERT_NE(front, behind);
    QSignalSpy behindLoaded(behind, &HtmlView::DocumentComplete);
    ASSERT_TRUE(WaitFor([&] { return behindLoaded.count() > 0 && behind->URL() == server.Url("/b.html"); }, 60000));
    EXPECT_EQ(picture->Selection(), std::vector<int>{Item("a.url")});
    EXPECT_EQ(OpenCount("b.url"), 0);

    const std::vector<int> chosen = {Item("b.url"), Item("c.url")};
    picture->Selection() = chosen;
    QSignalSpy frontLoaded(front, &HtmlView::DocumentComplete);
    behindLoaded.clear();
    const QPoint emptyStrip(web->Strip()->width() - 10, 10);
    QTest::mouseDClick(web->Strip(), Qt::LeftButton, {}, emptyStrip);  // reloads every tab
    QTest::mouseRelease(web->Strip(), Qt::LeftButton, {}, emptyStrip);
    ASSERT_TRUE(WaitFor([&] { return frontLoaded.count() > 0 && behindLoaded.count() > 0; }, 60000));
    EXPECT_EQ(picture->Selection(), chosen);
    EXPECT_EQ(OpenCount("a.url"), 1);
    EXPECT_EQ(OpenCount("b.url"), 0);
    EXPECT_EQ(FileTime("a.url"), openedAt);
    EXPECT_EQ(FileTime("b.url"), kOldTime);

    // The selection moves as the user leaves a page; the open counts once it is there.
    const auto loadsInFront = [&](const char* page) {
        return WaitFor([&] { return frontLoaded.count() > 0 && front->URL() == server.Url(page); }, 60000);
    };
    frontLoaded.clear();
    TypeAddress(server.Url("/c.html"));
    ASSERT_TRUE(loadsInFront("/c.html"));
    EXPECT_EQ(picture->Selection(), std::vector<int>{Item("c.url")});
    EXPECT_EQ(OpenCount("c.url"), 1);
    woxBar& bar = *picture->PictureBar();
    ASSERT_TRUE(WaitFor([&] { return bar.Model().Buttons()[11].enabled; }, 60000));
    frontLoaded.clear();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 11));  // back
    ASSERT_TRUE(loadsInFront("/a.html"));
    EXPECT_EQ(picture->Selection(), std::vector<int>{Item("a.url")});
    EXPECT_EQ(OpenCount("a.url"), 2);
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
}

// The page's item found in the library shows its folder in the folder pane, scrolled
// into sight, so Ctrl+D files the next bookmark beside the item.
TEST_F(BookmarkEndToEnd, APageFoundInTheLibraryShowsItsFolderSoCtrlDFilesThere)
{
    server.Serve("/x.html", "<html><head><title>Found</title></head><body>x</body></html>");
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < 60; ++i) {
        char folder[8];
        std::snprintf(folder, sizeof folder, "f%02d", i);
        items.emplace_back(std::string(folder) + "\\item.url", "/page" + std::to_string(i) + ".html");
    }
    items.emplace_back("f55\\x.url", "/x.html");
    MakeLibrary(items);
    StartProgram();
    const std::string found = ProgramDir() + "Favorites\\f55\\";
    ASSERT_NE(picture->CurrentFolderPath(), found);

    TypeAddress(server.Url("/x.html"));
    ASSERT_TRUE(WaitFor([&] { return picture->CurrentFolderPath() == found; }, 60000));
    EXPECT_EQ(picture->Selection(), std::vector<int>{Item("f55\\x.url")});
    const double rowTop = double(kFolderRowPitch) * picture->FolderPaneNode() - picture->FreeCamera().folderPaneY;
    EXPECT_GE(rowTop, 0);
    EXPECT_LE(rowTop + kFolderRowPitch, picture->height());

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(WebTestProgramDir().File(QStringLiteral("Favorites/f55/Found.url"))));
}

// The saved tab in front reopens at the next start on an item's page without counting an
// open of the item, and the folder pane keeps the folder the user clicked last, not the
// item's own.
TEST_F(BookmarkEndToEnd, AReopenedTabCountsNoOpenAndLeavesTheFolderTheUserSelected)
{
    // Never from the engine's cache: the next start asks the server again.
    LoopbackHttpServer::Response page;
    page.body = "<html><body>a</body></html>";
    page.headers = {{"Cache-Control", "no-store"}};
    server.Serve("/a.html", page);
    MakeLibrary({{"one\\a.url", "/a.html"}, {"two\\b.url", "/b.html"}});
    StartProgram();
    frame->ShowAndStart();
    TypeAddress(server.Url("/a.html"));
    const std::string one = ProgramDir() + "Favorites\\one\\";
    const std::string two = ProgramDir() + "Favorites\\two\\";
    ASSERT_TRUE(WaitFor([&] { return picture->CurrentFolderPath() == one; }, 60000));
    ASSERT_EQ(OpenCount("one\\a.url"), 1);
    picture->repaint();
    QTest::mouseClick(picture, Qt::LeftButton, {}, FolderRowPoint(*picture, FolderRowOf(*picture, two)));
    ASSERT_EQ(picture->CurrentFolderPath(), two);

    frame->close();
    ASSERT_TRUE(WaitFor([&] { return frame.isNull(); }, 60000));
    // The page comes slowly, so its load ends with the picture window there to follow it.
    page.chunkBytes = 1;
    page.chunkPauseMs = 50;
    server.Serve("/a.html", page);
    StartProgram();
    QSignalSpy reopened(web->CurrentView(), &HtmlView::DocumentComplete);
    frame->ShowAndStart();
    ASSERT_TRUE(WaitFor([&] { return reopened.count() > 0 && Loaded(web->CurrentView(), server.Url("/a.html")); }, 60000));
    ASSERT_EQ(server.RequestCount("/a.html"), 2);
    EXPECT_EQ(OpenCount("one\\a.url"), 1);
    EXPECT_EQ(picture->CurrentFolderPath(), two);
}

// Button 15 turns quick-tab mode on with a real click, and a tab that was never shown
// gets its page as its thumbnail, never a blank cell.
TEST_F(BookmarkEndToEnd, TheQuickTabButtonShowsEveryTabsPageEvenOneNeverShown)
{
    const QColor red(200, 0, 0);
    server.Serve("/front.html", "<html><body>front</body></html>");
    server.Serve("/red.html", "<html><body style='background:#c80000;margin:0'></body></html>");
    StartProgram();
    TypeAddress(server.Url("/front.html"));
    ASSERT_TRUE(WaitFor([&] { return web->CurrentView() && web->CurrentView()->URL() == server.Url("/front.html"); }, 60000));
    ASSERT_TRUE(web->OpenURL(server.Url("/red.html"), true, false));
    ASSERT_EQ(web->Tabs().Count(), 2);
    HtmlView* behind = web->GetTab(1);
    ASSERT_NE(behind, web->CurrentView());
    QSignalSpy behindLoaded(behind, &HtmlView::DocumentComplete);
    ASSERT_TRUE(WaitFor([&] { return behindLoaded.count() > 0 && behind->URL() == server.Url("/red.html"); }, 60000));

    woxBar& bar = *picture->PictureBar();
    ASSERT_TRUE(WaitFor([&] { return bar.Model().Buttons()[15].enabled; }, 60000));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, ButtonCentre(bar, 15));
    EXPECT_TRUE(web->Settings().bQuickTab);
    EXPECT_TRUE(bar.Model().Buttons()[15].checked);
    ASSERT_TRUE(behind->HasThumbnail());
    const QImage thumbnail = behind->Thumbnail();
    EXPECT_GT(PixelsNear(thumbnail, red), thumbnail.width() * thumbnail.height() / 2);
}

// Ctrl+N from the page, Alt+D and an address typed, six times: at once, and after a
// pause in which the new tab's capture of its blank page waits for a frame. Each time
// the typed page opens in the new tab; nothing goes to the search box and the web.
TEST_F(BookmarkEndToEnd, AnAddressTypedIntoANewTabOpensThere)
{
    const std::string yellow = StartOnPage("/yellow.html", TestPage("Yellow", "<style>body{background:#ffff00}</style>"));
    ASSERT_FALSE(yellow.empty());

    for (int round = 0; round < 6; ++round) {
        const bool paused = round % 2 == 1;
        ClickIntoPage(web->CurrentView());
        const int tabs = web->Tabs().Count();
        PressKey(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(web->Tabs().Count(), tabs + 1) << round;
        const QPointer<HtmlView> tab = web->CurrentView();
        // The page that had the focus is hidden: the new one has it, not the search box.
        EXPECT_TRUE(tab->hasFocus()) << round;
        const auto typeAddress = [&] {
            PressKey(Qt::Key_D, Qt::AltModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(yellow));
            PressKey(Qt::Key_Return);
        };
        if (paused) {
            // The user pauses until the blank page's capture waits for a frame: the tab
            // then holds the capture's look timer (named "firstFrameLook"). A capture
            // that took a frame at once has its thumbnail already and keeps no look.
            ASSERT_TRUE(WaitFor([&] { return Loaded(tab, "about:blank"); }, 60000)) << round;
            ASSERT_TRUE(WaitFor([&] {
                return !tab || tab->HasThumbnail() ||
                       tab->findChild<QTimer*>(QStringLiteral("firstFrameLook"), Qt::FindDirectChildrenOnly);
            }, 60000)) << round;
            typeAddress();
        } else {
            typeAddress();
        }
        EXPECT_TRUE(WaitFor([&] { return Loaded(tab, yellow); }, 60000))
            << round << " " << (tab ? tab->URL() : "closed") << " / search box: "
            << web->GetSearchBar()->Query();
        EXPECT_EQ(web->CurrentView(), tab.data()) << round;
        EXPECT_EQ(web->Tabs().Count(), tabs + 1) << round;
    }
    EXPECT_TRUE(prompter.Messages().empty());
}

// How much of the address the user has typed into the first tab of a run when its blank
// page completes: the program's first page may take seconds to load.
struct TypedWhenBlankCompletes {
    const char* name;
    qsizetype characters;
};

void PrintTo(const TypedWhenBlankCompletes& typed, std::ostream* out) { *out << typed.name; }

class FirstTabAddress : public BookmarkEndToEnd, public ::testing::WithParamInterface<TypedWhenBlankCompletes> {};

// Alt+D selects the blank page's address for the typing to replace, and the page's
// completion leaves both the selection and what is typed as they are.
TEST_P(FirstTabAddress, AnAddressWithoutSchemeTypedWhileTheBlankPageLoadsOpensThere)
{
    server.Serve("/yellow.html", TestPage("Yellow", "<style>body{background:#ffff00}</style>"));
    const std::string yellow = server.Url("/yellow.html");
    const QString typed = QString::fromStdString(yellow.substr(yellow.find("://") + 3));
    StartProgram();
    ASSERT_TRUE(web->Tabs().Empty());
    bool blankComplete = false;
    QObject::connect(web, &WebDlg::TabViewMade, web, [&](HtmlView* view) {
        QObject::connect(view, &HtmlView::DocumentComplete, view, [&] { blankComplete = true; }, Qt::SingleShotConnection);
    });

    PressKey(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(web->Tabs().Count(), 1);
    const QPointer<HtmlView> tab = web->CurrentView();
    ASSERT_FALSE(blankComplete);
    PressKey(Qt::Key_D, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed.left(GetParam().characters));
    ASSERT_TRUE(WaitFor([&] { return blankComplete; }, 60000));
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(GetParam().characters));
    PressKey(Qt::Key_Return);

    EXPECT_TRUE(WaitFor([&] { return Loaded(tab, yellow); }, 60000)) << (tab ? tab->URL() : "closed");
    EXPECT_EQ(web->CurrentView(), tab.data());
    EXPECT_EQ(web->Tabs().Count(), 1);
    EXPECT_TRUE(prompter.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(, FirstTabAddress,
                         ::testing::Values(TypedWhenBlankCompletes{"NothingYet", 0},
                                           TypedWhenBlankCompletes{"PartOfTheHost", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// F5 on a page that shows only its background: its capture waits for a frame, and Alt+D
// pressed meanwhile still takes the user to the address, all of it selected.
TEST_F(BookmarkEndToEnd, AKeyPressedWhileATabCaptureWaitsReachesItsCommand)
{
    const std::string white = StartOnPage("/white.html", TestPage("White", ""));
    ASSERT_FALSE(white.empty());
    ClickIntoPage(web->CurrentView());

    bool pressed = false;
    QTimer::singleShot(0, frame, [&] {
        PressKey(Qt::Key_D, Qt::AltModifier);
        pressed = true;
    });
    PressKey(Qt::Key_F5);
    ASSERT_TRUE(WaitFor([&] { return pressed; }));
    QComboBox* box = web->GetAddressBar()->UrlBox();
    EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
    EXPECT_EQ(box->lineEdit()->selectedText().toStdString(), white);
}

}  // namespace
