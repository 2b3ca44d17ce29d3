/*
 * Checks the order, the case-sensitive identity and the size limit of the closed page list. Each
 * test builds its own list on a clock it sets by hand, adds pages, then compares the URLs newest
 * first. Popping takes from that same front, so listing and reopening must agree.
 */
#include "browser_tools/closed_pages.h"
#include "tests/support/numbered_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list whose clock the test moves by hand.
struct ClockedList {
    int64_t now = 1000;
    // The lambda holds this object's address, so a copied or moved ClockedList would leave its
    // list reading the clock of the source object.
    ClosedPageList list{[this] { return now; }};

    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (const ClosedPage& page : list.Pages())
            urls.push_back(page.URL);
        return urls;
    }
};

TEST(ClosedPageListTest, PagesClosedInOneSecondComeBackInReverseCloseOrder)
{
    ClockedList closed;
    closed.list.Add("a", "A", {});
    closed.list.Add("b", "B", {});
    closed.list.Add("c", "C", {});
    EXPECT_EQ(closed.Urls(), (std::vector<std::string>{"c", "b", "a"}));

    std::string url;
    for (const char* expected : {"c", "b", "a"}) {
        ASSERT_TRUE(closed.list.PopNewest(url));
        EXPECT_EQ(url, expected);
    }
    // A pop from the empty list must return false and leave the caller's string alone.
    url = "kept";
    EXPECT_FALSE(closed.list.PopNewest(url));
    EXPECT_EQ(url, "kept");
}

TEST(ClosedPageListTest, ReclosedPageMovesToTheFrontWithItsNewTitleAndTime)
{
    ClockedList closed;
    closed.list.Add("a", "old", {});
    closed.now = 1001;
    closed.list.Add("b", "B", {});
    // "A" is a different page from "a", so closing "a" again leaves both: a, A, b.
    closed.list.Add("A", "other case", {});
    closed.now = 1005;
    closed.list.Add("a", "new", {});
    EXPECT_EQ(closed.Urls(), (std::vector<std::string>{"a", "A", "b"}));
    EXPECT_EQ(closed.list.Pages().front().title, "new");
    EXPECT_EQ(closed.list.Pages().front().closeTime, 1005);
    EXPECT_FALSE(closed.list.Pages().front().hasFavicon);
}

TEST(ClosedPageListTest, FortyFirstPageDropsTheOldest)
{
    ClockedList closed;
    for (int i = 0; i < 41; ++i) {
        // With i / 3, pages p0 to p2 share second 1000 and p39 and p40 share 1013, so time alone
        // cannot decide which is oldest.
        closed.now = 1000 + i / 3;  // several closes share a second
        closed.list.Add(NumberedName("p", i), "", {});
    }
    const std::vector<std::string> urls = closed.Urls();
    ASSERT_EQ(urls.size(), ClosedPageList::kMaxPages);
    EXPECT_EQ(urls.front(), "p40");
    EXPECT_EQ(urls.back(), "p1");
}

}  // namespace
