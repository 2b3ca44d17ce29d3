// The command road to the picture window: update entries decide before any run.
#include "resources/command_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"

#include <QAction>

namespace {

// A target after the picture window that counts the runs of the delete command.
class CountingTarget : public CommandTarget {
public:
    // The handler does nothing but count, so a test can tell whether a delete got past the window
    // to this second target.
    CountingTarget() { table.On(kCmdDelete, [this] { ++runs; }); }
    const CommandTable& Commands() const override { return table; }

    CommandTable table;
    int runs = 0;
};

// Three records and a router with two targets. The records are added to an empty library, so
// a.jpg, b.jpg and c.jpg sit at indices 0, 1 and 2, which the tests select by number.
class ItemCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        for (const char* path : {"a.jpg", "b.jpg", "c.jpg"})
            AddItem(path);
        // The order matters: the window comes first, so the counter sees a delete just when the
        // window lets it pass. Swapped, the counter would take the command.
        router.SetTargets({window.get(), &counter});
    }

    CommandRouter router;
    CountingTarget counter;
};

TEST_F(ItemCommandsTest, ADisabledCommandNeverRunsFromMenuOrAccelerator)
{
    QAction menuItem;
    QAction accelerator;
    router.Bind(&menuItem, kCmdDelete);
    router.BindShortcut(&accelerator, kCmdDelete);
    window->Selection().clear();
    router.Refresh({&menuItem});
    EXPECT_FALSE(menuItem.isEnabled());
    // A menu opened before the selection emptied may still show the item enabled.
    menuItem.setEnabled(true);
    // QAction::trigger() emits nothing on a disabled action, so the item has to be enabled by hand
    // for the click to reach the router at all.
    menuItem.trigger();
    accelerator.trigger();
    EXPECT_EQ(counter.runs, 0);
    EXPECT_EQ(window->Db().Count(), 3);

    // Enabled, the window's own handler takes it and nothing falls through.
    window->Selection() = {1};
    menuItem.trigger();
    EXPECT_EQ(window->Db().Count(), 2);
    window->Selection() = {0};
    accelerator.trigger();
    EXPECT_EQ(window->Db().Count(), 1);
    EXPECT_EQ(counter.runs, 0);
}

TEST_F(ItemCommandsTest, RatingEntriesCheckTheRatingOfTheOneSelectedItem)
{
    // Both records get the same three stars, so the unchecked entries for the pair below come from
    // the number of selected items and not from differing ratings.
    ChangeRecord(0, [](PictureRecord& r) { r.SetStars(3); });
    ChangeRecord(1, [](PictureRecord& r) { r.SetStars(3); });
    const int ratingIds[] = {kCmdSetStars0, kCmdSetStars1, kCmdSetStars2, kCmdSetStars3, kCmdSetStars4, kCmdSetStars5};
    window->Selection() = {0};
    for (int stars = 0; stars <= 5; ++stars)
        EXPECT_EQ(router.Query(ratingIds[stars]).IsChecked(), stars == 3) << stars;
    window->Selection() = {0, 1};
    for (int id : ratingIds)
        EXPECT_FALSE(router.Query(id).IsChecked()) << id;
}

TEST_F(ItemCommandsTest, RatingCommandsRunThroughTheRouter)
{
    window->Selection() = {2};
    EXPECT_TRUE(router.Execute(kCmdSetStars4));
    EXPECT_EQ(Record(2).Stars(), 4);
    EXPECT_TRUE(router.Execute(kCmdSetStars0));
    EXPECT_EQ(Record(2).Stars(), 0);
}

TEST_F(ItemCommandsTest, TheBatchRenameAndTheCreditsStayDisabled)
{
    window->Selection() = {0};
    EXPECT_FALSE(router.Query(kCmdBatchRename).IsEnabled());
    EXPECT_FALSE(router.Query(kCmdViewCredits).IsEnabled());
}

TEST_F(ItemCommandsTest, BothSelectAllEntriesSelectTheLibrary)
{
    // The selection is emptied on each turn, or the second id could pass on what the first one
    // selected.
    for (int id : {kCmdSelectAll, kCmdSelectAllFromMenu}) {
        window->Selection().clear();
        EXPECT_TRUE(router.Execute(id)) << id;
        EXPECT_EQ(window->Selection(), (std::vector<int>{0, 1, 2})) << id;
    }
}

}  // namespace
