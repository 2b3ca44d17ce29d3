// Opening a library: the magic test, damaged index files and side files that do
// not match the index.
#include "library/le_bytes.h"
#include "platform/codepage.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/numbered_name.h"

#include <map>

namespace {

struct MagicCase {
    const char* magic;
    bool accepted;
    friend void PrintTo(const MagicCase& c, std::ostream* os) { case_name::PrintText(c.magic, os); }
};
class MagicTest : public LibraryTest, public ::testing::WithParamInterface<MagicCase> {};

// Another magic is damage like a cut index: the index is copied aside as it was, and
// the records come back from their carriers with their texts; the data file, which
// lost nothing, keeps every carrier and is not copied.
TEST_P(MagicTest, OnlyTheExactMagicIsAccepted)
{
    for (const char* path : {"a.url", "b.url"}) {
        PictureRecord record;
        db->GetRecord(AddItem(path, 10), record);
        record.title = std::string("caption of ") + path;
        db->SetRecord(db->Count() - 1, record);
    }
    db->Close();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    index.replace(0, 7, GetParam().magic);
    WriteAll(File("lorix_idx.dat"), index);
    QByteArray data = ReadAll(File("lorix_dat.dat"));

    OpenLibrary();
    EXPECT_EQ(ReadAll(File("lorix_dat.dat")), data);
    ASSERT_EQ(db->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        std::string title;
        EXPECT_TRUE(db->GetTitle(i, title));
        EXPECT_EQ(title, "caption of " + db->Record(i).path.Str());
        EXPECT_TRUE(db->LoadThumbnail(i));
    }
    if (GetParam().accepted) {
        EXPECT_TRUE(prompts.messages.empty());
        return;
    }
    EXPECT_TRUE(db->IsOpen());
    EXPECT_TRUE(db->IsDamaged());
    EXPECT_EQ(prompts.messages.size(), 1u);
    ASSERT_EQ(db->DamageCopies().size(), 1u);
    EXPECT_EQ(ReadAll(NativePath(db->DamageCopies()[0])), index);
    db->Close();
    EXPECT_EQ(QFileInfo(File("lorix_idx.dat")).size(), kDbHeaderSize + 2 * kIndexEntrySize);
    EXPECT_EQ(ReadAll(File("lorix_dat.dat")), data);
    OpenLibrary();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_EQ(db->Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Magics, MagicTest,
                         ::testing::Values(MagicCase{"LORI001", true}, MagicCase{"lori001", false},
                                           MagicCase{"LORI002", false}, MagicCase{"LORI011", false}));

// Keeps two complete records out of three and checks they come back whole.
class DamagedIndexTest : public LibraryTest {
protected:
    void MakeThreeRecords()
    {
        for (int i = 0; i < 3; ++i) {
            int index = AddItem("item" + std::to_string(i) + ".url", 100 + i);
            PictureRecord record;
            db->GetRecord(index, record);
            record.title = "caption " + std::to_string(i);
            record.keywords = {"k" + std::to_string(i), "shared"};
            db->SetRecord(index, record);
        }
        db->Close();
    }

    void ExpectWhole(int count)
    {
        ASSERT_EQ(db->Count(), count);
        for (int i = 0; i < count; ++i) {
            std::string text;
            EXPECT_TRUE(db->GetTitle(i, text));
            EXPECT_EQ(text, "caption " + std::to_string(i));
            EXPECT_TRUE(db->GetKeywordText(i, text));
            EXPECT_EQ(text, NumberedName("k", i, " shared"));
            EXPECT_TRUE(db->LoadThumbnail(i));
            EXPECT_GT(db->Record(i).Thumbnail()->at(2), 150);  // red, not the grey of a failed decode
        }
    }
};

// The complete entries are read as they are; the record of the cut one is rebuilt
// from its carrier, with its texts from the side files.
TEST_F(DamagedIndexTest, TruncatedIndexKeepsTheCompleteEntriesAndRebuildsTheRest)
{
    MakeThreeRecords();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    WriteAll(File("lorix_idx.dat"), index.left(256 + 64 * 2 + 30));
    OpenLibrary();
    ExpectWhole(3);
    EXPECT_EQ(db->RecoveredRecords(), 1);
    EXPECT_EQ(db->UnrecoveredRecords(), 0);
}

TEST_F(DamagedIndexTest, HugeCountIsBoundedByTheFileSize)
{
    MakeThreeRecords();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    le::PutU32(reinterpret_cast<uint8_t*>(index.data()) + 12, 0xFFFFFFF0u);
    WriteAll(File("lorix_idx.dat"), index);
    OpenLibrary();
    ExpectWhole(3);
}

struct DamageCase {
    const char* name;
    void (*damage)(QByteArray& index, QByteArray& data);
    int damagedRecords;
    int recordsKept;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryDamageTest : public DamagedIndexTest, public ::testing::WithParamInterface<DamageCase> {};

// Whatever disagrees, the files as they were are copied aside before anything can
// rewrite them (the data file only where it lost carriers), the user hears of it
// once, and the records that remain read without a message per record; the next
// opening finds an agreeing library.
TEST_P(LibraryDamageTest, CopiesTheDamagedFilesAsideAndReportsOnce)
{
    MakeThreeRecords();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    QByteArray data = ReadAll(File("lorix_dat.dat"));
    GetParam().damage(index, data);
    WriteAll(File("lorix_idx.dat"), index);
    WriteAll(File("lorix_dat.dat"), data);

    OpenLibrary();
    EXPECT_TRUE(db->IsDamaged());
    EXPECT_EQ(db->DamagedRecords(), GetParam().damagedRecords);
    const bool dataDamaged = std::string_view(GetParam().name).starts_with("DataFile");
    ASSERT_EQ(db->DamageCopies().size(), dataDamaged ? 2u : 1u);
    EXPECT_EQ(ReadAll(NativePath(db->DamageCopies()[0])), index);
    if (dataDamaged) {
        EXPECT_EQ(ReadAll(NativePath(db->DamageCopies()[1])), data);
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find(ToCp932(NativePath(db->DamageCopies().back()))), std::string::npos)
        << prompts.messages[0];
    ASSERT_EQ(db->Count(), GetParam().recordsKept);
    for (int i = 0; i < db->Count(); ++i)
        EXPECT_TRUE(db->LoadThumbnail(i));
    EXPECT_TRUE(db->Compaction(nullptr, false));
    EXPECT_EQ(prompts.messages.size(), 1u);

    db->Close();
    OpenLibrary();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_EQ(db->Count(), GetParam().recordsKept);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, LibraryDamageTest, ::testing::Values(
    DamageCase{"IndexCutAtItsHeader", [](QByteArray& index, QByteArray&) { index.truncate(256); }, 3, 3},
    DamageCase{"IndexCutInsideAnEntry", [](QByteArray& index, QByteArray&) { index.truncate(256 + 64 + 30); }, 2, 3},
    DamageCase{"FirstEntryOffsetFlipped",
               [](QByteArray& index, QByteArray&) {
                   index[8] = char(~index[8]);
                   index[9] = char(~index[9]);
               },
               3, 3},
    // A wrong count alone loses no record: every entry is read as it is.
    DamageCase{"CountFlipped", [](QByteArray& index, QByteArray&) { index[12] = char(~index[12]); }, 0, 3},
    // Entries past a count gone too low are not read: their records are rebuilt.
    DamageCase{"CountBelowTheEntries", [](QByteArray& index, QByteArray&) { index[12] = 1; }, 2, 3},
    DamageCase{"DataFileEmpty", [](QByteArray&, QByteArray& data) { data.clear(); }, 3, 3},
    DamageCase{"DataFileCutInsideItsHeader", [](QByteArray&, QByteArray& data) { data.truncate(200); }, 3, 3}));

// A carrier inside the file whose bytes are not a carrier is found only when it is
// read: the compaction counts it, copies the files aside and keeps the record.
TEST_F(DamagedIndexTest, UnreadableCarrierFoundByTheCompactionIsReportedOnce)
{
    MakeThreeRecords();
    OpenLibrary();
    const int64_t offset = db->Record(1).entry.carrierOffset;
    db->Close();
    QByteArray data = ReadAll(File("lorix_dat.dat"));
    data[int(offset)] = 'X';
    WriteAll(File("lorix_dat.dat"), data);

    OpenLibrary();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_TRUE(db->Compaction(nullptr, false));
    EXPECT_TRUE(db->IsDamaged());
    EXPECT_EQ(db->DamagedRecords(), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    ASSERT_EQ(db->DamageCopies().size(), 2u);
    EXPECT_EQ(ReadAll(NativePath(db->DamageCopies()[1])), data);
    EXPECT_EQ(db->Count(), 3);
}

// After a failed open nothing in memory is the library: no write may replace it.
TEST_F(LibraryTest, ALibraryThatDidNotOpenIsNeverWritten)
{
    AddItem("a.url", 1);
    db->Close();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    WriteAll(File("lorix_idx.dat"), index.left(10));
    const QByteArray cut = ReadAll(File("lorix_idx.dat"));
    // Without its data file a damaged index cannot be recovered: the library does not open.
    ASSERT_TRUE(QFile::remove(File("lorix_dat.dat")));
    db = std::make_unique<PictureDb>();
    db->SetDbFolder(ProgramDir());
    ASSERT_FALSE(db->Connect());
    EXPECT_FALSE(db->FlushDb());
    EXPECT_FALSE(db->RecreateDataFile());
    EXPECT_FALSE(db->Compaction(nullptr, true));
    db.reset();
    EXPECT_EQ(ReadAll(File("lorix_idx.dat")), cut);
    EXPECT_FALSE(QFile::exists(File("lorix_dat.dat")));
}

// Damaged files that could not be copied aside are all that is left of what the
// damage took: the run writes nothing over them, not even at its close.
TEST_F(LibraryTest, DamagedFilesThatCouldNotBeCopiedAsideAreNeverWrittenOver)
{
    struct NoCopies : DbFiles {
        std::unique_ptr<DbFile> BeginReplace(const std::string& path) override
        {
            return path.find(".damaged-") == std::string::npos ? DbFiles::BeginReplace(path) : nullptr;
        }
    } files;
    PictureRecord record;
    db->GetRecord(AddItem("a.url", 1), record);
    record.title = "kept";
    db->SetRecord(0, record);
    db->Close();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    index[3] = 'X';
    WriteAll(File("lorix_idx.dat"), index);
    std::map<QString, QByteArray> before;
    for (const QString& name : QDir(dir.Path()).entryList({QStringLiteral("lorix_*")}, QDir::Files))
        before[name] = ReadAll(dir.File(name));

    OpenLibrary(&files);
    EXPECT_TRUE(db->IsDamaged());
    EXPECT_TRUE(db->DamageCopies().empty());
    EXPECT_FALSE(db->MayCompact());
    EXPECT_FALSE(db->FlushDb());
    EXPECT_FALSE(db->Close());
    std::map<QString, QByteArray> after;
    for (const QString& name : QDir(dir.Path()).entryList({QStringLiteral("lorix_*")}, QDir::Files))
        after[name] = ReadAll(dir.File(name));
    EXPECT_EQ(after, before);
    db.reset();
}

// Side files of the save before (a run ended between the index and its side files)
// reach the records whose carriers name the paths the paths file gives them, in
// whatever order the index holds them now.
TEST_F(LibraryTest, SideFilesOfAnEarlierSaveReachTheRecordsTheirPathsName)
{
    for (int i = 0; i < 10; ++i) {
        int index = AddItem("p" + std::to_string(i) + ".url", i);
        PictureRecord record;
        db->GetRecord(index, record);
        record.title = "t" + std::to_string(i);
        record.keywords = {"k" + std::to_string(i)};
        db->SetRecord(index, record);
    }
    db->UpdateColorDistances(nullptr, nullptr, 0, false);
    ASSERT_TRUE(db->FlushDb());
    QByteArray sideFiles[5];
    const char* names[5] = {"lorix_kwd.dat", "lorix_fnm.dat", "lorix_url.dat", "lorix_ttl.dat", "lorix_col.dat"};
    for (int i = 0; i < 5; ++i)
        sideFiles[i] = ReadAll(File(names[i]));
    AddItem("p10.url", 10);
    db.reset();  // closing sorts by path (p0 p1 p10 p2 ...): the side files of 10 beside an index of 11
    for (int i = 0; i < 5; ++i)
        WriteAll(File(names[i]), sideFiles[i]);
    // Only an earlier version, which kept no record of what it wrote, ended so.
    QFile::remove(File("lorix_sum.dat"));

    OpenLibrary();
    ASSERT_EQ(db->Count(), 11);
    for (int i = 0; i < 11; ++i) {
        std::string path;
        ASSERT_TRUE(db->GetPath(i, path));
        const std::string number = path.substr(1, path.size() - 5);
        const PictureRecord& record = db->Record(i);
        if (number == "10") {
            EXPECT_TRUE(record.title.empty());
            EXPECT_TRUE(record.keywords.empty());
            EXPECT_TRUE(record.histogram.IsAbsent());
            continue;
        }
        EXPECT_EQ(record.title, "t" + number);
        EXPECT_EQ(record.keywords, std::vector<std::string>{"k" + number});
        EXPECT_FALSE(record.histogram.IsAbsent()) << path;
    }
}

TEST_F(LibraryTest, PathsComeBackFromCarrierNamesWithoutThePathFile)
{
    AddItem("Trips\\2005\\beach.url", 5);
    AddItem("note.url", 6);
    db->Close();
    // A library of a version that kept neither the paths file nor a record of what it wrote.
    QFile::remove(File("lorix_fnm.dat"));
    QFile::remove(File("lorix_sum.dat"));
    OpenLibrary();
    std::string path;
    ASSERT_TRUE(db->GetPath(1, path));  // in path order since the close
    EXPECT_EQ(path, "Trips\\2005\\beach.url");
    EXPECT_EQ(db->Record(1).FolderPart(), "Trips\\2005\\");
    EXPECT_EQ(db->Record(1).FilePart(), "beach.url");
    EXPECT_EQ(db->FindPathLinear("note.url"), -1);  // not filled yet: only on request
    db->SortByPathWithProgress(nullptr);
    EXPECT_EQ(db->FindPathLinear("note.url"), 0);
}

TEST_F(LibraryTest, CloseTwiceDoesNothingTheSecondTime)
{
    AddItem("a.url", 1);
    EXPECT_TRUE(db->Close());
    EXPECT_FALSE(db->Close());
    EXPECT_EQ(db->Count(), 0);
}

TEST(MakeFavoritesRelative, CutsTheLibraryFolderIgnoringCase)
{
    PictureDb db;
    db.SetDbFolder("E:\\App\\");
    std::string path = "E:\\App\\favorites\\A\\b.jpg";
    EXPECT_TRUE(db.MakeFavoritesRelative(path));
    EXPECT_EQ(path, "A\\b.jpg");
    path = "D:\\x.jpg";
    EXPECT_FALSE(db.MakeFavoritesRelative(path));
    EXPECT_EQ(path, "D:\\x.jpg");
}

}  // namespace
