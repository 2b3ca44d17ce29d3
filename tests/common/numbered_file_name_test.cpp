/*
 * Checks MakeNumberedFileName against real files in a temporary program directory. The tests pass
 * in a full stored path and read the answer from that same string, which holds the new name on
 * success and must be unchanged after a refusal.
 */
#include "common/numbered_file_name.h"

#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

class MakeNumberedFileNameTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const QByteArray& bytes)
    {
        QFile file(ProgramFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    std::string Stored(const std::string& name) const { return ProgramDir() + name; }

    TempProgramDir dir;
};

TEST_F(MakeNumberedFileNameTest, TakesTheFirstFreeNumber)
{
    Write("a.jpg", "x");
    Write("a_01.jpg", "y");
    Write("a_02.jpg", "z");
    std::string path = Stored("a.jpg");
    ASSERT_TRUE(MakeNumberedFileName(path, "_", 2));
    EXPECT_EQ(path, Stored("a_03.jpg"));

    // No b.x.jpg was written, yet the path still gets a number.
    path = Stored("b.x.jpg");  // the number goes before the last dot
    ASSERT_TRUE(MakeNumberedFileName(path, "-", 3));
    EXPECT_EQ(path, Stored("b.x-001.jpg"));
}

TEST_F(MakeNumberedFileNameTest, BoundsTheDigits)
{
    std::string path = Stored("a.jpg");
    // A width of 0 is raised to one digit and 12 is held to nine.
    ASSERT_TRUE(MakeNumberedFileName(path, "_", 0));
    EXPECT_EQ(path, Stored("a_1.jpg"));
    path = Stored("a.jpg");
    ASSERT_TRUE(MakeNumberedFileName(path, "_", 12));
    EXPECT_EQ(path, Stored("a_000000001.jpg"));

    for (int i = 1; i <= 9; ++i)
        Write("c_" + std::to_string(i) + ".jpg", "x");
    path = Stored("c.jpg");
    EXPECT_FALSE(MakeNumberedFileName(path, "_", 1));  // every one-digit number taken
    EXPECT_EQ(path, Stored("c.jpg"));
}

TEST_F(MakeNumberedFileNameTest, RefusesAPathWithoutADotOrAFileAlreadyCopied)
{
    // In the second name the dot belongs to the folder, so it starts no extension.
    for (const char* name : {"noext", "folder.d\\noext"}) {
        std::string path = Stored(name);
        EXPECT_FALSE(MakeNumberedFileName(path, "_", 2)) << name;
        EXPECT_EQ(path, Stored(name));
    }

    Write("a.jpg", "same");
    Write("a_1.jpg", "other");
    Write("a_2.jpg", "same");
    std::string path = Stored("a.jpg");
    // With the last argument true, contents count too: a_2.jpg holds the same bytes as a.jpg, so
    // no new name is given.
    EXPECT_FALSE(MakeNumberedFileName(path, "_", 1, true));
    EXPECT_EQ(path, Stored("a.jpg"));

    Write("a_2.jpg", "same, longer");  // sharing only a start is not the same file
    ASSERT_TRUE(MakeNumberedFileName(path, "_", 1, true));
    EXPECT_EQ(path, Stored("a_3.jpg"));
}

}  // namespace
