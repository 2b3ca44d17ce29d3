// The picture list while a page opened from it loads: what the user selects there in
// the meantime (a Shift+click, a Ctrl+click, Select All from the list's menu) stays
// selected once the page has loaded, and the page's item still counts its open.
#include "tests/browser/program_window_e2e.h"
#include "tests/support/menu_driving.h"

#include <QSignalSpy>

#include <algorithm>
#include <ostream>

namespace {

class ListClicksWhileAPageLoads;

struct ListChoice {
    const char* name;
    void (ListClicksWhileAPageLoads::*choose)();
    std::vector<const char*> selected;  // the items selected once the page has loaded
    friend void PrintTo(const ListChoice& row, std::ostream* os) { *os << row.name; }
};

class ListClicksWhileAPageLoads : public ProgramWindowTest, public ::testing::WithParamInterface<ListChoice> {
public:
    void ShiftClickC() { QTest::mouseClick(picture, Qt::LeftButton, Qt::ShiftModifier, CentreOf("c.url")); }
    void CtrlClickD() { QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf("d.url")); }

    // A right click below the items opens the list's menu.
    void SelectAllFromTheMenu()
    {
        const QPoint below(CentreOf("a.url").x(), picture->height() - 30);
        ASSERT_EQ(picture->HitTestItem(below.x(), below.y()), -1);
        ClickInNextMenu(picture, QString::fromUtf8("すべてを選択"));
        QTest::mouseClick(picture, Qt::RightButton, {}, below);
    }

protected:
    QPoint CentreOf(const char* item)
    {
        picture->repaint();
        return CellCentre(*picture, Item(item));
    }

    std::vector<int> SortedSelection() const
    {
        std::vector<int> selection = picture->Selection();
        std::sort(selection.begin(), selection.end());
        return selection;
    }
};

TEST_P(ListClicksWhileAPageLoads, StayWhenThePageHasLoaded)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        server.Serve(std::string("/") + name + ".html", TestPage(name));
        items.emplace_back(std::string(name) + ".url", std::string("/") + name + ".html");
    }
    // The page opened takes a few seconds, as a site on the Internet may.
    ServeSlowly("/a.html", "a", 3);
    MakeLibrary(items);
    StartProgram();

    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("a.url"));
    ASSERT_EQ(web->Tabs().Count(), 1);
    const QPointer<HtmlView> tab = web->CurrentView();
    QSignalSpy loaded(tab.data(), &HtmlView::DocumentComplete);
    (this->*GetParam().choose)();
    std::vector<int> chosen;
    for (const char* item : GetParam().selected)
        chosen.push_back(Item(item));
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(SortedSelection(), chosen);
    ASSERT_TRUE(loaded.isEmpty()) << "the page loaded before the user chose";

    ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty() && OpenCount("a.url") == 1; }, 60000));
    // Until the tab has its thumbnail, the last of what the page's load brings.
    ASSERT_TRUE(WaitFor([&] { return tab && tab->HasThumbnail(); }, 60000));
    EXPECT_EQ(SortedSelection(), chosen);
    EXPECT_TRUE(prompter.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(, ListClicksWhileAPageLoads, ::testing::Values(
    ListChoice{"ShiftClick", &ListClicksWhileAPageLoads::ShiftClickC, {"a.url", "b.url", "c.url"}},
    ListChoice{"CtrlClick", &ListClicksWhileAPageLoads::CtrlClickD, {"a.url", "d.url"}},
    ListChoice{"SelectAllFromTheMenu", &ListClicksWhileAPageLoads::SelectAllFromTheMenu,
               {"a.url", "b.url", "c.url", "d.url", "e.url"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
