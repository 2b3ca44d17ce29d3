// Deleting items as a user does: a right click on a selected item and a click on
// Delete in its menu. The files go to the desktop trash of the test's own data
// folder, where a slip can be undone; a locked item keeps its file and record.
#include "app/main_frame.h"
#include "image/lorix_image.h"
#include "library/db_format.h"
#include "library/picture_db.h"
#include "picture_view/picture_wnd.h"
#include "platform/native_path.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/picture_view/program_window.h"
#include "tests/support/fake_panes.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class DeleteItemsEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        PreparePictureWindowFolder(dir);
    }
    void TearDown() override
    {
        delete frame.data();
        qunsetenv("XDG_DATA_HOME");
    }

    // Shortcuts u0.url … u2.url with their records; u1.url is locked.
    void MakeLibrary()
    {
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
        QByteArray jpeg;
        LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(jpeg, kFormatJpg, 90);
        const std::vector<uint8_t> payload(jpeg.begin(), jpeg.end());
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        for (int i = 0; i < 3; ++i) {
            const std::string path = "u" + std::to_string(i) + ".url";
            QFile file(NativePath(ProgramDir() + "Favorites\\" + path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
            file.close();
            PictureRecord record;
            record.path = path;
            record.entry.kind = kKindFile;
            record.entry.time = 86400 * 400 + 60 * i;
            record.SetLocked(i == 1);
            ASSERT_TRUE(db.Add(path, payload, record, 1, 1, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
    }

    QPoint CentreOf(const std::string& path)
    {
        const int index = picture->Db().FindPathLinear(path);
        picture->HitTestItem(0, 0);
        for (const HitRect& hit : picture->HitRects())
            if (hit.index == index)
                return QPoint(picture->FreeCamera().marginLeft + (hit.rect.left + hit.rect.right) / 2,
                              picture->ClientTop() + (hit.rect.top + hit.rect.bottom) / 2);
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }

    bool InLibrary(const char* name) const { return QFile::exists(dir.File(QStringLiteral("Favorites/") + QLatin1String(name))); }
    bool InTrash(const QString& relative) const { return QFile::exists(QDir(data.path()).filePath(QStringLiteral("Trash/") + relative)); }

    QTemporaryDir data;
    TempProgramDir dir;
    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    PictureWnd* picture = nullptr;
};

TEST_F(DeleteItemsEndToEnd, ItemMenuDeleteMovesTheFilesToTheTrashAndKeepsALockedItem)
{
    MakeLibrary();
    ASSERT_TRUE(StartMainFrame(frame, web, picture, QSize(900, 640), true));
    picture->repaint();
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("u0.url"));
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf("u1.url"));
    ASSERT_EQ(picture->Selection().size(), 2u);

    ClickInNextMenu(frame, QString::fromUtf8("削除(&D)"));
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf("u0.url"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return picture->Db().FindPathLinear("u0.url") < 0; }));

    EXPECT_FALSE(InLibrary("u0.url"));
    EXPECT_TRUE(InTrash(QStringLiteral("files/u0.url")));
    EXPECT_TRUE(InTrash(QStringLiteral("info/u0.url.trashinfo")));
    EXPECT_TRUE(InLibrary("u1.url"));
    EXPECT_GE(picture->Db().FindPathLinear("u1.url"), 0);
    EXPECT_GE(picture->Db().FindPathLinear("u2.url"), 0);
    EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace
