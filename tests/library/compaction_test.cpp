// Compaction, flush failures, deletion, de-duplication and folder renames.
#include "library/le_bytes.h"
#include "tests/library/faulty_db_files.h"
#include "tests/library/library_fixture.h"

#include <map>

namespace {

// In each colour one channel stands far above the other two, so JPEG loss cannot change which one
// dominates.
constexpr RgbColor kRed{220, 30, 30};
constexpr RgbColor kGreen{30, 200, 30};
constexpr RgbColor kBlue{30, 30, 220};

// Gives each item a picture of its own colour, so that a record reading another item's carrier
// shows up by colour alone, without comparing JPEG bytes.
class CompactionTest : public LibraryTest {
protected:
    // a (red), b (replaced twice, ends blue), c (green): five carriers, three live.
    void MakeThreeItemsOneReplacedTwice()
    {
        AddItem("a.url", 1, kRed);
        AddItem("b.url", 2, kRed);
        AddItem("c.url", 3, kGreen);
        // Replacing record 1 appends a new carrier and leaves the old one in the data file: b's
        // red and green carriers end up dead and only the blue one is live. The record is fetched
        // anew each round and handed back, so the replacement keeps its texts.
        for (RgbColor color : {kGreen, kBlue}) {
            std::vector<uint8_t> jpeg = JpegOfColor(color);
            PictureRecord record;
            db->GetRecord(1, record);
            ASSERT_TRUE(db->Add("b.url", jpeg, record, 640, 480, 128, 128, 1, true));
        }
    }

    // Which colour channel dominates the decoded thumbnail: 0 blue, 1 green, 2 red.
    int Dominant(int index)
    {
        EXPECT_TRUE(db->LoadThumbnail(index));
        // The pictures are of one colour, so the first pixel speaks for the whole. Its bytes lie
        // in the order blue, green, red, which is why the result counts from blue.
        const ThumbnailBuffer& pixels = *db->Record(index).Thumbnail();
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (pixels[size_t(c)] > pixels[size_t(best)])
                best = c;
        return best;
    }

    // The library after reopening holds a, b and c with their own pictures.
    void ExpectWholeAfterReopen()
    {
        // Reading again from disk tests the offsets in the saved index, not those the running
        // library holds in memory.
        Reopen();
        ASSERT_EQ(db->Count(), 3);
        EXPECT_EQ(db->Record(0).path, "a.url");
        EXPECT_EQ(Dominant(0), 2);
        EXPECT_EQ(Dominant(1), 0);
        EXPECT_EQ(Dominant(2), 1);
    }

    // Walks the data file without the index, so dead carriers are listed too. The first carrier
    // starts at byte 256; each next one starts at the multiple of 16 at or after the end of the
    // one before: a carrier ending at 1001 is followed at 1008, one ending at 1008 at once.
    std::vector<std::string> CarrierNamesInFileOrder(const QByteArray& data)
    {
        std::vector<std::string> names;
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
        int64_t at = 256;
        while (at < data.size()) {
            names.push_back(ReadCarrierHeader(bytes + at).Name());
            at = RoundUpTo16(at + kCarrierHeaderSize + le::GetU32(bytes + at + 8));
        }
        // The walk must land exactly on the end of the file. A cut last carrier or missing padding
        // would leave it beyond.
        EXPECT_EQ(at, data.size());
        return names;
    }
};

TEST_F(CompactionTest, KeepsExactlyTheLiveCarriersInReverseOrder)
{
    MakeThreeItemsOneReplacedTwice();
    QByteArray before = ReadAll(File("lorix_dat.dat"));
    ASSERT_EQ(CarrierNamesInFileOrder(before).size(), 5u);
    std::vector<CompactionProgress> reports;
    ASSERT_TRUE(db->Compaction([&](const CompactionProgress& p) { reports.push_back(p); }, false));

    QByteArray after = ReadAll(File("lorix_dat.dat"));
    // The carriers are written from the last record to the first, while the records themselves
    // keep their order.
    EXPECT_EQ(CarrierNamesInFileOrder(after), (std::vector<std::string>{"c.url", "b.url", "a.url"}));
    // The size is worked out from the live records alone: 256 bytes, then each carrier with its
    // header and padding. A dead carrier left behind would make the file longer.
    int64_t expected = 256;
    for (int i = 0; i < 3; ++i)
        expected += RoundUpTo16(kCarrierHeaderSize + db->GetDataSize(i));
    EXPECT_EQ(after.size(), expected);
    // Neither the staged data file nor the commit record may outlast a finished compaction.
    EXPECT_FALSE(QFileInfo::exists(File("lorix_dat.dat.tmp")));
    EXPECT_FALSE(QFileInfo::exists(File("lorix_commit.dat")));
    EXPECT_EQ(db->CurrentSortKey(), kSortNone);
    ASSERT_FALSE(reports.empty());
    // The last report must cover all three records, and its byte count includes the leading 256
    // bytes and the padding, so it equals the file's size.
    EXPECT_EQ(reports.back().phase, 2);
    EXPECT_EQ(reports.back().done, 3);
    EXPECT_EQ(reports.back().written, uint64_t(after.size()));
    EXPECT_TRUE(prompts.messages.empty());
    ExpectWholeAfterReopen();
}

// One combination of item kind, file on disk and drop flag, with the expected outcome in kept.
// PrintTo makes a failure show the case's name instead of raw bytes.
struct DropCase {
    const char* name;
    uint8_t kind;
    bool fileExists;
    bool dropFlag;
    bool kept;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};
class DropTest : public CompactionTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DropsOnlyVanishedFilesWhenAsked)
{
    const DropCase& c = GetParam();
    AddItem("keep.url", 1);
    std::vector<uint8_t> payload = c.kind == kKindFusen ? MakeFusenPayload(FusenHeader{}, "note") : JpegOfColor(kBlue);
    // Added directly, so that the file under Favorites exists only where the case writes it below.
    ASSERT_TRUE(db->Add("gone.url", payload, MakeRecord("gone.url", 2, c.kind), 1, 1, 128, 128, -1, false));
    if (c.fileExists)
        WriteAll(dir.File(QStringLiteral("Favorites/gone.url")), "x");
    std::vector<CompactionProgress> reports;
    ASSERT_TRUE(db->Compaction([&](const CompactionProgress& p) { reports.push_back(p); }, c.dropFlag));
    EXPECT_EQ(db->Count(), c.kept ? 2 : 1);
    EXPECT_EQ(reports.back().dropped, c.kept ? 0 : 1);
    EXPECT_EQ(db->FindPathLinear("gone.url") >= 0, c.kept);
    // The count must hold on disk as well: a record dropped only in memory would come back here.
    Reopen();
    EXPECT_EQ(db->Count(), c.kept ? 2 : 1);
}

// A missing file drops a shortcut or a picture, but a note stays even with the flag set. With the
// flag clear, a vanished shortcut stays too.
INSTANTIATE_TEST_SUITE_P(Cases, DropTest, ::testing::Values(
    DropCase{"VanishedShortcut", kKindFile, false, true, false},
    DropCase{"VanishedPicture", kKindPicture, false, true, false},
    DropCase{"VanishedNote", kKindFusen, false, true, true},
    DropCase{"PresentShortcut", kKindFile, true, true, true},
    DropCase{"FlagClear", kKindFile, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault is a function run on the file layer after the library has opened, so that opening
// itself is not disturbed.
struct FaultCase {
    const char* name;
    std::function<void(FaultyDbFiles&)> arm;
    const char* message;  // shown by the failing step; empty for a UI string
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};
class CompactionFaultTest : public CompactionTest, public ::testing::WithParamInterface<FaultCase> {};

// A compaction that fails at some step must report it, stay open, remove its staged data file and
// go on reading the old one, both in the same run and after reopening.
TEST_P(CompactionFaultTest, LeavesTheLibraryWhole)
{
    MakeThreeItemsOneReplacedTwice();
    FaultyDbFiles files;
    Reopen(&files);
    // Messages from before the compaction would otherwise satisfy the checks below.
    prompts.messages.clear();
    GetParam().arm(files);
    EXPECT_FALSE(db->Compaction(nullptr, false));
    ASSERT_FALSE(prompts.messages.empty());
    if (*GetParam().message) {
        EXPECT_EQ(prompts.messages.back(), GetParam().message);
    }
    EXPECT_TRUE(db->IsOpen());
    EXPECT_FALSE(QFileInfo::exists(File("lorix_dat.dat.tmp")));
    EXPECT_EQ(Dominant(1), 0);  // still reads through its old offset
    // The library works through this very object, so the faults are cleared in place before it is
    // closed and opened again.
    files = FaultyDbFiles{};
    ExpectWholeAfterReopen();
}

// The faults strike the staged data file, the staged index, the commit record, and the rename that
// puts the new data file in place.
INSTANTIATE_TEST_SUITE_P(Faults, CompactionFaultTest, ::testing::Values(
    FaultCase{"CarrierWrite", [](FaultyDbFiles& f) { f.failWritesOf = "lorix_dat.dat.tmp"; f.writesBeforeFailure = 0; },
              ""},
    FaultCase{"IndexWrite", [](FaultyDbFiles& f) { f.failWritesOf = "lorix_idx.dat.tmp"; }, ""},
    FaultCase{"CommitRecord", [](FaultyDbFiles& f) { f.failCommitOf = "lorix_commit.dat"; }, ""},
    FaultCase{"RenameNewIn", [](FaultyDbFiles& f) { f.failRenameFrom = "lorix_dat.dat.tmp"; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Any file of the save that cannot be written keeps the whole save from happening:
// every file stays as the last save left it, and the failure is reported.
class FailedSaveTest : public CompactionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedSaveTest, IsReportedAndKeepsTheOldFiles)
{
    MakeThreeItemsOneReplacedTwice();
    // Saves first, so the bytes compared later are those of a complete save with three items.
    ASSERT_TRUE(db->FlushDb());
    std::map<QString, QByteArray> before;
    for (const char* name : {"lorix_idx.dat", "lorix_kwd.dat", "lorix_fnm.dat", "lorix_col.dat", "lorix_url.dat"})
        before[QString::fromLatin1(name)] = ReadAll(File(name));
    FaultyDbFiles files;
    Reopen(&files);
    // Armed only after the reopening, and on the staging name: the save writes to a .tmp file
    // first, so the real file is never the one being written.
    files.failWritesOf = std::string(GetParam()) + ".tmp";
    AddItem("d.url", 4);
    prompts.messages.clear();
    EXPECT_FALSE(db->FlushDb());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.icons[0], PromptIcon::kWarning);
    // The data file is not compared, because adding d.url has already appended a carrier to it
    // before any save.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(ReadAll(dir.File(name)), bytes) << name.toStdString();
    // Closing has to save d.url too, so it fails while the fault is still armed. Were the fault
    // cleared first, d.url could be written and the count below would be 4.
    EXPECT_FALSE(db->Close());
    files.failWritesOf.clear();
    OpenLibrary();
    EXPECT_EQ(db->Count(), 3);
}

// Test names may not contain a dot, so only the three letters after "lorix_" are used:
// "lorix_idx.dat" gives "idx".
INSTANTIATE_TEST_SUITE_P(Files, FailedSaveTest, ::testing::Values("lorix_idx.dat", "lorix_kwd.dat", "lorix_col.dat"),
                         [](const auto& info) { return std::string(info.param).substr(6, 3); });

// b's entry points past the file and b's carrier is cut off as well.
TEST_F(CompactionTest, UnreadableCarrierLeavesTheRecordWithoutThumbnail)
{
    AddItem("a.url", 1, kRed);
    // The data file's end before b is added; cutting the file back to this size later removes b's
    // carrier and leaves a's whole.
    const int64_t end = QFileInfo(File("lorix_dat.dat")).size();
    AddItem("b.url", 2, kGreen);
    // Closed before the files are altered, so that no later save overwrites the damage.
    db->Close();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    // Index entries are 64 bytes long and start at byte 256, so b's is at 320, and its first eight
    // bytes are the carrier offset. 1 << 30 is far beyond the end of this small file.
    le::PutI64(reinterpret_cast<uint8_t*>(index.data()) + 256 + 64, 1 << 30);
    WriteAll(File("lorix_idx.dat"), index);
    WriteAll(File("lorix_dat.dat"), ReadAll(File("lorix_dat.dat")).left(int(end)));
    OpenLibrary();
    EXPECT_TRUE(db->IsDamaged());
    // A carrier that cannot be read does not stop the compaction. It replaces the bad offset with
    // -1, which stands for no carrier.
    ASSERT_TRUE(db->Compaction(nullptr, false));
    EXPECT_EQ(prompts.messages.size(), 1u);  // the damage, once, at the opening
    EXPECT_EQ(db->Record(1).entry.carrierOffset, -1);
    EXPECT_EQ(db->GetDataSize(1), 0);
    prompts.messages.clear();
    Reopen();
    ASSERT_EQ(db->Count(), 2);
    EXPECT_EQ(Dominant(0), 2);
    // Loading still succeeds for a record without a carrier and yields a plain grey picture.
    ASSERT_TRUE(db->LoadThumbnail(1));
    EXPECT_EQ(db->Record(1).Thumbnail()->at(0), 128);  // grey, never a's picture
    // An offset of -1 is no longer damage, so neither the reopening nor another compaction has
    // anything to report.
    EXPECT_TRUE(db->Compaction(nullptr, false));
    EXPECT_TRUE(prompts.messages.empty());
}

// A damaged offset whose record's carrier is still whole in the data file: the
// record finds it again by its name.
TEST_F(CompactionTest, AnOffsetPastTheFileFindsTheRecordsOwnCarrier)
{
    AddItem("a.url", 1, kRed);
    AddItem("b.url", 2, kGreen);
    db->Close();
    QByteArray index = ReadAll(File("lorix_idx.dat"));
    // Only the index is altered here; b's carrier stays in the data file, which is what makes the
    // recovery possible.
    le::PutI64(reinterpret_cast<uint8_t*>(index.data()) + 256 + 64, 1 << 30);
    WriteAll(File("lorix_idx.dat"), index);
    OpenLibrary();
    EXPECT_TRUE(db->IsDamaged());
    EXPECT_EQ(db->RecoveredRecords(), 1);
    // The damage is still reported once, although nothing was lost.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Dominant(1), 1);
    // The compaction saves the recovered offset, so the next opening finds a sound index and has
    // no need to search.
    ASSERT_TRUE(db->Compaction(nullptr, false));
    prompts.messages.clear();
    Reopen();
    EXPECT_FALSE(db->IsDamaged());
    EXPECT_EQ(Dominant(0), 2);
    EXPECT_EQ(Dominant(1), 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CompactionTest, ReplacePathPrefixKeepsSubFolders)
{
    for (const char* path : {"old\\x.url", "old\\sub\\y.url", "other\\x.url", "older\\z.url"})
        AddItem(path, 1);
    // The prefix matches whatever its case, so "Old\\" also takes "old\\x.url". Its closing
    // backslash keeps "older\\z.url" out, and what follows the prefix is kept: "old\\sub\\y.url"
    // becomes "new\\sub\\y.url".
    db->ReplacePathPrefix("Old\\", "new\\", nullptr);
    std::vector<std::string> paths;
    for (int i = 0; i < db->Count(); ++i)
        paths.emplace_back(db->Record(i).path);
    EXPECT_EQ(paths, (std::vector<std::string>{"new\\x.url", "new\\sub\\y.url", "other\\x.url", "older\\z.url"}));
    EXPECT_EQ(db->Record(1).FolderPart(), "new\\sub\\");
    // Full paths are taken in their library-relative form; the carriers carry the names.
    db->ReplacePathPrefix(db->LibraryFolder() + "new\\sub\\", db->LibraryFolder() + "deep\\", nullptr);
    // The library is let go before its file of paths is removed, so that it cannot write the file
    // again. The next opening then has only the names in the carriers, which shows that the
    // renames reached them.
    db.reset();
    QFile::remove(File("lorix_fnm.dat"));
    OpenLibrary();
    std::string path;
    db->SortByPathWithProgress(nullptr);
    for (const char* expected : {"deep\\y.url", "new\\x.url", "older\\z.url", "other\\x.url"})
        EXPECT_GE(db->FindByPath(expected), 0) << expected;
}

TEST_F(CompactionTest, DeleteAndDuplicateRemovalKeepTheThumbnailCountExact)
{
    // "A.URL" differs from "a.url" only in case, so it counts as a duplicate.
    for (const char* path : {"a.url", "A.URL", "b.url", "c.url", "d.url"})
        AddItem(path, 1);
    for (int i = 0; i < 5; ++i)
        db->LoadThumbnail(i);
    EXPECT_EQ(db->LoadedThumbnailCount(), 5);
    db->SortByPath();
    // Sorted, the two forms of a.url take places 0 and 1 and b.url place 2, so c.url is at 3.
    // Deleting it moves d.url down to 3 and leaves four records, which makes index 4 invalid
    // below.
    EXPECT_TRUE(db->DeleteRecord(3));  // c.url
    EXPECT_TRUE(db->IsOrderStale());
    EXPECT_EQ(db->Record(3).path, "d.url");
    EXPECT_FALSE(db->DeleteRecord(4));
    EXPECT_FALSE(db->DeleteRecord(-1));
    db->RemoveDuplicateNames();
    ASSERT_EQ(db->Count(), 3);
    EXPECT_EQ(db->Record(0).path, "a.url");
    EXPECT_EQ(db->Record(1).path, "b.url");
    // Five thumbnails were loaded; the deleted record and the removed duplicate each take one off
    // the count.
    EXPECT_EQ(db->LoadedThumbnailCount(), 3);
}

}  // namespace

namespace {

// An edit made after the close's compaction has committed the files: the close must
// still write it, however little it changed.
struct LateEditCase {
    const char* name;
    std::function<void(PictureDb&)> edit;
    std::function<void(const PictureDb&)> check;  // on the library opened again
    friend void PrintTo(const LateEditCase& c, std::ostream* os) { *os << c.name; }
};

// Changes a copy and hands it back through SetRecord, the way the library learns of the edit. A
// failed ASSERT here leaves only this helper, not the test that called it.
void EditRecord(PictureDb& db, int index, const std::function<void(PictureRecord&)>& change)
{
    PictureRecord record;
    ASSERT_TRUE(db.GetRecord(index, record));
    change(record);
    db.SetRecord(index, record);
}

class LateEditTest : public CompactionTest, public ::testing::WithParamInterface<LateEditCase> {};

TEST_P(LateEditTest, ReachesTheDiskAtClose)
{
    for (const char* path : {"a.url", "b.url", "c.url"})
        AddItem(path, 1);
    // Sorting here and again after reopening gives the indices in the cases the same meaning on
    // both sides: 0 is a.url, 1 is b.url, 2 is c.url.
    db->SortByPath();
    // The files are up to date after this, so if the close writes nothing, the edit below is lost
    // and the check fails.
    ASSERT_TRUE(db->Compaction(nullptr, true));
    GetParam().edit(*db);
    ASSERT_TRUE(db->Close());
    OpenLibrary();
    db->SortByPath();
    GetParam().check(*db);
}

// Each case makes one kind of change. The renamed path "d.url" still sorts last, so it is found at
// index 2 again. The histogram case writes through the reference GetHistogram returns and calls no
// setter, so handing out that reference must be enough for the close to save.
INSTANTIATE_TEST_SUITE_P(Edits, LateEditTest, ::testing::Values(
    LateEditCase{"title", [](PictureDb& db) { EditRecord(db, 1, [](PictureRecord& r) { r.title = "late"; }); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(1).title, "late"); }},
    LateEditCase{"keywords", [](PictureDb& db) { EditRecord(db, 1, [](PictureRecord& r) { r.keywords = {"K"}; }); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(1).keywords, std::vector<std::string>{"K"}); }},
    LateEditCase{"stars", [](PictureDb& db) { EditRecord(db, 2, [](PictureRecord& r) { r.SetStars(4); }); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(2).Stars(), 4); }},
    LateEditCase{"url", [](PictureDb& db) { EditRecord(db, 0, [](PictureRecord& r) { r.url = "http://x/"; }); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(0).url, "http://x/"); }},
    LateEditCase{"open rank", [](PictureDb& db) { db.UpdateOpenRank(2, false); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(2).entry.openCount, 1); }},
    LateEditCase{"path", [](PictureDb& db) { db.SetPath(2, "d.url"); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(2).path, "d.url"); }},
    LateEditCase{"delete", [](PictureDb& db) { db.DeleteRecord(0); },
                 [](const PictureDb& db) { EXPECT_EQ(db.Count(), 2); }},
    LateEditCase{"add", [](PictureDb& db) {
                     // Index -1 without replacing adds a fourth item. Its carrier goes into the
                     // data file at once, but its index entry is saved only by the close.
                     db.Add("e.url", JpegOfColor({1, 2, 3}), MakeRecord("e.url", 5), 640, 480, 128, 128, -1, false);
                 },
                 [](const PictureDb& db) { EXPECT_EQ(db.Count(), 4); }},
    LateEditCase{"histogram", [](PictureDb& db) { db.GetHistogram(1).bins[0] = 77; },
                 [](const PictureDb& db) { EXPECT_EQ(db.Record(1).histogram.bins[0], 77); }}));

}  // namespace
