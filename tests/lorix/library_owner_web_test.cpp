// Copies of the real program on one program folder: the library has one owner, a later
// copy hands each address to the owner's window whatever its temporary folder, and a
// start while the owner closes waits and opens a window of its own.
#include "platform/library_lock.h"
#include "tests/library/library_fixture.h"
#include "tests/support/program_process.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace {

constexpr int kOwnedItems = 5;

class LibraryOwnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid() && otherTemp.isValid());
        ASSERT_TRUE(QFile::exists(BuiltProgram()));
        PrepareProgramFolder(dir.Path());
    }

    void TearDown() override
    {
        for (QProcess* run : {&owner, &later})
            if (run->state() != QProcess::NotRunning) {
                run->kill();
                run->waitForFinished(10000);
            }
    }

    void Start(QProcess& run, const QString& tempDir, const QStringList& arguments)
    {
        run.setProcessEnvironment(ProgramEnvironment(dir.Path(), home.path(), tempDir, dir.File(QStringLiteral("prompts.log"))));
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(BuiltProgram(), arguments);
        ASSERT_TRUE(run.waitForStarted(10000));
    }

    // A later copy to its end: its exit code, or -1.
    int RunLater(const QString& tempDir, const QStringList& arguments)
    {
        QProcess run;
        Start(run, tempDir, arguments);
        if (!run.waitForFinished(120000))
            return -1;
        return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    }

    int PromptCount() const { return int(ReadAll(dir.File(QStringLiteral("prompts.log"))).count('\n')); }
    bool HandOffWaits() const { return QFile::exists(dir.File(QStringLiteral("lorix_exp_lorix.dat"))); }
    bool Listens(const QString& tempDir) const { return QFile::exists(QDir(tempDir).filePath(QStringLiteral("jmnxr_wcnfj"))); }

    // The addresses of the tabs the last run saved, in their order.
    QStringList SavedLoopbackTabs() const
    {
        QStringList tabs;
        for (const QByteArray& line : ReadAll(dir.File(QStringLiteral("Lorix.ini"))).split('\n')) {
            if (line.startsWith("URL_") && line.contains("=http://127.0.0.1:9/"))
                tabs.append(QString::fromLatin1(line.mid(line.indexOf('=') + 1).trimmed()));
        }
        return tabs;
    }

    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    QTemporaryDir otherTemp;
    QProcess owner;
    QProcess later;
};

TEST_F(LibraryOwnerTest, LaterCopiesOfAnyTemporaryFolderHandEachAddressToTheOwnersWindowInOrder)
{
    MakeShortcutLibrary(dir, kOwnedItems);
    Start(owner, temp.path(), {});
    ASSERT_TRUE(WaitUntilListening(owner, temp.path()));

    EXPECT_EQ(RunLater(temp.path(), {QStringLiteral("http://127.0.0.1:9/one page"), QStringLiteral("http://127.0.0.1:9/two")}), 0);
    EXPECT_FALSE(HandOffWaits());
    // Another temporary folder cannot reach the owner's socket, but the library lock
    // and the hand-off file live in the program folder.
    EXPECT_EQ(RunLater(otherTemp.path(), {QStringLiteral("http://127.0.0.1:9/three")}), 0);
    EXPECT_FALSE(HandOffWaits());
    EXPECT_FALSE(Listens(otherTemp.path()));
    // With nothing to hand over, a copy that can knock raises the owner's window; one
    // that cannot says the library is in use.
    const int prompts = PromptCount();
    EXPECT_EQ(RunLater(temp.path(), {}), 0);
    EXPECT_EQ(PromptCount(), prompts);
    EXPECT_EQ(RunLater(otherTemp.path(), {}), 0);
    EXPECT_EQ(PromptCount(), prompts + 1);
    // An option is refused, never handed over as an address.
    EXPECT_EQ(RunLater(otherTemp.path(), {QStringLiteral("--bogus")}), 2);
    EXPECT_FALSE(HandOffWaits());
    EXPECT_EQ(owner.state(), QProcess::Running);

    ASSERT_TRUE(EndBySignal(owner, SIGTERM));
    const QStringList tabs = SavedLoopbackTabs();
    ASSERT_EQ(tabs.size(), 3) << tabs.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(tabs[0].contains(QStringLiteral("/one")) && tabs[0].contains(QStringLiteral("page"))) << tabs[0].toStdString();
    EXPECT_TRUE(tabs[1].endsWith(QStringLiteral("/two"))) << tabs[1].toStdString();
    EXPECT_TRUE(tabs[2].endsWith(QStringLiteral("/three"))) << tabs[2].toStdString();
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kOwnedItems));
}

// Lock files deleted under a running owner give the library to no one else: a later
// copy still finds it taken, and with the hand-off lock gone too it waits out its
// bound for a close that never comes and then says the library is in use (exit 1).
// The owner's close keeps every item.
TEST_F(LibraryOwnerTest, DeletedLockFilesLeaveTheLibraryWithItsOwner)
{
    MakeShortcutLibrary(dir, kOwnedItems);
    Start(owner, temp.path(), {});
    ASSERT_TRUE(WaitUntilListening(owner, temp.path()));
    for (const char* name : {"lorix_library.lock", "lorix_handoff.lock"})
        ASSERT_TRUE(QFile::remove(dir.File(QString::fromLatin1(name)))) << name;

    const int prompts = PromptCount();
    EXPECT_EQ(RunLater(otherTemp.path(), {}), 1);
    EXPECT_EQ(PromptCount(), prompts + 1);
    EXPECT_FALSE(Listens(otherTemp.path()));
    LibraryLock other(dir.Path());
    EXPECT_FALSE(other.TryOwn());
    EXPECT_EQ(owner.state(), QProcess::Running);

    ASSERT_TRUE(EndBySignal(owner, SIGTERM));
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kOwnedItems));
}

// The test holds the library as an owner does whose window is gone while it still saves.
TEST_F(LibraryOwnerTest, AStartDuringACloseWaitsForTheLibraryAndOpensItsOwnWindow)
{
    MakeShortcutLibrary(dir, kOwnedItems);
    auto closing = std::make_unique<LibraryLock>(dir.Path());
    ASSERT_TRUE(closing->TryOwn());
    Start(later, otherTemp.path(), {QStringLiteral("http://127.0.0.1:9/late")});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500 && later.state() == QProcess::Running)
        later.waitForFinished(50);
    EXPECT_EQ(later.state(), QProcess::Running);
    EXPECT_FALSE(Listens(otherTemp.path()));
    closing.reset();

    ASSERT_TRUE(WaitUntilListening(later, otherTemp.path()));
    ASSERT_TRUE(EndBySignal(later, SIGTERM));
    EXPECT_EQ(SavedLoopbackTabs(), QStringList{QStringLiteral("http://127.0.0.1:9/late")});
    EXPECT_FALSE(HandOffWaits());
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kOwnedItems));
}

}  // namespace
