// Deleting items as a user does: a right click on a selected item and a click on
// Delete in its menu. The files go to the desktop trash of the test's own data
// folder, where a slip can be undone; a locked item keeps its file and record.
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/numbered_name.h"
#include "tests/support/wait_for_value.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
