// The program started on a library whose last save was cut short after the index:
// its side files are still those of the save before. The user rates an item from
// the item menu and closes the program; started again, every item keeps the caption
// and keywords it had, and the rating is there too.
#include "library/db_file_names.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/numbered_name.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class CutShortSaveEndToEnd : public PictureFrameTest {
protected:
    static std::string Caption(const std::string& path) { return "caption of " + path; }

    // Five items saved whole, then a sixth whose save ended after the index.
    void MakeCutShortLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        std::map<std::string, QByteArray> earlier;
        for (int i = 0; i < 6; ++i) {
            if (i == 5) {
                ASSERT_TRUE(db.FlushDb());
                for (const char* name : {kKeywordFileName, kPathFileName, kUrlFileName, kTitleFileName, kColorFileName})
                    earlier[name] = ProgramFile(name);
            }
            const std::string path = NumberedName("u", i, ".url");
            PictureRecord record = ItemRecord(path, 86400 * 400 + 60 * i);
            record.title = Caption(path);
            record.keywords = {NumberedName("k", i)};
            ASSERT_TRUE(AddItem(db, record, Shortcut()));
        }
        ASSERT_TRUE(db.Close());
        for (const auto& [name, bytes] : earlier) {
            QFile file(dir.File(QString::fromLatin1(name.c_str())));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
    }
};

TEST_F(CutShortSaveEndToEnd, CaptionsAndKeywordsOutliveTheCutAndTheNextRun)
{
    MakeCutShortLibrary();
    ASSERT_TRUE(StartProgram());
    picture->repaint();
    const std::string ratedPath = "u0.url";
    const int rated = picture->Db().FindPathLinear(ratedPath);
    ASSERT_GE(rated, 0);
    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(rated));
    ChooseFromNextMenu({QString::fromUtf8("評価"), QString::fromUtf8("★★★")});
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(rated));
    ASSERT_EQ(picture->Db().Record(rated).Stars(), 3);

    CloseProgram();
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(picture->Db().Count(), 6);
    for (int i = 0; i < 5; ++i) {
        const std::string path = NumberedName("u", i, ".url");
        const int index = picture->Db().FindPathLinear(path);
        ASSERT_GE(index, 0) << path;
        EXPECT_EQ(picture->Db().Record(index).title, Caption(path));
        EXPECT_EQ(picture->Db().Record(index).keywords, std::vector<std::string>{NumberedName("k", i)});
    }
    EXPECT_EQ(picture->Db().Record(picture->Db().FindPathLinear(ratedPath)).Stars(), 3);
}

}  // namespace
