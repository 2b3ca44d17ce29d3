#pragma once
// Waiting that fails the test. QtTest's own waiting and checking macros report a
// failure only to QtTest's log and return, so under GoogleTest the test passes without
// its remaining checks; waits go through QTest::qWaitFor and GoogleTest's assertions.
#include <QTest>

#include <gtest/gtest.h>

// Long enough for a busy machine: a wait ends as soon as its condition holds.
constexpr int kWaitMs = 20000;

// Waits until read() gives expected. A time-out names the last value read, which says
// more than a bare "false" about what the program did instead.
template <typename Read, typename Value>
::testing::AssertionResult WaitForValue(Read read, const Value& expected, int timeoutMs = kWaitMs)
{
    auto last = read();
    if (last == expected || QTest::qWaitFor([&] { return (last = read()) == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << ::testing::PrintToString(expected)
                                         << ", last read " << ::testing::PrintToString(last);
}
