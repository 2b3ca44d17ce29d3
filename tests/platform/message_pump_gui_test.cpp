/*
 * Exercises window timers and the rules that hold while a BusyState lives, the mark of a long loop
 * that pumps messages as it works. In that time timer ticks are dropped, Esc sets the abort flag,
 * and closing a plain window is put off until the loop has ended, whereas dialogs still close at
 * once. The tests keep the BusyState in an inner scope or in RunLongLoop, then run the event loop
 * to see what was deferred. Widgets are shown first, because visibility is how a close is
 * detected.
 */
#include "platform/message_pump.h"
#include "platform/prompter.h"
#include "platform/window_timers.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Runs a long loop's steps: pump after each unit of work, as the program's loops do.
template <typename Step>
void RunLongLoop(int milliseconds, Step step)
{
    // The busy state lasts until this function returns, so a deferred close can take effect only
    // after the call.
    BusyState busy;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PumpMessages();
    }
}

TEST(WindowTimers, TicksUnderTheirIdsAndReArm)
{
    std::vector<int> ticks;
    WindowTimers timers([&ticks](int id) { ticks.push_back(id); });
    timers.SetTimer(126, 20);
    // Setting the same id again must replace the running timer. A second one beside it would
    // survive the single KillTimer and tick within the 80 ms wait, which spans four periods.
    timers.SetTimer(126, 20);
    ASSERT_TRUE(WaitFor([&ticks] { return !ticks.empty(); }));
    EXPECT_EQ(ticks.front(), 126);
    timers.KillTimer(126);
    EXPECT_FALSE(timers.IsRunning(126));
    ticks.clear();
    QTest::qWait(80);
    EXPECT_TRUE(ticks.empty());
}

TEST(WindowTimers, TicksAreDroppedWhileALongLoopRuns)
{
    int ticks = 0;
    WindowTimers timers([&ticks](int) { ++ticks; });
    timers.SetTimer(131, 10);
    // About fifteen ticks fall due in 150 ms at a 10 ms period. They must not be saved up, and the
    // timer has to go on ticking afterwards.
    RunLongLoop(150, [] {});
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(WaitFor([&ticks] { return ticks > 0; }));
}

TEST(LongLoop, EscSetsTheAbortFlag)
{
    QWidget window;
    window.show();
    BusyState busy;
    EXPECT_FALSE(AbortRequested());
    QTest::keyClick(&window, Qt::Key_Escape);
    PumpMessages();
    EXPECT_TRUE(AbortRequested());
}

TEST(LongLoop, AbortFlagStartsClearInTheNextLoop)
{
    QWidget window;
    window.show();
    {
        BusyState busy;
        QTest::keyClick(&window, Qt::Key_Escape);
        // Asserting that the flag was set first gives meaning to the check that the next loop
        // starts with it clear.
        ASSERT_TRUE(AbortRequested());
    }
    BusyState next;
    EXPECT_FALSE(AbortRequested());
}

TEST(LongLoop, EscInADialogTheLoopOpensClosesThatDialog)
{
    BusyState busy;
    QDialog box;
    // The timer fires inside exec, so Esc reaches the dialog while the outer busy state is still
    // alive. The key must reject the dialog and leave the abort flag alone.
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
    QTimer::singleShot(2000, &box, &QDialog::accept);  // ends the test should Esc be swallowed
    EXPECT_EQ(box.exec(), QDialog::Rejected);
    EXPECT_FALSE(AbortRequested());
}

TEST(LongLoop, EscOutsideALoopIsAnOrdinaryKey)
{
    QDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(LongLoop, MainWindowClosesOnlyAfterTheLoop)
{
    QWidget window;
    window.show();
    bool closedInsideLoop = false;
    RunLongLoop(60, [&] {
        // The close is asked for again on each step, and the window must stay visible through all
        // of them.
        window.close();
        closedInsideLoop = closedInsideLoop || !window.isVisible();
    });
    EXPECT_FALSE(closedInsideLoop);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(WaitFor([&window] { return !window.isVisible(); }));
}

// The loop runs until it polls the abort flag or its generous bound passes: a close
// must stop it as Esc does, not wait for all of its work.
TEST(LongLoop, MainWindowCloseStopsTheLoop)
{
    QWidget window;
    window.show();
    bool stopped = false;
    {
        BusyState busy;
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QElapsedTimer bound;
        bound.start();
        // The assignment inside the condition records why the loop ended: stopped stays false if
        // the 60 second bound was reached first.
        while (!(stopped = AbortRequested()) && bound.elapsed() < 60000)
            PumpMessages();
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(WaitFor([&window] { return !window.isVisible(); }));
}

// The loop's caller asks a question before the event loop runs again: the deferred
// close must wait for its answer, not close the window under it.
TEST(LongLoop, DeferredCloseWaitsForAPromptOpenedAfterTheLoop)
{
    QWidget window;
    window.show();
    RunLongLoop(30, [&window] { window.close(); });
    bool visibleWhenAnswered = false;
    {
        OpenPromptScope prompt;
        // The wait runs the event loop for 300 ms, ample time for the deferred close to fire if
        // the open prompt did not hold it back.
        QTest::qWait(300);
        visibleWhenAnswered = window.isVisible();
    }
    EXPECT_TRUE(visibleWhenAnswered);
    EXPECT_TRUE(WaitFor([&window] { return !window.isVisible(); }));
}

TEST(LongLoop, DialogsMayCloseDuringTheLoop)
{
    QDialog dialog;
    dialog.show();
    BusyState busy;
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(LongLoop, WindowDestroyedBeforeItsDeferredCloseIsSkipped)
{
    auto* window = new QWidget;
    window->show();
    {
        BusyState busy;
        window->close();
        // The window goes while its close is still pending. When the busy state ends, the stored
        // close must notice this, as using the old pointer could crash; reaching the end is the
        // test's result.
        delete window;
    }
    QTest::qWait(20);
    SUCCEED();
}

}  // namespace
