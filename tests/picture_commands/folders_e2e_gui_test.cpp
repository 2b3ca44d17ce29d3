// The program's main window driven as a user drives it: a folder renamed from the
// folder pane's menu takes its items along on disk and in the library, and an item
// dragged onto a folder's label moves its file there. The folders a first start's
// import brought in show in the pane as soon as the import is done.
#include "common/ui_strings.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

class FoldersEndToEnd : public PictureFrameTest {
protected:
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (const char* folder : {"x\\a", "y", "to"})
            ASSERT_TRUE(QDir().mkpath(LibraryFile(folder)));
        int hour = 0;
        for (const char* path : {"x\\a\\1.jpg", "y\\2.jpg"})
            ASSERT_TRUE(AddItem(db, ItemRecord(path, 86400 * 400 + 3600 * hour++), ThumbnailJpeg()));
        ASSERT_TRUE(db.Close());
    }

    QPoint PointOver(const std::string& path)
    {
        picture->repaint();
        const int index = picture->Db().FindPathLinear(path);
        for (int y = picture->ClientTop(); y < picture->height(); y += 4)
            for (int x = picture->FreeCamera().marginLeft; x < picture->width(); x += 4)
                if (picture->HitTestItem(x, y) == index)
                    return {x, y};
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
};

TEST_F(FoldersEndToEnd, RenameFromThePaneMenuAndMoveByDraggingOntoAFolder)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());

    // On the library folder itself the rename entry is greyed.
    int renameEnabled = -1;
    auto* watch = new QTimer(frame);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, &renameEnabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (QAction* rename = FindAction(menu->actions(), "名前変更(&R)..."))
            renameEnabled = rename->isEnabled();
        watch->stop();
        menu->close();
    });
    watch->start();
    QTest::mouseClick(picture, Qt::RightButton, {}, FolderPoint("", 1));
    EXPECT_EQ(renameEnabled, 0);

    // Open x, then rename its folder a to b through the pane's menu and the name dialog.
    QTest::mouseClick(picture, Qt::LeftButton, {}, FolderPoint("x\\", 0));
    const QPoint folderA = FolderPoint("x\\a\\", 1);
    WhenDialogOpens([](QDialog* dialog) {
        QWidget* edit = dialog->focusWidget();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("b"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ChooseFromNextMenu({QString::fromUtf8("名前変更(&R)...")});
    QTest::mouseClick(picture, Qt::RightButton, {}, folderA);
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(LibraryFile("x\\b\\1.jpg")); }, kWaitMs))
        << "the item's file in the renamed folder";
    EXPECT_FALSE(QFileInfo::exists(LibraryFile("x\\a")));
    EXPECT_GE(picture->Db().FindPathLinear("x\\b\\1.jpg"), 0);
    EXPECT_LT(picture->Db().FindPathLinear("x\\a\\1.jpg"), 0);
    FolderPoint("x\\b\\", 1);  // the pane lists the new name

    // In the directory view a drag of an item always goes to a folder.
    ASSERT_EQ(picture->ViewMode(), kViewFolder);
    auto drag = [this](const QPoint& from, const QPoint& to) {
        QTest::mousePress(picture, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(picture, from + (to - from) * step / 10);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
    };
    // A folder's expander box takes no drop.
    drag(PointOver("y\\2.jpg"), FolderPoint("to\\", 0));
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62122)});
    EXPECT_TRUE(QFileInfo::exists(LibraryFile("y\\2.jpg")));
    drag(PointOver("y\\2.jpg"), FolderPoint("to\\", 1));

    EXPECT_TRUE(QFileInfo::exists(LibraryFile("to\\2.jpg")));
    EXPECT_FALSE(QFileInfo::exists(LibraryFile("y\\2.jpg")));
    EXPECT_GE(picture->Db().FindPathLinear("to\\2.jpg"), 0);
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

// A first start over the user's favourites: the library folder was empty when the pane
// was filled, and the import copies the favourites' folders in.
class FirstStartFolders : public FoldersEndToEnd {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        FoldersEndToEnd::SetUp();
    }
    void TearDown() override
    {
        FoldersEndToEnd::TearDown();
        qputenv("HOME", previousHome);
    }

    void StartWithFavourites(std::initializer_list<const char*> shortcuts)
    {
        ASSERT_TRUE(StartImportingFavourites(home.path(), shortcuts));
        ASSERT_EQ(picture->Db().Count(), int(shortcuts.size()));
    }

    // The folders the pane shows, from its own hit test of its rows.
    std::vector<std::string> ShownFolders()
    {
        picture->repaint();
        std::vector<std::string> shown;
        for (int y = picture->ClientTop(); y < picture->height(); ++y)
            for (int x = 0; x < picture->FreeCamera().marginLeft; x += 2) {
                const int code = picture->HitTestFolderPane(x, y);
                FolderNode node;
                if (code < 0 || !picture->Folders().GetNode(code / 2, node))
                    continue;
                if (shown.empty() || shown.back() != node.path)
                    shown.push_back(node.path);
                break;
            }
        return shown;
    }

    QTemporaryDir home;
    QByteArray previousHome;
};

TEST_F(FirstStartFolders, TheImportedFoldersShowWithoutAClick)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFavourites({"Top.url", "Deep/c.url", "News/d.url", "News/Inner/e.url"}));
    const std::string library = picture->Db().LibraryFolder();
    EXPECT_EQ(ShownFolders(), (std::vector<std::string>{library, library + "Deep\\", library + "News\\"}));

    // News has a folder of its own to open, and its label shows its items.
    QTest::mouseClick(picture, Qt::LeftButton, {}, FolderPoint("News\\", 0));
    EXPECT_EQ(ShownFolders(), (std::vector<std::string>{library, library + "Deep\\", library + "News\\",
                                                        library + "News\\Inner\\"}));
    QTest::mouseClick(picture, Qt::LeftButton, {}, FolderPoint("News\\", 1));
    ASSERT_EQ(picture->ViewMode(), kViewFolder);
    EXPECT_TRUE(Drawn(picture->Db().FindPathLinear("News\\d.url")));
    EXPECT_FALSE(Drawn(picture->Db().FindPathLinear("Deep\\c.url")));
}

}  // namespace
