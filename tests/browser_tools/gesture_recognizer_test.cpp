/*
 * Takes drawn points through to a command: AddPoint or the tracker's Move collects them, Recognize
 * thins them by the sensitivity, turns the rest into direction digits and looks those up in the
 * table. Parameterised suites feed rows of small case structs to one test body apiece, and plain
 * tests cover what needs a sequence of calls. Table text, the table file, action names, picture
 * URLs and the stored sensitivity are checked beside the strokes. Tests that use files create a
 * TempProgramDir first, then reach one file by two routes, dir.File() and ProgramDir().
 */
#include "browser_tools/gesture_recognizer.h"
#include "browser_tools/gesture_tracker.h"

#include "browser/web_dlg_settings.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<GesturePair> DefaultTable()
{
    GestureRecognizer gestures;
    gestures.UseDefaults();
    return gestures.Table();
}

struct StrokeCase {
    const char* name;
    // Screen coordinates, y growing downwards. The digits lie as on a numeric keypad: from {100,
    // 100} to {100, 60} is up and gives 8, back down gives 2, left is 4 and right is 6.
    std::vector<QPoint> trail;
    int sensitivity;
    const char* command;
    // The 4-way string, expected even where no command matches, so an empty command does not imply
    // an empty stroke.
    const char* stroke;
    friend void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }
};
class RecognizeTest : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(RecognizeTest, GivesTheCommandAndTheFourWayString)
{
    GestureRecognizer gestures;
    gestures.UseDefaults();
    for (const QPoint& point : GetParam().trail)
        gestures.AddPoint(point);
    // Both strings start with junk because Recognize must overwrite them even when it finds
    // nothing; a result left untouched would fail the rows that expect "".
    std::string command = "stale";
    std::string stroke = "stale";
    const int index = gestures.Recognize(&command, &stroke, GetParam().sensitivity);
    EXPECT_EQ(command, GetParam().command);
    EXPECT_EQ(stroke, GetParam().stroke);
    if (command.empty())
        EXPECT_EQ(index, -1);
    else
        EXPECT_EQ(gestures.Table().at(size_t(index)).command, command);
}

// The sensitivity is a distance that counts once reached: in short_steps_add_up, 10 and 20 from
// {0, 0} are too short and the third point, at exactly 30, gives the 6. In the row under the
// sensitivity the farthest point is 25 away, so no digit appears. With sensitivity 0 a point on
// the same spot still adds none, as it has no direction.
INSTANTIATE_TEST_SUITE_P(Strokes, RecognizeTest, ::testing::Values(
    StrokeCase{"left_40_is_back", {{100, 100}, {60, 100}}, 30, "back", "4"},
    StrokeCase{"up_then_down_is_refresh", {{100, 100}, {100, 60}, {100, 100}}, 30, "refresh", "82"},
    // "9" is in no pattern; an exact diagonal counts as sideways on the 4-way string.
    StrokeCase{"exact_diagonal_falls_back_to_four_way", {{100, 100}, {140, 60}}, 30, "forward", "6"},
    // The 8-way "21" matches nothing, its 4-way "24" is stop.
    StrokeCase{"diagonal_leg_matches_through_four_way", {{100, 100}, {100, 140}, {60, 170}}, 30, "stop", "24"},
    StrokeCase{"moves_under_the_sensitivity_are_none", {{100, 100}, {110, 100}, {120, 105}, {125, 100}}, 30, "", ""},
    StrokeCase{"one_point_is_none", {{100, 100}}, 30, "", ""},
    StrokeCase{"repeated_digits_collapse", {{0, 0}, {-40, 0}, {-80, 0}, {-120, 2}}, 30, "back", "4"},
    // Short steps add up from the last kept point, not from the one before.
    StrokeCase{"short_steps_add_up", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 30, "forward", "6"},
    StrokeCase{"standing_still_adds_nothing", {{0, 0}, {0, 0}, {0, 0}}, 0, "", ""},
    StrokeCase{"unknown_stroke_keeps_its_string", {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, 30, "", "6248"}));

TEST(GestureTableTest, FirstOfTwoEqualPatternsWins)
{
    GestureRecognizer gestures;
    gestures.ParseText("first,4\nsecond,4\n");
    gestures.AddPoint({50, 0});
    gestures.AddPoint({0, 0});
    std::string command;
    std::string stroke;
    // The result is the row's index in the table, so 0 tells the first row from its duplicate at
    // 1.
    EXPECT_EQ(gestures.Recognize(&command, &stroke, 30), 0);
    EXPECT_EQ(command, "first");
}

// The dialog's text comes with CR LF from the edit; blanks around both sides go, and
// lines without a command or a pattern are dropped.
TEST(GestureTableTest, ParsedTextGoesBackAsCrLfLines)
{
    GestureRecognizer gestures;
    // A line is split at its first comma, so "odd,4,6" keeps "4,6" as its pattern. The last line
    // is read without a line end and gains one in TableText.
    gestures.ParseText(" back , 4 \r\n\r\nno comma\r\n,6\r\nx,\r\nodd,4,6\r\nlast,8");
    EXPECT_EQ(gestures.Table(), (std::vector<GesturePair>{{"back", "4"}, {"odd", "4,6"}, {"last", "8"}}));
    EXPECT_EQ(gestures.TableText(), "back,4\r\nodd,4,6\r\nlast,8\r\n");
}

// What the web window's start makes of the table file: the pairs it reads, and the
// file afterwards (nullopt: no file).
struct TableFileCase {
    const char* name;
    // No value leaves the file absent, while an empty string makes a file of zero bytes. The load
    // treats them differently: the absent file is written, the empty one stays empty.
    std::optional<std::string> file;
    std::vector<GesturePair> table;  // empty: the built-in table
    // Without a value the file must exist and hold the built-in table's text.
    std::optional<std::string> fileAfter;
    friend void PrintTo(const TableFileCase& c, std::ostream* os) { *os << c.name; }
};
class TableFileTest : public ::testing::TestWithParam<TableFileCase> {};

std::string DefaultFileText()
{
    GestureRecognizer gestures;
    gestures.UseDefaults();
    return gestures.TableText();
}

TEST_P(TableFileTest, LoadsTheFileAndWritesOnlyAMissingOne)
{
    TempProgramDir dir;
    const QString path = dir.File(QStringLiteral("lorix_gesture.dat"));
    // The block's end destroys the QFile and so closes it, which puts the bytes on disk before
    // LoadGestureTable reads them.
    if (GetParam().file) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().file->data(), qint64(GetParam().file->size()));
    }
    GestureRecognizer gestures;
    gestures.SetFilePath(ProgramDir() + "lorix_gesture.dat");
    LoadGestureTable(gestures);

    EXPECT_EQ(gestures.Table(), GetParam().table.empty() ? DefaultTable() : GetParam().table);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const std::string fileAfter = GetParam().fileAfter.value_or(DefaultFileText());
    // Compared byte for byte, since a load that rewrote the file would turn LF into CR LF or lose
    // the "junk" line.
    EXPECT_EQ(after.readAll().toStdString(), fileAfter);
}

// A file that yields no pairs gives the built-in table in memory but is not replaced on disk, so
// text a user broke by hand is still there to mend.
INSTANTIATE_TEST_SUITE_P(Files, TableFileTest, ::testing::Values(
    TableFileCase{"missing_file_gets_the_built_in_table", std::nullopt, {}, std::nullopt},
    TableFileCase{"crlf_lines", "back,4\r\nup,8\r\n", {{"back", "4"}, {"up", "8"}}, "back,4\r\nup,8\r\n"},
    TableFileCase{"lf_lines", "back,4\nup,8\n", {{"back", "4"}, {"up", "8"}}, "back,4\nup,8\n"},
    TableFileCase{"last_line_without_line_feed_is_read", "junk\r\nback,6", {{"back", "6"}}, "junk\r\nback,6"},
    TableFileCase{"unparseable_file_is_kept", "nothing here\r\n", {}, "nothing here\r\n"},
    TableFileCase{"empty_file_is_kept", "", {}, ""}));

TEST(GestureTableTest, SaveWritesCrLfLinesThatLoadBack)
{
    TempProgramDir dir;
    GestureRecognizer gestures;
    gestures.SetFilePath(ProgramDir() + "lorix_gesture.dat");
    gestures.ParseText("back,4\nforward,6");
    ASSERT_TRUE(gestures.SaveFile());
    QFile file(dir.File(QStringLiteral("lorix_gesture.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opened without text mode, so the CRs stay visible on platforms that would otherwise
    // translate them.
    EXPECT_EQ(file.readAll(), QByteArray("back,4\r\nforward,6\r\n"));
    GestureRecognizer again;
    again.SetFilePath(gestures.FilePath());
    ASSERT_TRUE(again.LoadFile());
    EXPECT_EQ(again.Table(), gestures.Table());
}

TEST(GestureTableTest, SaveIntoAMissingFolderFailsAndLoadEmptiesTheTable)
{
    TempProgramDir dir;
    GestureRecognizer gestures;
    // Filled first, so the empty table at the end shows that a failed LoadFile clears what was
    // there. LoadGestureTable differs: it ends with the built-in table when the file is missing.
    gestures.UseDefaults();
    gestures.SetFilePath(ProgramDir() + "no such folder\\lorix_gesture.dat");
    EXPECT_FALSE(gestures.SaveFile());
    EXPECT_FALSE(gestures.LoadFile());
    EXPECT_TRUE(gestures.Table().empty());
}

struct ActionCase {
    const char* command;
    bool imagePage;
    GestureAction action;
    friend void PrintTo(const ActionCase& c, std::ostream* os)
    {
        case_name::PrintText(c.command, os);
        *os << (c.imagePage ? "_on_image" : "");
    }
};
class GestureActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(GestureActionTest, NamesTheBrowserCommand)
{
    EXPECT_EQ(ActionOf(GetParam().command, GetParam().imagePage), GetParam().action);
}

// Case is ignored in the command. A picture page changes close and the two tab moves into
// refusals, while back and copy stay as they are.
INSTANTIATE_TEST_SUITE_P(Commands, GestureActionTest, ::testing::Values(
    ActionCase{"Back", false, GestureAction::kBack},
    ActionCase{"back", true, GestureAction::kBack},
    ActionCase{"close", false, GestureAction::kClose},
    ActionCase{"close", true, GestureAction::kRefuse},
    ActionCase{"lefttab", true, GestureAction::kRefuseLeft},
    ActionCase{"RIGHTTAB", true, GestureAction::kRefuseRight},
    ActionCase{"righttab", false, GestureAction::kRightTab},
    ActionCase{"copy", true, GestureAction::kCopy},
    ActionCase{"print", false, GestureAction::kNone}));

struct ImageUrlCase {
    const char* url;
    bool image;
    friend void PrintTo(const ImageUrlCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};
class ImageUrlTest : public ::testing::TestWithParam<ImageUrlCase> {};

TEST_P(ImageUrlTest, LooksAtTheTextFromTheLastDot)
{
    EXPECT_EQ(IsImageUrl(GetParam().url), GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(Urls, ImageUrlTest, ::testing::Values(
    ImageUrlCase{"http://h/a.PNG", true},
    ImageUrlCase{"http://h/a.jpeg", true},
    ImageUrlCase{"http://h/a.png?x=1", false},
    ImageUrlCase{"http://h.com/", false},
    ImageUrlCase{"about:blank", false}));

struct TrackCase {
    const char* name;
    std::vector<QPoint> moves;
    bool wheel;
    GestureTracker::Outcome outcome;
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }
};
class GestureTrackerTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(GestureTrackerTest, TellsWhatTheReleaseMeans)
{
    GestureRecognizer gestures;
    gestures.UseDefaults();
    GestureTracker tracker(gestures);
    tracker.Start();
    for (const QPoint& point : GetParam().moves)
        tracker.Move(point, 30);
    // Turned after the moves, when the stroke already spells back, so kWheel shows that the wheel
    // outranks a finished command.
    if (GetParam().wheel)
        tracker.Wheel();
    EXPECT_EQ(tracker.Finish(30), GetParam().outcome);
    EXPECT_FALSE(tracker.Tracking());
}

// Click and refusal both lack a command; what parts them is the stroke. {0, 0} to {5, 5} stays
// under 30 and leaves no digits, so it is a click, while the square leaves 6248 and is refused.
INSTANTIATE_TEST_SUITE_P(Strokes, GestureTrackerTest, ::testing::Values(
    TrackCase{"no_move_is_a_click", {}, false, GestureTracker::Outcome::kClick},
    TrackCase{"short_moves_are_a_click", {{0, 0}, {5, 5}}, false, GestureTracker::Outcome::kClick},
    TrackCase{"left_is_a_command", {{0, 0}, {-40, 0}}, false, GestureTracker::Outcome::kCommand},
    TrackCase{"unknown_stroke_is_refused", {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, false,
              GestureTracker::Outcome::kRefused},
    TrackCase{"wheel_wins_over_the_stroke", {{0, 0}, {-40, 0}}, true, GestureTracker::Outcome::kWheel}));

// A new stroke starts from nothing, whatever the last one left behind.
TEST(GestureTrackerTest, StartForgetsTheLastStroke)
{
    GestureRecognizer gestures;
    gestures.UseDefaults();
    GestureTracker tracker(gestures);
    tracker.Start();
    tracker.Move({0, 0}, 30);
    tracker.Move({-40, 0}, 30);
    tracker.Wheel();
    tracker.Finish(30);
    tracker.Start();
    EXPECT_TRUE(gestures.Trail().empty());
    // A leftover wheel mark would give kWheel here and leftover points kCommand, so kClick rules
    // out both.
    EXPECT_EQ(tracker.Finish(30), GestureTracker::Outcome::kClick);
}

struct SenseCase {
    const char* stored;  // null: no key
    int sense;
    friend void PrintTo(const SenseCase& c, std::ostream* os) { case_name::PrintText(c.stored, os); }
};
class GestureSenseTest : public ::testing::TestWithParam<SenseCase> {};

TEST_P(GestureSenseTest, IsBroughtIntoTheDialogsRangeAtLoad)
{
    TempProgramDir dir;
    const QString path = dir.File(QStringLiteral("Lorix.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    std::string text = "[WebDlg]\r\n";
    if (GetParam().stored)
        text += std::string("m_CHECK_MOUSE_GESTURE_SENSE=") + GetParam().stored + "\r\n";
    file.write(text.data(), qint64(text.size()));
    // Closed before the profile opens the path, or the text could still sit in QFile's buffer.
    file.close();
    IniProfile profile;
    ASSERT_TRUE(profile.Open(path));
    WebDlgSettings settings;
    settings.Load(profile);
    EXPECT_EQ(settings.m_CHECK_MOUSE_GESTURE_SENSE, GetParam().sense);
}

// The range is 5 to 200 with both ends allowed: 0 and -7 rise to 5, 2000000000 drops to 200. A
// missing key gives 30.
INSTANTIATE_TEST_SUITE_P(Values, GestureSenseTest, ::testing::Values(
    SenseCase{nullptr, 30},
    SenseCase{"0", 5},
    SenseCase{"-7", 5},
    SenseCase{"17", 17},
    SenseCase{"200", 200},
    SenseCase{"2000000000", 200}));

}  // namespace
