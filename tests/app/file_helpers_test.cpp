/*
 * Runs the file helpers on real files in a temporary program folder, with a new fixture object for
 * each test. The helpers take the narrow string from StoredPath while Qt opens the same file by
 * its QString path, so both spellings must lead to one file. The later tests open the ini file by
 * its bare name and read it back through Profile().
 */
#include "app/file_helpers.h"

#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class FileHelpersTest : public ::testing::Test {
protected:
    // Stored path of a file in the temporary folder holding these bytes.
    std::string MakeFile(const QString& name, const QByteArray& bytes)
    {
        // The local QFile closes on return, so the bytes are written out before a caller asks for
        // the length.
        QFile file(m_dir.File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return StoredPath(m_dir.File(name));
    }
    TempProgramDir m_dir;
};

TEST_F(FileHelpersTest, MissingFileHasNoLengthAndNoTime)
{
    const std::string missing = StoredPath(m_dir.File(QStringLiteral("gone.url")));
    EXPECT_EQ(GetFileLength(missing), -1);
    EXPECT_EQ(GetFileModifiedTime(missing), 0);
    EXPECT_FALSE(SetFileTimes(missing, 1000));
}

TEST_F(FileHelpersTest, ReadsLengthOfAFileWithAJapaneseName)
{
    const std::string path = MakeFile(QStringLiteral(u"ソフト表.url"), QByteArray(1234, 'x'));
    // Four double-byte characters and ".url" make twelve bytes. Two of the characters end in 0x5c,
    // the backslash's code, so a bytewise search for separators would cut the name.
    EXPECT_EQ(path.substr(path.size() - 12), "\x83\x5c\x83\x74\x83\x67\x95\x5c.url");
    EXPECT_EQ(GetFileLength(path), 1234);
    EXPECT_EQ(GetFileLength(StoredPath(m_dir.Path())) >= 0, true);
}

TEST_F(FileHelpersTest, SetFileTimesOnAReadOnlyFileSetsTheTimeAndMakesItWritable)
{
    const std::string path = MakeFile(QStringLiteral("page.url"), "x");
    QFile::setPermissions(m_dir.File(QStringLiteral("page.url")), QFile::ReadOwner | QFile::ReadGroup);
    const std::int64_t time = 1167220247;  // 2006-12-27 11:50:47 UTC
    ASSERT_TRUE(SetFileTimes(path, time));
    EXPECT_EQ(GetFileModifiedTime(path), time);
    EXPECT_TRUE(QFileInfo(m_dir.File(QStringLiteral("page.url"))).permissions() & QFile::WriteOwner);
}

TEST_F(FileHelpersTest, SetIniFileNameOpensTheProfileInTheProgramFolder)
{
    MakeFile(QStringLiteral("Lorix.ini"), "[ProgramData]\r\nm_JPEGQUALITY=80\r\n");
    ASSERT_TRUE(SetIniFileName("Lorix.ini"));
    // The default of 95 differs from the stored 80, so a profile that was not read fails here.
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_JPEGQUALITY", 95), 80);
    EXPECT_EQ(QFileInfo(Profile().FileName()).canonicalFilePath(),
              QFileInfo(m_dir.File(QStringLiteral("Lorix.ini"))).canonicalFilePath());
}

TEST_F(FileHelpersTest, ProgramFolderDeeperThanTheOldPathLimitWorks)
{
    // 120 + 1 + 120 gives 241 characters; the temporary folder's own path must supply the rest of
    // the length asserted below.
    const QString deep = m_dir.File(QString(120, QLatin1Char('a')) + QLatin1Char('/') + QString(120, QLatin1Char('b')));
    ASSERT_TRUE(QDir().mkpath(deep));
    qputenv("LORIX_PROGRAM_DIR", QFile::encodeName(deep));
    QFile ini(deep + QStringLiteral("/Lorix.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ProgramData]\r\nm_AGE=1\r\n");
    ini.close();

    ASSERT_GT(ProgramDir().size(), 260u);
    ASSERT_TRUE(SetIniFileName("Lorix.ini"));
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_AGE", 0), 1);
    EXPECT_EQ(GetFileLength(ProgramDir() + "Lorix.ini"), 24);
}

}  // namespace
