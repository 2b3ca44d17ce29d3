// The real program on a library of 100 000 items: a close with the frame's close button
// that has nothing to save leaves every library file as it was, and a start begun while
// the owner still closes waits for it and then opens its own window with its address.
#include "tests/library/big_library.h"
#include "platform/library_lock.h"
#include "tests/library/library_fixture.h"
#include "tests/support/file_state.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>

namespace {

constexpr int kItems = 100000;

class BigLibraryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid() && laterTemp.isValid());
        PrepareProgramFolder(dir.Path());
        ASSERT_TRUE(MakeBigLibrary(dir.Path(), kItems));
    }

    void Start(QProcess& run, const QTemporaryDir& tempDir, const QStringList& arguments)
    {
        QProcessEnvironment environment = ProgramEnvironment(dir.Path(), home.path(), tempDir.path(), PromptLog());
        // On the X display, where its frame has a close button to click.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(BuiltProgram(), arguments);
        ASSERT_TRUE(run.waitForStarted(10000));
    }

    void ExpectLibraryAsBefore()
    {
        for (size_t i = 0; i < before.size(); ++i) {
            const QString path = dir.File(libraryFiles[qsizetype(i)]);
            EXPECT_TRUE(StateOf(path) == before[i]) << Changes(path, before[i]);
        }
    }

    QString PromptLog() const { return dir.File(QStringLiteral("prompts.log")); }

    const QStringList libraryFiles{QStringLiteral("lorix_idx.dat"), QStringLiteral("lorix_dat.dat"),
                                   QStringLiteral("lorix_dat.csv")};
    std::vector<FileState> before;
    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    QTemporaryDir laterTemp;
};

TEST_F(BigLibraryRun, AnUnchangedLibraryIsLeftAsItWasAndAStartDuringTheCloseOpensItsWindow)
{
    // The first run settles what a first start writes (the settings, the backup).
    QProcess first;
    Start(first, temp, {});
    ASSERT_TRUE(WaitUntilListening(first, temp.path(), 120000));
    ASSERT_TRUE(ClickCloseButton(first));
    ASSERT_TRUE(first.waitForFinished(120000));
    for (const QString& name : libraryFiles) {
        before.push_back(StateOf(dir.File(name)));
        ASSERT_GT(before.back().size, 0) << name.toStdString();
    }

    QProcess owner;
    Start(owner, temp, {});
    ASSERT_TRUE(WaitUntilListening(owner, temp.path(), 120000));
    // The later copy starts once the owner has begun to close, from another temporary
    // folder (a logout's start, say), so no socket but the library lock meets it.
    ASSERT_TRUE(ClickCloseButton(owner));
    const LibraryLock look(dir.Path());
    QElapsedTimer clock;
    clock.start();
    while (look.OwnerTakesHandOffs() && owner.state() == QProcess::Running && clock.elapsed() < 120000)
        owner.waitForFinished(20);
    QProcess later;
    Start(later, laterTemp, {QStringLiteral("http://127.0.0.1:9/late")});

    ASSERT_TRUE(owner.waitForFinished(120000));
    EXPECT_EQ(owner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(owner.exitCode(), 0);
    ExpectLibraryAsBefore();

    ASSERT_TRUE(WaitUntilListening(later, laterTemp.path(), 120000))
        << "the later copy ended with " << later.exitCode() << " and no window";
    ASSERT_TRUE(EndBySignal(later, SIGTERM));
    EXPECT_TRUE(ReadAll(dir.File(QStringLiteral("Lorix.ini"))).contains("http://127.0.0.1:9/late"));
    ExpectLibraryAsBefore();
    EXPECT_EQ(QFileInfo(PromptLog()).size(), 0) << ReadAll(PromptLog()).toStdString();
}

}  // namespace
