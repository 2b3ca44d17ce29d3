#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    QFile blocker(data.filePath(QStringLiteral("Trash")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(MoveToTrash(work.filePath(QStringLiteral("item.url"))));
    QFile file(work.filePath(QStringLiteral("item.url")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
