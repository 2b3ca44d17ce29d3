/*
 * Drives the import dialog and the directory fetch dialog against a real library in a temporary
 * folder, then compares what the controls show with what the database holds. The fixture loads the
 * resources and strings, sets up the library and builds an import engine on it; the tests write
 * small shortcut files under Favorites and hand them to the dialog. Only the thumbnail source is
 * replaced: its hook is called from inside a running import, which lets a test look at the dialog
 * or press its buttons in the middle of a run.
 */
#include "library/dir_fetch_dlg.h"
#include "library/import_dlg.h"

#include "common/file_helpers.h"
#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/library/library_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Gives each entry a 32 by 32 image and refuses every web capture, so no import here depends on a
// page being loaded. The hook runs before the image is made, while the entry is still in hand.
class HookedIcons : public ImportThumbnailSource {
public:
    bool MakeIconThumbnail(const std::string&, LorixImage* image) override
    {
        if (hook)
            hook();
        return image->Create(32, 32);
    }
    bool CaptureWebThumbnail(const std::string&, LorixImage*, std::string*, std::string*) override { return false; }

    std::function<void()> hook;
};

// The real engine over the test library, prepared as the picture window prepares it.
struct TestEngine {
    explicit TestEngine(PictureDb& db) : engine(db, icons, zone, clock) { engine.options.otherExtensions = {"URL"}; }

    // Members are built in the order they are declared, so the engine must stay last: its
    // constructor is given the other three.
    HookedIcons icons;
    ImportZoneSwitch zone;
    ImportClock clock;
    ImportEngine engine;
};

class ImportDlgTest : public LibraryTest {
protected:
    void SetUp() override
    {
        InstallBuiltInResources();
        LoadUiStrings();
        LibraryTest::SetUp();
        // The engine takes the database itself, so it is built only after the base fixture has
        // been set up.
        owner = std::make_unique<TestEngine>(*db);
    }

    // The stored form of the folder, with backslashes and one at the end; the folder lists read
    // back are compared with it.
    std::string Library() const { return ProgramDir() + "Favorites\\"; }

    void WriteShortcut(const char* name)
    {
        WriteAll(dir.File(QStringLiteral("Favorites/") + QString::fromLatin1(name)), "[InternetShortcut]\r\n");
    }

    std::unique_ptr<TestEngine> owner;
};

// The first run adds the file and has the dialog on screen meanwhile; the second finds it in the
// library, counts it as skipped and never shows the dialog.
TEST_F(ImportDlgTest, FilesAlreadyInTheLibraryShowNoDialog)
{
    WriteShortcut("a.url");
    bool visibleWhileAdding = false;
    {
        ImportDlg dialog;
        owner->icons.hook = [&dialog, &visibleWhileAdding] { visibleWhileAdding = dialog.isVisible(); };
        EXPECT_EQ(dialog.RunFiles(owner->engine, {Library() + "a.url"}), kIdOk);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(visibleWhileAdding);
    ASSERT_EQ(db->Count(), 1);

    ImportDlg again;
    EXPECT_EQ(again.RunFiles(owner->engine, {Library() + "a.url"}), kIdOk);
    // Asked as well as isVisible(), which would also be false for a dialog that was shown and
    // hidden again.
    EXPECT_FALSE(again.WasShown());
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.Result().skipped, 1);
}

TEST_F(ImportDlgTest, AutoStartImportsTheFoldersAndReadsTheFieldsBack)
{
    WriteShortcut("a.url");
    ImportDlg dialog;
    std::string folder = Library();
    // Handed over without its last backslash; the list read back has it again.
    folder.pop_back();
    dialog.SetFolderList(folder);
    dialog.SetAutoImport(1);
    dialog.SetFormats("URL");
    EXPECT_EQ(dialog.RunFolders(owner->engine, true), kIdOk);
    EXPECT_EQ(dialog.FolderList(), Library());
    EXPECT_EQ(dialog.AutoImport(), 1);
    EXPECT_EQ(db->Count(), 1);
    auto* survey = qobject_cast<QLabel*>(dialog.Control(kImportSurveyText));
    ASSERT_TRUE(survey);
    char counts[64];
    // The expected text is built from the same string resource with the counts 1, 0 and 0 for the
    // single shortcut, so the test does not depend on its wording.
    std::snprintf(counts, sizeof counts, UiString(62092).c_str(), 1, 0, 0);
    EXPECT_EQ(survey->text(), FromCp932(counts));
}

// The folder box and the file being read show paths as this system writes them; the
// list read back keeps the stored form.
TEST_F(ImportDlgTest, PathsShowAsThisSystemWritesThem)
{
    WriteShortcut("a.url");
    ImportDlg dialog;
    dialog.SetFolderList(Library());
    dialog.SetFormats("URL");
    EXPECT_EQ(dialog.RunFolders(owner->engine, true), kIdOk);
    EXPECT_EQ(dialog.FolderList(), Library());
    const QString folder = dir.File(QStringLiteral("Favorites/"));
    ASSERT_TRUE(dialog.Control(kImportFolderEdit) && dialog.Control(kImportFileText));
    // Read as a Qt property, which works without knowing the class of the control.
    EXPECT_EQ(dialog.Control(kImportFolderEdit)->property("text").toString(), folder);
    const QString fileText = dialog.Control(kImportFileText)->property("text").toString();
    EXPECT_TRUE(fileText.contains(folder)) << fileText.toStdString();
    EXPECT_FALSE(fileText.contains(QLatin1Char('\\'))) << fileText.toStdString();
}

// Mid-run, Cancel and the close box do nothing; the abort button and Esc stop the run
// after the entry in hand, and the dialog then closes as a finished run.
enum class StopBy { kAbortButton, kEscape };
void PrintTo(StopBy way, std::ostream* os) { *os << (way == StopBy::kAbortButton ? "abort button" : "escape"); }
// The fixture already derives from the gtest base class, so the parameter comes in through the
// interface class alone.
class ImportStopTest : public ImportDlgTest, public ::testing::WithParamInterface<StopBy> {};

TEST_P(ImportStopTest, StopsAfterTheEntryInHand)
{
    // Three files, so that a run stopped after the first leaves a count that differs from a full
    // import.
    for (const char* name : {"a.url", "b.url", "c.url"})
        WriteShortcut(name);
    ImportDlg dialog;
    dialog.SetFolderList(Library());
    bool cancelEnabled = true;
    bool stopped = false;
    owner->icons.hook = [&] {
        // Acts on the first entry only. Were the run to go on, later entries would pass through
        // untouched and show up in the count.
        if (std::exchange(stopped, true))
            return;
        cancelEnabled = dialog.Control(kIdCancel)->isEnabled();
        // Stands for the close box. By default Qt turns Esc in a dialog into this same call, yet
        // here the call must do nothing while the key below stops the run.
        dialog.reject();
        if (GetParam() == StopBy::kAbortButton)
            QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(kImportAbortButton)), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    EXPECT_EQ(dialog.RunFolders(owner->engine, true), kIdOk);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_TRUE(dialog.IsAbort());
    EXPECT_TRUE(dialog.Result().aborted);
    // The entry in hand when the stop came is still added; the other two are not.
    EXPECT_EQ(db->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ImportStopTest, ::testing::Values(StopBy::kAbortButton, StopBy::kEscape));

// Dropped paths used to be cut at 260 characters, naming a file that is not there.
// The path inside the library stays within the 254 bytes its data file keeps.
TEST_F(ImportDlgTest, DroppedFilesAreImportedWithTheirWholePaths)
{
    // Inside Favorites the path takes 100 + 1 + 100 + 1 + 40 + 4 = 246 bytes, below the 254
    // allowed, while the full path exceeds 260.
    QString folder = dir.File(QStringLiteral("Favorites/")) + QString(100, QLatin1Char('d')) + QLatin1Char('/')
                     + QString(100, QLatin1Char('e'));
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + QString(40, QLatin1Char('f')) + QStringLiteral(".url");
    WriteAll(file, "[InternetShortcut]\r\n");
    const QString foreign = dir.File(QString::fromUtf8("Favorites/\xED\x95\x9C.url"));
    WriteAll(foreign, "[InternetShortcut]\r\n");
    std::vector<std::string> paths = DroppedFilePaths(
        {QUrl::fromLocalFile(file), QUrl::fromLocalFile(foreign), QUrl(QStringLiteral("http://example.com/x.url"))});
    // Only the web address is no file; a name CP932 cannot hold is a file like any other.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_GT(paths[0].size(), 260u);
    // The stored form must lead back to the very file on disk, although CP932 has no code for its
    // name.
    EXPECT_EQ(NativePath(paths[1]), foreign);
    ImportDlg dialog;
    dialog.RunFiles(owner->engine, paths);
    ASSERT_EQ(db->Count(), 2);
    std::vector<std::string> titles = {db->Record(0).title.Str(), db->Record(1).title.Str()};
    // Sorted so that the order of import does not matter; '&' comes before 'f'.
    std::sort(titles.begin(), titles.end());
    // A title is the file name without its extension. The character CP932 lacks, U+D55C, becomes
    // the decimal reference 54620.
    EXPECT_EQ(titles, (std::vector<std::string>{"&#54620;", std::string(40, 'f')}));
}

TEST_F(ImportDlgTest, BrowsePutsTheChosenFolderInPlaceOfTheList)
{
    // The dialog is never handed this prompter; it has to exist before OnBrowse() for its answer
    // to be the one used.
    class FolderAnswer : public RecordingPrompter {
    public:
        bool PickFolder(std::string_view, std::string_view initial, std::string* folder) override
        {
            // Copied into a string, since a view need not stay valid after the call.
            started = initial;
            *folder = "D:\\pics";
            return true;
        }
        std::string started;
    } picker;
    ImportDlg dialog;
    dialog.SetFolderList("C:\\a\\,C:\\b\\");
    dialog.OnBrowse();
    // The picker is given the whole list as its start, not just the first folder; the answer then
    // replaces both and gains a closing backslash.
    EXPECT_EQ(picker.started, "C:\\a\\,C:\\b\\");
    EXPECT_EQ(dialog.FolderList(), "D:\\pics\\");
}

// The items go in as b, then a, so finding a.url at index 0 shows that the run left the library
// sorted by path. Nothing is clicked: Run() returns by itself with the bar at 100.
TEST_F(ImportDlgTest, DirectoryFetchClosesAtOnceWhenDone)
{
    AddItem("b.url", 10);
    AddItem("a.url", 20);
    DirFetchDlg dialog;
    EXPECT_EQ(dialog.Run(db.get()), kIdOk);
    EXPECT_EQ(qobject_cast<QProgressBar*>(dialog.Control(kDirFetchBar))->value(), 100);
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(kDirFetchText))->text(), FromCp932(UiString(62219)));
    EXPECT_EQ(db->CurrentSortKey(), kSortPath);
    EXPECT_EQ(db->Record(0).path, "a.url");
}

}  // namespace
