// The picture window's life in a program folder of its own: what its creation
// opens and what the end of the run writes back.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "library/db_file_names.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/wox_bar.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/numbered_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The files compared byte for byte around a run: the library's own, the settings and the CSV
// backup.
const char* const kKeptFiles[] = {kIndexFileName, kDataFileName, kKeywordFileName, kPathFileName,
                                  kUrlFileName,   kTitleFileName, kColorFileName, "Lorix.ini", "lorix_dat.csv"};

std::vector<uint8_t> SmallJpeg()
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 90);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The time is day 400 in seconds, the same for every item made here, so dates do not tell these
// items apart.
PictureRecord Item(const std::string& path, uint8_t kind)
{
    PictureRecord record;
    record.path = path;
    record.entry.time = 86400 * 400;
    record.entry.kind = kind;
    return record;
}

bool AddItem(PictureDb& db, const std::string& path, uint8_t kind)
{
    // The payload has to suit the kind: a sticky note carries a header and its text, other items a
    // JPEG thumbnail.
    const std::vector<uint8_t> payload = kind == kKindFusen ? MakeFusenPayload(FusenHeader{}, "note") : SmallJpeg();
    return db.Add(path, payload, Item(path, kind), 1, 1, 128, 128, -1, false);
}

class PictureWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    PictureWndTest()
    {
        // Only the folder is prepared here. The window is left to the tests, because many of them
        // first write a library or settings that its creation must find.
        PreparePictureWindowFolder(dir);
    }

    QString File(const char* name) const { return dir.File(QString::fromLatin1(name)); }

    void WriteIni(const char* text)
    {
        QFile file(File("Lorix.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Opened again after the file is closed, so the settings in use come from the complete new
        // text.
        Profile().Open(File("Lorix.ini"));
    }

    // a.url and its file, gone.url whose file was deleted, and a sticky note.
    void MakeLibrary()
    {
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
        QFile shortcut(File("Favorites/a.url"));
        ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
        shortcut.write("[InternetShortcut]\r\n");
        shortcut.close();
        // A library object of its own writes the files and is closed before the test's window
        // opens the same ones.
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(AddItem(db, "a.url", kKindFile));
        // No shortcut is written for this record, so the closing compaction has something to drop.
        ASSERT_TRUE(AddItem(db, "gone.url", kKindFile));
        ASSERT_TRUE(AddItem(db, "__LORIX_FUSEN_1", kKindFusen));
        ASSERT_TRUE(db.Close());
    }

    std::map<std::string, QByteArray> KeptFiles() const
    {
        std::map<std::string, QByteArray> files;
        for (const char* name : kKeptFiles) {
            QFile file(File(name));
            // A file that cannot be opened gets a marker text, so one that appears or vanishes
            // during a run also makes two snapshots differ. A folder standing under the name gives
            // the marker too.
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
        }
        return files;
    }

    // Built without a web pane. OnCreate is left to the caller, since some tests expect it to
    // fail.
    std::unique_ptr<PictureWnd> MakeWindow() { return std::make_unique<PictureWnd>(nullptr, nullptr); }

    TempProgramDir dir;
    ScriptedPrompter prompts;
};

TEST_F(PictureWndTest, FirstStartMakesFoldersLibraryAndBar)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    // The global pointer is set while the window lives and is null again after its destruction.
    EXPECT_EQ(ThePictureWnd, window.get());
    EXPECT_TRUE(QFileInfo(File("Favorites")).isDir());
    EXPECT_TRUE(QFileInfo(File("ScreenShots")).isDir());
    EXPECT_TRUE(QFileInfo::exists(File(kIndexFileName)));
    EXPECT_TRUE(QFileInfo::exists(File(kDataFileName)));
    EXPECT_TRUE(window->IsReady());
    EXPECT_EQ(window->Db().Count(), 0);
    ASSERT_NE(window->BarHost(), nullptr);
    ASSERT_TRUE(window->PictureBar()->IsCreated());
    EXPECT_EQ(window->BarHost()->size(), window->PictureBar()->size());
    // A missing library is normal on the first start and must not be reported.
    EXPECT_TRUE(prompts.Messages().empty());
    window.reset();
    EXPECT_EQ(ThePictureWnd, nullptr);
}

// The end of the run compacts (dropping the item whose file is gone), closes the
// library and saves the camera of that moment; a start index past the library that
// the last run left is not carried on.
TEST_F(PictureWndTest, EndOfRunCompactsClosesAndSavesTheCamera)
{
    MakeLibrary();
    // The library has records 0 to 2, so 7 is out of range and becomes 0. The settings must be
    // written before the window is made, since it reads them while starting.
    WriteIni("[ProgramData]\r\nPicStartIndex=7\r\nLastExitX=15000.5\r\nLastExitY=2.25\r\nLastExitZoom=0.5\r\n");
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_EQ(window->Db().Count(), 3);
    EXPECT_EQ(window->Settings().PicStartIndex, 0);
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 15000.5);
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerY, 2.25);
    EXPECT_DOUBLE_EQ(window->FreeCamera().zoom, 0.5);
    EXPECT_DOUBLE_EQ(window->DrawCamera().centerX, 15000.5);
    // Only the x centre and the zoom are changed. The saved y must therefore still be 2.25, while
    // the other two take the new values.
    window->FreeCamera().centerX = 16000.0;
    window->FreeCamera().zoom = 2.0;
    // Destroying the window is what ends the run: compaction, closing and saving happen here, so
    // the files may be checked only afterwards.
    window.reset();

    EXPECT_FALSE(QFileInfo::exists(File("lorix_commit.dat")));  // the unit of files was finished
    // Reopened so that the values checked are those in the file.
    Profile().Open(File("Lorix.ini"));
    EXPECT_DOUBLE_EQ(Profile().GetReal(kProgramDataSection, "LastExitX", 0), 16000.0);
    EXPECT_DOUBLE_EQ(Profile().GetReal(kProgramDataSection, "LastExitY", 0), 2.25);
    EXPECT_DOUBLE_EQ(Profile().GetReal(kProgramDataSection, "LastExitZoom", 0), 2.0);
    EXPECT_EQ(Profile().GetInt(kProgramDataSection, "PicStartIndex", -1), 0);
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    // Of the three records only gone.url is dropped. The sticky note has no file either, but it
    // stays.
    ASSERT_EQ(db.Count(), 2);
    EXPECT_EQ(db.FindByPath("gone.url"), -1);
    EXPECT_NE(db.FindByPath("a.url"), -1);
}

// The backup is written from the compacted library: the item whose file is gone
// and the sticky note are not in it.
TEST_F(PictureWndTest, EndOfRunWritesTheCsvBackupOfTheCompactedLibrary)
{
    MakeLibrary();
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    PictureRecord record;
    const int index = window->Db().FindPathLinear("a.url");
    ASSERT_TRUE(window->Db().GetRecord(index, record));
    // A title set during the run shows that the backup holds the current records, not those read
    // at the start.
    record.title = "kept";
    window->Db().SetRecord(index, record);
    window.reset();

    // The title goes to CAPTION; keywords and URL are empty, stars and open count 0. Lines end in
    // CR LF, the last one too.
    EXPECT_EQ(KeptFiles().at("lorix_dat.csv"),
              QByteArray("FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\na.url,kept,,0,0,\r\n"));
}

TEST_F(PictureWndTest, StartIndexInsideTheLibraryIsKept)
{
    MakeLibrary();
    // 2 is the last valid index of three records, the edge of the range that is kept.
    WriteIni("[ProgramData]\r\nPicStartIndex=2\r\n");
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_EQ(window->Settings().PicStartIndex, 2);
}

struct FailedStartCase {
    const char* name;
    const char* brokenFile;  // removed
    // Parts of the expected messages, in order. The number of messages must match exactly, but
    // each text needs only to contain its part.
    std::vector<std::string> messages;
    friend void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.name; }
};

class FailedStartTest : public PictureWndTest, public ::testing::WithParamInterface<FailedStartCase> {};

// A start that fails must leave the library and the settings exactly as the last
// good run wrote them: nothing was read, so nothing may be written back.
TEST_P(FailedStartTest, LeavesTheLibraryFilesByteIdentical)
{
    MakeLibrary();
    WriteIni("[ProgramData]\r\nPicStartIndex=2\r\nLastExitX=15000.5\r\n");
    const std::string broken = GetParam().brokenFile;
    ASSERT_TRUE(QFile::remove(File(broken.c_str())));
    // Taken after the file is removed and before the window exists, so a difference can come only
    // from the failed run.
    const auto before = KeptFiles();
    auto window = MakeWindow();
    EXPECT_EQ(window->OnCreate(), -1);
    // The destructor runs after a failed start as well. Its usual work would show here: compaction
    // would drop gone.url, and lorix_dat.csv, which does not exist yet, would be written.
    window.reset();
    EXPECT_EQ(KeptFiles(), before);
    EXPECT_EQ(ThePictureWnd, nullptr);
    ASSERT_EQ(prompts.Messages().size(), GetParam().messages.size());
    for (size_t i = 0; i < GetParam().messages.size(); ++i)
        EXPECT_NE(prompts.Messages()[i].find(GetParam().messages[i]), std::string::npos) << prompts.Messages()[i];
}

// The last argument names the tests after the case instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Causes, FailedStartTest, ::testing::Values(
    FailedStartCase{"SkinMissing", "lorix_ui_1.bmp", {"lorix_ui_1.bmp"}},
    FailedStartCase{"BackgroundMissing", "lorix_ui_1_bg_jp.bmp", {"lorix_ui_1_bg_jp.bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No save can put an index where a folder stands: the window opens on what the other
// files hold, the one message names the folder, and the close writes none of them.
TEST_F(PictureWndTest, AnIndexWithAFolderInItsPlaceIsNamedAndTheRestShownUnwritten)
{
    MakeLibrary();
    ASSERT_TRUE(QFile::remove(File(kIndexFileName)));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QString::fromLatin1(kIndexFileName)));
    auto before = KeptFiles();
    // The settings are left out on both sides: this start succeeds, so its close may save them.
    // Just the library files and the backup must stay as they were.
    before.erase("Lorix.ini");
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_EQ(window->Db().Count(), 3);
    EXPECT_GE(window->Db().FindPathLinear("a.url"), 0);
    window.reset();
    auto after = KeptFiles();
    after.erase("Lorix.ini");
    EXPECT_EQ(after, before);
    // One message for the whole run: the close must not report the folder a second time.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0], FormatWithText(UiString(63178), ToCp932(NativePath(ProgramDir())) + kIndexFileName));
}

TEST_F(PictureWndTest, NextPictureIndexSkipsStickyNotes)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_EQ(window->NextPictureIndex(5), 0);  // empty library
    // 0 note, 1 file, 2 note, 3 note, 4 file, 5 note
    const uint8_t kinds[] = {kKindFusen, kKindFile, kKindFusen, kKindFusen, kKindFile, kKindFusen};
    for (size_t i = 0; i < std::size(kinds); ++i)
        ASSERT_TRUE(AddItem(window->Db(), NumberedName("i", long(i)), kinds[i]));
    // A file's own index is returned as it is, and a note moves on to the next file, so 2 gives 4.
    // Negative indices search from the start, so -3 gives 1. With no file left the answer is 0,
    // even though record 0 is a note here.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 0}, {6, 0}, {99, 0}};
    for (auto [index, next] : cases)
        EXPECT_EQ(window->NextPictureIndex(index), next) << index;
}

TEST_F(PictureWndTest, StarTextAndQueryFollowTheWindow)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_EQ(window->StarText(2), Utf8ToCp932("★★"));
    // Without keywords every text matches.
    EXPECT_TRUE(window->MatchesQueryKeywords("anything"));
    window->SetQueryKeywords({"CAT", "BLUE"});
    // Letter case and word order do not matter, but all keywords must occur: "blue dog" fails for
    // lack of CAT.
    EXPECT_TRUE(window->MatchesQueryKeywords("Blue cat"));
    EXPECT_FALSE(window->MatchesQueryKeywords("blue dog"));
}

TEST_F(PictureWndTest, BarButtonsFollowThePanesAndTheViewMode)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->OnCreate(), 0);
    window->resize(800, 600);
    // Read before the pane is hidden, to compare with the margin once the pane is shown again.
    const int folderWidth = window->Settings().windowPoint1_x;
    window->Settings().m_PaneMode = 0;
    window->ApplyPaneMargins();
    // Without a web window the bar's reports are refused.
    EXPECT_FALSE(window->callback_picturebar(1, 0));
    EXPECT_EQ(window->Settings().m_PaneMode, 0);
    // The button toggles the folder pane. The first press shows it and moves the list right by its
    // width; the second hides it and brings the margin back to 0.
    window->OnBarButton(1);
    EXPECT_EQ(window->Settings().m_PaneMode, 1);
    EXPECT_EQ(window->FreeCamera().marginLeft, folderWidth);
    window->OnBarButton(1);
    EXPECT_EQ(window->FreeCamera().marginLeft, 0);
    window->OnBarButton(6);
    EXPECT_EQ(window->ViewMode(), kViewNewest);
}

}  // namespace
