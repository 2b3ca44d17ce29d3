/*
 * Two instances of one name live in one process here and go through a whole handover. The first
 * takes the lock past a leftover file and listens; the second is refused, knocks, and gets the
 * lock once the first releases it.
 */
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceLock, StaleSocketIsReplacedAndKnocksArrive)
{
    QTemporaryDir tempDir;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempDir.path().toLocal8Bit());
    {
        // A socket file left behind by a copy that crashed.
        QFile stale(QDir(tempDir.path()).filePath(QStringLiteral("lorix_probe")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance running(QStringLiteral("lorix_probe"));
    ASSERT_TRUE(running.TryLock());
    ASSERT_TRUE(running.Listen());

    SingleInstance later(QStringLiteral("lorix_probe"));
    EXPECT_FALSE(later.TryLock());
    int knocks = 0;
    QObject::connect(&running, &SingleInstance::Knocked, [&] { ++knocks; });
    EXPECT_TRUE(later.Knock());
    QElapsedTimer clock;
    clock.start();
    // The knock is counted while events are processed, so the loop runs them until one arrives or
    // 5 seconds pass.
    while (knocks == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(knocks, 1);

    running.Release();
    EXPECT_TRUE(later.TryLock());
    qputenv("TMPDIR", oldTemp);
}

}  // namespace
