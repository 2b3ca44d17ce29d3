#include "library/capture_file.h"

#include "tests/library/library_fixture.h"

#include <QDir>

namespace {

class CaptureFileTest : public LibraryTest {
protected:
    const std::string folder = ProgramDir() + "ScreenShots\\";
};

// Two shortcuts of one name in different folders save two captures; a name no other item
// has, and a file outside the library, keep the plain name.
TEST_F(CaptureFileTest, ANameAnotherItemHasGetsANameOfTheItemsOwn)
{
    for (const char* path : {"News\\a.url", "Deep\\a.url", "Top.url", "Deep\\b.jpg"})
        AddItem(path, 1000);
    const std::string library = db->LibraryFolder();
    EXPECT_EQ(CaptureFileToSave(*db, library + "Top.url", folder), folder + "Top.jpg");
    EXPECT_EQ(CaptureFileToSave(*db, library + "Deep\\b.jpg", folder), folder + "b.jpg");
    EXPECT_EQ(CaptureFileToSave(*db, ProgramDir() + "Elsewhere\\a.url", folder), folder + "a.jpg");
    const std::string news = CaptureFileToSave(*db, library + "News\\a.url", folder);
    const std::string deep = CaptureFileToSave(*db, library + "Deep\\a.url", folder);
    EXPECT_NE(news, deep);
    for (const std::string& own : {news, deep}) {
        EXPECT_EQ(own.rfind(folder + "a~", 0), 0u) << own;
        EXPECT_EQ(own.substr(own.size() - 4), ".jpg") << own;
    }
}

// A capture saved under the plain name before is shown until the item has one of its own.
TEST_F(CaptureFileTest, TheItemsOwnCaptureIsShownWhereItExistsElseThePlainOne)
{
    AddItem("News\\a.url", 1000);
    AddItem("Deep\\a.url", 1000);
    const std::string own = CaptureFileToSave(*db, db->LibraryFolder() + "News\\a.url", folder);
    std::string shown;
    ASSERT_TRUE(CaptureFileOf("News\\a.url", folder, &shown));
    EXPECT_EQ(shown, folder + "a.jpg");
    ASSERT_TRUE(QDir().mkpath(NativePath(folder)));
    WriteAll(NativePath(own), "jpeg");
    ASSERT_TRUE(CaptureFileOf("News\\a.url", folder, &shown));
    EXPECT_EQ(shown, own);
    ASSERT_TRUE(CaptureFileOf("Deep\\a.url", folder, &shown));
    EXPECT_EQ(shown, folder + "a.jpg");
    EXPECT_FALSE(CaptureFileOf("notes\\README", folder, &shown));
}

}  // namespace
