#pragma once
// Waiting that fails the test. QtTest's own waiting and checking macros report a
// failure only to QtTest's log and return, so under GoogleTest the test passes without
// its remaining checks; waits go through WaitFor below and GoogleTest's assertions.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Long enough for a busy machine: a wait ends as soon as its condition holds.
constexpr int kWaitMs = 20000;

// Waits until condition() holds, at most timeoutMs, handling events the moment they
// arrive. QTest::qWaitFor sleeps 10 ms after each round of events instead; the web
// engine runs its own tasks through this thread's event loop, a page load takes a few
// hundred of them in turn, and so a load that the program makes in 30 ms took seconds.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = kWaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // ends the blocking wait for events when no other event comes
    wake.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // As in QTest::qWaitFor: what was deleted later goes now, as it would in the
        // event loop the test stands in for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Waits until read() gives expected. A time-out names the last value read, which says
// more than a bare "false" about what the program did instead.
template <typename Read, typename Value>
::testing::AssertionResult WaitForValue(Read read, const Value& expected, int timeoutMs = kWaitMs)
{
    auto last = read();
    if (last == expected || WaitFor([&] { return (last = read()) == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << ::testing::PrintToString(expected)
                                         << ", last read " << ::testing::PrintToString(last);
}
