// The real program started on a library it can read but not write: its folder on a
// disk that is full, on one mounted read-only, or its index with a folder in its
// place; a first start there, and one beside the lock files of a killed run. The one
// message names that cause as soon as the start finds it, the main window opens on
// the library, and the close leaves every file of it as it was. A later copy beside
// such a run is told at once. And an import that fills the disk says so once, however
// much of the run is left.
#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"
#include "tests/support/killed_run_lock.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

constexpr int kStartWaitMs = 180000;
// Far below the minute a start waits for another copy to let the library go: a
// message that comes only after that wait is the fault, not a slow machine.
constexpr int kCauseWaitMs = 30000;
constexpr int kFavorites = 5;

enum class Unwritable { kFullDisk, kReadOnlyFolder, kIndexIsFolder };

struct UnwritableCase {
    const char* name;
    Unwritable how;
    bool firstStart;       // the folder holds no library yet
    bool killedRunsLocks;  // a run killed while it held the library left its lock files
    int message;           // the string that names the cause
    bool indexPath;        // the cause names the index, not the folder
    friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
};

// The prompts as the program logged them, in CP932.
std::vector<std::string> PromptLines(const QString& log)
{
    std::vector<std::string> lines;
    for (const QByteArray& line : ReadAll(log).split('\n')) {
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "|";
    return all;
}

bool WaitForCondition(QProcess& run, int timeoutMs, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && run.state() == QProcess::Running && clock.elapsed() < timeoutMs)
        run.waitForFinished(50);
    return done();
}

std::map<QString, QByteArray> LibraryFileBytes(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("lorix_*")}, QDir::Files))
        files[file.fileName()] = ReadAll(file.filePath());
    return files;
}

// One start of the real program on its X display, with a program folder, HOME and
// TMPDIR of its own; its prompts are logged and answered with their first button.
class UnwritableRun {
public:
    UnwritableRun()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    QString Folder() const { return folder.path() + QStringLiteral("/prog"); }
    QString PromptLog() const { return folder.filePath(QStringLiteral("prompts.log")); }
    std::vector<std::string> Prompts() const { return PromptLines(PromptLog()); }

    // The user's own favourites, which a first start offers to bring in.
    void GiveFavorites(int count)
    {
        QDir(home.path()).mkpath(QStringLiteral("Favorites"));
        for (int i = 0; i < count; ++i)
            WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/item%1.url").arg(i)),
                     QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1:1/") + QByteArray::number(i) + "\r\n");
    }

    void Start()
    {
        QProcessEnvironment environment = ProgramEnvironment(Folder(), home.path(), temp.path(), PromptLog());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(BuiltProgram(), {});
        ASSERT_TRUE(run.waitForStarted(kStartWaitMs));
        connection = xcb_connect(nullptr, nullptr);
    }

    bool FrameShown()
    {
        return WaitForCondition(run, kStartWaitMs, [this] {
            frame = FrameWindowOf(connection, run.processId());
            return frame != XCB_WINDOW_NONE;
        });
    }

    // Closed from the frame's title bar, as a user closes it; true when the run then
    // ended normally with 0.
    bool CloseAndEnd()
    {
        const bool sent = frame != XCB_WINDOW_NONE && SendCloseRequest(connection, frame);
        xcb_disconnect(connection);
        connection = nullptr;
        if (!sent)
            run.kill();
        return run.waitForFinished(kStartWaitMs) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
               sent;
    }

    ~UnwritableRun()
    {
        if (connection)
            xcb_disconnect(connection);
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished(10000);
        }
    }

    QTemporaryDir folder, home, temp;
    QProcess run;
    xcb_connection_t* connection = nullptr;
    xcb_window_t frame = XCB_WINDOW_NONE;
};

class UnwritableLibraryRun : public ::testing::TestWithParam<UnwritableCase> {
protected:
    // The library a first start makes of the user's favourites.
    static void SetUpTestSuite()
    {
        library = new UnwritableRun;
        QDir(library->folder.path()).mkdir(QStringLiteral("prog"));
        PrepareProgramFolder(library->Folder());
        library->GiveFavorites(kFavorites);
        library->Start();
        // The import's question, then the one about the pages' thumbnails.
        const bool imported = library->FrameShown() &&
                              WaitForCondition(library->run, kStartWaitMs, [] { return library->Prompts().size() >= 2; });
        const bool ended = library->CloseAndEnd();
        ASSERT_TRUE(imported && ended) << Joined(library->Prompts());
        ASSERT_EQ(QFileInfo(library->Folder() + QStringLiteral("/lorix_idx.dat")).size(), 256 + kFavorites * 64);
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }

    static UnwritableRun* library;
};

UnwritableRun* UnwritableLibraryRun::library = nullptr;

TEST_P(UnwritableLibraryRun, NamesTheCauseAtOnceOpensTheWindowAndChangesNothing)
{
    ASSERT_NE(library, nullptr);
    UnwritableRun run;
    ASSERT_TRUE(QDir(run.folder.path()).mkdir(QStringLiteral("prog")));
    std::unique_ptr<SmallDisk> disk;
    if (GetParam().how != Unwritable::kIndexIsFolder) {
        disk = std::make_unique<SmallDisk>(run.Folder(), 1024 * 1024);
        if (!disk->IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
    }
    // A first start would offer these; a library that cannot take them never asks.
    run.GiveFavorites(1);
    if (GetParam().firstStart)
        PrepareProgramFolder(run.Folder());
    else
        CopyFolderTree(library->Folder(), run.Folder());
    if (GetParam().killedRunsLocks) {
        for (const char* name : {"lorix_library.lock", "lorix_handoff.lock"})
            ASSERT_TRUE(LeaveKilledRunsLock(run.Folder() + QLatin1Char('/') + QLatin1String(name))) << name;
    }
    if (GetParam().how == Unwritable::kIndexIsFolder) {
        ASSERT_TRUE(QFile::remove(run.Folder() + QStringLiteral("/lorix_idx.dat")));
        ASSERT_TRUE(QDir(run.Folder()).mkdir(QStringLiteral("lorix_idx.dat")));
    }
    if (GetParam().how == Unwritable::kFullDisk) {
        disk->FillLeaving(0);
    } else if (GetParam().how == Unwritable::kReadOnlyFolder) {
        ASSERT_TRUE(disk->MakeReadOnly());
    }
    const auto before = LibraryFileBytes(run.Folder());

    ASSERT_NO_FATAL_FAILURE(run.Start());
    const bool named = WaitForCondition(run.run, kCauseWaitMs, [&run] { return !run.Prompts().empty(); });
    EXPECT_TRUE(named) << "no message within the bound";
    EXPECT_TRUE(run.FrameShown()) << "no main window";
    EXPECT_TRUE(run.CloseAndEnd());

    const QString where = run.Folder() + (GetParam().indexPath ? QStringLiteral("/lorix_idx.dat") : QStringLiteral("/"));
    const std::string expected = FormatWithText(UiString(GetParam().message), ToCp932(where));
    ASSERT_EQ(run.Prompts().size(), 1u) << Joined(run.Prompts());
    EXPECT_EQ(run.Prompts()[0], expected);
    EXPECT_TRUE(LibraryFileBytes(run.Folder()) == before) << "the close wrote the library";
    if (GetParam().how == Unwritable::kIndexIsFolder) {
        EXPECT_TRUE(QFileInfo(run.Folder() + QStringLiteral("/lorix_idx.dat")).isDir());
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, UnwritableLibraryRun, ::testing::Values(
    UnwritableCase{"FullDisk", Unwritable::kFullDisk, false, false, 63177, false},
    UnwritableCase{"ReadOnlyFolder", Unwritable::kReadOnlyFolder, false, false, 63176, false},
    UnwritableCase{"IndexIsFolder", Unwritable::kIndexIsFolder, false, false, 63178, true},
    UnwritableCase{"FirstStartOnAFullDisk", Unwritable::kFullDisk, true, false, 63177, false},
    UnwritableCase{"FirstStartInAReadOnlyFolder", Unwritable::kReadOnlyFolder, true, false, 63176, false},
    UnwritableCase{"ReadOnlyFolderWithAKilledRunsLocks", Unwritable::kReadOnlyFolder, false, true, 63176, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A later copy started beside a run that reads its library in a read-only folder: no
// hand-off file can reach that run, and waiting would not make one. The later copy is
// told at once, raises the run's window where it can reach its socket, and leaves the
// run as it was.
struct LaterCopyCase {
    const char* name;
    bool sameTemporaryFolder;
    const char* address;  // none when null
    int exitCode;
    int message;  // 0 for none
    friend void PrintTo(const LaterCopyCase& c, std::ostream* os) { *os << c.name; }
};

class BesideAReadOnlyRun : public ::testing::TestWithParam<LaterCopyCase> {
protected:
    static void SetUpTestSuite()
    {
        first = new UnwritableRun;
        QDir(first->folder.path()).mkdir(QStringLiteral("prog"));
        disk = new SmallDisk(first->Folder(), 1024 * 1024);
        if (!disk->IsMounted())
            return;
        {
            TempProgramDir made;
            PrepareProgramFolder(made.Path());
            MakeShortcutLibrary(made, 3);
            CopyFolderTree(made.Path(), first->Folder());
        }
        ASSERT_TRUE(disk->MakeReadOnly());
        first->Start();
        ASSERT_TRUE(first->FrameShown() && WaitUntilListening(first->run, first->temp.path(), kStartWaitMs));
    }
    static void TearDownTestSuite()
    {
        if (first->run.state() == QProcess::Running) {
            EXPECT_TRUE(first->CloseAndEnd());
        }
        delete disk;
        delete first;
        disk = nullptr;
        first = nullptr;
    }

    static UnwritableRun* first;
    static SmallDisk* disk;
};

UnwritableRun* BesideAReadOnlyRun::first = nullptr;
SmallDisk* BesideAReadOnlyRun::disk = nullptr;

TEST_P(BesideAReadOnlyRun, ALaterCopyIsToldAtOnce)
{
    if (!disk->IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
    ASSERT_EQ(first->run.state(), QProcess::Running);
    QTemporaryDir otherTemp;
    const QString log = otherTemp.filePath(QStringLiteral("later.log"));
    const QString temp = GetParam().sameTemporaryFolder ? first->temp.path() : otherTemp.path();
    QProcess later;
    later.setProcessEnvironment(ProgramEnvironment(first->Folder(), first->home.path(), temp, log));
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments;
    if (GetParam().address)
        arguments.append(QString::fromLatin1(GetParam().address));
    later.start(BuiltProgram(), arguments);
    ASSERT_TRUE(later.waitForStarted(kStartWaitMs));
    const bool ended = later.waitForFinished(kCauseWaitMs);
    if (!ended)
        later.kill();
    later.waitForFinished(10000);
    ASSERT_TRUE(ended) << "the later copy still waited after " << kCauseWaitMs << " ms";

    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), GetParam().exitCode);
    std::vector<std::string> expected;
    if (GetParam().message)
        expected.push_back(FormatWithText(UiString(GetParam().message), ToCp932(first->Folder() + QStringLiteral("/"))));
    EXPECT_EQ(PromptLines(log), expected) << Joined(PromptLines(log));
    EXPECT_EQ(first->run.state(), QProcess::Running);
    EXPECT_EQ(first->Prompts().size(), 1u) << Joined(first->Prompts());
}

INSTANTIATE_TEST_SUITE_P(Starts, BesideAReadOnlyRun, ::testing::Values(
    LaterCopyCase{"NothingToGiveFromTheSameTemporaryFolder", true, nullptr, 0, 0},
    LaterCopyCase{"NothingToGiveFromAnotherTemporaryFolder", false, nullptr, 0, 63172},
    LaterCopyCase{"AnAddress", false, "http://127.0.0.1:9/page", 1, 63173}),
    [](const auto& info) { return std::string(info.param.name); });

// The first start brings the favourites in; the disk fills on the way. The user hears
// it once: not again at the close.
TEST(FullDiskImportRun, SaysTheDiskIsFullOnceThroughTheImportAndTheClose)
{
    UnwritableRun run;
    ASSERT_TRUE(QDir(run.folder.path()).mkdir(QStringLiteral("prog")));
    SmallDisk disk(run.Folder(), 2 * 1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
    PrepareProgramFolder(run.Folder());
    QDir(run.home.path()).mkpath(QStringLiteral("Favorites"));
    for (int i = 0; i < 30; ++i)
        WriteAll(QDir(run.home.path()).filePath(QStringLiteral("Favorites/item%1.url").arg(i)),
                 QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1:1/") + QByteArray::number(i) + "\r\n");
    // Room for the favourites' copies and a few of their thumbnails, not for all.
    disk.FillLeaving(200 * 1024);

    ASSERT_NO_FATAL_FAILURE(run.Start());
    EXPECT_TRUE(run.FrameShown());
    // The import's question, then the full disk; no thumbnails' question follows, since
    // their captures would find no room either.
    EXPECT_TRUE(WaitForCondition(run.run, kStartWaitMs, [&run] { return run.Prompts().size() >= 2; }));
    EXPECT_TRUE(run.CloseAndEnd());
    EXPECT_EQ(run.Prompts().size(), 2u) << Joined(run.Prompts());

    const std::string diskFull = UiString(63174);
    const std::string opening = diskFull.substr(0, diskFull.find('%'));
    int told = 0;
    for (const std::string& line : run.Prompts())
        told += line.compare(0, opening.size(), opening) == 0 ? 1 : 0;
    EXPECT_EQ(told, 1) << Joined(run.Prompts());
}

}  // namespace
