// The CSV and text exports: the exact bytes of a small library, and a write that
// fails without touching the file it was meant to replace. The CSV import: which
// headers it takes, what each line changes, and the selection across its path sort.
#include "library/csv_transfer.h"

#include "tests/library/library_fixture.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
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

// Within a run the backup is trusted only for the library state it was written
// for: an edit, a file gone or changed on the disk, or another opening writes again.
TEST_F(CsvExportTest, TheBackupFollowsEveryChangeWithinARun)
{
    const std::string backup = ProgramDir() + "lorix_dat.csv";
    const int item = AddItem("a.jpg", 1000);
    auto backupHolds = [this](const char* title) {
        return ReadAll(File("lorix_dat.csv")).contains(QByteArray("a.jpg,") + title + ",");
    };
    Describe(item, "first", {}, 0, 0, "");
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    ASSERT_TRUE(backupHolds("first"));

    Describe(item, "second", {}, 0, 0, "");
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_TRUE(backupHolds("second")) << "an edit";

    ASSERT_TRUE(QFile::remove(File("lorix_dat.csv")));
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_TRUE(backupHolds("second")) << "a backup removed";

    WriteAll(File("lorix_dat.csv"), "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\n");
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_TRUE(backupHolds("second")) << "a backup cut short";

    ASSERT_TRUE(db->Close());
    OpenLibrary();
    Describe(0, "third", {}, 0, 0, "");
    ASSERT_TRUE(db->FlushDb());
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_TRUE(backupHolds("third")) << "another opening";
}

// A later run keeps the backup without building it only while the library holds what
// its files hold and the backup was written after every library file: a run killed
// between its save and its backup, or an edit of this run, writes it again.
TEST_F(CsvExportTest, ALaterRunKeepsOnlyABackupWrittenAfterTheLibrarysLastSave)
{
    const std::string backup = ProgramDir() + "lorix_dat.csv";
    Describe(AddItem("a.jpg", 1000), "saved", {}, 0, 0, "");
    ASSERT_TRUE(db->FlushDb());
    const QByteArray kept("FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\nkept,,,0,0,\r\n");
    auto backupWith = [this, &kept](const QDateTime& modified) {
        WriteAll(File("lorix_dat.csv"), kept);
        QFile file(File("lorix_dat.csv"));
        return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
    };
    const QDateTime saved = QFileInfo(File("lorix_idx.dat")).lastModified();

    Reopen();
    ASSERT_TRUE(backupWith(saved.addSecs(5)));
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_EQ(ReadAll(File("lorix_dat.csv")), kept) << "written after the save";

    for (const QDateTime& modified : {saved.addSecs(-5), saved}) {
        Reopen();
        ASSERT_TRUE(backupWith(modified));
        ASSERT_TRUE(WriteCsvBackup(*db, backup));
        EXPECT_TRUE(ReadAll(File("lorix_dat.csv")).contains("a.jpg,saved,"))
            << "written at " << modified.toString(Qt::ISODateWithMs).toStdString();
    }

    Reopen();
    ASSERT_TRUE(backupWith(saved.addSecs(5)));
    Describe(0, "edited", {}, 0, 0, "");
    ASSERT_TRUE(WriteCsvBackup(*db, backup));
    EXPECT_TRUE(ReadAll(File("lorix_dat.csv")).contains("a.jpg,edited,")) << "an edit of this run";
}

// A sticky note keeps its number: the listing jumps from 1/3 to 3/3. Dates are local.
TEST_F(CsvExportTest, TextListingNumbersEveryRecord)
{
    setenv("TZ", "JST-9", 1);
    tzset();
    Describe(AddItem("a\\x.jpg", 1110894330), "sea", {"blue", "\x8a\x43"}, 0, 0, "http://127.0.0.1/");
    AddNote("__LORIX_FUSEN_1");
    Describe(AddItem("b.jpg", 0), "", {}, 0, 0, "");
    ASSERT_TRUE(ExportText(*db, ProgramDir() + "out.txt"));
    const char expected[] =
        "Number: 1/3\r\nFullpath:a\\x.jpg\r\nURI: http://127.0.0.1/\r\nDate: 2005.03.15 22:45:30\r\n"
        "Title: sea\r\nKeywords: blue \x8a\x43 \r\n\r\n"
        "Number: 3/3\r\nFullpath:b.jpg\r\nURI: \r\nDate: 1970.01.01 09:00:00\r\nTitle: \r\nKeywords: \r\n\r\n";
    EXPECT_EQ(ReadAll(File("out.txt")), QByteArray(expected));
    unsetenv("TZ");
    tzset();
}

TEST_F(CsvExportTest, TextListingOfAnEmptyLibraryIsEmpty)
{
    ASSERT_TRUE(ExportText(*db, ProgramDir() + "out.txt"));
    EXPECT_TRUE(QFileInfo::exists(File("out.txt")));
    EXPECT_EQ(ReadAll(File("out.txt")), QByteArray());
}

class CsvImportTest : public CsvExportTest {
protected:
    void SetUp() override
    {
        CsvExportTest::SetUp();
        // The date order differs from the path order, so the import's sort moves them.
        int32_t time = 1000;
        for (const char* path : {"c.jpg", "A\\b.jpg", "a.jpg"})
            Describe(AddItem(path, time += 1000), "old", {"k"}, 0x01, 3, "");
    }

    CsvImportReport Import(const QByteArray& bytes)
    {
        WriteAll(File("in.csv"), bytes);
        return ImportCsv(*db, ProgramDir() + "in.csv", selection, [this](const std::string& t) { status.push_back(t); });
    }

    const PictureRecord& Item(const std::string& path) { return db->Record(db->FindPathLinear(path)); }

    std::vector<int> selection;
    std::vector<std::string> status;
};

struct HeaderCase {
    const char* header;
    const char* line;
    bool accepted;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << '"' << c.header << '"'; }
};
class CsvImportHeader : public CsvImportTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(CsvImportHeader, MustMatchByteForByte)
{
    const CsvImportReport report = Import(QByteArray(GetParam().header) + "\r\n" + GetParam().line + "\r\n");
    if (GetParam().accepted) {
        EXPECT_EQ(report.result, CsvImportResult::kDone);
        EXPECT_EQ(Item("a.jpg").title, "new");
        EXPECT_TRUE(prompts.messages.empty());
    } else {
        EXPECT_EQ(report.result, CsvImportResult::kBadHeader);
        EXPECT_EQ(Item("a.jpg").title, "old");
        EXPECT_EQ(prompts.messages, std::vector<std::string>{std::string("Read Header error\n") + GetParam().header});
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, CsvImportHeader, ::testing::Values(
    HeaderCase{"FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL", "a.jpg,new,x,2,9,", true},
    HeaderCase{"FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT", "a.jpg,new,x,2,9", true},
    HeaderCase{"FULLPATH,CAPTION,KEYWORDS", "a.jpg,new,x", true},
    HeaderCase{"FULLPATH, CAPTION, KEYWORDS", "a.jpg,new,x", false},
    HeaderCase{"fullpath,caption,keywords", "a.jpg,new,x", false},
    HeaderCase{"CAPTION,FULLPATH,KEYWORDS", "a.jpg,new,x", false},
    HeaderCase{"", "a.jpg,new,x", false}));

// Stars keep the lock bit and take the low three bits of the number; the open count
// is cut to 16 bits; blanks split keywords one by one; the URL column is never read.
TEST_F(CsvImportTest, FiveColumnsSetStarsAndOpenCounts)
{
    const CsvImportReport report = Import(
        "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\n"
        "a.jpg,one,x  y,9,65537,http://127.0.0.1/\r\n"
        "C.JPG,two,,6,x,\r\n"
        "a\\b.jpg,three,z,7,12,\r\n");
    EXPECT_EQ(report.updated, 3);
    EXPECT_EQ(Item("a.jpg").Stars(), 1);
    EXPECT_EQ(Item("a.jpg").entry.flags & 1, 1);
    EXPECT_EQ(Item("a.jpg").entry.openCount, 1);
    // The stored keyword list cannot hold an empty keyword: the one between the blanks goes.
    EXPECT_EQ(Item("a.jpg").keywords, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Item("a.jpg").url, "");
    EXPECT_EQ(Item("c.jpg").title, "two");  // a path differing only in case names the item
    EXPECT_EQ(Item("c.jpg").Stars(), 6);
    EXPECT_EQ(Item("c.jpg").entry.openCount, 0);
    EXPECT_TRUE(Item("c.jpg").keywords.empty());
    EXPECT_EQ(Item("A\\b.jpg").Stars(), 7);
    EXPECT_EQ(status.front(), "Importing CSV file(5)...");
    EXPECT_EQ(status.back(), "Finishing...");
}

// Numbers past the range of int (the sanitizer build stops at an overflow) keep
// their low bits as the stars, and the open count is cut to 16 bits.
TEST_F(CsvImportTest, NumbersBeyondIntAreHeldAtItsEnds)
{
    const CsvImportReport report = Import(
        "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\r\n"
        "a.jpg,one,,1954764117,99999999999\r\n"
        "C.JPG,two,,-99999999999,-1\r\n");
    EXPECT_EQ(report.updated, 2);
    EXPECT_EQ(Item("a.jpg").Stars(), 1954764117 & 7);
    EXPECT_EQ(Item("a.jpg").entry.openCount, uint16_t(INT_MAX));
    EXPECT_EQ(Item("c.jpg").Stars(), 0);
    EXPECT_EQ(Item("c.jpg").entry.openCount, 0xFFFF);
}

TEST_F(CsvImportTest, ThreeColumnsChangeOnlyCaptionAndKeywords)
{
    Import("FULLPATH,CAPTION,KEYWORDS\na.jpg,new,p q");
    EXPECT_EQ(Item("a.jpg").title, "new");  // the last line has no line end
    EXPECT_EQ(Item("a.jpg").keywords, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(Item("a.jpg").Stars(), 0);
    EXPECT_EQ(Item("a.jpg").entry.openCount, 3);
    EXPECT_EQ(status.front(), "Importing CSV file(3)...");
}

// Lines the header does not allow are left out, the rest of the file still counts.
TEST_F(CsvImportTest, LinesWithTooManyOrTooFewFieldsAreSkipped)
{
    const CsvImportReport report = Import(
        "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT\r\n"
        "a.jpg,many,k,1,1,http://x/\r\n"
        "a.jpg,few,k\r\n"
        "\r\n"
        "missing.jpg,none,k,1,1\r\n"
        "c.jpg,fine,k,1,1\r\n");
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(Item("a.jpg").title, "old");
    EXPECT_EQ(Item("c.jpg").title, "fine");
}

// What the export writes reads back whole: quotes, commas, a line end inside a caption.
TEST_F(CsvImportTest, ReadsItsOwnExportBack)
{
    Describe(db->FindPathLinear("a.jpg"), "say \"hi\", twice\r\nok", {"\x95\x5c", "b"}, 0x0A, 42, "");
    ASSERT_TRUE(ExportCsv(*db, ProgramDir() + "round.csv"));
    Describe(db->FindPathLinear("a.jpg"), "x", {}, 0, 0, "");
    const CsvImportReport report =
        ImportCsv(*db, ProgramDir() + "round.csv", selection, [](const std::string&) {});
    EXPECT_EQ(report.updated, 3);
    EXPECT_EQ(Item("a.jpg").title, "say \"hi\", twice\r\nok");
    EXPECT_EQ(Item("a.jpg").keywords, (std::vector<std::string>{"\x95\x5c", "b"}));
    EXPECT_EQ(Item("a.jpg").Stars(), 5);
    EXPECT_EQ(Item("a.jpg").entry.openCount, 42);
}

// The sort by path moves every record; the selection must still name the same items.
TEST_F(CsvImportTest, SelectionSurvivesThePathSort)
{
    db->SortByDate();
    selection = {db->FindPathLinear("c.jpg"), db->FindPathLinear("a.jpg")};
    Import("FULLPATH,CAPTION,KEYWORDS\r\n");
    std::vector<std::string> selected;
    for (int index : selection)
        selected.emplace_back(db->Record(index).path);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(db->CurrentSortKey(), kSortPath);
    EXPECT_TRUE(db->IsOrderStale());
}

TEST_F(CsvImportTest, MissingFileChangesNothing)
{
    const CsvImportReport report = ImportCsv(*db, ProgramDir() + "none.csv", selection, [](const std::string&) {});
    EXPECT_EQ(report.result, CsvImportResult::kUnreadable);
    EXPECT_EQ(Item("a.jpg").title, "old");
}


// A CSV file as spreadsheets on Linux save it, in UTF-8 (with or without the byte-order
// mark), comes in as the CP932 the library keeps, characters CP932 lacks as
// references; a CP932 file keeps its bytes. Either way the library reads back whole.
struct CsvEncodingCase {
    const char* name;
    std::string file;
    std::string caption;
    std::vector<std::string> keywords;
    friend void PrintTo(const CsvEncodingCase& c, std::ostream* os) { *os << c.name; }
};
class CsvImportEncoding : public CsvImportTest, public ::testing::WithParamInterface<CsvEncodingCase> {};

TEST_P(CsvImportEncoding, TextsComeInAsWrittenAndReadBackWhole)
{
    const CsvImportReport report = Import(QByteArray::fromStdString(GetParam().file));
    EXPECT_EQ(report.result, CsvImportResult::kDone);
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(Item("a.jpg").title, GetParam().caption);
    EXPECT_EQ(Item("a.jpg").keywords, GetParam().keywords);
    Reopen();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Item("a.jpg").title, GetParam().caption);
    EXPECT_EQ(Item("a.jpg").keywords, GetParam().keywords);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvImportEncoding, ::testing::Values(
    CsvEncodingCase{"Utf8", "FULLPATH,CAPTION,KEYWORDS\n" "a.jpg,\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E voil\xC3\xA0,cl\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC\n",
                    "\x93\xFA\x96\x7B\x8C\xEA voil&#224;", {"cl&#233;", "\x93\x8C\x8B\x9E"}},
    CsvEncodingCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,\"na\xC3\xAFve, \xE2\x82\xAC\",x\r\n",
                    "na&#239;ve, &#8364;", {"x"}},
    CsvEncodingCase{"Cp932", "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,\x93\xFA\x96\x7B &#224;,\xED\x40\x1B\r\n",
                    "\x93\xFA\x96\x7B &#224;", {"\xED\x40&#27;"}},
    // Every field's bytes are well-formed UTF-8 too ("ʲø", "н"); the file is CP932.
    CsvEncodingCase{"Cp932HalfWidthKana", "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,\xCA\xB2\xC3\xB8,\xD0\xBD \xCA\xB2\r\n",
                    "\xCA\xB2\xC3\xB8", {"\xD0\xBD", "\xCA\xB2"}},
    // Accented words and a field that alone would read as kana: the file decides.
    CsvEncodingCase{"Utf8AccentedLatin", "FULLPATH,CAPTION,KEYWORDS\n" "a.jpg,caf\xC3\xA9 cr\xC3\xA8me,\xC3\xA9t\xC3\xA9 \xC3\xB8\n",
                    "caf&#233; cr&#232;me", {"&#233;t&#233;", "&#248;"}}));

}  // namespace
