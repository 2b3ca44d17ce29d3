/*
 * Checks that a TempProgramDir publishes its path in LORIX_PROGRAM_DIR and starts out empty.
 */
#include <gtest/gtest.h>
#include "tests/support/temp_program_dir.h"
#include <QDir>

TEST(TempProgramDir, PointsTheProgramFolderAtAnEmptyFolder)
{
    TempProgramDir dir;
    EXPECT_EQ(qEnvironmentVariable("LORIX_PROGRAM_DIR"), dir.Path());
    EXPECT_TRUE(QDir(dir.Path()).isEmpty());
}
