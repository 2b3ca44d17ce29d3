// Sticky notes made, edited and searched through their dialogs, as the commands run them.
#include "library/fusen_note.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "tests/picture_commands/note_dialog_driver.h"
#include "tests/picture_commands/picture_wnd_fixture.h"

#include "platform/dialog_builder.h"
#include "platform/resources.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/resource.h>

namespace {

// Drives the note commands against a real library: notes are created, edited, removed and
// searched, and the stored records, the settings, the selection and the prompts are checked
// afterwards. A test queues its answer with AnswerNextDialog before it starts a command, because
// the dialog opens and closes inside that call. AddNote skips the dialog and stores a note
// directly, while NoteOf reads the stored payload back. The search tests reuse the same fixture
// with a table of camera positions, directions and texts.
class FusenCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the window and its camera are used right after it.
        PictureWndFixture::SetUp();
        SetView(kViewFree, 200);
        window->FreeCamera().centerX = 500.0;
        // Update follows each change of centerX so that the visible range matches the new centre.
        window->FreeCamera().Update();
    }

    // A note as the editor would store it, at a date and height.
    int AddNote(const std::string& text, double date, double y = 0.0, int64_t created = 1000)
    {
        // The same time is passed as created and modified, so a later edit shows up as a
        // difference between the two.
        EXPECT_TRUE(commands->fusen.AddFusen(text, date, y, 1.0, created, created));
        // The new note is taken to be the last record. The index holds only until records are
        // sorted or removed.
        return window->Db().Count() - 1;
    }

    FusenNote NoteOf(int index)
    {
        FusenNote note;
        const int size = window->Db().GetDataSize(index);
        // A negative size becomes an empty buffer; cast to size_t directly it would ask for an
        // enormous one.
        std::vector<uint8_t> payload(size_t(std::max(size, 0)));
        EXPECT_TRUE(window->Db().GetDataWO(index, payload.data(), size));
        EXPECT_TRUE(ReadFusenNote(payload, &note));
        return note;
    }

    int CountNotes() const
    {
        int notes = 0;
        for (int i = 0; i < window->Db().Count(); ++i)
            notes += window->Db().Record(i).entry.kind == kKindFusen;
        return notes;
    }

    bool Enabled(int id) const
    {
        // The command's own update handler decides the state. The lookup result is dereferenced at
        // once, so the id has to be a registered one.
        CommandUi ui(id);
        (*window->Commands().FindUpdate(id))(ui);
        return ui.IsEnabled();
    }

    // Calls the handler directly without asking Enabled, so a test has to set up a suitable view
    // itself.
    void Run(int id) const { (*window->Commands().FindHandler(id))(); }
};

TEST_F(FusenCommandsTest, ANewNoteIsStoredWithItsPlaceSizeAndTheSettingsColours)
{
    window->Settings().m_RGB_FUSEN_BKCOL = int(MakeColorRef(1, 2, 3));
    window->Settings().m_RGB_FUSEN_FRCOL = int(MakeColorRef(4, 5, 6));
    // Taken before the dialog opens, as a lower bound for the creation time, which comes from the
    // clock.
    const int64_t before = std::time(nullptr);
    // The blanks at both ends are there to be trimmed: the stored text begins with "first" and
    // ends with "second", with CR LF between the lines.
    AnswerNextDialog({{"  first line", "second  "}});
    commands->fusen.NewFusen(500.25, -0.5);
    ASSERT_EQ(window->Db().Count(), 1);
    const PictureRecord& note = Record(0);
    EXPECT_EQ(note.path, "__LORIX_FUSEN_1");
    EXPECT_EQ(note.entry.kind, kKindFusen);
    EXPECT_EQ(note.entry.time, 43221600);  // 500.25 days in seconds
    EXPECT_FLOAT_EQ(note.entry.y, -0.5f);
    EXPECT_FLOAT_EQ(note.entry.scale, 1.0f);
    EXPECT_FLOAT_EQ(note.entry.depth, -5.0f);
    EXPECT_EQ(note.entry.payloadLength, 576);
    // "first line" CR LF "second": 10 cells wide plus one, two lines.
    EXPECT_EQ(note.entry.sourceWidth, 66);
    // Two lines at 13 each make 26, as 11 cells at 6 make the width of 66.
    EXPECT_EQ(note.entry.sourceHeight, 26);
    const FusenNote stored = NoteOf(0);
    EXPECT_EQ(stored.text, "first line\r\nsecond");
    EXPECT_EQ(stored.backColor, MakeColorRef(1, 2, 3));
    EXPECT_EQ(stored.textColor, MakeColorRef(4, 5, 6));
    EXPECT_GE(stored.createdTime, before);
    EXPECT_EQ(stored.modifiedTime, stored.createdTime);
    // Storing a note leaves no marked point behind, whereas the blank note in the next test keeps
    // it.
    EXPECT_FALSE(window->AnchorSet());
    EXPECT_TRUE(prompts.Messages().empty());
}

// A visible swatch lets the user choose a colour, and the colours of the editor
// become the settings even when a blank note stores nothing.
TEST_F(FusenCommandsTest, ABlankNoteStoresNothingButKeepsTheChosenColourAndTheMarkedPoint)
{
    // The colour answer is queued before the editor opens, since the click on the swatch asks for
    // it while the editor is still running.
    prompts.AnswerColor(MakeColorRef(9, 8, 7));
    // Marks the point at its present coordinates, so only the mark itself changes.
    window->SetAnchor(window->AnchorX(), window->AnchorY());
    AnswerNextDialog({{"   "}, true, true, [](QDialog* dialog) {
        QWidget* swatch = ControlById(dialog, kFusenBackColorSwatch);
        // A failed assertion leaves only this callback, not the test around it.
        ASSERT_NE(swatch, nullptr);
        swatch->show();
        QTest::mouseClick(swatch, Qt::LeftButton);
    }});
    commands->fusen.NewFusen(500.0, 0.0);
    EXPECT_EQ(window->Db().Count(), 0);
    EXPECT_EQ(window->Settings().m_RGB_FUSEN_BKCOL, int(MakeColorRef(9, 8, 7)));
    EXPECT_TRUE(window->AnchorSet());
}

TEST_F(FusenCommandsTest, TheEditorKeepsLettersCp932LacksAndRefusesTextOverItsLimit)
{
    AnswerNextDialog({{}, true, true, [](QDialog* dialog) {
        // The text is set in one go, one character over the limit, instead of being typed key by
        // key.
        dialog->findChild<QPlainTextEdit*>()->setPlainText(QString(kFusenTextLimit + 1, u'a'));
    }});
    commands->fusen.NewFusen(500.0, 0.0);
    EXPECT_EQ(window->Db().Count(), 0);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].find("8000"), std::string::npos);

    // The first text is exactly at the limit and has to pass. The second ends in U+1F600, which
    // CP932 lacks, so it is stored as the decimal reference &#128512;.
    for (const QString& text : {QString(kFusenTextLimit, u'a'), QString::fromUtf8("note \xF0\x9F\x98\x80")}) {
        AnswerNextDialog({{}, true, true, [text](QDialog* dialog) {
            dialog->findChild<QPlainTextEdit*>()->setPlainText(text);
        }});
        // The count moves from 0 to 1, so the notes land on days 500 and 501.
        commands->fusen.NewFusen(500.0 + window->Db().Count(), 0.0);
    }
    ASSERT_EQ(window->Db().Count(), 2);
    EXPECT_EQ(prompts.Messages().size(), 1u);
    std::vector<std::string> texts = {NoteOf(0).text, NoteOf(1).text};
    // Sorted so that the comparison does not depend on the order of the records.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(kFusenTextLimit, 'a'), "note &#128512;"}));
}

TEST_F(FusenCommandsTest, EditingKeepsCreationDatePlaceAndMarksAndGetsANewName)
{
    // The shortcut is an ordinary item beside the note, which is why the check after the edit
    // counts notes and not records.
    AddItem("a.url");
    const int note = AddNote("old text", 500.75, 0.25, 1234);
    // These marks are set on the record and not through the editor, so they survive only if the
    // edit carries them over to the new record.
    ChangeRecord(note, [](PictureRecord& r) {
        r.SetStars(4);
        r.SetLocked(true);
        r.keywords = {"TRIP", "2005"};
        r.title = "caption";
        r.entry.openCount = 7;
    });
    const int64_t before = std::time(nullptr);
    AnswerNextDialog({{"new text"}});
    commands->fusen.EditFusen(note);

    // One note means both that the new one was stored and that the old one was removed.
    ASSERT_EQ(CountNotes(), 1);
    // The edited note is looked up by its new name, because the old index need not point at it any
    // more.
    const int edited = IndexOf("__LORIX_FUSEN_2");
    ASSERT_GE(edited, 0);
    const PictureRecord& record = Record(edited);
    EXPECT_EQ(record.entry.time, 43264800);  // 500.75 days
    EXPECT_FLOAT_EQ(record.entry.y, 0.25f);
    EXPECT_EQ(record.Stars(), 4);
    EXPECT_TRUE(record.IsLocked());
    EXPECT_EQ(record.keywords, (std::vector<std::string>{"TRIP", "2005"}));
    EXPECT_EQ(record.title, "caption");
    EXPECT_EQ(record.entry.openCount, 7);
    const FusenNote stored = NoteOf(edited);
    EXPECT_EQ(stored.text, "new text");
    // The creation time stays 1234 while the modified time moves to the time of the edit.
    EXPECT_EQ(stored.createdTime, 1234);
    EXPECT_GE(stored.modifiedTime, before);
    EXPECT_TRUE(window->Selection().empty());
}

TEST_F(FusenCommandsTest, ACancelledEditLeavesTheNoteAndAnEmptiedTextRemovesIt)
{
    const int note = AddNote("keep me", 500.0);
    window->Selection() = {note};
    // The false means the dialog is cancelled after the typing, so the changed text must be
    // dropped.
    AnswerNextDialog({{"changed"}, false});
    commands->fusen.EditFusen(note);
    ASSERT_EQ(window->Db().Count(), 1);
    EXPECT_EQ(NoteOf(0).text, "keep me");

    AnswerNextDialog({{}, true, true, [](QDialog* dialog) { dialog->findChild<QPlainTextEdit*>()->clear(); }});
    commands->fusen.EditFusen(0);
    EXPECT_EQ(window->Db().Count(), 0);
    // The selection held index 0, which would point at nothing in the empty library.
    EXPECT_TRUE(window->Selection().empty());
}

// The data file cannot grow: the edited copy cannot be stored, so the old note stays.
TEST_F(FusenCommandsTest, AFailedStoreOfTheEditKeepsTheOldNote)
{
    const int note = AddNote("precious", 500.0);
    // Measured after the first note is stored, so a limit of this size leaves that note whole and
    // blocks growth of the file.
    const auto dataSize = QFileInfo(QDir(dir.Path()).filePath(QStringLiteral("lorix_dat.dat"))).size();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the program can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again.
    tight.rlim_cur = rlim_t(dataSize);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    AnswerNextDialog({{"replacement"}});
    commands->fusen.EditFusen(note);
    // Restored before the checks, as the limit applies to the whole process and the note added
    // below has to enlarge the file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(window->Db().Count(), 1);
    // The old name shows that the original record is still there and was not replaced.
    EXPECT_EQ(Record(0).path, "__LORIX_FUSEN_1");
    EXPECT_EQ(NoteOf(0).text, "precious");
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"Add error", "Cannot add tag"}));
    // The library goes on: the next note is stored and the old one still reads.
    AddNote("after", 501.0);
    EXPECT_EQ(NoteOf(1).text, "after");
    EXPECT_EQ(NoteOf(0).text, "precious");
    EXPECT_FALSE(window->Db().IsDamaged());
}

struct SearchCase {
    const char* name;
    double centre;   // the camera's centre date
    int direction;
    const char* text;
    int found;       // index in date order of the note found; -1 none
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class FusenSearchTest : public FusenCommandsTest, public ::testing::WithParamInterface<SearchCase> {};

// Notes on days 100, 200 and 300 and a shortcut on day 400, in date order.
TEST_P(FusenSearchTest, WalksByDateAndWrapsIgnoringCase)
{
    const SearchCase& c = GetParam();
    AddNote("Alpha one", 100.0);
    AddItem("b.url");
    AddNote("gamma", 200.0);
    AddNote("beta\r\nsecond line ALPHA", 300.0);
    // The shortcut was added second; sorting moves it behind the three notes.
    window->Db().SortByDate();
    window->FreeCamera().centerX = c.centre;
    window->FreeCamera().Update();
    EXPECT_EQ(commands->fusen.SearchFusen(c.text, c.direction), c.found >= 0);
    if (c.found < 0) {
        // A failed search must not leave anything selected.
        EXPECT_TRUE(window->Selection().empty());
        return;
    }
    ASSERT_EQ(window->Selection().size(), 1u);
    const PictureRecord& note = Record(window->Selection().front());
    // The day of the expected note serves for both checks: 300 gives 300 * 86400 = 25920000
    // seconds here and a camera centre of 300 below.
    EXPECT_EQ(note.entry.time, c.found * 86400);
    EXPECT_DOUBLE_EQ(window->FreeCamera().centerX, c.found);
}

// From 250 forward, "GAMMA" misses on day 300, wraps to day 100 and matches on day 200. From 50
// backward there is no earlier note, and "alpha" gives day 100 although day 300 contains it too.
INSTANTIATE_TEST_SUITE_P(Directions, FusenSearchTest, ::testing::Values(
    SearchCase{"ForwardFromTheMiddle", 150.0, 1, "alpha", 300},
    SearchCase{"ForwardWrapsToTheFirst", 250.0, 1, "GAMMA", 200},
    SearchCase{"ForwardPastTheLastNote", 350.0, 1, "alpha", 100},
    SearchCase{"BackwardFromTheMiddle", 250.0, -1, "Alpha", 100},
    SearchCase{"BackwardWrapsToTheLast", 150.0, -1, "beta", 300},
    SearchCase{"BackwardBeforeEverythingStartsAtTheFirst", 50.0, -1, "alpha", 100},
    SearchCase{"SecondLineOfANote", 50.0, 1, "second", 300},
    SearchCase{"NothingMatches", 150.0, 1, "delta", -1},
    SearchCase{"NoDirection", 150.0, 0, "alpha", -1}));

TEST_F(FusenCommandsTest, NextAndPreviousUseTheStoredTextAndSayWhenNothingIsThere)
{
    AddNote("only one", 200.0);
    Run(kCmdFindNextFusen);  // no search text yet: nothing happens
    EXPECT_TRUE(prompts.Messages().empty());
    // The blanks around the word are trimmed before it is kept as the search text.
    AnswerNextDialog({{"  ONLY  "}});
    Run(kCmdFindFusenTip);
    EXPECT_EQ(commands->fusen.FusenSearchText(), "ONLY");
    EXPECT_EQ(window->Selection(), std::vector<int>{0});
    Run(kCmdFindNextFusen);  // the single match is found again
    EXPECT_EQ(window->Selection(), std::vector<int>{0});
    // Replaces the stored text without a dialog, so the next two commands search for it directly.
    commands->fusen.SetFusenSearchText("missing");
    Run(kCmdFindNextFusen);
    Run(kCmdFindPreviousFusen);
    // Each direction has a message of its own, and the order follows the two calls.
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62146), UiString(62147)}));
}

TEST_F(FusenCommandsTest, WithoutAMarkedPointANewNoteGoesATenthIntoTheView)
{
    window->ClearAnchor();
    const ViewCamera& camera = window->FreeCamera();
    AnswerNextDialog({{"placed"}});
    Run(kCmdNewFusenTip);
    ASSERT_EQ(window->Db().Count(), 1);
    // A tenth of the visible width from the left edge; the height is likewise measured from the
    // bottom edge. The bounds are read after the command, so this also relies on the view not
    // having moved.
    const double date = camera.worldLeft + 0.1 * (camera.worldRight - camera.worldLeft);
    const double y = camera.worldBottom + 0.1 * (camera.worldTop - camera.worldBottom);
    // The date is cut to whole seconds, not rounded, so the expected value is cast in the same
    // way.
    EXPECT_EQ(Record(0).entry.time, int32_t(date * 86400));
    EXPECT_FLOAT_EQ(Record(0).entry.y, float(y));
}

TEST_F(FusenCommandsTest, NoteCommandsAreOfferedInTheFreeViewOnly)
{
    for (int id : {kCmdFindFusen, kCmdNewFusen, kCmdFindNextFusen, kCmdFindPreviousFusen, kCmdNewFusenTip,
                   kCmdFindFusenTip, kCmdNewFusenAtPoint}) {
        // Set again for each command, because the inner loop leaves the search view active.
        SetView(kViewFree, 200);
        EXPECT_TRUE(Enabled(id)) << id;
        for (int mode : {kViewFolder, kViewNewest, kViewSearch}) {
            SetView(mode, 200);
            EXPECT_FALSE(Enabled(id)) << id << " in view " << mode;
        }
    }
}

// Opening a note from its menu runs the editor on it.
TEST_F(FusenCommandsTest, OpeningANoteEditsIt)
{
    const int note = AddNote("open me", 500.0);
    // The open command acts on the current item, so the note has to be made current first.
    window->SetCurrentItem(note);
    // Here the old text is kept: Ctrl+End puts the cursor behind it, and the typed " again" makes
    // it "open me again".
    AnswerNextDialog({{" again"}, true, false, [](QDialog* dialog) {
        QTest::keyClick(dialog->findChild<QPlainTextEdit*>(), Qt::Key_End, Qt::ControlModifier);
    }});
    Run(kCmdOpen);
    ASSERT_EQ(window->Db().Count(), 1);
    EXPECT_EQ(NoteOf(0).text, "open me again");
}

}  // namespace
