// The program started on a library whose last save was cut short after the index:
// its side files are still those of the save before. The user rates an item from
// the item menu and closes the program; started again, every item keeps the caption
// and keywords it had, and the rating is there too.
#include "app/main_frame.h"
#include "image/lorix_image.h"
#include "library/db_file_names.h"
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
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class CutShortSaveEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }
    void SetUp() override { PreparePictureWindowFolder(dir); }
    void TearDown() override { delete frame.data(); }

    static std::string Caption(const std::string& path) { return "caption of " + path; }

    // Five items saved whole, then a sixth whose save ended after the index.
    void MakeCutShortLibrary()
    {
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
        QByteArray jpeg;
        LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(jpeg, kFormatJpg, 90);
        const std::vector<uint8_t> payload(jpeg.begin(), jpeg.end());
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        std::map<std::string, QByteArray> earlier;
        for (int i = 0; i < 6; ++i) {
            if (i == 5) {
                ASSERT_TRUE(db.FlushDb());
                for (const char* name : {kKeywordFileName, kPathFileName, kUrlFileName, kTitleFileName, kColorFileName})
                    earlier[name] = ReadFile(name);
            }
            const std::string path = "u" + std::to_string(i) + ".url";
            QFile file(NativePath(ProgramDir() + "Favorites\\" + path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
            file.close();
            PictureRecord record;
            record.path = path;
            record.title = Caption(path);
            record.keywords = {"k" + std::to_string(i)};
            record.entry.kind = kKindFile;
            record.entry.time = 86400 * 400 + 60 * i;
            ASSERT_TRUE(db.Add(path, payload, record, 1, 1, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
        for (const auto& [name, bytes] : earlier) {
            QFile file(dir.File(QString::fromLatin1(name.c_str())));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
    }

    QByteArray ReadFile(const char* name) const
    {
        QFile file(dir.File(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QPoint CentreOf(int index)
    {
        picture->HitTestItem(0, 0);
        for (const HitRect& hit : picture->HitRects())
            if (hit.index == index)
                return QPoint(picture->FreeCamera().marginLeft + (hit.rect.left + hit.rect.right) / 2,
                              picture->ClientTop() + (hit.rect.top + hit.rect.bottom) / 2);
        ADD_FAILURE() << "record " << index << " is not drawn";
        return {};
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    PictureWnd* picture = nullptr;
};

TEST_F(CutShortSaveEndToEnd, CaptionsAndKeywordsOutliveTheCutAndTheNextRun)
{
    MakeCutShortLibrary();
    ASSERT_TRUE(StartMainFrame(frame, web, picture, QSize(900, 640), true));
    picture->repaint();
    const std::string ratedPath = "u0.url";
    const int rated = picture->Db().FindPathLinear(ratedPath);
    ASSERT_GE(rated, 0);
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(rated));
    ChooseFromNextMenu(frame, {QString::fromUtf8("評価"), QString::fromUtf8("★★★")});
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(rated));
    ASSERT_EQ(picture->Db().Record(rated).Stars(), 3);

    delete frame.data();
    ASSERT_TRUE(StartMainFrame(frame, web, picture, QSize(900, 640), true));
    ASSERT_EQ(picture->Db().Count(), 6);
    for (int i = 0; i < 5; ++i) {
        const std::string path = "u" + std::to_string(i) + ".url";
        const int index = picture->Db().FindPathLinear(path);
        ASSERT_GE(index, 0) << path;
        EXPECT_EQ(picture->Db().Record(index).title, Caption(path));
        EXPECT_EQ(picture->Db().Record(index).keywords, std::vector<std::string>{"k" + std::to_string(i)});
    }
    EXPECT_EQ(picture->Db().Record(picture->Db().FindPathLinear(ratedPath)).Stars(), 3);
}

}  // namespace
