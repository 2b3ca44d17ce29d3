// The main frame's caption names the item clicked last: it follows that item through
// an edit in its properties and is gone with the item, as a user sees the title bar.
#include "platform/dialog_builder.h"
#include "resources/resource_ids.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the program on a library of two shortcuts, a.url and b.url, with a private data folder
// for the trash. The test then works through mouse clicks and menus and reads the outcome from the
// window title and the database.
class ItemTitleEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        // Deleted files go to the trash of the test's own data folder.
        ASSERT_TRUE(data.isValid());
        // The variable belongs to the whole process, so it is set before the program starts and
        // taken back in TearDown.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        PictureFrameTest::SetUp();
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (const auto& [path, title] : {std::pair{"a.url", "Old caption"}, std::pair{"b.url", "Other item"}}) {
            // b.url is dated 60 seconds after a.url, so the two never tie on time.
            PictureRecord record = ItemRecord(path, path[0] == 'a' ? 86400 * 400 : 86400 * 400 + 60);
            record.title = title;
            ASSERT_TRUE(AddItem(db, record, Shortcut()));
        }
        ASSERT_TRUE(db.Close());
        ASSERT_TRUE(StartProgram());
        picture->repaint();
    }

    void TearDown() override
    {
        PictureFrameTest::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    QString Title() const { return frame->windowTitle(); }

    QTemporaryDir data;
};

TEST_F(ItemTitleEndToEnd, FollowsTheItemThroughItsPropertiesAndLeavesWithIt)
{
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("a.url"));
    ASSERT_TRUE(Title().contains(QStringLiteral("Old caption"))) << Title().toStdString();

    // The dialog and menu answers are registered before the click that brings them up, since they
    // act on the next one to open. Selecting all first makes the typed text replace the old title
    // instead of adding to it.
    WhenDialogOpens([](QDialog* dialog) {
        auto* title = qobject_cast<QLineEdit*>(ControlById(dialog, kUrlPropertiesTitle));
        ASSERT_NE(title, nullptr);
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("New caption"));
        QTest::mouseClick(ControlById(dialog, kIdOk), Qt::LeftButton);
    });
    ClickInNextMenu(frame, QString::fromUtf8("プロパティ..."));
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf("a.url"));
    ASSERT_TRUE(WaitFor([this] { return Title().contains(QStringLiteral("New caption")); }))
        << Title().toStdString();
    EXPECT_FALSE(Title().contains(QStringLiteral("Old caption")));

    ClickInNextMenu(frame, QString::fromUtf8("削除(&D)"));
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf("a.url"));
    // A negative index means the path is no longer in the database.
    ASSERT_TRUE(WaitFor([this] { return picture->Db().FindPathLinear("a.url") < 0; }));
    EXPECT_FALSE(Title().contains(QStringLiteral("New caption"))) << Title().toStdString();
    EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace
