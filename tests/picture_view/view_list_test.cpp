// The list views' model over a small library: grouping and row arithmetic, the mode
// switch, the search filter, the colour-similar cut and the folder jump.
#include "bench/bench_bookmarks.h"
#include "common/sjis_text.h"
#include "picture_view/group_label.h"
#include "picture_view/view_list.h"
#include "platform/native_path.h"
#include "resources/command_ids.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/numbered_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace {

constexpr int32_t kMarch2021 = 1615000000;
constexpr int32_t kJanuary2021 = 1610000000;

// Year or month labels in UTC, so the groups do not depend on the machine's time zone.
class CalendarLabels : public ViewListHost {
public:
    explicit CalendarLabels(const ProgramSettings& settings) : m_settings(settings) {}
    std::string GroupLabel(const PictureRecord& record) const override
    {
        const std::time_t time = record.entry.time;
        std::tm utc{};
        gmtime_r(&time, &utc);
        const std::string year = std::to_string(utc.tm_year + 1900);
        return m_settings.ViewDivideMode == kSeparatorYear ? year : year + "." + std::to_string(utc.tm_mon + 1);
    }
    void ShowStatus(const std::string&) override {}

private:
    const ProgramSettings& m_settings;
};

struct Item {
    Item(std::string path, int32_t time = kJanuary2021, uint8_t kind = kKindPicture,
         std::vector<std::string> keywords = {}, std::string url = {}, std::string title = {})
        : path(std::move(path)), time(time), kind(kind), keywords(std::move(keywords)), url(std::move(url)),
          title(std::move(title))
    {
    }
    std::string path;
    int32_t time;
    uint8_t kind;
    std::vector<std::string> keywords;
    std::string url;
    std::string title;
};

class ViewListTest : public ::testing::Test {
protected:
    ViewListTest()
    {
        db.SetDbFolder(ProgramDir());
        EXPECT_TRUE(db.CreateDbFiles());
        EXPECT_TRUE(db.Connect());
        settings.PictureDrawMode = kViewNewest;
        settings.ViewDivideMode = kSeparatorMonth;
    }

    void Add(const Item& item)
    {
        PictureRecord record;
        record.path = item.path;
        record.entry.time = item.time;
        record.entry.kind = item.kind;
        record.keywords = item.keywords;
        record.url = item.url;
        record.title = item.title;
        const std::vector<uint8_t> payload =
            item.kind == kKindFusen ? MakeFusenPayload(FusenHeader{}, "note") : std::vector<uint8_t>{1, 2, 3};
        ASSERT_TRUE(db.Add(item.path, payload, record, 1, 1, 128, 128, -1, false));
    }

    // Newest first: three records of March at 0-2, seven of January at 3-9.
    void AddMonthGroups()
    {
        for (int i = 0; i < 3; ++i)
            Add({NumberedName("m", i, ".jpg"), kMarch2021 + i * 1000});
        for (int i = 0; i < 7; ++i)
            Add({NumberedName("j", i, ".jpg"), kJanuary2021 + i * 1000});
        view.SortViewList(kViewNewest);
    }

    std::string PathAt(int index) const { return db.Record(index).path.Str(); }
    std::set<std::string> SelectedPaths() const
    {
        std::set<std::string> paths;
        for (int index : selection)
            paths.insert(PathAt(index));
        return paths;
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    PictureDb db;
    ProgramSettings settings;
    std::vector<int> selection;
    std::vector<std::string> terms;
    int matchCount = 0;
    double startOffset = 0.0;
    ViewCamera camera;
    CalendarLabels labels{settings};
    ViewList view{ViewState{db, settings, selection, terms, matchCount, startOffset, camera}, labels};
};

TEST_F(ViewListTest, GroupOrdinalsCountWithinEachMonth)
{
    AddMonthGroups();
    EXPECT_EQ(view.GroupOrdinals, (std::vector<int>{0, 1, 2, 0, 1, 2, 3, 4, 5, 6}));
}

// Year and month both keep the order by time, so nothing re-sorts; the groups must
// still follow the separator.
TEST_F(ViewListTest, GroupOrdinalsFollowASeparatorChangeWithoutAResort)
{
    AddMonthGroups();
    settings.ViewDivideMode = kSeparatorYear;
    EXPECT_FALSE(view.SortViewList(kViewNewest));
    EXPECT_EQ(view.GroupOrdinals, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    view.Columns = 5;
    settings.PicStartIndex = 7;
    settings.ViewDivideMode = kSeparatorMonth;
    EXPECT_EQ(view.AlignStartToRow(), 0);
    EXPECT_EQ(settings.PicStartIndex, 3);
}

struct AlignCase { int start; int alignedStart; int row; };

TEST_F(ViewListTest, AlignStartToRowMovesBackToTheRowStartInsideTheGroup)
{
    AddMonthGroups();
    view.Columns = 5;
    const AlignCase cases[] = {
        {0, 0, 0}, {2, 0, 0},   // a short group is one row
        {3, 3, 0}, {7, 3, 0},   // the January group starts its own row
        {8, 8, 1}, {9, 8, 1},   // its second row
        {25, 8, 1},             // past the end: limited to the last record first
        {-4, 0, 0},
    };
    for (const AlignCase& c : cases) {
        settings.PicStartIndex = c.start;
        EXPECT_EQ(view.AlignStartToRow(), c.row) << "start " << c.start;
        EXPECT_EQ(settings.PicStartIndex, c.alignedStart) << "start " << c.start;
    }
}

struct StepCase { int start; int direction; int step; };

TEST_F(ViewListTest, GroupRowStepStopsAtGroupsAndRowWidths)
{
    AddMonthGroups();
    view.Columns = 5;
    const StepCase cases[] = {
        {0, 1, 3},   // the March row ends at its group
        {3, 1, 5},   // a full January row
        {8, 1, 2},   // the last, short row
        {10, 1, 0},  // past the end
        {8, -1, 5},  // back over a full row
        {3, -1, 3},  // back into the short March row, to its first record
        {0, -1, 1},
        {5, 0, 0},   // no direction
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(view.GroupRowStep(c.start, c.direction), c.step) << c.start << " by " << c.direction;
}

TEST_F(ViewListTest, ScrollRowsWalksGroupRowsAndStopsAtTheEnds)
{
    AddMonthGroups();
    view.Columns = 5;
    settings.PicStartIndex = 0;
    EXPECT_FALSE(view.ScrollRows(0));
    const int down[] = {3, 8, 9, 9};  // the last step lands past the end and comes back to the last record
    for (int expected : down) {
        EXPECT_TRUE(view.ScrollRows(1));
        EXPECT_EQ(settings.PicStartIndex, expected);
    }
    settings.PicStartIndex = 8;
    view.ScrollRows(-1);
    EXPECT_EQ(settings.PicStartIndex, 3);
    view.ScrollRows(-5);
    EXPECT_EQ(settings.PicStartIndex, 0);
}

// The limit is the record count cut to a multiple of twice the columns; the detail
// list moves by whole column counts and meets it.
TEST_F(ViewListTest, ScrollRowsLimitsTheStartToTwiceTheColumns)
{
    AddMonthGroups();
    Add({"late.jpg", kJanuary2021 - 5000});
    Add({"later.jpg", kJanuary2021 - 6000});
    view.SortViewList(kViewNewest);
    view.Columns = 5;
    settings.m_DETAIL_REPORT = 1;
    settings.PicStartIndex = 0;
    startOffset = 3.0;
    view.ScrollRows(3);
    EXPECT_EQ(settings.PicStartIndex, 10);  // 12 records: 12 - 12 % 10
    EXPECT_EQ(startOffset, 0.0);
    settings.PicStartIndex = 2;
    startOffset = -1.0;
    view.ScrollRows(-1);
    EXPECT_EQ(settings.PicStartIndex, 0);
    EXPECT_EQ(startOffset, 0.0);
}

TEST_F(ViewListTest, ScrollRowsStepsOverStickyNotes)
{
    AddMonthGroups();
    Add({"__LORIX_FUSEN_1", kJanuary2021 + 9000, kKindFusen});  // the newest of January: index 3
    view.SortViewList(kViewNewest);
    ASSERT_EQ(db.Record(3).entry.kind, kKindFusen);
    view.Columns = 5;
    settings.PicStartIndex = 0;
    view.ScrollRows(1);
    EXPECT_EQ(settings.PicStartIndex, 4);
}

// The wheel: a notch towards the user (negative) moves the list down by one row.
TEST_F(ViewListTest, ScrollOneRowMovesOneGroupRowAgainstTheWheel)
{
    AddMonthGroups();
    view.Columns = 5;
    settings.PicStartIndex = 0;
    view.ScrollOneRow(-120);
    EXPECT_EQ(settings.PicStartIndex, 3);
    view.ScrollOneRow(-120);
    EXPECT_EQ(settings.PicStartIndex, 8);
    view.ScrollOneRow(120);
    EXPECT_EQ(settings.PicStartIndex, 3);
    settings.PicStartIndex = -3;
    startOffset = -2.0;
    view.ScrollOneRow(120);
    EXPECT_EQ(settings.PicStartIndex, 0);
    EXPECT_EQ(startOffset, 0.0);
}

struct PageCase { int command; int from; int to; };

TEST_F(ViewListTest, PageCommandsMoveTheListByEndsAndByThreeRows)
{
    Add({"__LORIX_FUSEN_1", kMarch2021 + 9000, kKindFusen});  // the newest record: index 0
    Add({"late.jpg", kJanuary2021 - 5000});
    view.Columns = 5;
    AddMonthGroups();  // 12 records: the end is limited to 12 - 12 % 5
    const PageCase cases[] = {
        {kCmdGoToStart, 8, 1},     // the first record that is not a sticky note
        {kCmdGoToEnd, 0, 10},      // the last record, limited
        {kCmdNextPage, 0, 10},     // three group rows: 0 -> 4 -> 9 -> 11, limited to 12 - 12 % 10
        {kCmdPreviousPage, 9, 1},  // 9 -> 4 -> 0, past the note to 1, and no further
    };
    for (const PageCase& c : cases) {
        settings.PicStartIndex = c.from;
        startOffset = 2.0;
        EXPECT_TRUE(view.RunPageCommand(c.command));
        EXPECT_EQ(settings.PicStartIndex, c.to) << c.command;
    }
    EXPECT_FALSE(view.RunPageCommand(kCmdNewFolder));
}

TEST_F(ViewListTest, PageCommandsMoveTheFreeCameraInTheFreeView)
{
    AddMonthGroups();
    settings.PictureDrawMode = kViewFree;
    camera.worldLeft = 100.0;
    camera.worldRight = 110.0;
    camera.centerX = 105.0;
    view.RunPageCommand(kCmdNextPage);
    EXPECT_DOUBLE_EQ(camera.centerX, 114.0);
    view.RunPageCommand(kCmdPreviousPage);
    EXPECT_DOUBLE_EQ(camera.centerX, 105.0);
    view.RunPageCommand(kCmdGoToStart);
    EXPECT_DOUBLE_EQ(camera.centerX, db.Record(0).entry.time / 86400.0);
    settings.PicStartIndex = 3;
    view.RunPageCommand(kCmdGoToEnd);
    EXPECT_EQ(settings.PicStartIndex, 3);  // the list stays where it was
}

TEST_F(ViewListTest, SwitchKeepsTheWholeSelectionAndStartsAtItsFirstRecord)
{
    AddMonthGroups();
    selection = {1, 5, 8};
    const std::set<std::string> selected = SelectedPaths();
    ASSERT_TRUE(view.SwitchMode(kViewOldest));
    EXPECT_EQ(settings.PictureDrawMode, kViewOldest);
    EXPECT_EQ(SelectedPaths(), selected);
    EXPECT_EQ(selection.size(), 3u);
    EXPECT_EQ(PathAt(0), "j0.jpg");  // oldest first now
    EXPECT_EQ(settings.PicStartIndex, *std::min_element(selection.begin(), selection.end()));
    EXPECT_EQ(PathAt(settings.PicStartIndex), "j1.jpg");
}

TEST_F(ViewListTest, SwitchWithoutSelectionKeepsTheTopRecord)
{
    AddMonthGroups();
    settings.PicStartIndex = 4;
    const std::string top = PathAt(4);
    ASSERT_TRUE(view.SwitchMode(kViewFolder));
    EXPECT_EQ(PathAt(settings.PicStartIndex), top);
    EXPECT_EQ(selection, std::vector<int>{settings.PicStartIndex});
}

TEST_F(ViewListTest, FreeViewCentresOnTheSelectionAndLeavesAtTheLeftOfItsWindow)
{
    AddMonthGroups();
    selection = {5};
    const std::string chosen = PathAt(5);
    ASSERT_TRUE(view.SwitchMode(kViewFree));
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(PathAt(selection[0]), chosen);
    EXPECT_DOUBLE_EQ(camera.centerX, db.Record(selection[0]).entry.time / 86400.0);

    selection.clear();
    camera.Update();
    camera.centerX = db.Record(3).Date() + camera.PixelsToWorldWidth(100) - 1e-6;  // date order: j3
    const std::string left = PathAt(3);
    ASSERT_TRUE(view.SwitchMode(kViewNewest));
    EXPECT_EQ(PathAt(settings.PicStartIndex), left);
}

TEST_F(ViewListTest, SwitchToTheCurrentModeDoesNothingButTheColourView)
{
    AddMonthGroups();
    selection = {2};
    settings.PicStartIndex = 5;
    EXPECT_FALSE(view.SwitchMode(kViewNewest));
    EXPECT_EQ(selection, std::vector<int>{2});
    EXPECT_EQ(settings.PicStartIndex, 5);

    ASSERT_TRUE(view.SwitchMode(kViewColorSimilar));
    for (int i = 0; i < db.Count(); ++i)
        db.SetSimilarityKey(i, 50000);
    db.SetSimilarityKey(7, 10);  // another record becomes the most similar
    const std::string path = PathAt(7);
    db.SetDirty();
    EXPECT_TRUE(view.SwitchMode(kViewColorSimilar));
    EXPECT_EQ(PathAt(0), path);
}

TEST_F(ViewListTest, SwitchInAnEmptyLibraryCentresTheFreeCameraOnToday)
{
    settings.PicStartIndex = 3;
    const double today = double(std::time(nullptr)) / 86400.0;
    ASSERT_TRUE(view.SwitchMode(kViewOldest));
    EXPECT_NEAR(camera.centerX, today, 0.01);
    EXPECT_EQ(camera.zoom, 1.0);
    EXPECT_EQ(settings.PicStartIndex, 0);
}

struct FilterCase {
    const char* name;
    Item item;
    std::vector<std::string> terms;
    bool listed;
};

TEST_F(ViewListTest, SearchMatchesKeywordsOrEveryTermInOneText)
{
    const FilterCase cases[] = {
        {"keyword substring", {"a.jpg", 0, kKindPicture, {"cats"}}, {"CAT"}, true},
        {"keyword missing, path holds it", {"holiday\\a.jpg", 0, kKindPicture, {"sea"}}, {"HOLIDAY"}, true},
        {"url holds it", {"a.jpg", 0, kKindPicture, {"sea"}, "http://example.com/"}, {"EXAMPLE"}, true},
        {"title holds it", {"a.jpg", 0, kKindPicture, {}, "", "Summer Trip"}, {"TRIP"}, true},
        {"terms split between keyword and path", {"dog\\a.jpg", 0, kKindPicture, {"cat"}}, {"CAT", "DOG"}, false},
        {"both terms in the path", {"dog\\cat.jpg", 0, kKindPicture, {"sea"}}, {"CAT", "DOG"}, true},
        {"nothing holds it", {"a.jpg", 0, kKindPicture, {"sea"}, "http://x/", "t"}, {"MOON"}, false},
        {"no terms", {"a.jpg", 0, kKindPicture, {}}, {}, true},
    };
    for (const FilterCase& c : cases) {
        terms = c.terms;
        PictureRecord record;
        record.path = c.item.path;
        record.keywords = c.item.keywords;
        record.url = c.item.url;
        record.title = c.item.title;
        EXPECT_EQ(!view.IsFilteredOut(record), c.listed) << c.name;
    }
}

TEST_F(ViewListTest, NoKeywordsSearchListsExactlyTheRecordsWithoutKeywords)
{
    PictureRecord bare;
    bare.path = "a.jpg";
    PictureRecord tagged;
    tagged.path = "b.jpg";
    tagged.keywords = {"sea"};
    terms = {"__NOKEYWORDS__"};
    view.bNoKeywords = true;
    EXPECT_FALSE(view.IsFilteredOut(bare));
    EXPECT_TRUE(view.IsFilteredOut(tagged));
    EXPECT_TRUE(view.bNoKeywords);

    terms = {"__NOKEYWORDS__", "A"};
    EXPECT_TRUE(view.IsFilteredOut(bare));  // the term is now searched as text
    EXPECT_FALSE(view.bNoKeywords);
}

TEST_F(ViewListTest, SearchViewWalkStopsAtTheFirstRecordThatDoesNotMatch)
{
    Add({"1.jpg", kJanuary2021 + 1, kKindPicture, {"dog"}});
    Add({"2.jpg", kJanuary2021 + 2, kKindPicture, {"cat"}});
    Add({"3.jpg", kJanuary2021 + 3, kKindPicture, {"dog"}});
    Add({"4.jpg", kJanuary2021 + 4, kKindPicture, {"cat", "sea"}});
    settings.PictureDrawMode = kViewSearch;
    terms = {"CAT"};
    view.bSearchStale = true;
    EXPECT_TRUE(view.SortViewList(kViewSearch));
    EXPECT_EQ(matchCount, 2);
    const ListGeometry geometry = ComputeListGeometry(1.0, 800, false, false);
    const ListLayout layout = LayOutList(geometry, 0, db.Count(), 10000, [this](int index) {
        return view.LayoutEntry(index, ListStyle::kGrid, true, [](std::string_view) { return 0; });
    });
    std::set<std::string> listed;
    for (const CellPlacement& cell : layout.cells)
        listed.insert(PathAt(cell.index));
    EXPECT_EQ(listed, (std::set<std::string>{"2.jpg", "4.jpg"}));
}

// As a key typed into the search bar does it: the matches go first in the newest
// order, whatever the previous key left, and the rest (never listed) behind them; a
// title edited between two keys counts in the next one.
TEST_F(ViewListTest, EachKeyPutsTheMatchesFirstInTheNewestOrder)
{
    Add({"1.jpg", kJanuary2021 + 1, kKindPicture, {}, "", "river"});
    Add({"2.jpg", kJanuary2021 + 2, kKindPicture, {}, "", "rain"});
    Add({"3.jpg", kJanuary2021 + 3, kKindPicture, {}, "", "Riverside"});
    Add({"4.jpg", kJanuary2021 + 4, kKindPicture, {}, "", "sea"});
    settings.PictureDrawMode = kViewSearch;
    const auto type = [this](std::vector<std::string> typed) {
        terms = std::move(typed);
        view.bSearchStale = true;
        db.SetDirty();
        view.RefreshOrderForDrawing();
        std::string matches;
        std::string rest;
        for (int i = 0; i < db.Count(); ++i)
            (i < matchCount ? matches : rest) += PathAt(i).substr(0, 1);
        std::sort(rest.begin(), rest.end());
        return matches + "|" + rest;
    };
    EXPECT_EQ(type({"R"}), "321|4");
    EXPECT_EQ(matchCount, 3);
    EXPECT_EQ(type({"RIV"}), "31|24");
    EXPECT_EQ(matchCount, 2);
    const int sea = db.FindPathLinear("4.jpg");
    PictureRecord record;
    ASSERT_TRUE(db.GetRecord(sea, record));
    record.title = "River mouth";
    db.SetRecord(sea, record);
    EXPECT_EQ(type({"RIVER"}), "431|2");
    EXPECT_EQ(type({}), "4321|");
    EXPECT_EQ(matchCount, 4);
}

// A library large enough to be searched in slices side by side, keys typed on and
// taken back as in the search bar: after each key exactly the records a fresh
// search passes are marked and in front, in the newest order, whatever the keys
// before it marked. The "__NOKEYWORDS__" search lists the records without keywords.
TEST_F(ViewListTest, EveryKeyOnABigLibraryMarksExactlyTheMatchesOfAFreshSearch)
{
    std::mt19937 random(5);
    const std::vector<uint8_t> payload{1, 2, 3};
    for (int i = 0; i < 20000; ++i) {
        PictureRecord record = BookmarkRecord(random, i);
        record.entry.kind = kKindPicture;
        record.entry.time = kJanuary2021 + int32_t(random() % 1000000);
        if (i % 9 == 0)
            record.keywords = std::vector<std::string>{};
        ASSERT_TRUE(db.Add(record.path, payload, record, 1, 1, 128, 128, -1, false));
    }
    settings.PictureDrawMode = kViewSearch;
    const std::vector<std::vector<std::string>> keys = {
        {"R"}, {"RI"}, {"RIVER"}, {"RIVER", "M"}, {"RIVER", "MU"}, {"RIVER", "M"}, {"RIVER"}, {"RI"},
        {kNoKeywordsTerm}, {"R"}, {"\x8E\xCA"}, {"\x8E"}, {"RIVER", "TRAVEL"}, {"RIVER"}};
    for (const std::vector<std::string>& typed : keys) {
        terms = typed;
        view.bNoKeywords = typed == std::vector<std::string>{kNoKeywordsTerm};
        bool freshNoKeywords = view.bNoKeywords;
        std::set<std::string> expected;
        for (int i = 0; i < db.Count(); ++i)
            if (PassesSearchFilter(db.Record(i), typed, freshNoKeywords))
                expected.insert(PathAt(i));
        view.bSearchStale = true;
        db.SetDirty();
        view.RefreshOrderForDrawing();
        const std::string name = typed.front() + (typed.size() > 1 ? " " + typed.back() : "");
        ASSERT_EQ(matchCount, int(expected.size())) << name;
        std::set<std::string> marked;
        for (int i = 0; i < matchCount; ++i)
            marked.insert(PathAt(i));
        EXPECT_EQ(marked, expected) << name;
        for (int i = 0; i < db.Count(); ++i) {
            ASSERT_EQ(db.Record(i).searchMatch != 0, i < matchCount) << name << " at " << i;
            if (i > 0 && i < matchCount) {
                ASSERT_GE(db.Record(i - 1).entry.time, db.Record(i).entry.time) << name << " at " << i;
            }
        }
        EXPECT_EQ(view.bNoKeywords, freshNoKeywords) << name;
    }
}

// The window's headers: the label of each record under the separator in force.
class SeparatorLabels : public ViewListHost {
public:
    explicit SeparatorLabels(const ProgramSettings& settings) : m_settings(settings) {}
    std::string GroupLabel(const PictureRecord& record) const override
    {
        return FormatGroupLabel(record, m_settings.ViewDivideMode, true);
    }
    void ShowStatus(const std::string&) override {}

private:
    const ProgramSettings& m_settings;
};

// Keys typed on and taken back in the search view grouped by folder, as a fresh
// program folder groups it, over records added in no order: after each key the
// matches of a fresh search are in front, in the directory order with equal items in
// their previous order, and each one's place in its group counts the run of its
// folder's label (folders of one last name meet in one group). The rest, never
// listed, lies behind them as one group, so a scroll past the matches moves by rows.
TEST_F(ViewListTest, EveryKeyGroupedByFolderListsTheDirectoryOrderAndCountsTheGroups)
{
    SeparatorLabels windowLabels(settings);
    ViewList folderView(ViewState{db, settings, selection, terms, matchCount, startOffset, camera}, windowLabels);
    const char* const folders[] = {"", "a\\b\\", "c\\b\\", "C\\B\\", "\x95\x5c\\", "www.example.com\\", "D:\\"};
    std::mt19937 random(11);
    const std::vector<uint8_t> payload{1, 2, 3};
    std::string earlierTitle;
    for (int i = 0; i < 12000; ++i) {
        PictureRecord record = BookmarkRecord(random, i);
        const std::string_view file = record.path.View().substr(record.path.View().find('\\') + 1);
        record.path = folders[random() % std::size(folders)] + std::string(file);
        if (i % 7 == 0)
            record.title = SjisToUpper(earlierTitle);  // equal but for case
        earlierTitle = record.title.Str();
        record.entry.kind = kKindPicture;
        ASSERT_TRUE(db.Add(record.path.Str(), payload, record, 1, 1, 128, 128, -1, false));
    }
    settings.PictureDrawMode = kViewSearch;
    settings.ViewDivideMode = kSeparatorFolder;
    const std::vector<std::vector<std::string>> keys = {
        {"R"}, {"RI"}, {"RIVER"}, {"RIVER", "M"}, {"RIVER", "MU"}, {"RIVER", "M"}, {"RIVER"}, {"RIVE"}, {},
        {"\x8E\xCA"}, {"B"}};
    for (const std::vector<std::string>& typed : keys) {
        const std::string name = typed.empty() ? "(none)" : typed.front() + (typed.size() > 1 ? " " + typed.back() : "");
        std::vector<std::pair<bool, const PictureRecord*>> expected;
        for (int i = 0; i < db.Count(); ++i) {
            bool noKeywords = false;
            expected.emplace_back(PassesSearchFilter(db.Record(i), typed, noKeywords), &db.Record(i));
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first;
            const int order = SjisCompareNoCase(a.second->FolderPart(), b.second->FolderPart());
            return order != 0 ? order < 0 : SjisCompareNoCase(a.second->title, b.second->title) < 0;
        });
        std::vector<std::string> expectedPaths;
        std::vector<int> expectedOrdinals;
        std::multiset<std::string> expectedRest;
        for (const auto& [match, record] : expected) {
            if (!match) {
                expectedOrdinals.push_back(int(expectedRest.size()));
                expectedRest.insert(record->path.Str());
                continue;
            }
            const bool sameGroup = !expectedPaths.empty() && GetFolderLabel(expectedPaths.back()) == GetFolderLabel(record->path);
            expectedOrdinals.push_back(sameGroup ? expectedOrdinals.back() + 1 : 0);
            expectedPaths.emplace_back(record->path);
        }
        terms = typed;
        folderView.bSearchStale = true;
        db.SetDirty();
        folderView.RefreshOrderForDrawing();
        std::vector<std::string> paths;
        std::multiset<std::string> rest;
        for (int i = 0; i < db.Count(); ++i) {
            if (i < int(expectedPaths.size()))
                paths.push_back(PathAt(i));
            else
                rest.insert(PathAt(i));
        }
        EXPECT_EQ(paths, expectedPaths) << name;
        EXPECT_EQ(rest, expectedRest) << name;
        EXPECT_EQ(folderView.GroupOrdinals, expectedOrdinals) << name;
    }
}

struct ScoreCase { uint32_t key; bool listed; };

TEST_F(ViewListTest, ColourViewHidesRecordsScoringBelowMinusOne)
{
    settings.PictureDrawMode = kViewColorSimilar;
    const ScoreCase cases[] = {
        {0, true}, {98899, true}, {98900, false}, {kNoHistogramKey, false},
    };
    for (const ScoreCase& c : cases) {
        PictureRecord record;
        record.entry.kind = kKindPicture;
        record.similarityKey = c.key;
        EXPECT_EQ(view.ListingOf(record) == ViewList::Listing::kListed, c.listed) << c.key;
    }
}

// More folders than any fixed table would hold: the jump finds one far down the list.
TEST_F(ViewListTest, FolderJumpFindsFoldersBeyondEightThousand)
{
    char path[32];
    for (int i = 0; i < 9000; ++i) {
        std::snprintf(path, sizeof path, "f%05d\\a.jpg", i);
        Add({path});
    }
    settings.PictureDrawMode = kViewFolder;
    view.PrepareDirectoryView(true);
    selection = {1};
    EXPECT_TRUE(view.ShowFolderInDirectoryView(db.LibraryFolder() + "F08500\\"));
    EXPECT_EQ(PathAt(settings.PicStartIndex), "f08500\\a.jpg");
    EXPECT_TRUE(selection.empty());

    EXPECT_TRUE(view.ShowFolderInDirectoryView(db.LibraryFolder() + "f0870"));  // the first folder below it
    EXPECT_EQ(PathAt(settings.PicStartIndex), "f08700\\a.jpg");

    settings.PicStartIndex = 4;
    EXPECT_FALSE(view.ShowFolderInDirectoryView(db.LibraryFolder() + "missing\\"));
    EXPECT_EQ(settings.PicStartIndex, 4);
}

}  // namespace
