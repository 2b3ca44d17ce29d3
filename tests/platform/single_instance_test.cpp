#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Two real copies of the program on a program folder and a temporary folder of
// their own, so nothing meets a copy the user runs.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid() && tempDir.isValid());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LORIX_PROGRAM_DIR"), programDir.path());
        environment.insert(QStringLiteral("TMPDIR"), tempDir.path());
        environment.insert(QStringLiteral("LORIX_PROMPT_LOG"), QDir(programDir.path()).filePath(QStringLiteral("prompts.log")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        const QString bin = qEnvironmentVariable("LORIX_BUILD_BIN");
        program = bin + QStringLiteral("/lorix");
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        // With its skins the first copy starts whole, rather than waiting in a message box.
        for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
            ASSERT_TRUE(QFile::copy(bin + QLatin1Char('/') + QLatin1String(skin),
                                    QDir(programDir.path()).filePath(QLatin1String(skin))));
        // No feed is fetched: no test reaches beyond this machine.
        QFile ini(QDir(programDir.path()).filePath(QStringLiteral("Lorix.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WebDlg]\r\nm_CHECK_RSS=0\r\n[QuickLink]\r\nU0=http://127.0.0.1:1/\r\nT0=loopback\r\n");
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
    }

    void StartFirstAndWaitUntilListening()
    {
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(program, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        const QString socket = QDir(tempDir.path()).filePath(QStringLiteral("jmnxr_wcnfj"));
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(socket) && clock.elapsed() < 30000)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(socket)) << "the first copy never listened";
    }

    int RunSecond(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, arguments);
        EXPECT_TRUE(second.waitForFinished(30000));
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QByteArray HandOffFile() const
    {
        QFile file(QDir(programDir.path()).filePath(QStringLiteral("lorix_exp_lorix.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir programDir;
    QTemporaryDir tempDir;
    QProcessEnvironment environment;
    QString program;
    QProcess first;
};

// This test process plays the running copy, so the hand-off file stays as the
// second copy left it (a real first copy takes its lines on its next poll).
TEST_F(SingleInstanceTest, SecondCopyHandsItsArgumentsOverAndEnds)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempDir.path().toLocal8Bit());
    SingleInstance running(QStringLiteral("jmnxr_wcnfj"));
    ASSERT_TRUE(running.TryLock());
    ASSERT_TRUE(running.Listen());
    int knocks = 0;
    QObject::connect(&running, &SingleInstance::Knocked, [&] { ++knocks; });

    EXPECT_EQ(RunSecond({QStringLiteral("my page.url"), QStringLiteral("x")}), 0);
    EXPECT_EQ(HandOffFile(), QByteArray("LORIXEXPORT_001\r\nmy page.url x\r\n"));

    EXPECT_EQ(RunSecond({}), 0);
    EXPECT_EQ(HandOffFile(), QByteArray("LORIXEXPORT_001\r\nmy page.url x\r\n"));

    QElapsedTimer clock;
    clock.start();
    while (knocks < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(knocks, 2);  // both copies asked the running one to come to the front

    running.Release();
    qputenv("TMPDIR", oldTemp);
}

TEST_F(SingleInstanceTest, RunningCopyTakesTheHandedOverLineAndKeepsRunning)
{
    StartFirstAndWaitUntilListening();

    EXPECT_EQ(RunSecond({QStringLiteral("http://127.0.0.1:9/handed-over")}), 0);
    QElapsedTimer clock;
    clock.start();
    while (HandOffFile() != QByteArray("<missing>") && clock.elapsed() < 15000)
        QThread::msleep(100);
    EXPECT_EQ(HandOffFile(), QByteArray("<missing>"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, SecondCopyWithoutArgumentsWritesNothing)
{
    StartFirstAndWaitUntilListening();
    EXPECT_EQ(RunSecond({}), 0);
    EXPECT_EQ(HandOffFile(), QByteArray("<missing>"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The first copy holds the lock but has no socket yet, as while it starts up.
TEST_F(SingleInstanceTest, ArgumentsReachAFirstCopyThatIsStillStarting)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempDir.path().toLocal8Bit());
    SingleInstance starting(QStringLiteral("jmnxr_wcnfj"));
    ASSERT_TRUE(starting.TryLock());

    EXPECT_EQ(RunSecond({QStringLiteral("http://127.0.0.1/")}), 0);
    EXPECT_EQ(HandOffFile(), QByteArray("LORIXEXPORT_001\r\nhttp://127.0.0.1/\r\n"));

    starting.Release();
    qputenv("TMPDIR", oldTemp);
}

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
    while (knocks == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(knocks, 1);

    running.Release();
    EXPECT_TRUE(later.TryLock());
    qputenv("TMPDIR", oldTemp);
}

}  // namespace
