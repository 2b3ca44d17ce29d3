// Selecting items: all, the others, and the item of a path or of a page's URL.
#include "tests/picture_commands/picture_wnd_fixture.h"

#include <QImage>
#include <QPainter>
#include "tests/support/case_name.h"

namespace {

// Checks how commands and the window change the selection, which is a list of record indices in
// the library. The fixture fills the library with one note without a URL and three items whose
// URLs nest or stand apart, so that exact and prefix matches can be told from each other. Tests
// set a view or a starting selection, run one command, then compare the selection, the current
// item, the background or the prompts. Items are mostly looked up by path through IndexOf, because
// the index belongs to the library's present order.
class SelectionTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        AddItem("__LORIX_FUSEN_1", kKindFusen);  // no URL: must never match
        AddItem("site.url", kKindFile, "http://127.0.0.1/site/");
        AddItem("page.url", kKindFile, "http://127.0.0.1/site/page.html");
        AddItem("other.url", kKindFile, "http://127.0.0.1/other/");
    }

    // Ascending from 0, so comparing a selection with it also checks the order and rules out
    // duplicates.
    std::vector<int> AllIndices() const
    {
        std::vector<int> all;
        for (int i = 0; i < window->Db().Count(); ++i)
            all.push_back(i);
        return all;
    }

    // The colour of the item area's bottom right corner, where no item is drawn.
    QRgb BackgroundColour()
    {
        window->resize(900, 700);
        window->show();
        QImage picture(window->size(), QImage::Format_RGB32);
        // Black is neither of the two expected backgrounds, so a corner that PaintItems leaves
        // unpainted fails the comparison.
        picture.fill(Qt::black);
        QPainter painter(&picture);
        window->PaintItems(painter);
        // Painting has to be finished before the image is read.
        painter.end();
        // pixel() returns an opaque alpha in the top byte; the mask drops it, so 0xFFF0F0F0
        // compares as 0xF0F0F0.
        return picture.pixel(picture.width() - 2, picture.height() - 2) & 0xFFFFFF;
    }
};

class SelectAllByView : public SelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SelectAllByView, SelectsEveryRecordIncludingStickyNotes)
{
    SetView(GetParam(), 200);
    // Starting from one selected item shows that the command replaces the selection: adding to it
    // would give 2 twice or out of order.
    window->Selection() = {2};
    commands->selection.SelectAll();
    EXPECT_EQ(window->Selection(), AllIndices());
}

// The search view is left out because selecting all there takes only the matches, which has its
// own test below.
INSTANTIATE_TEST_SUITE_P(Views, SelectAllByView,
                         ::testing::Values(kViewFree, kViewFolder, kViewNewest, kViewOldest, kViewColorSimilar));

TEST_F(SelectionTest, SelectAllInTheSearchViewTakesOnlyTheMatches)
{
    SetView(kViewSearch, 200);
    // Every record gets an explicit mark, 1 for indices 1 and 3 and 0 for the others, so no
    // earlier mark can affect the result.
    for (int i = 0; i < window->Db().Count(); ++i)
        ChangeRecord(i, [i](PictureRecord& r) { r.searchMatch = (i == 1 || i == 3) ? 1 : 0; });
    commands->selection.SelectAll();
    EXPECT_EQ(window->Selection(), (std::vector<int>{1, 3}));
}

class InvertByView : public SelectionTest, public ::testing::WithParamInterface<int> {};

// The view and the search marks play no part: the others are every other record.
TEST_P(InvertByView, SelectsTheOthersInAscendingOrder)
{
    SetView(GetParam(), 200);
    // In the search view this makes record 1 the only match, yet 0 and 3 must be selected as well.
    ChangeRecord(1, [](PictureRecord& r) { r.searchMatch = 1; });
    window->Selection() = {2};
    commands->selection.InvertSelection();
    EXPECT_EQ(window->Selection(), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(prompts.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Views, InvertByView, ::testing::Values(kViewFree, kViewFolder, kViewNewest, kViewOldest,
                                                                kViewSearch, kViewColorSimilar));

TEST_F(SelectionTest, InvertingNothingSaysSoAndChangesNothing)
{
    commands->selection.InvertSelection();
    EXPECT_TRUE(window->Selection().empty());
    // An assertion, since the next lines read element 0.
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, UiString(62136));
    EXPECT_EQ(prompts.Records()[0].icon, PromptIcon::kError);
}

struct UrlCase {
    const char* url;
    const char* selected;  // nullptr: nothing found
    // GoogleTest finds this by argument-dependent lookup and names the case by its URL.
    friend void PrintTo(const UrlCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};
class SelectByUrlCases : public SelectionTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(SelectByUrlCases, SelectsTheExactItemElseTheSiteItem)
{
    // This item's URL begins none of the addresses tried, so it cannot be kept as a match, and a
    // miss is visible as an unchanged selection.
    window->Selection() = {IndexOf("other.url")};
    const bool found = window->SelectPictureByUrl(GetParam().url, false, true);
    EXPECT_EQ(found, GetParam().selected != nullptr);
    EXPECT_EQ(window->WhiteBackground(), found);
    if (found) {
        EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf(GetParam().selected)});
        EXPECT_EQ(window->CurrentItem(), IndexOf(GetParam().selected));
    } else {
        // A miss keeps the former selection.
        EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("other.url")});
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SelectByUrlCases, ::testing::Values(
    UrlCase{"http://127.0.0.1/site/page.html", "page.url"},
    UrlCase{"http://127.0.0.1/site/other.html", "site.url"},
    UrlCase{"http://127.0.0.1/elsewhere", nullptr}));

TEST_F(SelectionTest, KeepsTheOneSelectedItemThatAlreadyMatches)
{
    // The site item covers the page too; being the selection, it stays chosen.
    window->Selection() = {IndexOf("site.url")};
    EXPECT_TRUE(window->SelectPictureByUrl("http://127.0.0.1/site/page.html", false, true));
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("site.url")});
}

// An empty address would begin every page's address, and equal every item's empty one.
TEST_F(SelectionTest, AnEmptyUrlChangesNothing)
{
    // The note's own URL is empty, so a plain comparison with the selected item would count as a
    // find.
    window->Selection() = {IndexOf("__LORIX_FUSEN_1")};
    window->SetWhiteBackground(false);
    EXPECT_FALSE(window->SelectPictureByUrl("", false, true));
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("__LORIX_FUSEN_1")});
    EXPECT_FALSE(window->WhiteBackground());
}

TEST_F(SelectionTest, WithoutShowAMissLeavesSelectionAndBackgroundAlone)
{
    window->Selection() = {IndexOf("page.url")};
    // Set to true because a miss with the last argument true would turn it off.
    window->SetWhiteBackground(true);
    EXPECT_FALSE(window->SelectPictureByUrl("http://127.0.0.1/none", false, false));
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("page.url")});
    EXPECT_TRUE(window->WhiteBackground());
}

TEST_F(SelectionTest, WithoutShowAFindSelectsButLeavesTheListWhereItWas)
{
    window->SetCurrentItem(-1);
    window->SetWhiteBackground(false);
    window->Settings().PicStartIndex = 0;
    // With only index 0 counted as drawn, a find that is shown would have to move the list, as the
    // next test does.
    window->View().DrawnCount = 1;
    EXPECT_TRUE(window->SelectPictureByUrl("http://127.0.0.1/other/x", false, false));
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("other.url")});
    EXPECT_EQ(window->CurrentItem(), -1);
    EXPECT_FALSE(window->WhiteBackground());
    EXPECT_EQ(window->Settings().PicStartIndex, 0);
}

TEST_F(SelectionTest, AFoundItemBelowTheDrawnPartStartsTheList)
{
    SetView(kViewNewest, 200);
    // The drawn part is index 0 alone, so the test needs other.url to sort behind the first place.
    window->Settings().PicStartIndex = 0;
    window->View().DrawnCount = 1;
    EXPECT_TRUE(commands->selection.SelectPictureByPath("other.url", false, true));
    EXPECT_EQ(window->Settings().PicStartIndex, IndexOf("other.url"));
    EXPECT_EQ(window->CurrentItem(), IndexOf("other.url"));
}

TEST_F(SelectionTest, TheListShowsWhetherTheLastPageWasFound)
{
    SetView(kViewNewest, 200);
    // The miss comes first, so the following find has to change the colour back to white.
    EXPECT_FALSE(window->SelectPictureByUrl("http://127.0.0.1/none", false, true));
    EXPECT_EQ(BackgroundColour(), 0xF0F0F0u);
    EXPECT_TRUE(window->SelectPictureByUrl("http://127.0.0.1/site/page.html", false, true));
    EXPECT_EQ(BackgroundColour(), 0xFFFFFFu);
}

// The stored path is compared byte for byte: another case is another item.
TEST_F(SelectionTest, SelectsByPathCaseSensitively)
{
    window->Selection() = {0};
    EXPECT_FALSE(commands->selection.SelectPictureByPath("PAGE.URL", false, true));
    EXPECT_EQ(window->Selection(), std::vector<int>{0});
    // The second argument true counts an opening, hence the openCount of 1 below; the lookup of
    // the active tab leaves it at 0.
    EXPECT_TRUE(commands->selection.SelectPictureByPath("page.url", true, true));
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("page.url")});
    EXPECT_EQ(Record("page.url").entry.openCount, 1);
}

TEST_F(SelectionTest, ActiveTabLookupSearchesTheLibraryWhateverWasSelected)
{
    web.url = "http://127.0.0.1/site/page.html";
    window->Selection() = {IndexOf("site.url")};  // would cover the page, but is dropped first
    commands->selection.OnFindActiveTabUrl();
    EXPECT_EQ(window->Selection(), std::vector<int>{IndexOf("page.url")});
    EXPECT_EQ(Record("page.url").entry.openCount, 0);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(SelectionTest, ActiveTabLookupWithoutAnAddressSaysNotFound)
{
    web.url.clear();
    // Unlike SelectPictureByUrl with an empty address, the command loses the former selection even
    // when nothing is found.
    window->Selection() = {1};
    commands->selection.OnFindActiveTabUrl();
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62147)});
}

}  // namespace
