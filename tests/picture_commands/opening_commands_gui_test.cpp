// Opening items: shortcuts in tabs with the question every 30 tabs, files with the
// associated or the chosen application, a folder's shortcuts, and the drag out.
#include "common/hover_preview.h"
#include "common/url_shortcut.h"
#include "picture_view/group_label.h"
#include "platform/codepage.h"
#include "platform/command_router.h"
#include "platform/native_path.h"
#include "resources/command_ids.h"
#include "tests/picture_view/picture_wnd_probe.h"
#include "tests/picture_commands/note_dialog_driver.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/numbered_name.h"

#include <QDesktopServices>
#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <optional>
#include <ostream>

namespace {

// Stands in for the desktop, so no test starts a real application.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Local paths in the order the desktop was asked to open them, so one file opened twice
    // appears twice.
    std::vector<QString> opened;
public slots:
    // QDesktopServices finds this slot by the name given in SetUp, so renaming it means changing
    // that string too. It has to stay a slot taking one QUrl. The URL is kept as a local path, to
    // compare directly with absoluteFilePath().
    void Open(const QUrl& url) { opened.push_back(url.toLocalFile()); }
};

// Logs preview calls as strings in one list, so a test can check their order and that no other
// logged call came between. ShowImage is the exception: it reports success and leaves no entry.
class RecordingPreview : public HoverPreview {
public:
    bool ShowImage(const std::string&, const LorixImage&, const std::string&, int, int) override { return true; }
    bool ShowFile(const std::string& path, const std::string& key, int, int) override
    {
        calls.push_back("show " + path + " | " + key);
        return true;
    }
    void Hide() override { calls.push_back("hide"); }
    // Logged as "left" and not "hide", so a test can tell leaving one item's preview from closing
    // whatever is showing.
    void HideIfShowing(const std::string& key) override { calls.push_back("left " + key); }
    std::vector<std::string> calls;
};

// The UI string itself is the printf format, so its id must name a text with a single int
// conversion. Text beyond 255 characters is cut off.
std::string Formatted(int id, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, UiString(id).c_str(), value);
    return text;
}

// Common ground for the opening tests: file URLs that go to the desktop land in a recorder, and
// menu commands reach the window through a router of the test's own.
class OpeningTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        // The handler is registered for the whole process. From here on, a file URL given to
        // QDesktopServices::openUrl ends in desktop.opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
        router.SetTargets({window.get()});
    }

    void TearDown() override
    {
        // The registration is process-wide while desktop is a member of this test object, so it is
        // taken back before the object goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        PictureWndFixture::TearDown();
    }

    // Takes a stored path, relative to the library folder and with backslashes. The two parts are
    // joined as they stand, so the folder has to bring its own trailing separator.
    QString NativeFile(const std::string& path) const { return NativePath(window->Db().LibraryFolder() + path); }

    // Puts a real file behind an item, which AddItem is not relied on to do. One byte is enough
    // where only the file's existence counts. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    void WriteFile(const std::string& path, const QByteArray& bytes = "x")
    {
        const QString file = NativeFile(path);
        // QFile::open does not create folders, so the parent has to exist first.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // An Internet shortcut in the library folder and its item.
    int AddShortcut(const std::string& path, const std::string& url)
    {
        QDir().mkpath(QFileInfo(NativeFile(path)).path());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The index is returned even if the file could not be written.
        EXPECT_TRUE(WriteUrlShortcut(url, window->Db().LibraryFolder() + path));
        return AddItem(path, kKindFile, url);
    }

    // Leaves out the newTab and activate flags; tests that care about them read web.urls directly.
    std::vector<std::string> OpenedUrls() const
    {
        std::vector<std::string> urls;
        for (const auto& opened : web.urls)
            urls.emplace_back(opened.url);
        return urls;
    }

    // Selects by ascending record index, so the selection follows the database order. Tests rely
    // on this when they compare the opened URLs by position.
    void SelectEverything()
    {
        window->Selection().clear();
        for (int i = 0; i < window->Db().Count(); ++i)
            window->Selection().push_back(i);
    }

    DesktopRecorder desktop;
    CommandRouter router;
};

// The answers are used one per question, so a case lists as many as the questions it expects.
// PrintTo lets a failure show the case by name and not as raw bytes.
struct QuestionCase {
    const char* name;
    std::vector<int> answers;
    size_t opened;
    std::vector<std::pair<int, int>> asked;  // UI string and its number
    bool result;
    friend void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }
};

class ManyTabs : public OpeningTest, public ::testing::WithParamInterface<QuestionCase> {};

// Tabs opened before a No stay open; nothing is opened after it.
TEST_P(ManyTabs, AskFirstAndAgainEveryThirtyTabs)
{
    // 65 is two full rounds of 30 and 5 left over, which reaches the first question and both of
    // the later ones.
    for (int i = 0; i < 65; ++i)
        AddShortcut(NumberedName("many\\", i, ".url"), NumberedName("http://127.0.0.1/", i));
    SelectEverything();
    // The answers have to be in place before OpenSelection, which asks its questions in the middle
    // of the call.
    for (int answer : GetParam().answers)
        prompts.AnswerButton(answer);

    EXPECT_EQ(commands->opening.OpenSelection(0), GetParam().result);

    std::vector<std::string> expected;
    for (const auto& [id, count] : GetParam().asked)
        expected.push_back(Formatted(id, count));
    // The whole list is compared, so a question too many, one missing or a wrong count fails as
    // well.
    EXPECT_EQ(prompts.Messages(), expected);
    ASSERT_EQ(web.urls.size(), GetParam().opened);
    // What was opened must be the first part of the selection in its own order: after a No at the
    // second question, selected items 0 to 29.
    for (size_t i = 0; i < web.urls.size(); ++i)
        EXPECT_EQ(web.urls[i].url, Record(window->Selection()[i]).url);
}

// The first question (62287) names all 65 items. The later one (62288) names what is left: 65 - 30
// = 35 after the first round, 35 - 30 = 5 after the second. The result is true only in the case
// where no answer was No, even though 30 or 60 tabs may be open by then.
INSTANTIATE_TEST_SUITE_P(Answers, ManyTabs, ::testing::Values(
    QuestionCase{"AllYes", {kIdYes, kIdYes, kIdYes}, 65, {{62287, 65}, {62288, 35}, {62288, 5}}, true},
    QuestionCase{"NoAtFirst", {kIdNo}, 0, {{62287, 65}}, false},
    QuestionCase{"NoAfterThirty", {kIdYes, kIdNo}, 30, {{62287, 65}, {62288, 35}}, false},
    QuestionCase{"NoAfterSixty", {kIdYes, kIdYes, kIdNo}, 60, {{62287, 65}, {62288, 35}, {62288, 5}}, false}));

// One item fewer than a round of 30, so not even the first question appears.
TEST_F(OpeningTest, TwentyNineItemsOpenWithoutAQuestion)
{
    for (int i = 0; i < 29; ++i)
        AddShortcut(std::to_string(i) + ".url", NumberedName("http://127.0.0.1/", i));
    SelectEverything();
    EXPECT_TRUE(commands->opening.OpenSelection(0));
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(web.urls.size(), 29u);
}

// The same URL appears with both settings, so the printed name carries the setting too.
struct TabCase {
    const char* url;
    bool newTabSetting;
    bool expectedNewTab;
    friend void PrintTo(const TabCase& c, std::ostream* os) { *os << c.url << (c.newTabSetting ? " new" : " same"); }
};

class TabDecision : public OpeningTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabDecision, ScriptsRunInTheCurrentTab)
{
    const int item = AddShortcut("a.url", GetParam().url);
    web.picturesInNewTab = GetParam().newTabSetting;
    // The second argument comes back as the activate flag: false here, and the recorded tab is
    // expected not to be activated.
    EXPECT_TRUE(commands->opening.OpenPicture(item, false));
    ASSERT_EQ(web.urls.size(), 1u);
    EXPECT_EQ(web.urls[0].url, GetParam().url);
    EXPECT_EQ(web.urls[0].newTab, GetParam().expectedNewTab);
    EXPECT_FALSE(web.urls[0].activate);
}

// An http address follows the setting in both directions. The lower-case javascript: address stays
// in the current tab even with the setting on, while JavaScript: is taken for an ordinary address
// and gets the new tab.
INSTANTIATE_TEST_SUITE_P(Urls, TabDecision, ::testing::Values(
    TabCase{"http://127.0.0.1/page", true, true},
    TabCase{"http://127.0.0.1/page", false, false},
    TabCase{"javascript:void(0)", true, false},
    TabCase{"javascript:void(0)", false, false},
    TabCase{"JavaScript:void(0)", true, true}));  // the test is case-sensitive

TEST_F(OpeningTest, WithoutTheNewTabSettingEachItemGetsAHomeTabFirst)
{
    for (const char* name : {"a.url", "b.url", "c.url"})
        AddShortcut(name, std::string("http://127.0.0.1/") + name);
    SelectEverything();
    web.picturesInNewTab = false;
    EXPECT_TRUE(commands->opening.OpenSelection(0));
    // Three items give three home tabs, so the first item gets one of its own as well and does not
    // reuse the tab already there.
    EXPECT_EQ(web.homeTabs, 3);
    EXPECT_EQ(web.urls.size(), 3u);
}

// Each item in a tab of its own whatever the setting says; the command is greyed
// while the setting already does that.
TEST_F(OpeningTest, OpenInNewTabMakesAHomeTabForEveryItem)
{
    for (const char* name : {"a.url", "b.url"})
        AddShortcut(name, std::string("http://127.0.0.1/") + name);
    SelectEverything();
    web.picturesInNewTab = false;
    EXPECT_TRUE(router.Query(kCmdOpenInNewTab).IsEnabled());
    // The current item is the second one, yet both are opened and in selection order: the command
    // goes by the selection and does not start at the current item.
    window->SetCurrentItem(1);
    EXPECT_TRUE(router.Execute(kCmdOpenInNewTab));
    EXPECT_EQ(web.homeTabs, 2);
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"http://127.0.0.1/a.url", "http://127.0.0.1/b.url"}));

    // Only the setting changes between the two queries, so the enabled state has to be worked out
    // anew at each query.
    web.picturesInNewTab = true;
    EXPECT_FALSE(router.Query(kCmdOpenInNewTab).IsEnabled());
}

TEST_F(OpeningTest, OpenActsByTheCurrentItemsKind)
{
    const int picture = AddItem("p.jpg", kKindPicture);
    const int note = AddItem("__LORIX_FUSEN_1", kKindFusen);
    const int shortcut = AddShortcut("s.url", "http://127.0.0.1/s");
    WriteFile("p.jpg");

    // With no current item the command must do nothing; the empty lists checked further down cover
    // this call too.
    window->SetCurrentItem(-1);
    router.Execute(kCmdOpen);
    // A note opens its editor, here left with Esc; a picture is not opened at all.
    bool editorShown = false;
    // Set up before the command runs, because a modal editor keeps Execute from returning until it
    // is closed. With no lines nothing is typed, and accept = false sends Esc.
    AnswerNextDialog({{}, false, true, [&editorShown](QDialog*) { editorShown = true; }});
    for (int item : {picture, note}) {
        window->Selection() = {item};
        window->SetCurrentItem(item);
        router.Execute(kCmdOpen);
    }
    EXPECT_TRUE(editorShown);
    // Leaving the editor with Esc neither adds an item nor removes the note.
    EXPECT_EQ(window->Db().Count(), 3);
    EXPECT_TRUE(web.urls.empty());
    EXPECT_TRUE(desktop.opened.empty());

    window->Selection() = {shortcut};
    window->SetCurrentItem(shortcut);
    router.Execute(kCmdOpen);
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"http://127.0.0.1/s"}));
}

// Every kind in a selection is opened: a picture by the desktop, a shortcut in a tab.
TEST_F(OpeningTest, ASelectionOpensPicturesWithTheDesktopAndShortcutsInTabs)
{
    const int shortcut = AddShortcut("s.url", "http://127.0.0.1/s");
    AddItem("p.jpg", kKindPicture);
    WriteFile("p.jpg");
    // A shortcut file with its section header but no URL line. Its item has no address to open in
    // a tab, so it goes to the desktop like any other file.
    WriteFile("broken.url", "[InternetShortcut]\r\n");
    AddItem("broken.url", kKindFile);
    SelectEverything();
    EXPECT_TRUE(commands->opening.OpenSelection(shortcut));
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"http://127.0.0.1/s"}));
    EXPECT_EQ(desktop.opened, (std::vector<QString>{QFileInfo(NativeFile("p.jpg")).absoluteFilePath(),
                                                    QFileInfo(NativeFile("broken.url")).absoluteFilePath()}));
}

TEST_F(OpeningTest, OpeningAShortcutLeavesItsPreviewAndMarksTheOpenCountOrderStale)
{
    RecordingPreview preview;
    web.preview = &preview;
    web.previewOn = true;
    const int item = AddShortcut("s.url", "http://127.0.0.1/s");
    ChangeRecord(item, [](PictureRecord& r) { r.title = "Site"; });
    SetView(kViewOldest, kSeparatorOpenCount);
    window->Db().SortByPath();
    // Read before the open, to show that OpenPicture marks the order stale but leaves the count in
    // the record as it was.
    const int count = Record(item).entry.openCount;

    commands->opening.OpenPicture(item, true);
    EXPECT_EQ(preview.calls, (std::vector<std::string>{"left Site - http://127.0.0.1/s"}));
    EXPECT_TRUE(window->Db().IsOrderStale());
    EXPECT_EQ(Record(item).entry.openCount, count);
}

TEST_F(OpeningTest, TheAssociatedApplicationGetsTheFileAndAnEmptyChoiceMeansIt)
{
    const int item = AddItem("docs\\a b.txt", kKindFile);
    WriteFile("docs\\a b.txt");
    window->SetCurrentItem(item);
    // With no program set, the second command falls back to the associated application, which is
    // why the same path is expected twice, once per command.
    window->Settings().OtherApplication.clear();
    router.Execute(kCmdOpenWithAssociatedApp);
    router.Execute(kCmdOpenWithChosenApp);
    const QString file = QFileInfo(NativeFile("docs\\a b.txt")).absoluteFilePath();
    EXPECT_EQ(desktop.opened, (std::vector<QString>{file, file}));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(OpeningTest, AMissingFileIsReportedAndNothingStarts)
{
    // Only the record is made and no file is written, so both ways of opening meet a missing file.
    const int item = AddItem("gone.txt", kKindFile);
    // Named as the user reads paths, with "/" between the folders.
    const std::string file = ShownPath(window->Db().LibraryFolder() + "gone.txt");
    EXPECT_EQ(file.find('\\'), std::string::npos);
    EXPECT_FALSE(commands->opening.OpenWithAssociatedApp(item));
    // The program named here is an ordinary one, so the message has to be about the item's file.
    // Each way of opening has its own text: 62154 for the associated application, 62155 for the
    // chosen one.
    EXPECT_FALSE(commands->opening.OpenWithChosenApp(item, "/bin/true"));
    char first[1024];
    char second[1024];
    std::snprintf(first, sizeof first, UiString(62154).c_str(), file.c_str());
    std::snprintf(second, sizeof second, UiString(62155).c_str(), file.c_str());
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{first, second}));
    EXPECT_TRUE(desktop.opened.empty());
}

// The setting names the program, quoted where its path has blanks, and arguments of
// its own; the item's path comes last as one argument, blanks and all.
TEST_F(OpeningTest, TheChosenApplicationGetsThePathAsOneArgument)
{
    const QString tools = dir.File(QStringLiteral("my tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString script = tools + QStringLiteral("/record args.sh");
    {
        // The block closes the file before the script is run, so its whole text is on disk by
        // then.
        QFile out(script);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The script writes its arguments one per line to a temporary name and then renames it.
        // argv.txt therefore appears only once it is complete, and waiting for it to exist is
        // enough.
        out.write("#!/bin/sh\nout=\"$(dirname \"$0\")/argv.txt\"\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" "
                  "\"$out\"\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int item = AddItem("my pictures\\a picture.jpg", kKindPicture);
    WriteFile("my pictures\\a picture.jpg");
    // Built by appending: a literal before the std::string trips GCC 12's false -Wrestrict.
    std::string application = "\"";
    // The setting holds CP932 text, so the path is converted. The finished value is the quoted
    // script path followed by --flag outside the quotes.
    application += ToCp932(script);
    application += "\" --flag";
    window->Settings().OtherApplication = application;
    window->SetCurrentItem(item);
    router.Execute(kCmdOpenWithChosenApp);

    QFile argv(tools + QStringLiteral("/argv.txt"));
    // The program runs as a process of its own and may still be busy when Execute returns. If the
    // file never comes, the wait runs out and the ASSERT below fails.
    WaitFor([&] { return argv.exists(); }, kWaitMs);
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QString file = QFileInfo(NativeFile("my pictures\\a picture.jpg")).absoluteFilePath();
    // Exactly two lines: --flag, then the path. Had the path been split at the blanks in "my
    // pictures" and "a picture.jpg", there would be more.
    EXPECT_EQ(QString::fromUtf8(argv.readAll()), QStringLiteral("--flag\n") + file + QStringLiteral("\n"));
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(OpeningTest, AProgramThatDoesNotStartIsReported)
{
    const int item = AddItem("a.txt", kKindFile);
    // The item's file does exist, so the failure can only come from the program.
    WriteFile("a.txt");
    EXPECT_FALSE(commands->opening.OpenWithChosenApp(item, ToCp932(dir.File(QStringLiteral("no such program")))));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"execute error: 0"}));
}

// Selected and opened are separate lists because a folder's items can be selected without any
// being opened.
struct FolderCase {
    const char* name;
    const char* folder;  // below the library folder
    std::vector<std::string> selected;
    std::vector<std::string> opened;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class FolderUrls : public OpeningTest, public ::testing::WithParamInterface<FolderCase> {};

// Items of a folder whose path merely ends like the item's folder, items of
// sub-folders and sticky notes are never taken.
TEST_P(FolderUrls, TakeTheItemsOfThatFolderOnly)
{
    AddShortcut("x\\a\\1.url", "http://127.0.0.1/xa1");
    AddShortcut("a\\2.url", "http://127.0.0.1/a2");
    AddShortcut("x\\a\\b\\3.url", "http://127.0.0.1/xab3");
    AddItem("x\\a\\__LORIX_FUSEN_1", kKindFusen);
    AddShortcut("x\\a\\4.url", "http://127.0.0.1/xa4");
    AddShortcut("top.url", "http://127.0.0.1/top");
    AddItem("p\\pic.jpg", kKindPicture);
    AddShortcut("p\\q.url", "http://127.0.0.1/pq");
    // Sets the folder that a right click in the folder pane would have left behind;
    // OnOpenFolderUrls takes no argument and works from this path.
    PictureWndProbe::FolderPaneMenuPath(*window) = window->FavoritesFolder() + GetParam().folder;

    commands->opening.OnOpenFolderUrls();

    std::vector<std::string> selected;
    for (int index : window->Selection())
        selected.emplace_back(Record(index).path);
    EXPECT_EQ(selected, GetParam().selected);
    EXPECT_EQ(OpenedUrls(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderUrls, ::testing::Values(
    FolderCase{"Nested", "x\\a\\", {"x\\a\\1.url", "x\\a\\4.url"}, {"http://127.0.0.1/xa1", "http://127.0.0.1/xa4"}},
    FolderCase{"SameNameElsewhere", "a\\", {"a\\2.url"}, {"http://127.0.0.1/a2"}},
    FolderCase{"ParentTakesNoSubFolders", "x\\", {}, {}},
    FolderCase{"TheLibraryFolderItself", "", {"top.url"}, {"http://127.0.0.1/top"}},
    FolderCase{"FirstIsAPictureOpensNothing", "p\\", {"p\\pic.jpg", "p\\q.url"}, {}}));

// Two different refusals: 62180 for an empty selection, 62181 for one that holds only a note,
// which has no file to drag.
TEST_F(OpeningTest, NothingToDragOutIsSaid)
{
    const int note = AddItem("__LORIX_FUSEN_1", kKindFusen);
    window->Selection().clear();
    EXPECT_FALSE(commands->opening.DragOutSelection(QPoint(-5, 5)));
    window->Selection() = {note};
    EXPECT_FALSE(commands->opening.DragOutSelection(QPoint(-5, 5)));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62180), UiString(62181)}));
}

TEST_F(OpeningTest, TheDragOutCarriesTheSelectedFilesAsUrls)
{
    const int picture = AddItem("p q.jpg", kKindPicture);
    const int note = AddItem("__LORIX_FUSEN_1", kKindFusen);
    const int shortcut = AddShortcut("s.url", "http://127.0.0.1/s");
    window->Selection() = {picture, note, shortcut};
    // Where the platform runs a drag loop, the drag is looked at and cancelled inside
    // it; where it has none, the drag object waits for its deferred deletion.
    QList<QUrl> carried;
    // Three states: empty if the look never ran, false if the window refused drops during the
    // drag, true if it accepted them. Only true fails the check below.
    std::optional<bool> acceptedDropsMeanwhile;
    // Without a drag loop the look never runs inside this test; the guard drops it
    // with this test's locals rather than letting it fire in the next test.
    QObject guard;
    // Queued before the call, because a platform's drag loop keeps DragOutSelection from returning
    // until the drag ends. The timer fires inside that loop, and the cancel is what lets the test
    // go on.
    QTimer::singleShot(0, &guard, [&] {
        acceptedDropsMeanwhile = window->acceptDrops();
        if (auto* drag = window->findChild<QDrag*>()) {
            carried = drag->mimeData()->urls();
            QDrag::cancel();
        }
    });
    EXPECT_TRUE(commands->opening.DragOutSelection(QPoint(-5, 5)));
    // Reached with an empty list when no loop ran. The drag object is then still a child of the
    // window and can be read before its deferred deletion.
    if (auto* drag = window->findChild<QDrag*>(); drag && carried.isEmpty())
        carried = drag->mimeData()->urls();
    // The note between the two files is left out without a message, and the files keep the order
    // of the selection.
    EXPECT_EQ(carried, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(NativeFile("p q.jpg")).absoluteFilePath()),
                                    QUrl::fromLocalFile(QFileInfo(NativeFile("s.url")).absoluteFilePath())}));
    EXPECT_NE(acceptedDropsMeanwhile, std::optional<bool>(true));
    // Refusing drops is for the length of the drag only; afterwards the window must take them
    // again.
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_TRUE(prompts.Messages().empty());
}

class OpeningByMouse : public OpeningTest {};

TEST_F(OpeningByMouse, ADoubleClickOnAShortcutOpensItsPageInANewTabOnce)
{
    AddShortcut("news\\front page.url", "http://127.0.0.1/front");
    AddShortcut("news\\other.url", "http://127.0.0.1/other");
    window->resize(900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->SetViewMode(kViewNewest);
    // Taken after the window is shown and the view mode set, since both can move the item.
    const QPoint point = PointOver("news\\front page.url");

    // A double click also brings ordinary presses and releases. The single URL expected below
    // shows that these do not open the page a second time.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, point);

    ASSERT_EQ(web.urls.size(), 1u);
    EXPECT_EQ(web.urls[0].url, "http://127.0.0.1/front");
    EXPECT_TRUE(web.urls[0].newTab);
    EXPECT_TRUE(web.urls[0].activate);
    // The double click also leaves the clicked item as the whole selection, without its neighbour
    // in the same folder.
    EXPECT_EQ(window->Selection(), (std::vector<int>{IndexOf("news\\front page.url")}));
    EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace

#include "opening_commands_gui_test.moc"
#include "tests/support/wait_for_value.h"
