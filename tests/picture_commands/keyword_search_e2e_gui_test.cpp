// The program's main window driven as a user drives it: words typed into the sort and
// search bar list the items whose keywords hold them all, at each key press while
// the incremental switch is on, and only at Enter once it is off.
#include "picture_view/group_label.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class KeywordSearchEndToEnd : public PictureFrameTest {
protected:
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        const std::vector<std::pair<std::string, std::vector<std::string>>> items = {
            {"dog.url", {"dog", "park"}}, {"cat.url", {"cat"}}, {"both.url", {"Dog", "catalog"}}, {"none.url", {}}};
        int minute = 0;
        for (const auto& [path, keywords] : items) {
            PictureRecord record = ItemRecord(path, 86400 * 400 + 60 * minute++);
            record.keywords = keywords;
            ASSERT_TRUE(AddItem(db, record, Shortcut()));
        }
        ASSERT_TRUE(db.Close());
    }

    // The paths of the items the list shows now.
    std::set<std::string> Shown()
    {
        picture->repaint();
        std::set<std::string> paths;
        for (int index : picture->DrawnItems())
            paths.emplace(picture->Db().Record(index).path);
        return paths;
    }
};

using Paths = std::set<std::string>;

TEST_F(KeywordSearchEndToEnd, WordsTypedInTheBarListTheMatchingItems)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    SortSearchBarDlg* bar = picture->SortSearchBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QLineEdit* box = bar->KeywordBox()->lineEdit();
    EXPECT_FALSE(bar->SortBox()->isEnabled());

    // Incremental: every key searches; both words must occur, in any keywords, any case.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("dog"));
    ASSERT_EQ(picture->ViewMode(), kViewSearch);
    EXPECT_EQ(Shown(), (Paths{"dog.url", "both.url"}));
    EXPECT_TRUE(bar->SortBox()->isEnabled());
    QTest::keyClicks(box, QStringLiteral(" cat"));
    EXPECT_EQ(Shown(), (Paths{"both.url"}));
    EXPECT_EQ(bar->KeywordBox()->count(), 0);

    // With the switch off typing searches nothing until Enter, which keeps the text at
    // the top of the history, once for each search.
    QTest::mouseClick(bar->IncrementalSwitch(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_FALSE(bar->IncrementalSearch());
    QTest::mouseClick(box, Qt::LeftButton);
    box->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(Shown(), (Paths{"both.url"}));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Shown(), (Paths{"dog.url", "both.url"}));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(bar->KeywordBox()->count(), 2);
    EXPECT_EQ(bar->KeywordBox()->itemText(0), QStringLiteral("dog"));
    EXPECT_EQ(bar->KeywordBox()->itemText(1), QStringLiteral("dog"));

    // Esc leaves the bar where it is.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(bar->isVisible());

    // Only blanks: every item is listed again.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("  "));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Shown(), (Paths{"dog.url", "cat.url", "both.url", "none.url"}));

    // The grouping box regroups the list by the item chosen.
    QTest::keyClick(bar->SortBox(), Qt::Key_Down);
    EXPECT_EQ(picture->Settings().ViewDivideMode, kSeparatorUrl);
}

// The paths of the items the list shows now, in the list's order.
std::vector<std::string> ShownInOrder(PictureWnd& window)
{
    window.repaint();
    std::vector<std::string> paths;
    for (int index : window.DrawnItems())
        paths.emplace_back(window.Db().Record(index).path);
    return paths;
}

// A key that changes no term (a blank after the word, and that blank taken back)
// searches nothing again: the item clicked stays selected and the list stays where
// it was. A key that changes the terms searches, and the list starts afresh.
TEST_F(KeywordSearchEndToEnd, AKeyThatChangesNoTermKeepsTheListAndItsSelection)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    QLineEdit* box = picture->SortSearchBar()->KeywordBox()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("dog"));
    ASSERT_EQ(Shown(), (Paths{"dog.url", "both.url"}));
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("dog.url"));
    const std::vector<int> clicked{picture->Db().FindPathLinear("dog.url")};
    ASSERT_EQ(picture->Selection(), clicked);

    QTest::mouseClick(box, Qt::LeftButton);
    box->end(false);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->text(), QStringLiteral("dog "));
    EXPECT_EQ(picture->Selection(), clicked);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(picture->Selection(), clicked);
    EXPECT_EQ(Shown(), (Paths{"dog.url", "both.url"}));

    QTest::keyClicks(box, QStringLiteral(" cat"));
    EXPECT_TRUE(picture->Selection().empty());
    EXPECT_EQ(Shown(), (Paths{"both.url"}));
}

// The search view grouped by folder puts the matches first; the directory view
// chosen after it lists every item by title again, not the matches first.
TEST_F(KeywordSearchEndToEnd, TheDirectoryViewAfterASearchListsByTitleAgain)
{
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        const std::pair<const char*, const char*> items[] = {
            {"a.url", "alpha"}, {"b.url", "beta"}, {"c.url", "gamma"}, {"d.url", "delta"}};
        for (const auto& [path, title] : items) {
            PictureRecord record = ItemRecord(path, 86400 * 400);
            record.title = title;
            record.keywords = std::string(path) == "b.url" || std::string(path) == "d.url"
                                  ? std::vector<std::string>{"dog"} : std::vector<std::string>{"cat"};
            ASSERT_TRUE(AddItem(db, record, Shortcut()));
        }
        ASSERT_TRUE(db.Close());
    }
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(picture->Settings().ViewDivideMode, int(kSeparatorFolder));
    QLineEdit* box = picture->SortSearchBar()->KeywordBox()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("dog"));
    ASSERT_EQ(ShownInOrder(*picture), (std::vector<std::string>{"b.url", "d.url"}));

    ChooseFromMenuBar("表示(&V)", {"ディレクトリビュー(&P)"});
    ASSERT_TRUE(WaitFor([&] { return picture->ViewMode() == kViewFolder; }));
    // The list starts at the item that was at the top; the one before it lies above.
    EXPECT_EQ(ShownInOrder(*picture), (std::vector<std::string>{"b.url", "d.url", "c.url"}));
    std::vector<std::string> listed;
    for (int i = 0; i < picture->Db().Count(); ++i)
        listed.emplace_back(picture->Db().Record(i).path);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.url", "b.url", "d.url", "c.url"}));
}

// The groupings sit on the menu bar and on the background menu; the bar's box follows,
// and shows nothing for a grouping it has no item for. QtTest's QTRY macros report a
// failure only to QtTest's own log and leave the test passing, so the waits here go
// through qWaitFor and GoogleTest's assertions.
TEST_F(KeywordSearchEndToEnd, GroupingsChosenFromTheMenusShowInTheBar)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    SortSearchBarDlg* bar = picture->SortSearchBar();
    ChooseFromMenuBar("表示(&V)", {"新しい順/順ビュー(&N)"});
    ASSERT_TRUE(WaitFor([&] { return picture->ViewMode() == kViewNewest; }));
    ChooseFromMenuBar("表示(&V)", {"セパレータ", "週"});
    ASSERT_TRUE(WaitFor([&] { return picture->Settings().ViewDivideMode == int(kSeparatorWeek); }));
    EXPECT_EQ(bar->SortBox()->currentText(), QStringLiteral("週"));
    ChooseFromBackgroundMenu({"セパレータ", "ファイルサイズ"});
    ASSERT_TRUE(WaitFor([&] { return picture->Settings().ViewDivideMode == int(kSeparatorFileSize); }));
    EXPECT_EQ(bar->SortBox()->currentIndex(), -1);

    // In the directory view the entries are greyed: the keyboard cannot reach them, and
    // a click on one leaves the grouping as it was.
    ChooseFromMenuBar("表示(&V)", {"ディレクトリビュー(&P)"});
    ASSERT_TRUE(WaitFor([&] { return picture->ViewMode() == kViewFolder; }));
    ChooseFromMenuBar("表示(&V)", {"セパレータ"});
    QMenu* groupings = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        groupings = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return groupings && groupings->title() == QString::fromUtf8("セパレータ");
    }));
    QAction* year = FindAction(groupings->actions(), "年");
    ASSERT_NE(year, nullptr);
    EXPECT_FALSE(year->isEnabled());
    QTest::mouseClick(groupings, Qt::LeftButton, {}, groupings->actionGeometry(year).center());
    EXPECT_EQ(picture->Settings().ViewDivideMode, int(kSeparatorFileSize));
    EXPECT_FALSE(bar->SortBox()->isEnabled());
}

}  // namespace
