// The library maintenance as the user reaches it: the manual flush and the keyword
// replace tool chosen from the real frame's menus with the mouse, the keyword delete
// after its question, the replace and compaction dialogs driven by their buttons, and
// the similar-thumbnail survey with its duplicate list in the current folder.
#include "resources/command_ids.h"
#include "common/ui_strings.h"
#include "library/le_bytes.h"
#include "library/similar_survey.h"
#include "picture_commands/maintenance_dlgs.h"
#include "platform/codepage.h"
#include "platform/command_router.h"
#include "platform/native_path.h"
#include "resources/resource_ids.h"
#include "tests/library/small_disk.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/picture_frame_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The next modal dialog, as the program's template dialog.
void WhenDialogOpens(std::function<void(TemplateDialog*)> act)
{
    ::WhenDialogOpens([act = std::move(act)](QDialog* dialog) {
        // A dialog of any other class is passed over: act does not run for it, so act may rely on
        // a non-null pointer.
        if (auto* templateDialog = qobject_cast<TemplateDialog*>(dialog))
            act(templateDialog);
    });
}

// The click comes first to put the keyboard focus in the box. The text is added to what the box
// holds, so the callers use it once for each box of a fresh dialog. A null widget ends this helper
// alone; the calling test goes on after the failure.
void TypeInto(QWidget* edit, const char* utf8)
{
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QString::fromUtf8(utf8));
}

// The text goes through code page 932 and back to UTF-8, which gives it the same form as
// Utf8UiString and the UTF-8 literals it is compared with. An id that names no label gives an
// empty string.
std::string LabelText(TemplateDialog* dialog, int id)
{
    auto* label = qobject_cast<QLabel*>(dialog->Control(id));
    return label ? Cp932ToUtf8(ToCp932(label->text())) : std::string();
}

// UiString returns code page 932 bytes. Text read through LabelText is compared with this
// converted form, while the recorded prompts are compared with UiString itself, without
// conversion.
std::string Utf8UiString(int id)
{
    return Cp932ToUtf8(UiString(id));
}

// Items go straight into the library of the running program, and the tests then work through menus
// and clicks. A change reaches the disk by the flush command, so the tests look at the open
// records for the one and at the keyword file for the other.
class MaintenanceEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        // A failed start is a fatal failure in SetUp, so GoogleTest does not run the test body and
        // picture and frame are not used there.
        ASSERT_TRUE(StartProgram(QSize(900, 600), false));
    }

    // Adds the item to the open library with a real JPEG as thumbnail but makes no picture file
    // for it. All items get the same time, so the time does not tell them apart.
    void AddItem(const std::string& path, std::vector<std::string> keywords)
    {
        PictureRecord record;
        record.path = path;
        record.keywords = std::move(keywords);
        record.entry.kind = kKindPicture;
        record.entry.time = 86400 * 400;
        const QByteArray& jpeg = ThumbnailJpeg();
        ASSERT_TRUE(picture->Db().Add(path, std::vector<uint8_t>(jpeg.begin(), jpeg.end()), record, 1, 1, 128, 128, -1,
                                    false));
    }

    // Opens "ツール(&T)" on the menu bar, then the entries along the way.
    QMenu* OpenToolsMenu(std::initializer_list<const char*> submenus)
    {
        QMenuBar* bar = frame->menuBar();
        QAction* tools = FindAction(bar->actions(), "ツール(&T)");
        if (!tools)
            return nullptr;
        QMenu* menu = ClickOpen(bar, bar->actionGeometry(tools), tools);
        // Each name is looked up in the menu that the one before it opened. With an empty list the
        // loop does nothing and the Tools menu itself is returned, as the manual flush needs. A
        // missing entry gives null, which ClickEntry turns into a test failure.
        for (const char* name : submenus) {
            if (!menu)
                return nullptr;
            QAction* entry = FindAction(menu->actions(), name);
            if (!entry)
                return nullptr;
            menu = ClickOpen(menu, menu->actionGeometry(entry), entry);
        }
        return menu;
    }

    // The command runs inside the click, so whatever answers its dialog must be registered with
    // WhenDialogOpens before this call. The enabled check comes first because a click on a greyed
    // entry does nothing, and the test would then fail later with a less telling message.
    void ClickEntry(QMenu* menu, const char* name)
    {
        ASSERT_NE(menu, nullptr);
        QAction* entry = FindAction(menu->actions(), name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_TRUE(entry->isEnabled()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    // Tries a grid of points four pixels apart, row by row from the top of the client area, and
    // returns the first one that hits the item. If none does, the test is marked as failed and a
    // null point comes back, which QTest::mouseClick takes as the centre of the widget.
    QPoint PointOver(const std::string& path)
    {
        picture->HitTestItem(0, 0);  // the layout sorts first
        // The index is looked up after the layout because sorting moves records: an index taken
        // before it could name another item.
        const int index = picture->Db().FindPathLinear(path);
        for (int y = picture->ClientTop(); y < picture->height(); y += 4)
            for (int x = 0; x < picture->width(); x += 4)
                if (picture->HitTestItem(x, y) == index)
                    return {x, y};
        ADD_FAILURE() << "no point over " << path;
        return {};
    }

    // Reads the file afresh at each call, so that two calls can compare the disk before and after
    // a flush. A file that cannot be opened gives an empty array.
    QByteArray KeywordFile() const
    {
        QFile file(dir.File(QStringLiteral("lorix_kwd.dat")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

// The user selects an item, replaces "cat" by "black cat" in the replace tool from the
// Tools menu, and flushes from the same menu: the keyword file holds both words.
TEST_F(MaintenanceEndToEnd, KeywordReplaceAndManualFlushFromTheToolsMenuReachTheDisk)
{
    AddItem("a.jpg", {"cat", "pet"});
    AddItem("b.jpg", {"cat"});
    picture->resize(600, 400);
    picture->repaint();
    // The selection holds indices, not paths, so the index is taken after the repaint, when the
    // list has been laid out.
    picture->Selection() = {picture->Db().FindPathLinear("a.jpg")};

    std::string finalText;
    // Registered before the menu is clicked, because the dialog runs inside that click. The label
    // is read before the close button is pressed, while the dialog still exists. The blanks typed
    // around "cat" must not count: the keyword "cat" has none and is still expected to be
    // replaced.
    WhenDialogOpens([&finalText](TemplateDialog* dialog) {
        TypeInto(dialog->Control(kKeywordReplaceFrom), " cat ");
        TypeInto(dialog->Control(kKeywordReplaceTo), "black cat");
        QTest::mouseClick(dialog->Control(kKeywordReplaceButton), Qt::LeftButton);
        finalText = LabelText(dialog, kKeywordReplaceText);
        QTest::mouseClick(dialog->Control(kKeywordReplaceCloseButton), Qt::LeftButton);
    });
    ClickEntry(OpenToolsMenu({"データベースメンテナンス"}), "キーワード置換ツール(&K)...");
    // The total is 1 although the library holds two items with "cat": the tool works on the
    // selection, which is a.jpg alone.
    EXPECT_EQ(finalText, "終了しました 1/1(100.0%)\n成功 1 / エラー 0 / スキップ 0");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ClickEntry(OpenToolsMenu({}), "データベース手動フラッシュ");
    const QByteArray keywords = [this] {
        QFile file(dir.File(QStringLiteral("lorix_kwd.dat")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The file holds an item's keywords in their order with a blank between them, so "black cat"
    // and "pet" appear as "black cat pet".
    EXPECT_TRUE(keywords.contains("black cat pet")) << keywords.toStdString();
    // The unselected item kept its keyword.
    EXPECT_EQ(picture->Db().Record(picture->Db().FindPathLinear("b.jpg")).keywords, std::vector<std::string>{"cat"});
}

// The item's context menu deletes its keywords after the question; the background
// menu's flush puts the change on disk.
TEST_F(MaintenanceEndToEnd, KeywordDeleteAndFlushFromTheContextMenus)
{
    AddItem("a.jpg", {"harbour"});
    AddItem("b.jpg", {"lighthouse"});
    picture->ChangeViewMode(kViewNewest);
    picture->resize(600, 400);
    picture->repaint();
    // The answer and the menu choice are both set up before the right click, since the menu and
    // the question run inside it.
    prompts.AnswerButton(kIdYes);
    ChooseFromNextMenu({QStringLiteral("キーワードツール"), QStringLiteral("キーワード削除ツール...(&D)")});
    QTest::mouseClick(picture, Qt::RightButton, {}, PointOver("a.jpg"));
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back(), UiString(62062));
    EXPECT_TRUE(picture->Db().Record(picture->Db().FindPathLinear("a.jpg")).keywords.empty());
    // The deletion by itself writes nothing: the keyword of b.jpg, added above, is not on disk
    // yet. This shows that the flush below is what writes the file.
    EXPECT_FALSE(KeywordFile().contains("lighthouse"));

    ChooseFromNextMenu({QStringLiteral("データベースフラッシュ(S)")});
    // The point must lie on no item, or the item's menu would open instead of the background menu.
    // At the size of 600 by 400 asked for above it is (540, 380), near the bottom right corner.
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(picture->width() - 60, picture->height() - 20));
    const QByteArray keywords = KeywordFile();
    EXPECT_TRUE(keywords.contains("lighthouse")) << keywords.toStdString();
    EXPECT_FALSE(keywords.contains("harbour")) << keywords.toStdString();
}

// Here the commands go through a router straight to the picture window, without menus or clicks on
// a frame. Query tells whether a command is enabled, and Execute returns after the command has
// run, dialogs included, so answers are registered before it.
class MaintenanceCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        router.SetTargets({window.get()});
    }

    // The path must already be in the library. The given list replaces the old keywords; it is not
    // added to them.
    void SetKeywords(const std::string& path, std::vector<std::string> keywords)
    {
        ChangeRecord(IndexOf(path), [&keywords](PictureRecord& r) { r.keywords = keywords; });
    }

    QByteArray FileBytes(const char* name) const
    {
        QFile file(dir.File(QString::fromLatin1(name)));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Holds plain pointers to its targets. A test that replaces the window must call SetTargets
    // again before it executes anything.
    CommandRouter router;
};

TEST_F(MaintenanceCommandsTest, ManualFlushSavesTheLibraryTheSettingsAndTheWebData)
{
    AddItem("a.jpg", kKindPicture);
    SetKeywords("a.jpg", {"harbour"});
    // An arbitrary value set in memory, so that finding it in the ini file proves that this flush
    // wrote the settings.
    window->Settings().ViewDivideMode = 105;
    EXPECT_TRUE(router.Query(kCmdManualFlush).IsEnabled());
    EXPECT_TRUE(router.Execute(kCmdManualFlush));
    EXPECT_TRUE(FileBytes("lorix_kwd.dat").contains("harbour"));
    EXPECT_TRUE(FileBytes("Lorix.ini").contains("ViewDivideMode=105"));
    EXPECT_EQ(web.webFlushes, 1);
}

TEST_F(MaintenanceCommandsTest, ManualFlushWithoutAWebWindowSavesTheLibraryAndTheSettings)
{
    // The old window is destroyed before the new one is made. Assigning the new one directly would
    // leave both alive for a moment over the same library folder.
    window.reset();
    window = std::make_unique<PictureWnd>(nullptr, nullptr);
    // The wired commands and the router's target both belonged to the destroyed window, so both
    // are set again for the new one before a command runs.
    commands = &WirePictureCommands(*window);
    ASSERT_EQ(window->OnCreate(), 0);
    router.SetTargets({window.get()});
    AddItem("a.jpg", kKindPicture);
    SetKeywords("a.jpg", {"harbour"});
    window->Settings().ViewDivideMode = 104;
    EXPECT_TRUE(router.Execute(kCmdManualFlush));
    EXPECT_TRUE(FileBytes("lorix_kwd.dat").contains("harbour"));
    EXPECT_TRUE(FileBytes("Lorix.ini").contains("ViewDivideMode=104"));
}

// Sticky notes lose their keywords too; the answer No changes nothing.
TEST_F(MaintenanceCommandsTest, KeywordDeleteEmptiesTheSelectedItemsAfterYes)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    AddItem("note", kKindFusen);
    for (const char* path : {"a.jpg", "b.jpg", "note"})
        SetKeywords(path, {"k1", "k2"});
    // Nothing is selected yet, and without a selection the command is disabled.
    EXPECT_FALSE(router.Query(kCmdKeywordDelete).IsEnabled());
    // b.jpg stays out of the selection as the control: its two keywords must survive the Yes.
    window->Selection() = {IndexOf("a.jpg"), IndexOf("note")};
    prompts.AnswerButton(kIdNo);
    // Execute returns true for the answer No as well: it reports that the command was handled, not
    // that records changed.
    EXPECT_TRUE(router.Execute(kCmdKeywordDelete));
    EXPECT_EQ(Record("a.jpg").keywords.size(), 2u);

    prompts.AnswerButton(kIdYes);
    EXPECT_TRUE(router.Execute(kCmdKeywordDelete));
    EXPECT_TRUE(Record("a.jpg").keywords.empty());
    EXPECT_TRUE(Record("note").keywords.empty());
    EXPECT_EQ(Record("b.jpg").keywords.size(), 2u);
    EXPECT_EQ(prompts.Messages().back(), UiString(62062));
}

// A note is skipped without a progress line, an item without the text is skipped and
// left unwritten, and an empty text to replace is refused before anything runs.
TEST_F(MaintenanceCommandsTest, KeywordReplaceDialogCountsDoneAndSkippedItems)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    AddItem("note", kKindFusen);
    SetKeywords("a.jpg", {"a", "ab", "b a"});
    SetKeywords("b.jpg", {"x"});
    SetKeywords("note", {"a"});
    KeywordReplaceDlg dialog;
    // The dialog does not look at the window's selection: the library and the indices to work on
    // are handed to it before it is used.
    dialog.Db = &window->Db();
    dialog.Indices = {IndexOf("a.jpg"), IndexOf("b.jpg"), IndexOf("note")};
    dialog.show();

    prompts.AnswerButton(kIdOk);
    QTest::mouseClick(dialog.Control(kKeywordReplaceButton), Qt::LeftButton);
    // The whole list of messages is compared, so the refusal must be the one prompt shown so far.
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62238)});

    TypeInto(dialog.Control(kKeywordReplaceFrom), "a");
    QTest::mouseClick(dialog.Control(kKeywordReplaceButton), Qt::LeftButton);
    // The box for the new text is empty, so each "a" is cut out wherever it stands in a keyword:
    // "a" becomes empty and is dropped, "ab" becomes "b", and "b a" becomes "b" with its trailing
    // blank removed. The two equal results are both kept.
    EXPECT_EQ(Record("a.jpg").keywords, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(Record("b.jpg").keywords, std::vector<std::string>{"x"});
    EXPECT_EQ(Record("note").keywords, std::vector<std::string>{"a"});
    // All three items count as handled: a.jpg is the one success, and b.jpg, which has no "a", and
    // the note are the two skipped.
    EXPECT_EQ(LabelText(&dialog, kKeywordReplaceText), "終了しました 3/3(100.0%)\n成功 1 / エラー 0 / スキップ 2");
    EXPECT_TRUE(dialog.Control(kKeywordReplaceButton)->isEnabled());
}

// Esc stops the run after the item in hand, which stays changed; the dialog stays open.
TEST_F(MaintenanceCommandsTest, EscStopsTheKeywordReplaceAfterTheItemInHand)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    SetKeywords("a.jpg", {"cat"});
    SetKeywords("b.jpg", {"cat"});
    KeywordReplaceDlg dialog;
    dialog.Db = &window->Db();
    dialog.Indices = {IndexOf("a.jpg"), IndexOf("b.jpg")};
    dialog.show();
    TypeInto(dialog.Control(kKeywordReplaceFrom), "cat");
    TypeInto(dialog.Control(kKeywordReplaceTo), "dog");
    // The key is posted, not sent, so that it waits in the queue until the run handles events.
    // Sent directly, it would be handled before the run had begun. It is posted after the typing,
    // right before the click that starts the run.
    QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QTest::mouseClick(dialog.Control(kKeywordReplaceButton), Qt::LeftButton);
    EXPECT_EQ(Record("a.jpg").keywords, std::vector<std::string>{"dog"});
    EXPECT_EQ(Record("b.jpg").keywords, std::vector<std::string>{"cat"});
    // The progress still shows the position at which the item in hand began, 0 of 2, while the
    // success count already includes that item.
    EXPECT_EQ(LabelText(&dialog, kKeywordReplaceText), "終了しました 0/2(0.0%)\n成功 1 / エラー 0 / スキップ 0");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Control(kKeywordReplaceButton)->isEnabled());
}

// Run drives one compaction dialog and copies what it shows at the end into the fields, because
// the dialog is gone when Run returns. The tests read the fields after Run and look at the library
// for the effect on the records.
class CompactionDlgTest : public MaintenanceCommandsTest {
protected:
    // The fixture's items have no files: every one of them has vanished.
    void Run(bool dropVanished)
    {
        CompactionDlg dialog;
        dialog.Db = &window->Db();
        dialog.show();
        if (dropVanished)
            QTest::mouseClick(dialog.Control(kCompactionDropVanished), Qt::LeftButton);
        // The compaction is done when the click returns, so the labels and buttons read next show
        // its final state.
        QTest::mouseClick(dialog.Control(kCompactionRunButton), Qt::LeftButton);
        status = LabelText(&dialog, kCompactionStatus);
        detail = LabelText(&dialog, kCompactionDetail);
        runEnabled = dialog.Control(kCompactionRunButton)->isEnabled();
        closeEnabled = dialog.Control(kIdCancel)->isEnabled();
    }

    std::string status;
    std::string detail;
    // Both flags start as the opposite of what a finished run is expected to leave, so a test
    // cannot pass on the initial values.
    bool runEnabled = true;
    bool closeEnabled = false;
};

TEST_F(CompactionDlgTest, RunsOnceAndKeepsVanishedFilesWithoutTheCheck)
{
    AddItem("b.jpg", kKindPicture);
    AddItem("a.jpg", kKindPicture);
    AddItem("a.jpg", kKindPicture);
    Run(false);
    EXPECT_EQ(status, Utf8UiString(62203));
    // rfind with position 0 matches at the very start or not at all, so this is a test for a
    // prefix; the text after it is left open. The count is that of the records before the
    // duplicate is removed: three handled, two kept.
    EXPECT_EQ(detail.rfind("処理終了: 3/3(100.0%)\n\n\n", 0), 0u) << detail;
    EXPECT_FALSE(runEnabled);
    EXPECT_TRUE(closeEnabled);
    // Sorted by path with the duplicate path gone.
    ASSERT_EQ(window->Db().Count(), 2);
    EXPECT_EQ(Record(0).path, "a.jpg");
    EXPECT_EQ(Record(1).path, "b.jpg");
}

TEST_F(CompactionDlgTest, TheCheckDropsTheRecordsOfVanishedFiles)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("note", kKindFusen);
    Run(true);
    // Only a.jpg counts as vanished. The note has no picture file to miss, so it is not counted
    // and stays with the check on.
    EXPECT_NE(detail.find("元画像が元の場所から消失: 1\n"), std::string::npos) << detail;
    ASSERT_EQ(window->Db().Count(), 1);
    EXPECT_EQ(Record(0).path, "note");
}

// Files of a damaged library may only look vanished: its records stay, check or not.
TEST_F(CompactionDlgTest, ADamagedLibraryKeepsTheRecordsOfVanishedFiles)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    // Closing writes both records out, so that the index read next is complete and the library
    // does not hold the file while it is altered.
    ASSERT_TRUE(window->Db().Close());
    QByteArray index = FileBytes("lorix_idx.dat");
    // Overwrites the eight bytes from position 320 with 1073741824, far beyond the size of the
    // data file of two small items.
    le::PutI64(reinterpret_cast<uint8_t*>(index.data()) + 256 + 64, 1 << 30);  // the second points past the file
    QFile file(dir.File(QStringLiteral("lorix_idx.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(index);
    // Closed before the library connects again, so that no altered bytes are still waiting in the
    // file's buffer.
    file.close();
    ASSERT_TRUE(window->Db().Connect());
    // Makes sure that the damage was noticed. Without it the records could stay for some other
    // reason and the test would prove nothing.
    ASSERT_TRUE(window->Db().IsDamaged());
    Run(true);
    EXPECT_EQ(status, Utf8UiString(62203));
    EXPECT_EQ(window->Db().Count(), 2);
}

// On a disk without room for the new data file the tool keeps the old file and saves
// the records where there is room for them: its end and one warning say that it could
// not compact, and that the items (one deleted among them) were saved. With 8 KB left
// they were not: the one message of the full disk says so with the compaction, and no
// other says that the items are saved.
struct CompactionNoRoom {
    const char* name;
    // Chooses the free space and with it each expectation that differs between the two cases: the
    // message, its opening and the count in the index on disk.
    bool saved;
    // GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
    // bytes of the struct.
    friend void PrintTo(const CompactionNoRoom& c, std::ostream* os) { *os << c.name; }
};

class CompactionNoRoomTest : public CompactionDlgTest, public ::testing::WithParamInterface<CompactionNoRoom> {};

TEST_P(CompactionNoRoomTest, ItSaysOnceThatItCouldNotCompactAndWhetherTheItemsAreSaved)
{
    PictureDb& db = window->Db();
    // The small disk is mounted over the library's own folder, which hides the files there. So the
    // library is closed, its files are read into memory, and they are written back onto the new
    // disk before it connects again.
    ASSERT_TRUE(db.Close());
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QFileInfo& file : QDir(dir.Path()).entryInfoList(QDir::Files))
        files.emplace_back(file.fileName(), FileBytes(file.fileName().toLatin1().constData()));
    SmallDisk disk(dir.Path(), 4 * 1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
    for (const auto& [name, bytes] : files) {
        QFile file(dir.File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(db.Connect());
    // Thumbnails of a real capture's size, so that the new data file outgrows the room.
    QByteArray jpeg;
    LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(jpeg, kFormatJpg, 90);
    std::vector<uint8_t> payload(jpeg.begin(), jpeg.end());
    // The JPEG is filled up with zero bytes to 60000. Six items then take about 360000 bytes,
    // which the disk of 4 MB holds easily, while a new data file for the five that remain needs
    // about 300000.
    payload.resize(60000, 0);
    for (const char* path : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
        PictureRecord record;
        record.path = path;
        record.entry.kind = kKindPicture;
        record.entry.time = 86400 * 400;
        ASSERT_TRUE(db.Add(path, payload, record, 1, 1, 128, 128, -1, false));
    }
    // Flushed with six records and only then is one deleted, so the index on disk still counts 6
    // until a later save succeeds. The check of the count below rests on this order.
    ASSERT_TRUE(db.FlushDb());
    ASSERT_TRUE(db.DeleteRecord(IndexOf("c.jpg")));
    const QByteArray data = FileBytes("lorix_dat.dat");
    // Half the data file is about 180000 bytes: too little for the 300000 of a new data file, but
    // plenty for the records. The other case leaves 8192 bytes.
    disk.FillLeaving(GetParam().saved ? data.size() / 2 : 8 * 1024);

    Run(false);
    const std::string end = UiString(GetParam().saved ? kCompactionNoRoomString : kCompactionNoRoomUnsavedString);
    // The text up to the first '%' is the fixed part of the string; what follows is filled in when
    // it is shown. A string without '%' would be compared whole, as find then returns npos.
    const std::string head = end.substr(0, end.find('%'));
    const std::string diskFull = UiString(63174);
    // With the records saved, the message opens with the compaction text. Otherwise it opens with
    // the text of the full disk, and the compaction text must follow somewhere inside the same
    // message.
    const std::string opening = GetParam().saved ? head : diskFull.substr(0, diskFull.find('%'));
    ASSERT_EQ(prompts.Messages().size(), 1u) << prompts.Messages().back();
    const std::string message = prompts.Messages()[0];
    EXPECT_EQ(message.substr(0, opening.size()), opening) << message;
    EXPECT_NE(message.find(head), std::string::npos) << message;
    // The detail label was read as UTF-8, so the code page 932 text is converted here, unlike in
    // the comparisons with the message above.
    EXPECT_EQ(detail.rfind(Cp932ToUtf8(head), 0), 0u) << detail;
    EXPECT_EQ(FileBytes("lorix_dat.dat"), data);
    const QByteArray index = FileBytes("lorix_idx.dat");
    // The count is read from bytes 12 to 15, so the file must have at least 16.
    ASSERT_GE(index.size(), 16);
    // 5 means that the deletion reached the disk during the run; 6 is still the state of the flush
    // made before it.
    EXPECT_EQ(le::GetU32(reinterpret_cast<const uint8_t*>(index.constData()) + 12), GetParam().saved ? 5u : 6u)
        << "the count of the index on disk";
    if (!GetParam().saved) {
        // Removing the file that fills the disk makes room again, so that Close can now save the
        // deletion, which until then is held in memory alone. Both cases therefore end with 5
        // records.
        ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("ballast"))));
    }
    ASSERT_TRUE(db.Close());
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.Count(), 5) << "the deletion is saved";
    // Closed before disk goes out of scope, so that the library has no file open on it by then.
    ASSERT_TRUE(db.Close());
}

INSTANTIATE_TEST_SUITE_P(Disks, CompactionNoRoomTest,
                         ::testing::Values(CompactionNoRoom{"RoomForTheRecords", true},
                                           CompactionNoRoom{"EightKilobytesLeft", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompactionDlgTest, TheCompactionToolCommandClearsTheSelectionAndReloads)
{
    AddItem("a.jpg", kKindPicture);
    window->Selection() = {0};
    // The dialog runs inside Execute, so both clicks are registered first. Without the second one
    // the dialog would stay open and Execute would not return.
    WhenDialogOpens([](TemplateDialog* dialog) {
        QTest::mouseClick(dialog->Control(kCompactionRunButton), Qt::LeftButton);
        QTest::mouseClick(dialog->Control(kIdCancel), Qt::LeftButton);
    });
    EXPECT_TRUE(router.Execute(kCmdCompaction));
    // Compaction sorts and drops records, after which old indices could name other items, so the
    // selection must be empty. The one record stays because the check for vanished files is left
    // off.
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(window->Db().Count(), 1);
}

// The duplicate list lies in the current folder, which each test points at its own.
class SimilarSurveyCommandTest : public MaintenanceCommandsTest {
protected:
    void SetUp() override
    {
        MaintenanceCommandsTest::SetUp();
        // The current folder belongs to the whole process. It is remembered here and put back in
        // TearDown, or later tests would run in this test's folder.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.Path());
    }

    void TearDown() override
    {
        // Goes back before the base fixture is taken down, so that the process no longer stands in
        // the test's folder by then.
        QDir::setCurrent(previousFolder);
        MaintenanceCommandsTest::TearDown();
    }

    QString previousFolder;
};

TEST_F(SimilarSurveyCommandTest, AGroupShowsInTheColourViewAndTheListCanBeViewedAgain)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    AddItem("c.url", kKindFile);
    EXPECT_TRUE(router.Query(kCmdSimilarSurvey).IsEnabled());
    EXPECT_TRUE(router.Execute(kCmdSimilarSurvey));
    EXPECT_EQ(window->ViewMode(), kViewColorSimilar);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_GE(window->SurveySeconds(), 0.0);
    const QByteArray list = FileBytes(kDupListFileName);
    EXPECT_TRUE(list.startsWith("LORIX_DUPLIST 3 ")) << list.toStdString();
    // Either picture may lead the group, so both orders are accepted.
    EXPECT_TRUE(list.contains("\r\n\r\n0 a.jpg\r\n") || list.contains("\r\n\r\n0 b.jpg\r\n")) << list.toStdString();
    EXPECT_EQ(Record("c.url").similarityKey, kNoGroupKey);

    // The second use offers the previous result, which comes back without a run.
    for (int i = 0; i < window->Db().Count(); ++i)
        window->Db().SetSimilarityKey(i, 9);
    window->ChangeViewMode(kViewNewest);
    // In the dialog that offers the previous result, the Cancel button is the one that brings it
    // back.
    WhenDialogOpens([](TemplateDialog* dialog) { QTest::mouseClick(dialog->Control(kIdCancel), Qt::LeftButton); });
    EXPECT_TRUE(router.Execute(kCmdSimilarSurvey));
    EXPECT_EQ(window->ViewMode(), kViewColorSimilar);
    EXPECT_EQ(Record("a.jpg").similarityKey, 0u);
    EXPECT_EQ(Record("b.jpg").similarityKey, 0u);
    EXPECT_EQ(Record("c.url").similarityKey, kNoGroupKey);
}

// An event filter for the whole application that posts one Esc to the survey dialog as it is
// shown. It is needed because the survey runs inside Execute, where the test has no turn to press
// a key itself.
class EscAtShow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<SimilarSurveyDlg*>(watched) && !posted) {
            posted = true;
            // Posted, not sent, so that the key is still in the queue when the survey starts and
            // looks for it. Qt owns and deletes a posted event, hence the new without a delete.
            QCoreApplication::postEvent(watched, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
        // False lets every event go on to its receiver, including the Show that was caught here.
        return false;
    }
    // Limits the filter to a single Esc and lets the test check that the dialog was really seen.
    bool posted = false;
};

// Esc is read at the first leader; the keys the run left are replaced by the view's order.
TEST_F(SimilarSurveyCommandTest, EscStopsTheSurveyWithoutAList)
{
    AddItem("a.jpg", kKindPicture);
    AddItem("b.jpg", kKindPicture);
    // The survey starts as soon as its dialog shows: the Esc must wait in the queue by then.
    EscAtShow esc;
    qApp->installEventFilter(&esc);
    EXPECT_TRUE(router.Execute(kCmdSimilarSurvey));
    qApp->removeEventFilter(&esc);
    EXPECT_TRUE(esc.posted);
    EXPECT_FALSE(QFile::exists(dir.File(QString::fromLatin1(kDupListFileName))));
    EXPECT_NE(window->ViewMode(), kViewColorSimilar);
    EXPECT_FALSE(window->IsBusy());
}

TEST_F(SimilarSurveyCommandTest, ASurveyWithoutGroupsSaysSoAndWritesNoList)
{
    // A group needs two similar pictures. There is one picture here, and the other item is of
    // kKindFile, which gets no group key, so nothing can be grouped.
    AddItem("a.jpg", kKindPicture);
    AddItem("b.url", kKindFile);
    prompts.AnswerButton(kIdOk);
    EXPECT_TRUE(router.Execute(kCmdSimilarSurvey));
    // The message must be the single prompt. Together with the two checks below it shows that the
    // command ends there, with no list written and no switch to the colour view.
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62225)});
    EXPECT_FALSE(QFile::exists(dir.File(QString::fromLatin1(kDupListFileName))));
    EXPECT_NE(window->ViewMode(), kViewColorSimilar);
}

}  // namespace
