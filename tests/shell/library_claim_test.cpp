#include "shell/library_claim.h"

#include "common/export_list.h"
#include "platform/library_lock.h"
#include "platform/native_path.h"
#include "tests/library/small_disk.h"
#include "tests/support/killed_run_lock.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The test plays the other copy: it owns the library through its own lock object and,
// on a thread of its own, does what that copy's window or its close would do.
class LibraryClaimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handOff.SetFile(ProgramDir(), "lorix");
        ASSERT_TRUE(other.TryOwn());
    }
    void TearDown() override
    {
        if (act.joinable())
            act.join();
    }

    LibraryClaimResult Claim(const std::vector<std::string>& lines, int waitMs = 30000)
    {
        return ClaimLibrary(claimant, handOff, lines, waitMs);
    }

    // Runs step on the other copy's side once the hand-off file holds lines.
    void WhenLinesArrive(std::function<void()> step)
    {
        act = std::thread([this, step] {
            QElapsedTimer clock;
            clock.start();
            while (!handOff.Exists() && clock.elapsed() < 30000)
                QThread::msleep(10);
            step();
        });
    }

    TempProgramDir dir;
    ExportList handOff;
    LibraryLock other{dir.Path()};
    LibraryLock claimant{dir.Path()};
    std::thread act;
};

TEST_F(LibraryClaimTest, AFreeLibraryIsOwnedAtOnce)
{
    other.Release();
    const LibraryClaimResult result = Claim({"http://a/"});
    EXPECT_EQ(result.claim, LibraryClaim::kOwner);
    EXPECT_FALSE(result.linesWaitInFile);
    EXPECT_FALSE(handOff.Exists());
}

TEST_F(LibraryClaimTest, TheOwnersWindowTakesTheLinesInOrder)
{
    ASSERT_TRUE(other.TakeHandOffs());
    std::vector<std::string> taken;
    WhenLinesArrive([&] {
        ExportList window;
        window.SetFile(ProgramDir(), "lorix");
        ASSERT_TRUE(window.TakeAll());
        std::string line;
        for (int i = 0; window.GetAt(i, &line); ++i)
            taken.push_back(line);
    });
    EXPECT_EQ(Claim({"http://a/1 x", "http://a/2"}).claim, LibraryClaim::kHandedOver);
    act.join();
    EXPECT_EQ(taken, (std::vector<std::string>{"http://a/1 x", "http://a/2"}));
    EXPECT_FALSE(claimant.Owns());
}

TEST_F(LibraryClaimTest, NothingToHandOverEndsAtOnceWhenTheOwnerTakesAddresses)
{
    ASSERT_TRUE(other.TakeHandOffs());
    EXPECT_EQ(Claim({}).claim, LibraryClaim::kHandedOver);
    EXPECT_FALSE(handOff.Exists());
}

// Still starting: the library is taken but its window takes nothing yet.
TEST_F(LibraryClaimTest, AnOwnerStillStartingGetsTheLinesOnceItTakesThem)
{
    act = std::thread([this] {
        QThread::msleep(200);
        other.TakeHandOffs();
    });
    std::thread window([this] {
        QElapsedTimer clock;
        clock.start();
        while (!handOff.Exists() && clock.elapsed() < 30000)
            QThread::msleep(10);
        ExportList taker;
        taker.SetFile(ProgramDir(), "lorix");
        taker.TakeAll();
    });
    EXPECT_EQ(Claim({"http://a/"}).claim, LibraryClaim::kHandedOver);
    window.join();
}

// The owner closed after the lines were handed over but before its window took them:
// the claimant becomes the owner and its window opens them from the file.
TEST_F(LibraryClaimTest, LinesLeftByAClosingOwnerAreOpenedByTheNextOwner)
{
    ASSERT_TRUE(other.TakeHandOffs());
    WhenLinesArrive([this] {
        other.StopTakingHandOffs();
        QThread::msleep(200);
        other.Release();
    });
    const LibraryClaimResult result = Claim({"http://a/"});
    EXPECT_EQ(result.claim, LibraryClaim::kOwner);
    EXPECT_TRUE(result.linesWaitInFile);
    ASSERT_TRUE(handOff.TakeAll());
    std::string line;
    EXPECT_TRUE(handOff.GetAt(0, &line));
    EXPECT_EQ(line, "http://a/");
}

TEST_F(LibraryClaimTest, AClosingOwnerIsWaitedForAndALibraryNeverFreedIsBusy)
{
    act = std::thread([this] {
        QThread::msleep(200);
        other.Release();
    });
    EXPECT_EQ(Claim({"http://a/"}).claim, LibraryClaim::kOwner);
    EXPECT_FALSE(handOff.Exists());
    act.join();
    claimant.Release();

    ASSERT_TRUE(other.TryOwn());
    EXPECT_EQ(Claim({"http://a/"}, 300).claim, LibraryClaim::kBusy);
    EXPECT_FALSE(claimant.Owns());
    EXPECT_FALSE(handOff.Exists());
}

// A user or a cleaner deletes the lock files while the owner runs: the library stays
// the owner's, and a later copy that could not hand over is refused, not let in.
TEST_F(LibraryClaimTest, DeletedLockFilesLeaveTheLibraryTaken)
{
    ASSERT_TRUE(other.TakeHandOffs());
    for (const char* name : {"lorix_library.lock", "lorix_handoff.lock"})
        ASSERT_TRUE(QFile::remove(dir.File(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(Claim({"http://a/"}, 300).claim, LibraryClaim::kBusy);
    EXPECT_FALSE(claimant.Owns());
    EXPECT_TRUE(other.Owns());

    other.Release();
    EXPECT_EQ(Claim({"http://a/"}).claim, LibraryClaim::kOwner);
}

// A run killed between writing a file and renaming it leaves "name.XXXXXX" beside it;
// the next owner removes those of the program's own files and nothing else.
TEST_F(LibraryClaimTest, TheNewOwnerRemovesOnlyTheProgramsStaleTemporaryFiles)
{
    other.Release();
    const struct {
        const char* name;
        bool stale;
    } files[] = {
        {"lorix_dat.csv.aBcDeF", true},
        {"lorix_key.dat.QWERTY", true},
        {"Lorix.ini.xYzabc", true},
        {"lorix_dat.csv", false},
        {"lorix_dat.csv.backup", false},     // a word a person chose
        {"lorix_dat.csv.aBcDe", false},      // five letters
        {"lorix_dat.csv.aBcDe1", false},     // not Qt's letters
        {"holiday.jpg.aBcDeF", false},       // not the program's file
        {"lorix_exp_lorix.dat.aBcDeF", false},  // a later copy may be writing it
        {"Favorites/lorix_kwd.dat.aBcDeF", false},
    };
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    for (const auto& file : files)
        ASSERT_TRUE(QFile(dir.File(QString::fromLatin1(file.name))).open(QIODevice::WriteOnly)) << file.name;
    ASSERT_EQ(Claim({}).claim, LibraryClaim::kOwner);
    for (const auto& file : files)
        EXPECT_EQ(QFile::exists(dir.File(QString::fromLatin1(file.name))), !file.stale) << file.name;
}

// A folder no copy can write holds no other copy either, whatever lock files a killed
// run left in it: the claim names the cause at once instead of waiting out the bound
// for a copy that does not run, and keeps the library from later copies all the same.
// Those copies cannot hand their addresses over through that folder: they are told so
// at once too.
struct UnwritableFolderCase {
    const char* name;
    bool readOnly;  // else full
    bool killedRunsLocks;
    LibraryWriteBlock cause;
    friend void PrintTo(const UnwritableFolderCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableFolderClaimTest : public ::testing::TestWithParam<UnwritableFolderCase> {};

TEST_P(UnwritableFolderClaimTest, IsReadOnlyWithItsCauseAndTellsLaterCopiesAtOnce)
{
    TempProgramDir dir;
    SmallDisk disk(dir.Path(), 256 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
    if (GetParam().killedRunsLocks) {
        for (const char* name : {"lorix_library.lock", "lorix_handoff.lock"})
            ASSERT_TRUE(LeaveKilledRunsLock(dir.File(QString::fromLatin1(name)))) << name;
    }
    if (GetParam().readOnly)
        ASSERT_TRUE(disk.MakeReadOnly());
    else
        disk.FillLeaving(0);
    ExportList handOff;
    handOff.SetFile(ProgramDir(), "lorix");
    LibraryLock lock(dir.Path());
    // The program's own bound: a claim that waited it out would say the library is busy.
    const LibraryClaimResult result = ClaimLibrary(lock, handOff, {"http://a/"}, 60000);
    EXPECT_EQ(result.claim, LibraryClaim::kReadOnly);
    EXPECT_EQ(lock.WriteBlock(), GetParam().cause);
    EXPECT_FALSE(lock.Owns());
    LibraryLock later(dir.Path());
    EXPECT_FALSE(later.TryOwn());
    EXPECT_EQ(later.WriteBlock(), LibraryWriteBlock::kNone);
    EXPECT_EQ(later.FolderWriteBlock(), GetParam().cause);
    for (const std::vector<std::string>& lines : {std::vector<std::string>{"http://a/"}, std::vector<std::string>{}})
        EXPECT_EQ(ClaimLibrary(later, handOff, lines, 60000).claim, LibraryClaim::kUnreachable);
    EXPECT_FALSE(later.Owns());
}

INSTANTIATE_TEST_SUITE_P(Causes, UnwritableFolderClaimTest, ::testing::Values(
    UnwritableFolderCase{"FullDisk", false, false, LibraryWriteBlock::kDiskFull},
    UnwritableFolderCase{"ReadOnlyFolder", true, false, LibraryWriteBlock::kFolderReadOnly},
    UnwritableFolderCase{"FullDiskWithAKilledRunsLocks", false, true, LibraryWriteBlock::kDiskFull},
    UnwritableFolderCase{"ReadOnlyFolderWithAKilledRunsLocks", true, true, LibraryWriteBlock::kFolderReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
