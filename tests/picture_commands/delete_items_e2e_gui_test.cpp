// Deleting items as a user does: a right click on a selected item and a click on
// Delete in its menu. The files go to the desktop trash of the test's own data
// folder, where a slip can be undone; a locked item keeps its file and record. On a
// new account the trash and the data folder it lies in are made on the way, and a
// trash that cannot be made is named in the message.
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/numbered_name.h"
#include "tests/support/wait_for_value.h"
#include "platform/codepage.h"
#include "platform/resources.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

class DeleteItemsEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        PictureFrameTest::SetUp();
    }
    void TearDown() override
    {
        PictureFrameTest::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    // Shortcuts u0.url … u2.url with their records; u1.url is locked.
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (int i = 0; i < 3; ++i) {
            PictureRecord record = ItemRecord(NumberedName("u", i, ".url"), 86400 * 400 + 60 * i);
            record.SetLocked(i == 1);
            ASSERT_TRUE(AddItem(db, record, Shortcut()));
        }
        ASSERT_TRUE(db.Close());
    }

    bool InLibrary(const char* name) const { return QFile::exists(dir.File(QStringLiteral("Favorites/") + QLatin1String(name))); }
    bool InTrash(const QString& relative) const { return QFile::exists(QDir(data.path()).filePath(QStringLiteral("Trash/") + relative)); }

    QTemporaryDir data;
};

TEST_F(DeleteItemsEndToEnd, ItemMenuDeleteMovesTheFilesToTheTrashAndKeepsALockedItem)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    picture->repaint();
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("u0.url"));
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf("u1.url"));
    ASSERT_EQ(picture->Selection().size(), 2u);

    ClickInNextMenu(frame, QString::fromUtf8("削除(&D)"));
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf("u0.url"));
    ASSERT_TRUE(WaitFor([this] { return picture->Db().FindPathLinear("u0.url") < 0; }));

    EXPECT_FALSE(InLibrary("u0.url"));
    EXPECT_TRUE(InTrash(QStringLiteral("files/u0.url")));
    EXPECT_TRUE(InTrash(QStringLiteral("info/u0.url.trashinfo")));
    EXPECT_TRUE(InLibrary("u1.url"));
    EXPECT_GE(picture->Db().FindPathLinear("u1.url"), 0);
    EXPECT_GE(picture->Db().FindPathLinear("u2.url"), 0);
    EXPECT_TRUE(prompts.Messages().empty());
}

struct NewAccountCase {
    const char* name;
    const char* blocker;  // a file below the home where the data folder's parent belongs; null for none
    friend void PrintTo(const NewAccountCase& c, std::ostream* os) { *os << c.name; }
};

// A new account: a home folder holding the user's favourites and nothing else, so no
// "~/.local/share" yet. The first start imports the favourites, and the user deletes one
// before anything else.
class NewAccountDelete : public PictureFrameTest, public ::testing::WithParamInterface<NewAccountCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QByteArray());
        PictureFrameTest::SetUp();
    }
    void TearDown() override
    {
        PictureFrameTest::TearDown();
        qputenv("HOME", previousHome);
    }

    void StartWithImportedFavourites()
    {
        if (GetParam().blocker) {
            QFile blocker(home.filePath(QLatin1String(GetParam().blocker)));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(StartImportingFavourites(home.path(), {"site.url", "other.url"}));
        ASSERT_EQ(prompts.Messages().size(), 2u);
        ASSERT_GE(picture->Db().FindPathLinear("site.url"), 0);
        ASSERT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share"))));
    }

    void DeleteFromItemMenu(const std::string& path)
    {
        picture->repaint();
        QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(path));
        ASSERT_EQ(picture->Selection().size(), 1u);
        ClickInNextMenu(frame, QString::fromUtf8("削除(&D)"));
        QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(path));
    }

    static int ModeOf(const QString& path)
    {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    QTemporaryDir home;
    QByteArray previousHome;
};

TEST_P(NewAccountDelete, DeleteMakesTheTrashOrSaysWhyItCannot)
{
    ASSERT_NO_FATAL_FAILURE(StartWithImportedFavourites());
    ASSERT_NO_FATAL_FAILURE(DeleteFromItemMenu("site.url"));
    const QString file = LibraryFile("site.url");
    if (!GetParam().blocker) {
        ASSERT_TRUE(WaitFor([this] { return picture->Db().FindPathLinear("site.url") < 0; }));
        EXPECT_FALSE(QFileInfo::exists(file));
        const QDir trash(home.filePath(QStringLiteral(".local/share/Trash")));
        EXPECT_TRUE(QFileInfo(trash.filePath(QStringLiteral("files/site.url"))).isFile());
        EXPECT_TRUE(QFileInfo(trash.filePath(QStringLiteral("info/site.url.trashinfo"))).isFile());
        for (const char* folder : {".local", ".local/share", ".local/share/Trash", ".local/share/Trash/files",
                                   ".local/share/Trash/info"})
            EXPECT_EQ(ModeOf(home.filePath(QLatin1String(folder))), 0700) << folder;
        EXPECT_EQ(prompts.Messages().size(), 2u) << prompts.Messages().back();
        return;
    }
    ASSERT_TRUE(WaitFor([this] { return prompts.Messages().size() == 3; }));
    const QString reason = home.filePath(QLatin1String(GetParam().blocker)) + QStringLiteral(": ") + qt_error_string(ENOTDIR);
    EXPECT_EQ(prompts.Messages().back(),
              CurrentResources().String(63314) + ToCp932(file) + "\n    " + ToCp932(reason) + "\n");
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_GE(picture->Db().FindPathLinear("site.url"), 0);
}

INSTANTIATE_TEST_SUITE_P(Homes, NewAccountDelete, ::testing::Values(
    NewAccountCase{"NoDataFolderYet", nullptr},
    NewAccountCase{"AFileWhereTheDataFolderBelongs", ".local"}));

}  // namespace
