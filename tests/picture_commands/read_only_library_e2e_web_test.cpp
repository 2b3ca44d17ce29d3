// The program's main window, with the real web window and picture window, on a library
// whose folder cannot be written (mounted read-only, or its disk full), as the start
// opens it once it has found that: each change a user asks for (an import, a drop of
// files, Ctrl+D, a move of items into a folder, a folder's rename, stars, a caption,
// keywords, a place or the lock in the free view, the reset of the open counters, a
// flush, a new tag of the keyword pane) is refused at once with the one message that
// names the cause, the window shows the item as it was, and no file of the folder
// changes. So are the changes of the program folder outside the library, which the
// run could only hold until its close: the preferences, the web window's settings
// dialogs and security switches, the deletion of the visit history, a page added to
// the full-text search, and the quick-link chips added, deleted, edited, coloured,
// arranged, dragged or resized; no dialog or question comes first. An open still opens, and
// counts nothing that would be lost.
#include "common/globals.h"
#include "common/ui_strings.h"
#include "shell/main_frame.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "browser_tools/quick_link_pane.h"
#include "browser_tools/zone_settings.h"
#include "library/picture_db.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/dialog_builder.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"
#include "tests/browser/program_window_e2e.h"
#include "tests/library/small_disk.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Change {
    kImport,
    kDrop,
    kCtrlD,
    kMove,
    kRename,
    kStarsByMouse,
    kStarsByKeys,
    kCaption,
    kKeywords,
    kPlace,
    kLock,
    kResetCounters,
    kFlush,
    kNewTag,
    kPreferences,
    kRssSettings,
    kTabSettings,
    kGestureSettings,
    kScriptByMenu,
    kScriptByBar,
    kDeleteHistory,
    kFullTextSearch,
    kChipAdd,
    kChipDelete,
    kChipProperties,
    kChipColour,
    kChipArrange,
    kChipDrag,
    kChipResize,
    kOpen,
};

struct ReadOnlyChangeCase {
    const char* name;
    bool fullDisk;  // else mounted read-only
    Change change;
    const char* accepted = "";  // what the frame's title would show of the change had it been taken
    friend void PrintTo(const ReadOnlyChangeCase& c, std::ostream* os) { *os << c.name; }
};

// What the views draw of an item and the library's files keep of it.
std::string Shown(const PictureRecord& record)
{
    std::ostringstream text;
    text << int(record.entry.flags) << ' ' << record.entry.openCount << ' ' << record.entry.time << ' '
         << record.entry.dayOffset << ' ' << record.entry.y << ' ' << record.entry.scale << ' '
         << record.entry.rotation << ' ' << record.entry.depth << " [" << record.title.Str() << "] ["
         << record.keywords.Text() << "] " << record.url.Str();
    return text.str();
}

// Every file below the folder with its bytes.
std::map<QString, QByteArray> FolderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
    }
    return files;
}

// Where each chip stands, what it says and opens, in its colour.
std::string ChipsText(const LinkChipList& chips)
{
    std::ostringstream text;
    for (const LinkChip& chip : chips.Chips)
        text << chip.Address << " [" << chip.Label << "] " << chip.Colour << ' ' << chip.Rect.left << ','
             << chip.Rect.top << ',' << chip.Rect.right << ',' << chip.Rect.bottom << '|';
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "|";
    return all;
}

class ReadOnlyLibraryChange : public ::testing::TestWithParam<ReadOnlyChangeCase> {
protected:
    // The run's web folder is made first: made later, it would take the place of the
    // test's own program folder.
    static void SetUpTestSuite()
    {
        PrepareWebTests();
        InstallPictureWindowResources();
    }

    void SetUp() override
    {
        disk = std::make_unique<SmallDisk>(dir.Path(), 2 * 1024 * 1024);
        if (!disk->IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
        PreparePictureWindowFolder(dir);
        // The keyword pane shows beside the folders where a row works on its tags.
        const bool tags = GetParam().change == Change::kNewTag;
        // A plain chip off the chips' grid, and a feed chip, whose edges resize it.
        ASSERT_TRUE(OpenWebTestIni(tags ? "ThePaneMode=1\r\nSplitX=500\r\n[ProgramData]\r\nm_PaneMode=3\r\n"
                                        : "ThePaneMode=1\r\nSplitX=500\r\n",
                                   "U0=http://127.0.0.1:1/\r\nT0=loopback\r\nC0=16777215\r\nX0=7\r\nY0=3\r\n"
                                   "U1=http://127.0.0.1:1/news.rss\r\nT1=news_of_the_day\r\nC1=16777215\r\n"
                                   "X1=300\r\nY1=3\r\n"));
        server.Serve("/page.html", TestPage("Page"));
        MakeLibrary();
        if (GetParam().fullDisk)
            disk->FillLeaving(0);
        else
            ASSERT_TRUE(disk->MakeReadOnly());
        before = FolderFiles(dir.Path());
        // As the start leaves it on finding the folder unwritable, after its message.
        const int cause = GetParam().fullDisk ? 63177 : 63176;
        LibraryReadOnlyCause = FormatWithText(UiString(cause), ToCp932(dir.Path() + QStringLiteral("/")));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LibraryReadOnlyCause.clear();
        ExpectNoRefusedHosts();
    }

    // An item in "x", with a caption, a keyword and opens counted, of the page the
    // server gives; an empty folder "to", and in "in" a shortcut the library does not
    // list yet, which an import or a drop would add.
    void MakeLibrary()
    {
        for (const char* folder : {"Favorites/x", "Favorites/to", "Favorites/in"})
            ASSERT_TRUE(QDir(dir.Path()).mkpath(QString::fromLatin1(folder)));
        WriteAll(dir.File(QStringLiteral("Favorites/in/new.url")), Shortcut());
        // The visit history a deletion would take.
        for (const char* cache : {"GraphCache", "TextCache"}) {
            ASSERT_TRUE(QDir(dir.Path()).mkpath(QString::fromLatin1(cache)));
            WriteAll(dir.File(QString::fromLatin1(cache) + QStringLiteral("/visited.dat")), "page");
        }
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles() && db.Connect());
        WriteAll(dir.File(QStringLiteral("Favorites/x/1.url")), Shortcut());
        PictureRecord record = MakeRecord("x\\1.url", 86400 * 400);
        record.title = std::string("Cap");
        record.keywords = std::vector<std::string>{"kw"};
        record.url = server.Url("/page.html");
        record.entry.openCount = 5;
        ASSERT_TRUE(db.Add("x\\1.url", JpegOfColor({90, 90, 200}), record, 640, 480, 128, 128, -1, false));
        ASSERT_TRUE(db.Close());
    }

    QByteArray Shortcut() const
    {
        return QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + server.Url("/page.html") + "\r\n");
    }

    void StartProgram()
    {
        StartProgramWindow(frame, web, picture, {.browserTools = true, .pageSettingsBar = &bar});
    }

    QPoint FolderLabel(const std::string& relative) { return FolderPanePoint(*picture, relative, 1); }

    QPoint PointOver(const std::string& path)
    {
        picture->repaint();
        const int index = picture->Db().FindPathLinear(path);
        for (int y = picture->ClientTop(); y < picture->height(); y += 4)
            for (int x = picture->FreeCamera().marginLeft; x < picture->width(); x += 4)
                if (picture->HitTestItem(x, y) == index)
                    return {x, y};
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }

    void ChooseFromFolderMenu(const std::string& folder, const char* entry)
    {
        const QPoint row = FolderLabel(folder);
        ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
        QTest::mouseClick(picture, Qt::RightButton, {}, row);
    }

    void Drop(const QString& file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(picture->width() / 2, picture->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(picture, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(picture, &drop);
    }

    void OpenPageByAddress()
    {
        QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
        address->setFocus();
        address->setText(QString::fromStdString(server.Url("/page.html")));
        QTest::keyClick(address, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] {
            const HtmlView* view = web->CurrentView();
            return view && view->URL() == server.Url("/page.html") && view->Title() == "Page" && !view->Busy();
        }, 60000));
    }

    void AddOpenPageWithCtrlD()
    {
        ASSERT_NO_FATAL_FAILURE(OpenPageByAddress());
        // Without a window manager nothing gives the frame back the activation that the
        // page's loading took; a user's click on the frame would.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    }

    const PictureRecord& Item() { return picture->Db().Record(picture->Db().FindPathLinear("x\\1.url")); }

    void ShowFolderX() { QTest::mouseClick(picture, Qt::LeftButton, {}, FolderLabel("x\\")); }

    // The entries are walked with the keyboard, or clicked with the mouse, in the item's
    // own menu.
    void ChooseFromItemMenu(std::vector<QString> path, bool byMouse = false)
    {
        if (byMouse) {
            for (const QString& entry : path)
                ClickInNextMenu(frame, entry);
        } else {
            ChooseFromNextMenu(frame, std::move(path));
        }
        QTest::mouseClick(picture, Qt::RightButton, {}, PointOver("x\\1.url"));
    }

    // From the empty folder "to", whose view lists nothing, by the menu of the empty
    // space; the free view then stands at the one item.
    void EnterFreeView()
    {
        QTest::mouseClick(picture, Qt::LeftButton, {}, FolderLabel("to\\"));
        ChooseFromNextMenu(frame, {QString::fromUtf8("サムネイルを自由に配置できるビューにします")});
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(picture->width() - 60, picture->height() - 20));
        ASSERT_EQ(picture->ViewMode(), kViewFree);
    }

    void DragItemAlongTheAxis()
    {
        const QPoint from = PointOver("x\\1.url");
        QTest::mousePress(picture, Qt::LeftButton, {}, from);
        for (int x = 10; x <= 80; x += 10)
            QTest::mouseMove(picture, from + QPoint(x, 0));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, from + QPoint(80, 0));
    }

    // The menu bar's menu, then the entries along the way, each clicked with the mouse.
    void ChooseFromMenuBar(const char* title, const std::vector<const char*>& entries)
    {
        QMenuBar* bar = frame->menuBar();
        QAction* opener = FindAction(bar->actions(), title);
        ASSERT_NE(opener, nullptr) << title;
        QMenu* menu = ClickOpen(bar, bar->actionGeometry(opener), opener);
        for (const char* name : entries) {
            ASSERT_NE(menu, nullptr);
            QAction* entry = FindAction(menu->actions(), name);
            ASSERT_NE(entry, nullptr) << name;
            if (name == entries.back())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            else
                menu = ClickOpen(menu, menu->actionGeometry(entry), entry);
        }
    }

    // The pane's own menu, from a right click below its tags.
    void ChooseFromKeywordPaneMenu(const char* entry)
    {
        const ViewCamera& camera = picture->FreeCamera();
        ASSERT_GT(camera.marginRight, 0) << "no keyword pane";
        const QPoint pane(camera.clientWidth - camera.marginRight / 2, picture->height() - 40);
        ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
        QTest::mouseClick(picture, Qt::RightButton, {}, pane);
    }

    // In the directory view a drag of an item always goes to a folder.
    void MoveItemIntoFolder()
    {
        QTest::mouseClick(picture, Qt::LeftButton, {}, FolderLabel("x\\"));
        const QPoint from = PointOver("x\\1.url");
        const QPoint to = FolderLabel("to\\");
        QTest::mousePress(picture, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(picture, from + (to - from) * step / 10);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
    }

    // What the security switches hold, in the zone and on the page settings bar.
    std::string Switches()
    {
        ZoneSettings zone;
        zone.Read();
        std::ostringstream text;
        text << zone.ScriptAllowed << zone.JavaAllowed << zone.SignedActiveXDownloadAllowed << zone.ActiveXAllowed;
        if (bar) {
            for (int id : {kPageJavaScriptCheck, kPageJavaCheck, kPageActiveXCheck, kPageActiveXDownloadCheck})
                text << ' ' << qobject_cast<QCheckBox*>(bar->Control(id))->isChecked();
        }
        return text.str();
    }

    static const char* SettingsEntry(Change change)
    {
        switch (change) {
        case Change::kPreferences: return "環境設定(&C)...";
        case Change::kRssSettings: return "RSS受信設定...";
        case Change::kTabSettings: return "タブ設定...";
        default: return "マウスジェスチャ設定...";
        }
    }

    QuickLinkPane* Pane() const { return web->GetToolbarHost()->findChild<QuickLinkPane*>(); }

    // The chips as the settings file keeps them.
    static std::string StoredChips()
    {
        IniProfile stored;
        if (!stored.Open(WebTestProgramDir().File(QStringLiteral("Lorix.ini"))))
            return "unread";
        LinkChipList chips;
        chips.Load(stored);
        return ChipsText(chips);
    }

    QPoint ChipCentre(int index)
    {
        const ChipRect& rect = Pane()->ChipList().Chips.at(index).Rect;
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    void ChooseFromChipMenu(QPoint at, const char* entry)
    {
        QuickLinkPane* pane = Pane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->isVisible());
        ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
        QTest::mouseClick(pane, Qt::RightButton, {}, at);
    }

    void DragInPane(QPoint from, QPoint by)
    {
        QuickLinkPane* pane = Pane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->isVisible());
        QTest::mousePress(pane, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(pane, from + by * step / 8);
        QTest::mouseRelease(pane, Qt::LeftButton, {}, from + by);
    }

    // Were the settings dialog to open, it would be given a line and its OK.
    static void AcceptNextDialog()
    {
        WhenDialogOpens([](QDialog* dialog) {
            if (QWidget* edit = dialog->focusWidget())
                QTest::keyClicks(edit, QStringLiteral("1"));
            if (QWidget* ok = ControlById(dialog, kIdOk))
                QTest::mouseClick(ok, Qt::LeftButton);
        });
    }

    void Make(Change change)
    {
        switch (change) {
        case Change::kImport:
            ChooseFromFolderMenu("in\\", "配下ディレクトリURL取り込み(&O)...");
            break;
        case Change::kDrop:
            Drop(dir.File(QStringLiteral("Favorites/in/new.url")));
            break;
        case Change::kCtrlD:
            AddOpenPageWithCtrlD();
            break;
        case Change::kMove:
            MoveItemIntoFolder();
            break;
        case Change::kRename:
            // Were the name asked for, it would be given: the rename must not get that far.
            WhenDialogOpens([](QDialog* dialog) {
                if (QWidget* edit = dialog->focusWidget()) {
                    QTest::keyClicks(edit, QStringLiteral("2"));
                    QTest::keyClick(edit, Qt::Key_Return);
                }
            });
            ChooseFromFolderMenu("to\\", "名前変更(&R)...");
            break;
        case Change::kStarsByMouse:
        case Change::kStarsByKeys:
            ShowFolderX();
            ChooseFromItemMenu({QString::fromUtf8("評価"), QString::fromUtf8("★★★")},
                               change == Change::kStarsByMouse);
            break;
        case Change::kCaption:
            // The properties show the item; only their OK asks for the change.
            WhenDialogOpens([](QDialog* dialog) {
                auto* caption = qobject_cast<QLineEdit*>(ControlById(dialog, kUrlPropertiesTitle));
                if (!caption)
                    return;
                caption->setFocus();
                caption->selectAll();
                QTest::keyClicks(caption, QStringLiteral("New"));
                QTest::mouseClick(ControlById(dialog, kIdOk), Qt::LeftButton);
            });
            ShowFolderX();
            ChooseFromItemMenu({QString::fromUtf8("プロパティ...")});
            break;
        case Change::kKeywords:
            ShowFolderX();
            ChooseFromItemMenu({QString::fromUtf8("キーワードツール"), QString::fromUtf8("キーワード削除ツール...(&D)")});
            break;
        case Change::kPlace:
            ASSERT_NO_FATAL_FAILURE(EnterFreeView());
            DragItemAlongTheAxis();
            break;
        case Change::kLock:
            ASSERT_NO_FATAL_FAILURE(EnterFreeView());
            ChooseFromItemMenu({QString::fromUtf8("編集(&E)"), QString::fromUtf8("ロック(&L)\tCtrl+L")});
            break;
        case Change::kResetCounters:
            ChooseFromMenuBar("ツール(&T)", {"データベースメンテナンス", "お気に入りカウンタをリセット(&R)..."});
            break;
        case Change::kFlush:
            ChooseFromMenuBar("ツール(&T)", {"データベース手動フラッシュ"});
            break;
        case Change::kNewTag:
            // Were the names asked for, they would be given.
            WhenDialogOpens([](QDialog* dialog) {
                if (QWidget* edit = dialog->focusWidget()) {
                    QTest::keyClicks(edit, QStringLiteral("sea"));
                    QTest::keyClick(edit, Qt::Key_Return);
                }
            });
            ChooseFromKeywordPaneMenu("新規キーワード(&N)...");
            break;
        case Change::kPreferences:
        case Change::kRssSettings:
        case Change::kTabSettings:
        case Change::kGestureSettings:
            AcceptNextDialog();
            ChooseFromMenuBar("ツール(&T)", {SettingsEntry(change)});
            break;
        case Change::kScriptByMenu:
            ChooseFromMenuBar("セキュリティ(&S)", {"Java スクリプト(&S)"});
            break;
        case Change::kScriptByBar:
            ASSERT_NE(bar, nullptr);
            QTest::mouseClick(bar->Control(kPageJavaScriptCheck), Qt::LeftButton);
            break;
        case Change::kDeleteHistory:
            ChooseFromMenuBar("セキュリティ(&S)", {"訪問履歴データ削除..."});
            break;
        case Change::kFullTextSearch:
            ASSERT_NO_FATAL_FAILURE(OpenPageByAddress());
            ChooseFromMenuBar("タブ(&T)", {"全文検索に強制追加"});
            break;
        case Change::kChipAdd:
            ChooseFromChipMenu(QPoint(Pane()->width() - 40, 20), "ここへ現在のタブのURLを追加");
            break;
        case Change::kChipDelete:
            ChooseFromChipMenu(ChipCentre(0), "削除");
            break;
        case Change::kChipProperties:
            AcceptNextDialog();
            ChooseFromChipMenu(ChipCentre(0), "プロパティ...");
            break;
        case Change::kChipColour:
            prompter.AnswerColor(0x0000FF);
            ChooseFromChipMenu(ChipCentre(0), "色...");
            break;
        case Change::kChipArrange:
            ChooseFromChipMenu(QPoint(Pane()->width() - 40, 20), "整列");
            break;
        case Change::kChipDrag:
            DragInPane(ChipCentre(0), QPoint(80, 10));
            break;
        case Change::kChipResize:
            DragInPane(QPoint(Pane()->ChipList().Chips.at(1).Rect.right - 1, ChipCentre(1).y()), QPoint(-40, 0));
            break;
        case Change::kOpen:
            ASSERT_NO_FATAL_FAILURE(OpenPageByAddress());
            break;
        }
    }

    TempProgramDir dir;
    std::unique_ptr<SmallDisk> disk;
    LoopbackHttpServer server;
    ScriptedPrompter prompter;
    std::map<QString, QByteArray> before;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
    PictureWnd* picture = nullptr;
    PageSettingsBar* bar = nullptr;
};

TEST_P(ReadOnlyLibraryChange, IsRefusedAtOnceWithTheCauseAndWritesNothing)
{
    ASSERT_TRUE(prompter.Messages().empty()) << Joined(prompter.Messages());
    ASSERT_EQ(picture->Db().Count(), 1);
    const std::string item = Shown(Item());
    const int tags = picture->KeywordTags().Count();
    const std::string switches = Switches();
    ASSERT_NE(Pane(), nullptr);
    const std::string chips = ChipsText(Pane()->ChipList());
    const std::string stored = StoredChips();

    ASSERT_NO_FATAL_FAILURE(Make(GetParam().change));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{LibraryReadOnlyCause}) << Joined(prompter.Messages());
    EXPECT_EQ(picture->KeywordTags().Count(), tags);
    EXPECT_EQ(Switches(), switches);
    EXPECT_EQ(ChipsText(Pane()->ChipList()), chips);
    EXPECT_EQ(picture->Db().Count(), 1);
    ASSERT_GE(picture->Db().FindPathLinear("x\\1.url"), 0);
    EXPECT_EQ(Shown(Item()), item);
    if (*GetParam().accepted) {
        EXPECT_FALSE(frame->windowTitle().contains(QString::fromUtf8(GetParam().accepted)))
            << frame->windowTitle().toStdString();
    }

    delete frame.data();
    EXPECT_EQ(prompter.Messages().size(), 1u) << Joined(prompter.Messages());
    EXPECT_TRUE(FolderFiles(dir.Path()) == before) << "the folder's files changed";
    EXPECT_EQ(StoredChips(), stored);
}

INSTANTIATE_TEST_SUITE_P(Changes, ReadOnlyLibraryChange, ::testing::Values(
    ReadOnlyChangeCase{"ImportIntoAReadOnlyFolder", false, Change::kImport},
    ReadOnlyChangeCase{"DropIntoAReadOnlyFolder", false, Change::kDrop},
    ReadOnlyChangeCase{"CtrlDIntoAReadOnlyFolder", false, Change::kCtrlD},
    ReadOnlyChangeCase{"MoveInAReadOnlyFolder", false, Change::kMove},
    ReadOnlyChangeCase{"RenameInAReadOnlyFolder", false, Change::kRename},
    ReadOnlyChangeCase{"ImportOnAFullDisk", true, Change::kImport},
    ReadOnlyChangeCase{"DropOnAFullDisk", true, Change::kDrop},
    ReadOnlyChangeCase{"CtrlDOnAFullDisk", true, Change::kCtrlD},
    ReadOnlyChangeCase{"MoveOnAFullDisk", true, Change::kMove},
    ReadOnlyChangeCase{"RenameOnAFullDisk", true, Change::kRename},
    ReadOnlyChangeCase{"StarsByMouseInAReadOnlyFolder", false, Change::kStarsByMouse, "★"},
    ReadOnlyChangeCase{"StarsByKeysInAReadOnlyFolder", false, Change::kStarsByKeys, "★"},
    ReadOnlyChangeCase{"CaptionInAReadOnlyFolder", false, Change::kCaption, "New"},
    ReadOnlyChangeCase{"KeywordsInAReadOnlyFolder", false, Change::kKeywords},
    ReadOnlyChangeCase{"PlaceInAReadOnlyFolder", false, Change::kPlace},
    ReadOnlyChangeCase{"LockInAReadOnlyFolder", false, Change::kLock},
    ReadOnlyChangeCase{"ResetCountersInAReadOnlyFolder", false, Change::kResetCounters},
    ReadOnlyChangeCase{"FlushInAReadOnlyFolder", false, Change::kFlush},
    ReadOnlyChangeCase{"StarsByKeysOnAFullDisk", true, Change::kStarsByKeys, "★"},
    ReadOnlyChangeCase{"PlaceOnAFullDisk", true, Change::kPlace},
    ReadOnlyChangeCase{"FlushOnAFullDisk", true, Change::kFlush},
    ReadOnlyChangeCase{"NewTagInAReadOnlyFolder", false, Change::kNewTag},
    ReadOnlyChangeCase{"NewTagOnAFullDisk", true, Change::kNewTag},
    ReadOnlyChangeCase{"PreferencesInAReadOnlyFolder", false, Change::kPreferences},
    ReadOnlyChangeCase{"RssSettingsInAReadOnlyFolder", false, Change::kRssSettings},
    ReadOnlyChangeCase{"TabSettingsInAReadOnlyFolder", false, Change::kTabSettings},
    ReadOnlyChangeCase{"GestureSettingsInAReadOnlyFolder", false, Change::kGestureSettings},
    ReadOnlyChangeCase{"ScriptByMenuInAReadOnlyFolder", false, Change::kScriptByMenu},
    ReadOnlyChangeCase{"ScriptByBarInAReadOnlyFolder", false, Change::kScriptByBar},
    ReadOnlyChangeCase{"DeleteHistoryInAReadOnlyFolder", false, Change::kDeleteHistory},
    ReadOnlyChangeCase{"FullTextSearchInAReadOnlyFolder", false, Change::kFullTextSearch},
    ReadOnlyChangeCase{"PreferencesOnAFullDisk", true, Change::kPreferences},
    ReadOnlyChangeCase{"RssSettingsOnAFullDisk", true, Change::kRssSettings},
    ReadOnlyChangeCase{"ScriptByBarOnAFullDisk", true, Change::kScriptByBar},
    ReadOnlyChangeCase{"DeleteHistoryOnAFullDisk", true, Change::kDeleteHistory},
    ReadOnlyChangeCase{"ChipAddInAReadOnlyFolder", false, Change::kChipAdd},
    ReadOnlyChangeCase{"ChipDeleteInAReadOnlyFolder", false, Change::kChipDelete},
    ReadOnlyChangeCase{"ChipPropertiesInAReadOnlyFolder", false, Change::kChipProperties},
    ReadOnlyChangeCase{"ChipColourInAReadOnlyFolder", false, Change::kChipColour},
    ReadOnlyChangeCase{"ChipArrangeInAReadOnlyFolder", false, Change::kChipArrange},
    ReadOnlyChangeCase{"ChipDragInAReadOnlyFolder", false, Change::kChipDrag},
    ReadOnlyChangeCase{"ChipResizeInAReadOnlyFolder", false, Change::kChipResize},
    ReadOnlyChangeCase{"ChipAddOnAFullDisk", true, Change::kChipAdd},
    ReadOnlyChangeCase{"ChipDragOnAFullDisk", true, Change::kChipDrag}),
    [](const auto& info) { return std::string(info.param.name); });

// A page of the library opened from the address bar opens, and the library follows it
// to its item, without a word; its open is not counted, as no count could be kept.
class ReadOnlyLibraryOpen : public ReadOnlyLibraryChange {};

TEST_P(ReadOnlyLibraryOpen, OpensAndCountsNothing)
{
    const std::string item = Shown(Item());
    ASSERT_TRUE(picture->Selection().empty());

    ASSERT_NO_FATAL_FAILURE(Make(GetParam().change));
    const int index = picture->Db().FindPathLinear("x\\1.url");
    EXPECT_TRUE(WaitFor([&] { return picture->Selection() == std::vector<int>{index}; }));
    EXPECT_EQ(Shown(Item()), item);
    EXPECT_TRUE(prompter.Messages().empty()) << Joined(prompter.Messages());

    delete frame.data();
    EXPECT_TRUE(prompter.Messages().empty()) << Joined(prompter.Messages());
    EXPECT_TRUE(FolderFiles(dir.Path()) == before) << "the folder's files changed";
}

INSTANTIATE_TEST_SUITE_P(Opens, ReadOnlyLibraryOpen, ::testing::Values(
    ReadOnlyChangeCase{"InAReadOnlyFolder", false, Change::kOpen},
    ReadOnlyChangeCase{"OnAFullDisk", true, Change::kOpen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
