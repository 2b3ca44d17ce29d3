// The keyword pane's commands and the groupings, on a picture window with its command
// classes, prompts answered from a script.
#include "common/sjis_text.h"
#include "picture_view/group_label.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "resources/command_ids.h"
#include "tests/picture_commands/note_dialog_driver.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/menu_driving.h"
#include "tests/support/numbered_name.h"
#include "tests/support/wait_for_value.h"

#include <QComboBox>

namespace {

// Runs the keyword commands either directly through the window's command classes or by id through
// a router whose single target is the window. Results are read from the placement set, the window
// state and the layout file on disk.
class KeywordCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        router.SetTargets({window.get()});
    }

    KeywordPlacementSet& Tags() { return window->KeywordTags(); }

    std::string LayoutFile() const
    {
        QFile file(dir.File(QStringLiteral("lorix_key.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }

    // Puts the tag straight into the placement set at 0, 0, without a prompt. AddKeyword's index
    // is what SetMark takes.
    void Tag(const std::string& name, bool marked)
    {
        const int index = Tags().AddKeyword(name, 0, 0);
        Tags().SetMark(index, marked);
    }

    int AddTaggedItem(const std::string& path, std::vector<std::string> keywords)
    {
        const int index = AddItem(path);
        ChangeRecord(index, [&](PictureRecord& record) { record.keywords = std::move(keywords); });
        return index;
    }

    CommandRouter router;
};

// A full-width blank separates like a blank; each new tag goes 16 pixels below the last.
TEST_F(KeywordCommandsTest, NewKeywordTextAddsOneTagAWordDownTheColumn)
{
    window->SetNextKeywordY(100);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the b
    // would be read as part of \x40.
    commands->keywords.AddKeywordsFromText("a\x81\x40" "b c");
    ASSERT_EQ(Tags().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tags().Nodes[size_t(i)].name, std::string(1, char('a' + i)));
        EXPECT_EQ(Tags().Nodes[size_t(i)].y, 100.0 + 16 * i);
        EXPECT_EQ(Tags().Nodes[size_t(i)].x, 0.0);
    }
    // Three tags from 100 on take 100, 116 and 132, which leaves 148 for the next one.
    EXPECT_EQ(window->NextKeywordY(), 148);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(LayoutFile().substr(0, 3), "3\r\n");
}

// The pane's own menu opens where a right press in the pane is released; the new tags
// start at the height of that press.
class KeywordPaneMenuTest : public KeywordCommandsTest {
protected:
    void SetUp() override
    {
        KeywordCommandsTest::SetUp();
        // Bit 2 of the pane mode is switched on before ApplyPaneMargins, and the point below is
        // worked out after it, because it relies on the right margin that results.
        window->Settings().m_PaneMode |= 2;
        window->resize(800, 600);
        window->ApplyPaneMargins();
        window->FreeCamera().keywordPaneY = 30;
        const ViewCamera& camera = window->FreeCamera();
        // Halfway across the right margin, 200 pixels down. With the pane scrolled by 30 this
        // press stands for height 230 in the pane.
        pane = QPoint(camera.clientWidth - camera.marginRight / 2, 200);
    }

    void ChooseFromPaneMenu(const char* entry)
    {
        // The choice is registered first, because the menu opens during the release below.
        ChooseFromNextMenu(window.get(), {QString::fromUtf8(entry)});
        QTest::mousePress(window.get(), Qt::RightButton, {}, pane);
        QTest::mouseRelease(window.get(), Qt::RightButton, {}, pane);
    }

    QPoint pane;
};

TEST_F(KeywordPaneMenuTest, NewKeywordsTypedInTheDialogLandInThePaneAndTheFile)
{
    AnswerNextDialog({{"sea sky"}});
    ChooseFromPaneMenu("新規キーワード(&N)...");
    ASSERT_TRUE(WaitForValue([&] { return Tags().Count(); }, 2));
    EXPECT_EQ(Tags().Nodes[0].y, 230.0);
    EXPECT_EQ(Tags().Nodes[1].y, 246.0);
    // The first line holds the number of tags. Each row after it has the name, x, y and three
    // further values, which are 1 for a new tag.
    EXPECT_EQ(LayoutFile(), "2\r\nsea 0.000000 230.000000 1.000000 1.000000 1.000000\r\n"
                            "sky 0.000000 246.000000 1.000000 1.000000 1.000000\r\n");
}

TEST_F(KeywordPaneMenuTest, CancelLeavesThePaneAndTheFileAlone)
{
    AnswerNextDialog({{"sea"}, false});
    ChooseFromPaneMenu("新規キーワード(&N)...");
    // There is no change to wait for, so a fixed pause gives an unwanted one the time to show up.
    QTest::qWait(100);
    EXPECT_EQ(Tags().Count(), 0);
    EXPECT_EQ(LayoutFile(), "<none>");
}

TEST_F(KeywordPaneMenuTest, ArrangeByNameFromThePaneMenu)
{
    // Added in reverse order, so that the arranging has something to move.
    Tag("b", false);
    Tag("a", false);
    prompts.AnswerButton(kIdYes);
    ChooseFromPaneMenu("名前順に整列(&N)...");
    ASSERT_TRUE(WaitForValue([&] { return Tags().Nodes[0].name; }, std::string("a")));
    // The tag b comes second and lands at 20, a wider step than the 16 pixels between newly typed
    // tags.
    EXPECT_EQ(Tags().Nodes[1].y, 20.0);
}

// A plain press in the pane clears the marks and the selection; with Ctrl the marks
// stay and pick the drawn items carrying them.
TEST_F(KeywordPaneMenuTest, LeftPressInThePaneSelectsByTheMarks)
{
    AddTaggedItem("p1.jpg", {"sea"});
    AddTaggedItem("p2.jpg", {"sky"});
    SetView(kViewNewest, kSeparatorYear);
    window->HitTestItem(0, 0);  // lays the list out, as a paint would
    Tag("sea", true);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ControlModifier, pane);
    EXPECT_EQ(window->Selection(), (std::vector<int>{IndexOf("p1.jpg")}));
    // The press also sets where the next new tag goes: 200 in the window plus the scroll of 30.
    EXPECT_EQ(window->NextKeywordY(), 230);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, pane);
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_FALSE(Tags().AnyMarked());
}

// A pasted tab would make a name the layout file cannot give back whole.
TEST_F(KeywordCommandsTest, EveryWhiteSpaceSeparatesNames)
{
    // The blanks at both ends and the pair of line end characters must not yield empty names, so
    // the count stays at three.
    commands->keywords.AddKeywordsFromText("  sea\tsky\r\nsun  ");
    ASSERT_EQ(Tags().Count(), 3);
    EXPECT_EQ(Tags().FindNode("sky"), 1);
}

TEST_F(KeywordCommandsTest, ANameTakenIsReportedOnceAfterTheOthersAreAdded)
{
    window->SetNextKeywordY(0);
    // The second a is refused as a duplicate and takes no place in the column: the next height
    // moves from 0 to 16, not to 32.
    commands->keywords.AddKeywordsFromText("a a");
    EXPECT_EQ(Tags().Count(), 1);
    EXPECT_EQ(window->NextKeywordY(), 16);
    ASSERT_EQ(prompts.Messages().size(), 1u);
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(prompts.Messages().front(), "a" + UiString(62061).substr(2));
#pragma GCC diagnostic pop
}

TEST_F(KeywordCommandsTest, BlanksOnlyAddNothingButWriteTheLayout)
{
    // An ordinary blank, a full-width one and another blank: no word is left, yet the file is
    // written with a count of 0.
    commands->keywords.AddKeywordsFromText(" \x81\x40 ");
    EXPECT_EQ(Tags().Count(), 0);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(LayoutFile(), "0\r\n");
}

TEST_F(KeywordCommandsTest, DeleteAnsweredNoRemovesNothingButStillSaves)
{
    Tag("sea", true);
    prompts.AnswerButton(kIdNo);
    ASSERT_TRUE(router.Execute(kCmdDeleteKeyword));
    EXPECT_EQ(Tags().Count(), 1);
    // Seven characters cover the count line and the name with its blank: "1", the two line end
    // characters, "sea" and the blank.
    EXPECT_EQ(LayoutFile().substr(0, 7), "1\r\nsea ");

    prompts.AnswerButton(kIdYes);
    ASSERT_TRUE(router.Execute(kCmdDeleteKeyword));
    EXPECT_EQ(Tags().Count(), 0);
    EXPECT_EQ(LayoutFile(), "0\r\n");
}

TEST_F(KeywordCommandsTest, ArrangeScrollsThePaneHomeOnlyWhenConfirmed)
{
    Tag("b", true);
    Tag("a", false);
    window->FreeCamera().keywordPaneY = 50;
    // No answer has been given to the prompt yet, so this first run counts as not confirmed and
    // the scroll stays at 50.
    ASSERT_TRUE(router.Execute(kCmdArrangeKeywords));
    EXPECT_EQ(window->FreeCamera().keywordPaneY, 50);
    prompts.AnswerButton(kIdYes);
    ASSERT_TRUE(router.Execute(kCmdArrangeKeywords));
    EXPECT_EQ(window->FreeCamera().keywordPaneY, 0);
    EXPECT_EQ(Tags().Nodes[1].y, 20.0);
    // Confirming also drops the marks, here the one on b.
    EXPECT_FALSE(Tags().AnyMarked());
}

TEST_F(KeywordCommandsTest, ColourGoesToTheMarkedTagsAndBecomesTheNextStart)
{
    Tag("a", true);
    Tag("b", false);
    prompts.AnswerColor(0x00FF8000);  // blue 255, green 128, red 0
    ASSERT_TRUE(router.Execute(kCmdKeywordColour));
    EXPECT_EQ(window->Settings().m_keyWordDefColor, 0x00FF8000);
    EXPECT_EQ(Tags().Nodes[0].red, 0.0);
    // The colour parts are stored as fractions of 255, so 128 becomes 128 / 255, while b, which is
    // not marked, keeps its red of 1.
    EXPECT_EQ(Tags().Nodes[0].green, 128 / 255.0);
    EXPECT_EQ(Tags().Nodes[0].blue, 1.0);
    EXPECT_EQ(Tags().Nodes[1].red, 1.0);
}

// The terms are the marked names in upper case, and an item has to carry all of them: p2.jpg has
// Sea but not Sky and is left out. The box shows every term followed by a blank, the last one too.
TEST_F(KeywordCommandsTest, SearchViewOfMarkedTagsShowsTheirNamesAsTheSearchText)
{
    AddTaggedItem("p1.jpg", {"Sea", "Sky"});
    AddTaggedItem("p2.jpg", {"Sea"});
    AddTaggedItem("p3.jpg", {"Town"});
    Tag("Sea", true);
    Tag("Sky", true);
    Tag("Town", false);
    ASSERT_TRUE(router.Execute(kCmdSearchViewByKeyword));
    EXPECT_EQ(window->ViewMode(), kViewSearch);
    EXPECT_EQ(window->QueryKeywords(), (std::vector<std::string>{"SEA", "SKY"}));
    EXPECT_EQ(window->Selection(), (std::vector<int>{IndexOf("p1.jpg")}));
    EXPECT_EQ(window->SortSearchBar()->KeywordBox()->currentText(), QStringLiteral("SEA SKY "));
}

TEST_F(KeywordCommandsTest, SearchViewWithoutAMatchSaysSoAndStaysInItsView)
{
    AddTaggedItem("p1.jpg", {"Sea"});
    Tag("Moon", true);
    SetView(kViewFolder, kSeparatorFolder);
    ASSERT_TRUE(router.Execute(kCmdSearchViewByKeyword));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{UiString(62270)}));
    EXPECT_EQ(window->ViewMode(), kViewFolder);
    // The terms are replaced even though the view is not: a failed search leaves MOON behind as
    // the query.
    EXPECT_EQ(window->QueryKeywords(), (std::vector<std::string>{"MOON"}));
}

// The first selected item stays in view: the list starts at its new place and it
// alone is selected.
TEST_F(KeywordCommandsTest, RegroupingKeepsTheAnchorSelectedAndFirst)
{
    for (int i = 0; i < 10; ++i) {
        const int index = AddItem(NumberedName("p", i, ".jpg"));
        ChangeRecord(index, [i](PictureRecord& record) {
            record.entry.time = 86400 * (400 + 40 * i);
            // Multiplying by 7 modulo 10 gives ten different sizes in an order unlike that of the
            // times: 0, 7000, 4000, 1000, 8000 and so on. Regrouping by size therefore has to
            // reorder the list.
            record.entry.fileSize = uint32_t(1000 * ((i * 7) % 10));
        });
    }
    SetView(kViewNewest, kSeparatorYear);
    window->View().SortViewList(kViewNewest);
    // The anchor is remembered by its path, since its index may be another one after the
    // regrouping.
    const std::string anchor = Record(7).path.Str();
    // The anchor is the first entry, 7, and not the lowest index. The 2 has to be gone from the
    // selection afterwards.
    window->Selection() = {7, 2};
    ASSERT_TRUE(router.Execute(kCmdGroupByFileSize));
    EXPECT_EQ(window->Settings().ViewDivideMode, kSeparatorFileSize);
    ASSERT_EQ(window->Selection().size(), 1u);
    EXPECT_EQ(Record(window->Selection().front()).path, anchor);
    EXPECT_EQ(window->Settings().PicStartIndex, window->Selection().front());
    // File size has no entry in the sort box, so the box shows none (-1), while the year is its
    // entry 4.
    EXPECT_EQ(window->SortSearchBar()->SortBox()->currentIndex(), -1);
    ASSERT_TRUE(router.Execute(kCmdGroupByYear));
    EXPECT_EQ(window->SortSearchBar()->SortBox()->currentIndex(), 4);
}

struct GroupingRuleCase {
    int mode;
    bool enabled;
    friend void PrintTo(const GroupingRuleCase& c, std::ostream* os) { *os << "view" << c.mode; }
};
class GroupingRuleTest : public KeywordCommandsTest, public ::testing::WithParamInterface<GroupingRuleCase> {};

// The check mark follows the grouping code alone: in the free view the year entry is disabled and
// still checked.
TEST_P(GroupingRuleTest, EnabledInTheGroupedListsAndCheckedForTheCurrentCode)
{
    SetView(GetParam().mode, kSeparatorYear);
    EXPECT_EQ(router.Query(kCmdGroupByYear).IsEnabled(), GetParam().enabled);
    EXPECT_TRUE(router.Query(kCmdGroupByYear).IsChecked());
    EXPECT_FALSE(router.Query(kCmdGroupByFileSize).IsChecked());
}

INSTANTIATE_TEST_SUITE_P(Views, GroupingRuleTest, ::testing::Values(
    GroupingRuleCase{kViewFree, false}, GroupingRuleCase{kViewFolder, false}, GroupingRuleCase{kViewNewest, true},
    GroupingRuleCase{kViewOldest, true}, GroupingRuleCase{kViewSearch, true}, GroupingRuleCase{kViewColorSimilar, false}));

// Outside the grouped lists only the code changes: neither the selection nor the order.
TEST_F(KeywordCommandsTest, RegroupingInTheFolderViewLeavesTheSelection)
{
    AddItem("a.jpg");
    AddItem("b.jpg");
    SetView(kViewFolder, kSeparatorFolder);
    // Given in descending order, so that sorting the selection again would show as well as
    // clearing it.
    window->Selection() = {1, 0};
    window->SetSeparatorKind(kSeparatorWeek);
    EXPECT_EQ(window->Selection(), (std::vector<int>{1, 0}));
    EXPECT_EQ(window->SortSearchBar()->SortBox()->currentIndex(), 6);
}

// One search text with its expected outcome: the terms in upper case, whether the view is
// restricted to items without keywords, and the paths listed. The paths must be in ascending
// order, because the test sorts what it finds before comparing.
struct SearchTextCase {
    const char* name;
    const char* text;
    std::vector<std::string> terms;
    bool noKeywords;
    std::vector<std::string> listed;
    friend void PrintTo(const SearchTextCase& c, std::ostream* os) { *os << c.name; }
};
class SearchTextTest : public KeywordCommandsTest, public ::testing::WithParamInterface<SearchTextCase> {};

// The search view lists what the terms match; tags named exactly like a term are marked.
TEST_P(SearchTextTest, ListsTheItemsOfTheWords)
{
    AddTaggedItem("a.jpg", {"Sea", "sky"});
    AddTaggedItem("b.jpg", {});
    AddTaggedItem("c.jpg", {"SKY"});
    Tag("SKY", false);
    Tag("Sea", false);
    window->SearchByKeywordText(GetParam().text);
    EXPECT_EQ(window->ViewMode(), kViewSearch);
    EXPECT_EQ(window->QueryKeywords(), GetParam().terms);
    EXPECT_EQ(window->View().bNoKeywords, GetParam().noKeywords);
    const std::vector<std::string>& terms = GetParam().terms;
    // The mark depends on the exact spelling. Terms are in upper case, so the tag SKY can match
    // one, whereas the tag Sea stays unmarked even when the text holds "sea".
    EXPECT_EQ(Tags().IsMarked(Tags().FindNode("SKY")), std::find(terms.begin(), terms.end(), "SKY") != terms.end());
    EXPECT_FALSE(Tags().IsMarked(Tags().FindNode("Sea")));
    // The hit test lays the list out, which has to happen before the drawn items are read.
    window->HitTestItem(0, 0);
    std::vector<std::string> listed;
    for (int index : window->DrawnItems())
        listed.emplace_back(Record(index).path);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, GetParam().listed);
}

// Both spellings of the no-keywords word end up as the same term, so the flag is what tells them
// apart: in capitals it lists b.jpg, in small letters it is searched as an ordinary keyword that
// no item has.
INSTANTIATE_TEST_SUITE_P(Texts, SearchTextTest, ::testing::Values(
    SearchTextCase{"Word", "sky", {"SKY"}, false, {"a.jpg", "c.jpg"}},
    SearchTextCase{"TwoWords", "sea\x81\x40sky", {"SEA", "SKY"}, false, {"a.jpg"}},
    SearchTextCase{"NoKeywords", "__NOKEYWORDS__", {"__NOKEYWORDS__"}, true, {"b.jpg"}},
    SearchTextCase{"LowerNoKeywordsIsText", "__nokeywords__", {"__NOKEYWORDS__"}, false, {}},
    SearchTextCase{"BlanksListAll", " \x81\x40 ", {}, false, {"a.jpg", "b.jpg", "c.jpg"}}));

// Leaving is harmless to call from any of these views: the search view turns into the folder view,
// while the free and newest views stay as they are.
TEST_F(KeywordCommandsTest, LeavingTheSearchViewGoesToTheDirectoryViewOnlyFromSearches)
{
    AddItem("a.jpg");
    for (const auto& [from, to] : {std::pair{kViewSearch, kViewFolder}, std::pair{kViewFree, kViewFree},
                                   std::pair{kViewNewest, kViewNewest}}) {
        window->SetViewMode(from);
        window->LeaveSearchView();
        EXPECT_EQ(window->ViewMode(), to) << from;
    }
}

}  // namespace
