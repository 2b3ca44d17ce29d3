// Files whose names another system wrote in its own code page: listed under the letters
// their names read as, and copied by the bytes of their names.
#include "platform/outside_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr time_t kTime = 1234567890;

class OutsideFilesTest : public ::testing::Test {
protected:
    // A file at the raw path below the folder, dated kTime.
    QByteArray WriteRaw(const QByteArray& relative, const QByteArray& bytes)
    {
        const QByteArray path = Raw() + '/' + relative;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << path.toStdString();
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
        const struct timespec times[2] = {{kTime, 0}, {kTime, 0}};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
        return path;
    }

    void MakeRawFolder(const QByteArray& relative) { ASSERT_EQ(::mkdir((Raw() + '/' + relative).constData(), 0755), 0); }

    QByteArray Raw() const { return QFile::encodeName(source.path()); }

    static QStringList Relatives(const std::vector<OutsideFile>& files)
    {
        QStringList names;
        for (const OutsideFile& file : files)
            names << file.relative;
        return names;
    }

    QTemporaryDir source;
    QTemporaryDir target;
};

// Every entry but the folders is listed, so that what is not copied can be named; a
// link to a folder is not followed, and a folder below that cannot be read is listed as such.
TEST_F(OutsideFilesTest, ListsEveryEntryUnderTheLettersItsNameReadsAsWithWhatItIs)
{
    WriteRaw("\x93\xFA\x96\x7B\x8C\xEA.url", "a");
    WriteRaw("Fran\xE7" "ais.url", "b");
    WriteRaw(".hidden.url", "c");
    MakeRawFolder("\x83\x5C\x83\x74\x83\x67");
    WriteRaw("\x83\x5C\x83\x74\x83\x67/na\xEFve.url", "d");
    ASSERT_EQ(::symlink(Raw().constData(), (Raw() + "/loop").constData()), 0);  // back into its own tree
    ASSERT_EQ(::symlink((Raw() + "/gone").constData(), (Raw() + "/dangling.url").constData()), 0);
    ASSERT_EQ(::mkfifo((Raw() + "/pipe.url").constData(), 0644), 0);
    MakeRawFolder("closed");
    WriteRaw("closed/e.url", "e");
    ASSERT_EQ(::chmod((Raw() + "/closed").constData(), 0), 0);
    const bool unreadable = ::access((Raw() + "/closed/e.url").constData(), F_OK) != 0;  // not so for root

    std::vector<OutsideFile> files;
    ASSERT_TRUE(ListOutsideFiles(source.path(), &files));
    ::chmod((Raw() + "/closed").constData(), 0755);
    std::map<QString, OutsideFile::Kind> kinds;
    for (const OutsideFile& file : files) {
        kinds[file.relative] = file.kind;
        if (file.kind == OutsideFile::Kind::kFile) {
            EXPECT_EQ(::access(file.path.constData(), R_OK), 0) << file.path.toStdString();
        }
    }
    using Kind = OutsideFile::Kind;
    std::map<QString, OutsideFile::Kind> expected{
        {QStringLiteral(".hidden.url"), Kind::kFile},
        {QString::fromUtf8("Fran\u00E7ais.url"), Kind::kFile},
        {QString::fromUtf8("\u30BD\u30D5\u30C8/na\u00EFve.url"), Kind::kFile},
        {QString::fromUtf8("\u65E5\u672C\u8A9E.url"), Kind::kFile},
        {QStringLiteral("loop"), Kind::kLinkToFolder},
        {QStringLiteral("dangling.url"), Kind::kLinkToNothing},
        {QStringLiteral("pipe.url"), Kind::kNoFile},
    };
    if (unreadable)
        expected[QStringLiteral("closed")] = Kind::kUnreadableFolder;
    else
        expected[QStringLiteral("closed/e.url")] = Kind::kFile;
    EXPECT_EQ(kinds, expected);
    EXPECT_FALSE(ListOutsideFiles(source.filePath(QStringLiteral("none")), &files));
}

TEST_F(OutsideFilesTest, CopiesTheBytesAndTheTimeUnderTheNameItIsGiven)
{
    const QByteArray source = WriteRaw("caf\xE9.url", "[InternetShortcut]\r\nURL=http://h/\r\n");
    const QString copy = target.filePath(QString::fromUtf8("caf\u00E9.url"));
    ASSERT_TRUE(CopyOutsideFile(source, copy));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[InternetShortcut]\r\nURL=http://h/\r\n"));
    EXPECT_EQ(QFileInfo(copy).lastModified().toSecsSinceEpoch(), kTime);
}

// A read-only copy an earlier import made is replaced; a source that cannot be read
// leaves the copy there as it was.
TEST_F(OutsideFilesTest, ReplacesAnEarlierCopyOnlyWithAWholeOne)
{
    const QString copy = target.filePath(QStringLiteral("a.url"));
    const QByteArray source = WriteRaw("a\xE9.url", "new");
    QFile old(copy);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner));
    ASSERT_TRUE(CopyOutsideFile(source, copy));
    QFile replaced(copy);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("new"));

    EXPECT_FALSE(CopyOutsideFile(Raw() + "/gone\xE9.url", copy));
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.url")});
}

}  // namespace
