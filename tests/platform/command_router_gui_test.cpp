/*
 * Checks how numbered commands travel through an ordered list of targets to the one handler that
 * runs, whether started on the router directly or by a bound Qt action. Each test fills the
 * targets' command tables first, then executes or queries ids through the router. The recording
 * handlers append to one shared log, so its contents tell who ran and in what order, and an empty
 * log proves that a refused command ran nothing. Update handlers supply the enabled and checked
 * state that queries return and bound actions show.
 */
#include "platform/command_router.h"
#include "platform/message_pump.h"
#include "resources/command_ids.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of the log: the target and the command it ran.
std::string Ran(const std::string& target, int id)
{
    return target + ":" + std::to_string(id);
}

// A target that records which of its commands ran.
class Recorder : public CommandTarget {
public:
    Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    // The handler captures this, so a recorder must stay at its address once it has handlers.
    void Handle(int id) { table.On(id, [this, id] { m_log->push_back(Ran(m_name, id)); }); }
    void Disable(int id) { table.OnUpdate(id, [](CommandUi& ui) { ui.Enable(false); }); }
    const CommandTable& Commands() const override { return table; }

    CommandTable table;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class CommandRouterTest : public ::testing::Test {
protected:
    // The order is the priority: web is asked before picture, and picture before frame. The null
    // entry sits ahead of frame, so frame's commands are reached only if the router steps over
    // empty slots.
    CommandRouterTest() { router.SetTargets({&web, &picture, nullptr, &frame}); }

    std::vector<std::string> log;
    Recorder web{"web", &log};
    Recorder picture{"picture", &log};
    Recorder frame{"frame", &log};
    CommandRouter router;
};

TEST_F(CommandRouterTest, FirstTargetThatHandlesACommandTakesIt)
{
    web.Handle(kCmdCloseTab);
    picture.Handle(kCmdCloseTab);
    picture.Handle(kCmdFolderView);
    frame.Handle(kCmdFolderView);
    frame.Handle(kCmdFolderView2);

    EXPECT_TRUE(router.Execute(kCmdCloseTab));
    EXPECT_TRUE(router.Execute(kCmdFolderView));
    EXPECT_TRUE(router.Execute(kCmdFolderView2));
    EXPECT_FALSE(router.Execute(40000));
    EXPECT_EQ(log, (std::vector<std::string>{Ran("web", kCmdCloseTab), Ran("picture", kCmdFolderView),
                                         Ran("frame", kCmdFolderView2)}));
}

TEST_F(CommandRouterTest, FirstUpdateHandlerDecidesEvenForAnotherTargetsCommand)
{
    // web handles 100 but has no say on its state; picture, which doesn't handle it, disables it,
    // and Execute obeys the same answer.
    web.Handle(100);
    picture.Disable(100);
    EXPECT_FALSE(router.Query(100).IsEnabled());
    EXPECT_FALSE(router.Execute(100));

    // This handler sets only the check mark, so the enabled state expected below comes from 200
    // having a handler.
    frame.table.OnUpdate(200, [](CommandUi& ui) { ui.SetCheck(1); });
    frame.Handle(200);
    CommandUi checked = router.Query(200);
    EXPECT_TRUE(checked.IsEnabled());
    EXPECT_TRUE(checked.IsChecked());

    // Nobody handles it: disabled.
    EXPECT_FALSE(router.Query(300).IsEnabled());
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandRouterTest, StaleEnabledActionsCannotRunADisabledCommand)
{
    bool allowed = true;
    web.Handle(kCmdNewTab);
    web.table.OnUpdate(kCmdNewTab, [&](CommandUi& ui) { ui.Enable(allowed); });

    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("item"));
    router.Bind(item, kCmdNewTab);
    router.TrackMenu(&menu);
    QAction shortcut;
    router.BindShortcut(&shortcut, kCmdNewTab);

    // The menu was last refreshed while the command was allowed.
    router.Refresh(menu.actions());
    ASSERT_TRUE(item->isEnabled());
    // Flipping the flag refreshes nothing: the item still looks enabled, so its trigger reaches
    // the router, which must ask the update handler again.
    allowed = false;
    item->trigger();
    shortcut.trigger();
    EXPECT_TRUE(log.empty());

    emit menu.aboutToShow();
    EXPECT_FALSE(item->isEnabled());

    allowed = true;
    // A disabled QAction ignores trigger(), so this run also shows that the earlier refusal did
    // not leave the shortcut disabled.
    shortcut.trigger();
    EXPECT_EQ(log, std::vector<std::string>{Ran("web", kCmdNewTab)});
}

TEST_F(CommandRouterTest, CommandsAreDroppedWhileALongLoopRuns)
{
    web.Handle(1);
    {
        BusyState busy;
        EXPECT_FALSE(router.Execute(1));
    }
    // The log ends with one entry, so the command refused during the busy scope was dropped, not
    // queued for later.
    EXPECT_TRUE(router.Execute(1));
    EXPECT_EQ(log, std::vector<std::string>{"web:1"});
}

TEST_F(CommandRouterTest, ToolbarFollowsTheStateAfterEveryCommand)
{
    bool checked = false;
    picture.table.On(5, [&] { checked = !checked; });
    picture.table.OnUpdate(5, [&](CommandUi& ui) { ui.SetCheck(checked); });
    QToolBar toolBar;
    QAction* button = toolBar.addAction(QStringLiteral("b"));
    router.Bind(button, 5);
    router.TrackToolBar(&toolBar);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());

    // A checkable QAction toggles itself when triggered, so the button must end on the state the
    // update handler reports, not be flipped a second time.
    button->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(button->isChecked());
}

}  // namespace
