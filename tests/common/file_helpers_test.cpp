/*
 * Runs the file helpers on real files in a temporary program folder: length and time, profile
 * opening, comparison, folder creation and JPEG handling. Qt creates the files under their Unicode
 * names, and StoredPath turns those into the byte strings that the helpers take. Names with
 * Shift_JIS characters ending in the backslash byte check that the helpers do not cut paths inside
 * a character.
 */
#include "common/file_helpers.h"

#include "image/lorix_image.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class FileHelpersTest : public ::testing::Test {
protected:
    // Stored path of a file in the temporary folder holding these bytes.
    std::string MakeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.File(name));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return StoredPath(m_dir.File(name));
    }
    TempProgramDir m_dir;
};

// Length reports failure as -1, because 0 is a valid length of an empty file, whereas the time
// falls back to 0.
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
    // Four characters of two bytes each plus ".url" make 12 bytes. The first and the fourth
    // character end in 0x5C, the backslash.
    EXPECT_EQ(path.substr(path.size() - 12), "\x83\x5c\x83\x74\x83\x67\x95\x5c.url");
    EXPECT_EQ(GetFileLength(path), 1234);
    EXPECT_EQ(GetFileLength(StoredPath(m_dir.Path())) >= 0, true);
}

TEST_F(FileHelpersTest, SetFileTimesOnAReadOnlyFileSetsTheTimeAndMakesItWritable)
{
    const std::string path = MakeFile(QStringLiteral("page.url"), "x");
    // Takes the write permission away, so SetFileTimes has to give it back, which the last check
    // looks for.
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
    // The fallback 95 differs from the stored 80, so 80 proves that the file was read.
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_JPEGQUALITY", 95), 80);
    // Canonical paths are compared because the same file can be spelled in different ways, for
    // instance through a symbolic link.
    EXPECT_EQ(QFileInfo(Profile().FileName()).canonicalFilePath(),
              QFileInfo(m_dir.File(QStringLiteral("Lorix.ini"))).canonicalFilePath());
}

TEST_F(FileHelpersTest, ProgramFolderDeeperThanTheOldPathLimitWorks)
{
    // Two nested names are used because common file systems limit a single name to about 255.
    // Together they add 241 characters to the temporary path, and the check on ProgramDir() below
    // confirms that the total passes 260.
    const QString deep = m_dir.File(QString(120, QLatin1Char('a')) + QLatin1Char('/') + QString(120, QLatin1Char('b')));
    ASSERT_TRUE(QDir().mkpath(deep));
    qputenv("LORIX_PROGRAM_DIR", QFile::encodeName(deep));
    QFile ini(deep + QStringLiteral("/Lorix.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ProgramData]\r\nm_AGE=1\r\n");
    // Closing writes the buffered text out before the profile reads it.
    ini.close();

    ASSERT_GT(ProgramDir().size(), 260u);
    ASSERT_TRUE(SetIniFileName("Lorix.ini"));
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_AGE", 0), 1);
    // 15 bytes for the section line and 9 for the entry, line ends included.
    EXPECT_EQ(GetFileLength(ProgramDir() + "Lorix.ini"), 24);
}

// "sane" has the length of "same", so sizes alone cannot decide, and "same and more" begins with
// it, so comparing up to the shorter end is not enough either.
TEST_F(FileHelpersTest, FilesAreEqualOnlyWithTheSameBytesAndLength)
{
    const std::string a = MakeFile(QStringLiteral("a.jpg"), "same");
    const std::string b = MakeFile(QStringLiteral("b.jpg"), "same");
    const std::string longer = MakeFile(QStringLiteral("c.jpg"), "same and more");
    const std::string other = MakeFile(QStringLiteral("d.jpg"), "sane");
    EXPECT_TRUE(FilesEqual(a, b));
    EXPECT_FALSE(FilesEqual(a, longer));
    EXPECT_FALSE(FilesEqual(a, other));
    EXPECT_FALSE(FilesEqual(a, StoredPath(m_dir.File(QStringLiteral("gone.jpg")))));
}

TEST_F(FileHelpersTest, MakesEveryFolderBeforeABackslash)
{
    const std::string base = StoredPath(m_dir.Path());
    // The 0x5C after 0x95 belongs to the character and does not separate folders. The closing
    // backslash is what makes y a folder to create.
    EXPECT_TRUE(MakeDirectoryPath(base + "\\x\\\x95\x5C\\y\\"));
    EXPECT_TRUE(QFileInfo(m_dir.File(QStringLiteral(u"x/表/y"))).isDir());
    EXPECT_TRUE(MakeDirectoryPath(base + "\\x"));  // exists as a folder
    const std::string file = MakeFile(QStringLiteral("f"), "x");
    EXPECT_FALSE(MakeDirectoryPath(file));          // exists, but is a file
    EXPECT_FALSE(MakeDirectoryPath(file + "\\sub\\"));
}

TEST_F(FileHelpersTest, ReadsTheJpegSizeFromItsFrameHeader)
{
    QImage picture(37, 21, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(m_dir.File(QStringLiteral("p.jpg")), "JPEG"));
    int width = 0, height = 0;
    ASSERT_TRUE(ReadJpegSize(StoredPath(m_dir.File(QStringLiteral("p.jpg"))), &width, &height));
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 21);
    // The literal is converted as a C string, so its final zero byte is dropped and the file ends
    // straight after FF E0, before any frame header.
    EXPECT_FALSE(ReadJpegSize(MakeFile(QStringLiteral("n.jpg"), "\xFF\xD8\xFF\xE0\x00"), &width, &height));
    EXPECT_FALSE(ReadJpegSize(MakeFile(QStringLiteral("png.jpg"), "\x89PNG...."), &width, &height));
}

TEST_F(FileHelpersTest, ReencodingReplacesTheDestinationWhole)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(m_dir.File(QStringLiteral("src.jpg")), "JPEG", 100));
    const std::string source = StoredPath(m_dir.File(QStringLiteral("src.jpg")));
    // Much longer than the new picture will be. If the old bytes were overwritten without
    // shortening the file, its length would stay at 200000.
    const std::string destination = MakeFile(QStringLiteral("dst.jpg"), QByteArray(200000, 'x'));
    LorixImage image;
    ASSERT_TRUE(ReencodeJpegFile(destination, source, &image, 10));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_LT(GetFileLength(destination), 200000);
    LorixImage reread;
    EXPECT_TRUE(reread.Load(NativePath(destination), kFormatJpg));
    EXPECT_FALSE(ReencodeJpegFile(destination, destination + "-missing", &image, 10));
}

}  // namespace
