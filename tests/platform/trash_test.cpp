/*
 * Moves a small file to the trash and checks what is on the disk afterwards. Before each test the
 * fixture points XDG_DATA_HOME and the current folder at temporary folders, and it undoes both
 * afterwards. A move that works leaves the file under Trash/files and a record under Trash/info;
 * one that fails must leave the file and its content in place. The parameterized tests add which
 * folders the move makes and with what modes.
 */
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <ostream>
#include <vector>

namespace {

// The desktop's data folder and the current folder are the test's own, so a file
// that went astray would be found.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && work.isValid() && current.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        kept = QDir::currentPath();
        QDir::setCurrent(current.path());
        QFile file(work.filePath(QStringLiteral("item.url")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the process has left the temporary
        // folder by the time that folder is deleted.
        QDir::setCurrent(kept);
        qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir data, work, current;
    QString kept;
};

TEST_F(TrashTest, AFileGoesToTheTrashOfTheDataFolder)
{
    EXPECT_TRUE(MoveToTrash(work.filePath(QStringLiteral("item.url"))));
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("item.url"))));
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("Trash/files/item.url"))));
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("Trash/info/item.url.trashinfo"))));
}

// Qt itself would report this move as done, with the file moved under the current folder.
TEST_F(TrashTest, ATrashThatCannotBeMadeLeavesTheFileWhereItWas)
{
    // A plain file in the trash folder's place makes creating anything below it fail with ENOTDIR,
    // even for root, whom missing write permission would not stop.
    QFile blocker(data.filePath(QStringLiteral("Trash")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString why;
    EXPECT_FALSE(MoveToTrash(work.filePath(QStringLiteral("item.url")), &why));
    // filePath only joins strings, so the expected text is the trash's path, a colon, a space and
    // the system's message.
    EXPECT_EQ(why.toStdString(), (data.filePath(QStringLiteral("Trash: ")) + qt_error_string(ENOTDIR)).toStdString());
    QFile file(work.filePath(QStringLiteral("item.url")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

// Permission bits without the file type: a folder's 040700 gives 0700. A failed stat gives -1,
// which matches no expected mode, so a missing folder fails the check too.
int ModeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

struct MissingCase {
    const char* name;
    const char* dataFolder;                // below the test's folder, the data folder
    std::vector<const char*> thereBefore;  // folders below the test's folder, mode 0755
    std::vector<const char*> made;         // folders the move makes, mode 0700
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

// A new account has no data folder yet; the trash's folders are made as the desktop's
// rules make them, the data folder too, and a folder that was there keeps its mode.
class TrashFoldersTest : public TrashTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(TrashFoldersTest, TheMissingFoldersAreMadeWithTheirModes)
{
    const MissingCase& c = GetParam();
    for (const char* folder : c.thereBefore) {
        ASSERT_TRUE(QDir(data.path()).mkpath(QLatin1String(folder)));
        // The mode mkpath gives depends on the umask: under 077 the folder would start at 0700 and
        // fail the 0755 check below.
        ASSERT_TRUE(QFile::setPermissions(data.filePath(QLatin1String(folder)),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }
    // Replaces the value from SetUp, which names a folder that already exists.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.filePath(QLatin1String(c.dataFolder))));

    QString why;
    ASSERT_TRUE(MoveToTrash(work.filePath(QStringLiteral("item.url")), &why)) << why.toStdString();
    const QDir trash(data.filePath(QLatin1String(c.dataFolder) + QStringLiteral("/Trash")));
    EXPECT_TRUE(QFileInfo(trash.filePath(QStringLiteral("files/item.url"))).isFile());
    EXPECT_TRUE(QFileInfo(trash.filePath(QStringLiteral("info/item.url.trashinfo"))).isFile());
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("item.url"))));
    for (const char* folder : c.made)
        EXPECT_EQ(ModeOf(data.filePath(QLatin1String(folder))), 0700) << folder;
    for (const char* folder : c.thereBefore)
        EXPECT_EQ(ModeOf(data.filePath(QLatin1String(folder))), 0755) << folder;
    EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// NoDataFolder starts with home alone, so the move makes five folders, .local among them. NoInfo
// starts with Trash and files at 0755, so only info is new at 0700.
INSTANTIATE_TEST_SUITE_P(Folders, TrashFoldersTest, ::testing::Values(
    MissingCase{"NoDataFolder", "home/.local/share", {"home"},
                {"home/.local", "home/.local/share", "home/.local/share/Trash", "home/.local/share/Trash/files",
                 "home/.local/share/Trash/info"}},
    MissingCase{"NoTrash", "share", {"share"}, {"share/Trash", "share/Trash/files", "share/Trash/info"}},
    MissingCase{"NoInfo", "share", {"share", "share/Trash", "share/Trash/files"}, {"share/Trash/info"}}));

}  // namespace
