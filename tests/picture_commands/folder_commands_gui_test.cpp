// The commands that change the user's folders and files, on a library in a folder of
// its own: renaming and deleting folders, deleting items, copying and moving into a folder.
#include "picture_commands/folder_commands.h"
#include "platform/command_router.h"
#include "platform/native_path.h"
#include "resources/command_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/menu_driving.h"
#include "tests/support/numbered_name.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Each test lays out files and records, sets the folder or selection a command works on, queues
// the answers its prompts and name dialog will get, and only then calls the command object
// directly. Afterwards it compares the record paths in the database, the files on disk and the
// messages shown, since a command can get one right and another wrong. The fixture points
// XDG_DATA_HOME at a temporary folder before the base set-up, so trashed files land where the
// tests can look. Paths stay in the stored form with backslashes until NativeFile turns them into
// file names.
class FolderCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trash.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(trash.path()));
        PictureWndFixture::SetUp();
        library = window->Db().LibraryFolder();
    }
    void TearDown() override
    {
        // The base tear-down runs while the variable still names the temporary folder, so whatever
        // it does late cannot reach another trash.
        PictureWndFixture::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    QString NativeFile(const std::string& path) const { return NativePath(library + path); }
    // Makes a file and its parent folders but no record. AddItem alone gives the opposite, a
    // record without a file, and several tests depend on that difference.
    void WriteFile(const std::string& path, const QByteArray& bytes = "x")
    {
        const QString file = NativeFile(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray ReadFile(const std::string& path) const
    {
        QFile in(NativeFile(path));
        // The marker keeps an absent file apart from an empty one, so comparing contents also
        // checks that the file exists.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    bool Exists(const std::string& path) const { return QFileInfo::exists(NativeFile(path)); }
    int AddFile(const std::string& path, const QByteArray& bytes = "x")
    {
        WriteFile(path, bytes);
        return AddItem(path);
    }
    // Sorted by plain string comparison, so expected lists must be written in that order, whatever
    // the view's order is: "x\ab\3.jpg" comes before "x\b\1.jpg". Duplicates are kept, so two
    // records of one path appear twice and fail the comparison.
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < window->Db().Count(); ++i)
            paths.emplace_back(window->Db().Record(i).path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // The selection holds record indexes, not paths, and keeps the order given here. Call it after
    // the last item is added: a path not yet in the library would put a negative index into the
    // selection.
    void SelectPaths(const std::vector<std::string>& paths)
    {
        window->Selection().clear();
        for (const std::string& path : paths)
            window->Selection().push_back(IndexOf(path));
    }
    // Puts the name into the next name dialog and presses its OK button.
    static void AnswerName(const QString& name)
    {
        // Has to be called before the command that opens the dialog. The name is captured by value
        // because the handler runs after this function has returned.
        WhenDialogOpens([name](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault())
                    QTest::mouseClick(button, Qt::LeftButton);
        });
    }
    // Sets the folder that the folder commands act on, as if its menu had been opened. The path
    // ends in a backslash; an empty one means the library folder itself.
    void ClickFolder(const std::string& relative) { window->SetFolderPaneMenuPath(library + relative); }
    // Asks through a fresh router whose only target is the window, so the answer is the state the
    // window itself reports for the command.
    bool Enabled(int id)
    {
        CommandRouter router;
        router.SetTargets({window.get()});
        return router.Query(id).IsEnabled();
    }

    QTemporaryDir trash;
    // Taken from the open database. Relative paths are appended to it without a separator, so it
    // has to end in one.
    std::string library;
};

// Only the renamed part of a stored path may change: x\a\s\2.jpg becomes x\b\s\2.jpg. The item
// under y checks that unrelated folders are left alone.
TEST_F(FolderCommandsTest, RenameCarriesEveryItemBelowTheFolderSubFoldersIncluded)
{
    AddFile("x\\a\\1.jpg");
    AddFile("x\\a\\s\\2.jpg");
    AddFile("x\\ab\\3.jpg");  // a name that merely begins the same way stays
    AddFile("y\\4.jpg");
    ClickFolder("x\\a\\");
    AnswerName(QStringLiteral("b"));
    commands->folders.RenameFolder();

    EXPECT_EQ(Paths(), (std::vector<std::string>{"x\\ab\\3.jpg", "x\\b\\1.jpg", "x\\b\\s\\2.jpg", "y\\4.jpg"}));
    EXPECT_TRUE(Exists("x\\b\\s\\2.jpg"));
    EXPECT_FALSE(Exists("x\\a"));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(FolderCommandsTest, RenameOntoAnExistingFolderChangesNothing)
{
    // Both folders hold a 1.jpg with different bytes, so a merge or an overwrite would show in the
    // contents even if the paths still looked right.
    AddFile("x\\a\\1.jpg", "mine");
    AddFile("x\\b\\1.jpg", "theirs");
    ClickFolder("x\\a\\");
    AnswerName(QStringLiteral("b"));
    commands->folders.RenameFolder();

    EXPECT_EQ(ReadFile("x\\a\\1.jpg"), "mine");
    EXPECT_EQ(ReadFile("x\\b\\1.jpg"), "theirs");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x\\a\\1.jpg", "x\\b\\1.jpg"}));
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST_F(FolderCommandsTest, RefusesNamesThatWouldLeaveTheParentFolder)
{
    AddFile("x\\a\\1.jpg");
    // ".." would lead above the parent and "c/d" would reach a level below it. Each name goes to
    // both rename and create, which makes the four messages expected below.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("c/d")}) {
        ClickFolder("x\\a\\");
        AnswerName(name);
        commands->folders.RenameFolder();
        ClickFolder("x\\");
        AnswerName(name);
        commands->folders.OnNewFolder();
    }
    EXPECT_EQ(prompts.Messages().size(), 4u);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x\\a\\1.jpg"}));
    // Looks at the disk as well, because a stray new folder holds no items and would not show in
    // Paths.
    EXPECT_EQ(QDir(NativeFile("x")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("a")});
}

// A name CP932 cannot hold is a folder name like any other: on disk with its letters,
// in the library as references.
TEST_F(FolderCommandsTest, RenamesAndCreatesFoldersNamedBeyondCp932)
{
    AddFile("x\\a\\1.jpg", "mine");
    ClickFolder("x\\a\\");
    AnswerName(QStringLiteral("\u00e9\u20ac"));
    commands->folders.RenameFolder();
    ClickFolder("x\\");
    AnswerName(QStringLiteral("\u00fc"));
    commands->folders.OnNewFolder();

    EXPECT_TRUE(prompts.Messages().empty());
    // The references are the decimal code points: U+00E9 is 233 and U+20AC is 8364. The second
    // folder is missing here because it has no items; the directory listing below covers it.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x\\&#233;&#8364;\\1.jpg"}));
    EXPECT_EQ(ReadFile("x\\&#233;&#8364;\\1.jpg"), "mine");
    EXPECT_EQ(QDir(NativeFile("x")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("\u00e9\u20ac"), QStringLiteral("\u00fc")}));
}

TEST_F(FolderCommandsTest, NewFolderTwiceFailsTheSecondTime)
{
    WriteFile("x\\1.jpg");
    for (int i = 0; i < 2; ++i) {
        ClickFolder("x\\");
        AnswerName(QStringLiteral("NewDir"));
        commands->folders.OnNewFolder();
    }
    EXPECT_TRUE(QFileInfo(NativeFile("x\\NewDir")).isDir());
    // Exactly one message over two rounds: the first creation is silent and the second finds the
    // name taken.
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62158)}));
}

TEST_F(FolderCommandsTest, TheLibraryFolderItselfIsNeitherRenamedNorDeleted)
{
    AddFile("1.jpg");
    ClickFolder("");
    EXPECT_FALSE(Enabled(kCmdRenameFolder));
    EXPECT_FALSE(Enabled(kCmdDeleteFolder));
    // Yes is queued so that the folder cannot survive merely because a question was declined. The
    // commands are called directly although they are disabled, which tests their own refusal.
    prompts.AnswerButton(kIdYes);
    commands->folders.OnDeleteFolder();
    commands->folders.RenameFolder();
    EXPECT_EQ(prompts.Messages().size(), 2u);
    EXPECT_TRUE(Exists("1.jpg"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"1.jpg"}));
    // No folder x was ever made, yet the command is enabled for it, so it was the library folder
    // that disabled it above.
    ClickFolder("x\\");
    EXPECT_TRUE(Enabled(kCmdRenameFolder));
}

TEST_F(FolderCommandsTest, DeletedFolderGoesToTheTrashAndTheCompactionDropsExactlyItsItems)
{
    AddFile("x\\1.jpg");
    AddFile("x\\s\\2.jpg");
    AddFile("xy\\3.jpg");
    AddFile("4.jpg");
    AddItem("elsewhere\\5.jpg");  // its file is missing, but it is not in the folder
    ClickFolder("x\\");
    prompts.AnswerButton(kIdYes);
    commands->folders.OnDeleteFolder();

    EXPECT_FALSE(Exists("x"));
    EXPECT_TRUE(QFileInfo::exists(trash.filePath(QStringLiteral("Trash/files/x/s/2.jpg"))));
    // Two of the five records go. xy\3.jpg shares only the first letters of the folder's name and
    // has to stay.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"4.jpg", "elsewhere\\5.jpg", "xy\\3.jpg"}));
}

TEST_F(FolderCommandsTest, DeleteFolderAnsweredNoKeepsEverything)
{
    AddFile("x\\1.jpg");
    ClickFolder("x\\");
    prompts.AnswerButton(kIdNo);
    commands->folders.OnDeleteFolder();
    EXPECT_TRUE(Exists("x\\1.jpg"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"x\\1.jpg"}));
}

// --- Deleting items ---------------------------------------------------------------------

TEST_F(FolderCommandsTest, DeletesTheChosenItemsAndFilesWhateverTheSelectionOrder)
{
    int round = 0;
    // Selection entries are indexes, and removing a record shifts those above it. With items at 2,
    // 5 and 9, dropping 2 first would move the others to 4 and 8, so an unsorted selection could
    // hit the wrong items.
    for (const std::vector<int>& order : {std::vector<int>{2, 5, 9}, {9, 2, 5}, {5, 9, 2}}) {
        // Gives names such as r0\2.jpg. The round is captured by reference, so each pass gets a
        // folder of its own.
        auto name = [&round](int i) { return NumberedName(NumberedName("r", round, "\\"), i, ".jpg"); };
        for (int i = 0; i < 10; ++i)
            AddFile(name(i));
        SelectPaths({});
        for (int i : order)
            window->Selection().push_back(IndexOf(name(i)));
        commands->deleting.DeleteSelectedItems(true);

        // Each round adds ten items and deletes three, and earlier rounds' items stay: 7, then 14,
        // then 21.
        EXPECT_EQ(window->Db().Count(), 7 * (round + 1));
        for (int i = 0; i < 10; ++i) {
            const bool gone = i == 2 || i == 5 || i == 9;
            EXPECT_EQ(IndexOf(name(i)) < 0, gone) << name(i);
            EXPECT_EQ(Exists(name(i)), !gone) << name(i);
            // Later rounds' files take numbered names in the trash.
            if (round == 0) {
                // The trash files an item under the last part of its name, so r0\2.jpg is looked
                // for as files/2.jpg.
                EXPECT_EQ(QFileInfo::exists(trash.filePath(QString::fromStdString("Trash/files/" + std::to_string(i) + ".jpg"))), gone);
            }
        }
        EXPECT_TRUE(window->Selection().empty());
        ++round;
    }
}

TEST_F(FolderCommandsTest, LockedItemsNotesAndPathsOutsideTheLibraryKeepTheirFiles)
{
    AddFile("locked.jpg");
    ChangeRecord(IndexOf("locked.jpg"), [](PictureRecord& r) { r.SetLocked(true); });
    AddItem("note", kKindFusen);
    WriteFile("note");  // a file that happens to carry the note's name is not the note's
    // Lies beside the library folder, not in it. It is really created, so that its survival below
    // proves something.
    QFile outside(NativePath(library + "..\\outside.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    AddItem("..\\outside.txt");
    AddFile("plain.jpg");
    SelectPaths({"locked.jpg", "note", "..\\outside.txt", "plain.jpg"});
    commands->deleting.DeleteSelectedItems(true);

    // The locked item alone keeps its record. The note and the outside path lose theirs but keep
    // their files, and plain.jpg loses both.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"locked.jpg"}));
    EXPECT_TRUE(Exists("locked.jpg"));
    EXPECT_TRUE(Exists("note"));
    EXPECT_TRUE(outside.exists());
    EXPECT_FALSE(Exists("plain.jpg"));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].find("outside.txt"), std::string::npos);
}

TEST_F(FolderCommandsTest, AFileTheTrashRefusesStaysWithItsRecordAndIsNamed)
{
    // A plain file where the trash folder belongs: nothing can be moved there.
    QFile blocker(trash.filePath(QStringLiteral("Trash")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AddFile("kept.jpg", "mine");
    SelectPaths({"kept.jpg"});
    commands->deleting.DeleteSelectedItems(true);

    EXPECT_EQ(Paths(), (std::vector<std::string>{"kept.jpg"}));
    EXPECT_EQ(ReadFile("kept.jpg"), "mine");
    ASSERT_EQ(prompts.Messages().size(), 1u);
    // Named as this system writes paths, not in the library's stored form.
    const std::string message = prompts.Messages()[0];
    EXPECT_NE(message.find(NativeFile("kept.jpg").toStdString()), std::string::npos) << message;
    EXPECT_EQ(message.find('\\'), std::string::npos) << message;
}

TEST_F(FolderCommandsTest, DeleteWithNothingSelectedOnlySaysSo)
{
    AddFile("1.jpg");
    commands->deleting.DeleteSelectedItems(true);
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62136)}));
    EXPECT_EQ(window->Db().Count(), 1);
}

// --- Copying and moving -------------------------------------------------------------------

TEST_F(FolderCommandsTest, CopyAsksOnceAndAnsweredNoCopiesOnlyTheNewNames)
{
    for (int i = 0; i < 5; ++i)
        AddFile("from\\" + std::to_string(i) + ".jpg", "new");
    WriteFile("to\\1.jpg", "old");
    WriteFile("to\\3.jpg", "old");
    AddFile("to\\9.jpg");  // already in the destination
    // Names that clash (1 and 3) alternate with new ones, so the single No has to hold for the
    // later clash without stopping the copies after it. to\9.jpg is its own destination and must
    // be left as it is.
    SelectPaths({"from\\0.jpg", "from\\1.jpg", "to\\9.jpg", "from\\2.jpg", "from\\3.jpg", "from\\4.jpg"});
    prompts.AnswerButton(kIdNo);
    commands->folderTransfer.CopySelectionToFolder(library + "to\\");

    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62126)}));
    for (const char* name : {"0", "2", "4"})
        EXPECT_EQ(ReadFile(std::string("to\\") + name + ".jpg"), "new") << name;
    EXPECT_EQ(ReadFile("to\\1.jpg"), "old");
    EXPECT_EQ(ReadFile("to\\3.jpg"), "old");
    EXPECT_EQ(ReadFile("to\\9.jpg"), "x");
    EXPECT_TRUE(Exists("from\\0.jpg"));
}

TEST_F(FolderCommandsTest, CopyAnsweredYesReplacesTheOldFiles)
{
    AddFile("from\\1.jpg", "new");
    WriteFile("to\\1.jpg", "old");
    SelectPaths({"from\\1.jpg"});
    prompts.AnswerButton(kIdYes);
    commands->folderTransfer.CopySelectionToFolder(library + "to\\");
    EXPECT_EQ(ReadFile("to\\1.jpg"), "new");
    EXPECT_EQ(ReadFile("from\\1.jpg"), "new");
}

TEST_F(FolderCommandsTest, MoveCarriesTheFileAndTheStoredPath)
{
    AddFile("from\\1.jpg", "one");
    // Its only purpose is to make the destination folder exist before the move.
    WriteFile("to\\keep.txt");
    SelectPaths({"from\\1.jpg"});
    commands->folderTransfer.MoveSelectionToFolder(library + "to\\");

    EXPECT_EQ(ReadFile("to\\1.jpg"), "one");
    EXPECT_FALSE(Exists("from\\1.jpg"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"to\\1.jpg"}));
    EXPECT_TRUE(prompts.Messages().empty());
    // The library read back from its files has the new path too.
    ASSERT_TRUE(window->Db().Close());
    ASSERT_TRUE(window->Db().Connect());
    EXPECT_EQ(Paths(), (std::vector<std::string>{"to\\1.jpg"}));
}

TEST_F(FolderCommandsTest, TwoFilesOfOneNameInOneMoveAreAnErrorNotAnOverwrite)
{
    AddFile("a\\p.jpg", "first");
    AddFile("b\\p.jpg", "second");
    WriteFile("to\\keep.txt");
    // Nothing named p.jpg is in the destination at the start. The clash arises within the run,
    // once the first file has arrived, so a check made only beforehand would miss it.
    SelectPaths({"a\\p.jpg", "b\\p.jpg"});
    commands->folderTransfer.MoveSelectionToFolder(library + "to\\");

    EXPECT_EQ(ReadFile("to\\p.jpg"), "first");
    EXPECT_EQ(ReadFile("b\\p.jpg"), "second");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"b\\p.jpg", "to\\p.jpg"}));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].find('1'), std::string::npos);
}

TEST_F(FolderCommandsTest, MoveOverAnItemLeavesOneRecordOfThatPath)
{
    AddFile("a\\p.jpg", "moved");
    AddFile("to\\p.jpg", "replaced");
    SelectPaths({"a\\p.jpg"});
    prompts.AnswerButton(kIdYes);
    commands->folderTransfer.MoveSelectionToFolder(library + "to\\");

    EXPECT_EQ(ReadFile("to\\p.jpg"), "moved");
    // The moved record takes over the path, so the replaced item's record has to go; otherwise the
    // path would be listed twice.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"to\\p.jpg"}));
}

TEST_F(FolderCommandsTest, NotesAreNotMoved)
{
    AddItem("a\\note", kKindFusen);
    WriteFile("to\\keep.txt");
    SelectPaths({"a\\note"});
    commands->folderTransfer.MoveSelectionToFolder(library + "to\\");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a\\note"}));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(FolderCommandsTest, EscStopsTheRunBeforeTheNextItem)
{
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n";
    AddFile("from\\1.url", shortcut);
    AddFile("from\\2.url", shortcut);
    WriteFile("to\\keep.txt");
    SelectPaths({"from\\1.url", "from\\2.url"});
    // Posted, not sent: the key waits in the queue until the run handles events, which is how it
    // arrives in the middle of the copying. Qt owns and deletes a posted event, hence the plain
    // new.
    QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    commands->folderTransfer.CopySelectionToFolder(library + "to\\");

    // Pressed while the first file was copied: the second is left, the first imported.
    EXPECT_TRUE(Exists("to\\1.url"));
    EXPECT_FALSE(Exists("to\\2.url"));
    EXPECT_GE(IndexOf("to\\1.url"), 0);
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62124)}));
}

TEST_F(FolderCommandsTest, CopyOrMoveModeTogglesInTheFreeViewAndIsFixedInTheLists)
{
    CommandRouter router;
    router.SetTargets({window.get()});
    SetView(kViewFolder, 0);
    EXPECT_FALSE(router.Query(kCmdCopyMoveMode).IsEnabled());
    EXPECT_TRUE(router.Query(kCmdCopyMoveMode).IsChecked());
    SetView(kViewFree, 0);
    // Cleared first, so that the bit tested below can only have been set by the command.
    window->Settings().m_PaneMode = 0;
    EXPECT_TRUE(router.Execute(kCmdCopyMoveMode));
    EXPECT_TRUE(router.Query(kCmdCopyMoveMode).IsChecked());
    EXPECT_EQ(window->Settings().m_PaneMode & 1, 1);  // the folders to drop on come into sight
    EXPECT_TRUE(router.Execute(kCmdCopyMoveMode));
    EXPECT_FALSE(router.Query(kCmdCopyMoveMode).IsChecked());
}

}  // namespace
