/*
 * Checks that a file is replaced as a whole or not at all. New content goes through a
 * SafeFileWriter, or WriteFileAtomically for a single string, and takes the target's place only on
 * a successful commit. The failure tests first store "old", then make the write fail or drop the
 * writer, and expect the old content with no leftover file beside it.
 */
#include "platform/safe_file.h"

#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace {

std::string ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

// Lowers the largest file this process may write, so a write fails half-way the way a
// full disk makes it fail; the old limit comes back at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write call returns an error instead.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered; with the hard limit untouched, an ordinary process may
        // raise it again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int);
};

class SafeFileTest : public ::testing::Test {
protected:
    QString Target() const { return m_dir.File(QStringLiteral("lorix_idx.dat")); }
    TempProgramDir m_dir;
};

TEST_F(SafeFileTest, ReplacesTheWholeFile)
{
    ASSERT_TRUE(WriteFileAtomically(Target(), "a much longer old content"));
    // The explicit length 9 keeps the zero byte and what follows, where a plain C string would end
    // after "new".
    ASSERT_TRUE(WriteFileAtomically(Target(), std::string("new\0bytes", 9), FolderSync::kYes));
    EXPECT_EQ(ReadBytes(Target()), std::string("new\0bytes", 9));
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("lorix_idx.dat")});
}

TEST_F(SafeFileTest, FailedWriteKeepsTheOldFileAndReportsFailure)
{
    ASSERT_TRUE(WriteFileAtomically(Target(), "old"));
    {
        FileSizeLimit limit(1024);
        SafeFileWriter writer(Target());
        ASSERT_TRUE(writer.IsOpen());
        bool written = true;
        // The loop offers up to 256 KiB against a limit of 1024 bytes and stops at the first
        // refused write. Commit must then fail too, so a caller may rely on its result alone.
        for (int i = 0; i < 64 && written; ++i)
            written = writer.Write(std::string(4096, 'x'));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ReadBytes(Target()), "old");
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("lorix_idx.dat")});
}

// Small writes stay in the buffer until the commit; a failure there must not be
// taken for success (the truncated file would replace the good one).
TEST_F(SafeFileTest, FailureWhileCommittingBufferedBytesKeepsTheOldFile)
{
    ASSERT_TRUE(WriteFileAtomically(Target(), "old"));
    {
        FileSizeLimit limit(4096);
        SafeFileWriter writer(Target());
        ASSERT_TRUE(writer.IsOpen());
        // The 9000 bytes exceed the 4096 limit, yet each Write must succeed, so the error first
        // appears when Commit empties the buffer.
        for (int i = 0; i < 90; ++i)
            ASSERT_TRUE(writer.Write(std::string(100, 'x')));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ReadBytes(Target()), "old");
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("lorix_idx.dat")});
}

TEST_F(SafeFileTest, MissingFolderOrAFolderInTheWayFails)
{
    EXPECT_FALSE(WriteFileAtomically(m_dir.File(QStringLiteral("gone/x.dat")), "x"));
    ASSERT_TRUE(QDir(m_dir.Path()).mkdir(QStringLiteral("Graph")));
    // A folder already has the target's name, so the new file cannot take its place.
    EXPECT_FALSE(WriteFileAtomically(m_dir.File(QStringLiteral("Graph")), "x"));
}

TEST_F(SafeFileTest, WriterDroppedWithoutCommitLeavesNothing)
{
    ASSERT_TRUE(WriteFileAtomically(Target(), "old"));
    {
        // The writer's destructor runs without a commit, so it has to discard the half-written
        // content.
        SafeFileWriter writer(Target());
        ASSERT_TRUE(writer.Write("half"));
    }
    EXPECT_EQ(ReadBytes(Target()), "old");
    EXPECT_EQ(QDir(m_dir.Path()).entryList(QDir::Files).size(), 1);
}

}  // namespace
