// The picture window's import entry points over a library in a program folder of its own.
#include "common/ui_strings.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/command_ids.h"
#include "tests/picture_view/picture_wnd_probe.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/fake_panes.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <memory>

namespace {

// The favourites are read from the home folder: each test gives it one of its own.
class HomeFolder {
public:
    // The old value is saved in the initialiser list, before the body overwrites HOME, so the
    // destructor can put it back for the tests that follow.
    explicit HomeFolder(const QString& path) : m_previous(qgetenv("HOME")) { qputenv("HOME", path.toLocal8Bit()); }
    ~HomeFolder() { qputenv("HOME", m_previous); }

private:
    QByteArray m_previous;
};

// A question about the favourites names their folder, as this system writes it.
std::string WithFolder(std::string format, const std::string& folder)
{
    // Replaces the two characters of the first "%s" and no later one: "Copy %s?" with
    // "/h/Favorites" becomes "Copy /h/Favorites?". A format without the mark comes back unchanged,
    // so a caller that needs the folder in the text must check for it separately.
    const size_t at = format.find("%s");
    return at == std::string::npos ? format : format.replace(at, 2, folder);
}

class PictureImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    void SetUp() override
    {
        // The folder has to be ready before OnCreate, which opens the library in it. A fatal
        // failure here makes gtest skip the test body, so the tests may use the window without
        // checking it again.
        PreparePictureWindowFolder(dir);
        window = std::make_unique<PictureWnd>(nullptr, nullptr);
        ASSERT_EQ(window->OnCreate(), 0);
    }

    void WriteShortcut(const char* relative)
    {
        // The relative path may hold subfolders, such as "sub/deeper/y.url". Opening a file for
        // writing does not create its folders, hence the mkpath on the parent first.
        const QString path = dir.File(QStringLiteral("Favorites/") + QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\n");
    }

    // Import paths are written with backslashes and start at the program folder, while the records
    // keep the path below Favorites, as in "sub\\x.url".
    std::string Library() const { return ProgramDir() + "Favorites\\"; }

    void RunCommand(int id)
    {
        // Calls the handler registered for the command directly, without a menu or button event. A
        // missing handler ends this helper but not the calling test, which goes on to its own
        // checks.
        const CommandTable::Handler* handler = window->Commands().FindHandler(id);
        ASSERT_TRUE(handler);
        (*handler)();
    }

    // Members are destroyed in reverse order: the window goes first, while the prompter and the
    // folder its closing writes to still exist.
    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<PictureWnd> window;
};

TEST_F(PictureImportTest, FileListImportMovesTheFreeViewToTheLastItem)
{
    WriteShortcut("a.url");
    // Index 0 is selected while the library is still empty, so the later check shows that the
    // import clears the selection.
    window->Selection() = {0};
    EXPECT_TRUE(window->ImportFileList({Library() + "a.url"}, false));
    ASSERT_EQ(window->Db().Count(), 1);
    EXPECT_TRUE(window->Selection().empty());
    // With a single imported item, the last import position, the centre of the view and the date
    // of record 0 must all be the same number.
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, window->LastImportX());
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, window->Db().Record(0).Date());
    EXPECT_FALSE(window->IsBusy());
}

// The import sorts the library by path and replaces the records; the same items stay
// selected afterwards, and the view stays where it was.
TEST_F(PictureImportTest, WebThumbnailsKeepTheSelectionAndTheView)
{
    WriteShortcut("b.url");
    WriteShortcut("a.url");
    WriteShortcut("c.url");
    window->ImportFileList({Library() + "b.url"}, false);
    window->ImportFileList({Library() + "c.url", Library() + "a.url"}, false);
    ASSERT_EQ(window->Db().Count(), 3);
    // The order after this sort depends on the dates, so the two items to select are looked up by
    // path instead of by fixed indices.
    window->Db().SortByDate();
    std::vector<int> selected;
    for (int i = 0; i < 3; ++i)
        if (window->Db().Record(i).path != "a.url")
            selected.push_back(i);
    window->Selection() = selected;
    // The offsets are noted before the call because a replaced record gets a new one. Each
    // selected record is later compared with both old values, since the two items may have changed
    // places.
    std::vector<int64_t> offsets = {window->Db().Record(selected[0]).entry.carrierOffset,
                                    window->Db().Record(selected[1]).entry.carrierOffset};
    // Distinctive values: an import that moved the view, as the file list import does, would
    // overwrite the centre.
    window->FreeCamera().centerX = 12.5;
    window->FreeCamera().zoom = 3.0;

    window->MakeWebThumbnails();
    ASSERT_EQ(window->Selection().size(), 2u);
    // Sorted by path, a.url comes first and the other two follow. Selected indices that were
    // merely left alone could now point at a.url, which the path check would catch.
    for (int index : window->Selection()) {
        EXPECT_NE(window->Db().Record(index).path, "a.url");
        EXPECT_NE(window->Db().Record(index).entry.carrierOffset, offsets[0]);
        EXPECT_NE(window->Db().Record(index).entry.carrierOffset, offsets[1]);
    }
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 12.5);
    EXPECT_DOUBLE_EQ(window->FreeCamera().zoom, 3.0);
    EXPECT_FALSE(window->IsWebCapture());
}

// One item whose page the split pane shows is taken from the open tab; otherwise the
// capture program is asked, which this program folder does not hold.
struct OpenPageCase {
    const char* name;
    int paneMode;
    const char* tabUrl;
    // One selects record 0 alone; other values select records 0 and 1.
    int items;
    // The expected result: whether a.jpg is written from the page in the tab.
    bool fromTab;
    friend void PrintTo(const OpenPageCase& c, std::ostream* os) { *os << c.name; }
};

class OpenPageCaptureTest : public PictureImportTest, public ::testing::WithParamInterface<OpenPageCase> {
protected:
    // Replaces the base SetUp instead of calling it, because the web pane has to be handed to the
    // window's constructor and the base builds its window without one.
    void SetUp() override
    {
        PreparePictureWindowFolder(dir);
        window = std::make_unique<PictureWnd>(nullptr, &web);
        ASSERT_EQ(window->OnCreate(), 0);
    }

    void WriteShortcutTo(const char* relative, const char* url)
    {
        // Unlike WriteShortcut this does not create the folder, so the test makes Favorites before
        // calling it.
        QFile file(dir.File(QStringLiteral("Favorites/") + QString::fromLatin1(relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[InternetShortcut]\r\nURL=") + url + "\r\n");
    }

    FakeWebPane web;
};

TEST_P(OpenPageCaptureTest, TakesTheOpenTabsPageOnlyForItsOneItemInTheSplitPane)
{
    QDir().mkpath(dir.File(QStringLiteral("Favorites")));
    WriteShortcutTo("a.url", "http://127.0.0.1:1/a.html");
    WriteShortcutTo("b.url", "http://127.0.0.1:1/b.html");
    // The cases rely on a.url being record 0, since that is the index selected and a.jpg is the
    // file looked for.
    window->ImportFileList({Library() + "a.url", Library() + "b.url"}, false);
    ASSERT_EQ(window->Db().Count(), 2);
    web.paneMode = GetParam().paneMode;
    web.url = GetParam().tabUrl;
    // A flat page of a known size and colour lets the saved picture be recognised as this one.
    web.page = QImage(300, 200, QImage::Format_RGB888);
    web.page.fill(QColor(200, 40, 60));
    window->Selection() = GetParam().items == 1 ? std::vector<int>{0} : std::vector<int>{0, 1};

    window->MakeWebThumbnails();

    LorixImage saved;
    // Loading doubles as the test for existence: in the cases that must not use the tab there is
    // no a.jpg and Load returns false.
    const bool captured = saved.Load(NativePath(window->ScreenShotsFolder() + "a.jpg"), kFormatJpg);
    EXPECT_EQ(captured, GetParam().fromTab);
    if (captured) {
        EXPECT_EQ(saved.Width(), 300);
        const RgbColor centre = saved.GetPixel(150, 100);
        // JPEG does not keep colours exactly, so each channel may be off by 8; red may come back
        // as 192 to 208.
        EXPECT_NEAR(centre.red, 200, 8);
        EXPECT_NEAR(centre.green, 40, 8);
        EXPECT_NEAR(centre.blue, 60, 8);
    }
    EXPECT_FALSE(window->IsWebCapture());
}

// The first row meets every condition. Each later row breaks just one of them: the tab's address,
// the pane mode or the number of items.
INSTANTIATE_TEST_SUITE_P(Tabs, OpenPageCaptureTest, ::testing::Values(
    OpenPageCase{"SplitPaneShowsTheItem", 1, "http://127.0.0.1:1/a.html", 1, true},
    OpenPageCase{"TabShowsAnotherPage", 1, "http://127.0.0.1:1/b.html", 1, false},
    OpenPageCase{"BrowserHidden", 0, "http://127.0.0.1:1/a.html", 1, false},
    OpenPageCase{"TwoItems", 1, "http://127.0.0.1:1/a.html", 2, false}));

TEST_F(PictureImportTest, FolderPaneImportWalksTheFolderAndKeepsTheView)
{
    WriteShortcut("sub/x.url");
    WriteShortcut("sub/deeper/y.url");
    WriteShortcut("other/z.url");
    window->FreeCamera().centerX = 7.0;
    // Stands in for a right click on the folder in the pane; the command takes the folder to
    // import from this path.
    PictureWndProbe::FolderPaneMenuPath(*window) = Library() + "sub\\";
    RunCommand(kCmdImportSubfolderUrls);
    // x.url and the deeper y.url are counted, while z.url lies outside the chosen folder. A walk
    // of the whole library would give 3.
    EXPECT_EQ(window->Db().Count(), 2);
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 7.0);
}

TEST_F(PictureImportTest, StartUpReimportsTheReopenedFolderOnly)
{
    WriteShortcut("sub/x.url");
    WriteShortcut("sub/deeper/y.url");
    ProgramSettings& settings = window->Settings();
    settings.m_CHECK_REOPEN_TREE = 1;
    // A remembered folder that no longer exists must import nothing.
    settings.ReopenTreeItemDirName = Library() + "gone\\";
    window->ImportAtStartup();
    EXPECT_EQ(window->Db().Count(), 0);
    settings.ReopenTreeItemDirName = Library() + "sub\\";
    window->FreeCamera().centerX = 5.0;
    window->ImportAtStartup();
    // Unlike the folder pane command, the start-up import leaves out subfolders, so y.url is not
    // added.
    ASSERT_EQ(window->Db().Count(), 1);
    EXPECT_EQ(window->Db().Record(0).path, "sub\\x.url");
    ASSERT_GT(window->FolderPaneNode(), 0);
    FolderNode node;
    ASSERT_TRUE(window->Folders().GetNode(window->FolderPaneNode(), node));
    EXPECT_EQ(node.path, Library() + "sub\\");
    // Rows are 16 pixels high and scrolled by folderPaneY: node 2 in an unscrolled pane lies from
    // 32 to 48. Both edges must fall inside the visible height, so the reopened folder is in
    // sight.
    const double rowTop = 16.0 * window->FolderPaneNode() - window->FreeCamera().folderPaneY;
    EXPECT_GE(rowTop, 0);
    EXPECT_LE(rowTop + 16, window->height() - window->ClientTop());
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, 5.0);
    EXPECT_DOUBLE_EQ(window->DrawCamera().centerX, 5.0);
}

TEST_F(PictureImportTest, FavouritesAreCopiedIntoTheLibraryAndImported)
{
    QTemporaryDir home;
    // Declared after the temporary folder, so HOME is restored before that folder is removed.
    HomeFolder homeFolder(home.path());
    QDir().mkpath(home.filePath(QStringLiteral("Favorites/Links")));
    for (const char* name : {"Favorites/one.url", "Favorites/Links/two.url"}) {
        QFile file(home.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\n");
    }
    WriteShortcut("one.url");  // replaced by the copy
    prompts.AnswerButton(kIdYes);  // import the favourites
    prompts.AnswerButton(kIdNo);   // no web thumbnails now
    // Switched on beforehand, so that the false expected below can come only from the command
    // ending the capture after the No.
    PictureWndProbe::WebCapture(*window) = true;
    RunCommand(kCmdImportIeFavorites);
    EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("Favorites/Links/two.url"))));
    // The one.url already in the library and its copy share a path and count once, which leaves
    // one.url and Links\two.url.
    EXPECT_EQ(window->Db().Count(), 2);
    EXPECT_FALSE(window->IsWebCapture());
    const std::string folder = ToCp932(home.filePath(QStringLiteral("Favorites")));
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0], WithFolder(UiString(62290), folder));
    // WithFolder returns a format without "%s" unchanged, so the equality above could hold for a
    // message that names no folder. This check rules that out.
    EXPECT_NE(prompts.Messages()[0].find(folder), std::string::npos);
    EXPECT_EQ(prompts.Messages()[1], UiString(62033));
}

TEST_F(PictureImportTest, MissingFavouritesAreReportedAndNothingIsImported)
{
    QTemporaryDir home;
    HomeFolder homeFolder(home.path());
    WriteShortcut("one.url");
    EXPECT_FALSE(window->ImportIeFavorites());
    // The library does hold one.url, so a count of 0 shows that the failure stops the import
    // before the library is read.
    EXPECT_EQ(window->Db().Count(), 0);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].icon, PromptIcon::kWarning);
    EXPECT_NE(prompts.Records()[0].text.find(ToCp932(home.filePath(QStringLiteral("Favorites")))), std::string::npos);
}

TEST_F(PictureImportTest, TheFolderImportCommandStaysGrey)
{
    const CommandTable::UpdateHandler* update = window->Commands().FindUpdate(kCmdImportUrl);
    ASSERT_TRUE(update);
    CommandUi ui(kCmdImportUrl);
    (*update)(ui);
    EXPECT_FALSE(ui.IsEnabled());
}

}  // namespace
