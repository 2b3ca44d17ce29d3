// The real program on a library of 100 000 items: a close with the frame's close button
// that has nothing to save leaves every library file as it was, and a start begun while
// the owner still closes waits for it and then opens its own window with its address.
#include "tests/library/big_library.h"
#include "platform/library_lock.h"
#include "tests/library/library_fixture.h"
#include "tests/support/file_state.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <deque>
#include <string>
#include <utility>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kItems = 100000;

// Lock files made and removed in the program folder, in their order. A copy that only
// looks whether the owner takes hand-offs holds that lock for a moment: only the
// folder's events show it.
class LockFileEvents {
public:
    explicit LockFileEvents(const QString& folder) : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_DELETE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~LockFileEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockFileEvents(const LockFileEvents&) = delete;
    LockFileEvents& operator=(const LockFileEvents&) = delete;

    bool IsValid() const { return m_fd >= 0; }

    // Waits for the next event of mask (IN_CREATE or IN_DELETE) on the file, passing
    // over the events before it; false when the limit passed first.
    bool WaitFor(uint32_t mask, const std::string& name, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (!m_pending.empty()) {
                const auto [pendingMask, pendingName] = m_pending.front();
                m_pending.pop_front();
                if ((pendingMask & mask) && pendingName == name)
                    return true;
            }
            if (clock.elapsed() >= timeoutMs)
                return false;
            // Short rounds: the runs' output is read on this thread's events meanwhile.
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0)
                ReadEvents();
            QCoreApplication::processEvents();
        }
    }

private:
    void ReadEvents()
    {
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            m_pending.emplace_back(event->mask, event->len ? std::string(event->name) : std::string());
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }

    int m_fd;
    std::deque<std::pair<uint32_t, std::string>> m_pending;
};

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
    // The later copy starts while the owner closes, from another temporary folder (a
    // logout's start, say), so no socket but the library lock meets it. The owner is
    // held still the moment it stops taking hand-offs, its close begun and its library
    // not yet given up, until the later copy has found the library taken.
    const std::string handOffLock = "lorix_handoff.lock";
    LockFileEvents events(dir.Path());
    ASSERT_TRUE(events.IsValid());
    ASSERT_TRUE(ClickCloseButton(owner));
    ASSERT_TRUE(events.WaitFor(IN_DELETE, handOffLock, 120000));
    ASSERT_EQ(::kill(pid_t(owner.processId()), SIGSTOP), 0);
    ASSERT_EQ(owner.state(), QProcess::Running);
    {
        LibraryLock look(dir.Path());
        ASSERT_FALSE(look.TryOwn()) << "the owner had given up the library before the later copy started";
    }
    QProcess later;
    Start(later, laterTemp, {QStringLiteral("http://127.0.0.1:9/late")});
    // Finding the library taken, it looks whether the owner takes hand-offs: the
    // look's lock comes and goes.
    const bool looked = events.WaitFor(IN_CREATE, handOffLock, 120000) && events.WaitFor(IN_DELETE, handOffLock, 120000);
    EXPECT_EQ(later.state(), QProcess::Running);
    ::kill(pid_t(owner.processId()), SIGCONT);
    ASSERT_TRUE(looked) << "the later copy never found the library taken";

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
