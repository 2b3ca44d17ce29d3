// A close on a real full disk: the user hears once that the disk is full and where,
// and the save before stays whole, with nothing staged left behind.
#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"

namespace {

TEST_F(LibraryTest, ACloseOnAFullDiskSaysSoAndKeepsTheSaveBefore)
{
    db.reset();
    SmallDisk disk(dir.Path(), 256 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error()
                     << "); the import's fault test covers the message through the file layer";
    InstallBuiltInResources();
    LoadUiStrings();
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    OpenLibrary();
    for (const char* path : {"a.url", "b.url", "c.url"})
        AddItem(path, 1000);
    ASSERT_TRUE(db->FlushDb());
    disk.FillLeaving(16 * 1024);
    PictureRecord record;
    ASSERT_TRUE(db->GetRecord(0, record));
    // Longer than Qt's write buffer and than the room left: the disk cuts the write
    // itself short, which Qt does not report as an error.
    record.title = std::string(40000, 'x');
    db->SetRecord(0, record);
    prompts.messages.clear();
    EXPECT_FALSE(db->Close());

    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string diskFull = UiString(63174);
    EXPECT_EQ(prompts.messages[0].substr(0, diskFull.find('%')), diskFull.substr(0, diskFull.find('%')))
        << prompts.messages[0];
    EXPECT_NE(prompts.messages[0].find(ToCp932(dir.Path())), std::string::npos) << prompts.messages[0];
    const QStringList left = QDir(dir.Path()).entryList({QStringLiteral("*.tmp"), QStringLiteral("lorix_commit.dat")});
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("ballast"))));
    OpenLibrary();
    EXPECT_EQ(db->Count(), 3);
    EXPECT_TRUE(db->GetRecord(0, record));
    EXPECT_EQ(record.title, "");
    EXPECT_FALSE(db->IsDamaged());
}

}  // namespace
