// The CSV export: the exact bytes of a small library, and a write that fails
// without touching the file it was meant to replace.
#include "library/csv_transfer.h"

#include "tests/library/library_fixture.h"

#include <csignal>
#include <sys/resource.h>

namespace {

class CsvExportTest : public LibraryTest {
protected:
    void Describe(int index, const std::string& title, std::vector<std::string> keywords, uint8_t flags,
                  uint16_t openCount, const std::string& url)
    {
        PictureRecord record;
        ASSERT_TRUE(db->GetRecord(index, record));
        record.title = title;
        record.keywords = std::move(keywords);
        record.entry.flags = flags;
        record.entry.openCount = openCount;
        record.url = url;
        db->SetRecord(index, record);
    }

    void AddNote(const std::string& name)
    {
        ASSERT_TRUE(db->Add(name, MakeFusenPayload(FusenHeader{}, "note"), MakeRecord(name, 1000, kKindFusen), 0, 0,
                            0, 0, -1, false));
    }

    QStringList Entries() const
    {
        return QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Items come in the library's order, not sorted; the older, longer backup is
// replaced whole; CP932 bytes (a trail byte 0x5C in the path) pass untouched.
TEST_F(CsvExportTest, WritesTheLibraryByteForByte)
{
    Describe(AddItem("b\\\x95\x5c.jpg", 1000), "Tokyo, night", {"cat", "dog", "bird"}, 0xFB, 65535,
             "http://127.0.0.1/a");
    AddNote("__LORIX_FUSEN_1");
    Describe(AddItem("a.jpg", 2000), "say \"hi\"", {}, 0x04, 0, "");
    Describe(AddItem("c.jpg", 3000), "\x93\xfa\x96\x7b", {"\x8c\x8e"}, 0x00, 7, "http://127.0.0.1/?q=a,b");
    WriteAll(File("lorix_dat.csv"), QByteArray(4000, 'x'));

    ASSERT_TRUE(ExportCsv(*db, ProgramDir() + "lorix_dat.csv"));
    const char expected[] =
        "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\n"
        "b\\\x95\x5c.jpg,\"Tokyo, night\",cat dog bird,5,65535,http://127.0.0.1/a\r\n"
        "a.jpg,\"say \"\"hi\"\"\",,2,0,\r\n"
        "c.jpg,\x93\xfa\x96\x7b,\x8c\x8e,0,7,\"http://127.0.0.1/?q=a,b\"\r\n";
    EXPECT_EQ(ReadAll(File("lorix_dat.csv")), QByteArray(expected));
}

TEST_F(CsvExportTest, LibraryOfStickyNotesOnlyGivesTheHeaderAlone)
{
    AddNote("__LORIX_FUSEN_1");
    ASSERT_TRUE(ExportCsv(*db, ProgramDir() + "out.csv"));
    EXPECT_EQ(ReadAll(File("out.csv")), QByteArray("FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\n"));
}

TEST_F(CsvExportTest, TargetThatIsAFolderFailsAndLeavesNothingBehind)
{
    AddItem("a.jpg", 1000);
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("lorix_dat.csv")));
    const QStringList before = Entries();
    EXPECT_FALSE(ExportCsv(*db, ProgramDir() + "lorix_dat.csv"));
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(QFileInfo(File("lorix_dat.csv")).isDir());
}

// A disk that fills up in the middle of the file must leave the last backup as it
// was: the file-size limit makes the write fail after the first few kilobytes of a
// file of some 70 kilobytes.
TEST_F(CsvExportTest, WriteFailingHalfwayKeepsTheOldBackup)
{
    for (int i = 0; i < 300; ++i)
        AddItem("folder\\" + std::string(200, 'p') + std::to_string(i) + ".jpg", 1000 + i, {200, 40, 40}, false);
    const QByteArray old("FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\nold.jpg,,,0,0,\r\n");
    WriteAll(File("lorix_dat.csv"), old);
    const QStringList before = Entries();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool exported = ExportCsv(*db, ProgramDir() + "lorix_dat.csv");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadAll(File("lorix_dat.csv")), old);
    EXPECT_EQ(Entries(), before);
}

}  // namespace
