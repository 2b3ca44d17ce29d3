// A close on a real full disk: the user hears once that the disk is full and where,
// and the save before stays whole, with nothing staged left behind.
#include "common/ui_strings.h"
#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "library/maintenance_tools.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/library/faulty_db_files.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"
#include "tests/support/case_name.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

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

// A close whose save fails at a step that gives no cause of its own (here the renames):
// on a disk without the room a save needs, the user hears once that the disk is full;
// with room, once that the library could not be saved at the close. Never twice.
TEST_F(LibraryTest, AFailedCloseIsToldOnceAndAFullDiskAsSuch)
{
    struct Row {
        const char* name;
        int64_t leftFree;  // -1: the disk is not filled
        int message;
    };
    for (const Row& row : {Row{"full disk", 16 * 1024, 63174}, Row{"room on the disk", -1, 62243}}) {
        SCOPED_TRACE(row.name);
        db.reset();
        SmallDisk disk(dir.Path(), 256 * 1024);
        if (!disk.IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
        InstallBuiltInResources();
        LoadUiStrings();
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        FaultyDbFiles files;
        OpenLibrary(&files);
        for (const char* path : {"a.url", "b.url", "c.url"})
            AddItem(path, 1000);
        ASSERT_TRUE(db->FlushDb());
        if (row.leftFree >= 0)
            disk.FillLeaving(row.leftFree);
        PictureRecord record;
        ASSERT_TRUE(db->GetRecord(0, record));
        record.title = "changed";
        db->SetRecord(0, record);
        files.failRenameTo = ".dat";
        prompts.messages.clear();
        db->SortByPath();
        db->HoldSaveFailures(true);
        db->Compaction(nullptr, true);
        db->HoldSaveFailures(false);
        EXPECT_FALSE(db->Close());

        ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back();
        const std::string expected = UiString(row.message);
        EXPECT_EQ(prompts.messages[0].substr(0, expected.find('%')), expected.substr(0, expected.find('%')))
            << prompts.messages[0];
        db.reset();
    }
}

// A compaction the disk has no room for keeps the old data file and saves the records,
// but reclaims nothing and drops no item of a vanished file: its end says it could not
// compact, in place of the sizes of a compaction done.
TEST_F(LibraryTest, ACompactionWithoutRoomForTheNewDataFileSaysItCouldNot)
{
    db.reset();
    SmallDisk disk(dir.Path(), 4 * 1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
    InstallBuiltInResources();
    LoadUiStrings();
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    OpenLibrary();
    // Thumbnails of a real capture's size: the new data file outgrows the room left,
    // while the records still fit.
    std::vector<uint8_t> jpeg = JpegOfColor({40, 90, 200});
    jpeg.resize(60000, 0);
    for (const std::string path : {"a.url", "b.url", "c.url", "d.url", "e.url", "f.url", "gone.url"}) {
        if (path != "gone.url")
            WriteAll(dir.File(QStringLiteral("Favorites/") + QString::fromStdString(path)), "[InternetShortcut]\r\n");
        ASSERT_TRUE(db->Add(path, jpeg, MakeRecord(path, 1000), 640, 480, 128, 128, -1, false));
    }
    ASSERT_TRUE(db->FlushDb());
    ASSERT_TRUE(db->DeleteRecord(db->FindPathLinear("c.url")));
    const QString dataPath = dir.File(QStringLiteral("lorix_dat.dat"));
    const QByteArray data = ReadAll(dataPath);
    disk.FillLeaving(data.size() / 2);

    std::vector<CompactionReport> reports;
    EXPECT_TRUE(db->Compaction(
        [&](const CompactionProgress& progress) {
            if (CompactionReportDue(progress))
                reports.push_back(MakeCompactionReport(progress, true));
        },
        true)) << "the records are saved";
    ASSERT_FALSE(reports.empty());
    const std::string noRoom = UiString(kCompactionNoRoomString);
    EXPECT_EQ(reports.back().text.substr(0, noRoom.find('%')), noRoom.substr(0, noRoom.find('%')))
        << reports.back().text;
    EXPECT_EQ(ReadAll(dataPath), data);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    Reopen();
    EXPECT_EQ(db->Count(), 6) << "the deletion is saved, the item of the vanished file kept";
    EXPECT_GE(db->FindPathLinear("gone.url"), 0);
}

// A damaged library on a disk of its own, opened, given one new caption and closed as
// the program does. Only what is damaged is set aside: one byte of one index entry
// changed copies the index alone; where the disk has no room for a damaged data file's
// copy that is said once, the new caption is saved all the same and the next start is
// quiet; with the index gone and the data file cut to its header, every item whose
// file is there comes back with its texts.
struct DiskDamage {
    std::string name;
    std::function<void(const QString& folder, SmallDisk& disk)> apply;
    bool indexCopied = true;
    bool dataCopied = false;
    bool noRoomForData = false;
    friend void PrintTo(const DiskDamage& d, std::ostream* os) { *os << d.name; }
};

class DamageOnASmallDiskTest : public ::testing::TestWithParam<DiskDamage> {
protected:
    static constexpr int kItems = 25;
    static constexpr int64_t kDiskBytes = 16 * 1024 * 1024;

    static std::string Path(int i) { return "item" + std::to_string(i) + ".url"; }
    static std::string Caption(int i) { return "caption " + std::to_string(i); }

    void SetUp() override
    {
        disk = std::make_unique<SmallDisk>(dir.Path(), kDiskBytes);
        if (!disk->IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
        InstallBuiltInResources();
        LoadUiStrings();
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (int i = 0; i < kItems; ++i) {
            WriteAll(dir.File(QStringLiteral("Favorites/") + QString::fromStdString(Path(i))), "[InternetShortcut]\r\n");
            PictureRecord record = MakeRecord(Path(i), 1000 + i);
            record.title = Caption(i);
            record.keywords.Add("k" + std::to_string(i));
            // Thumbnails of a real capture's size: the data file outgrows the room left.
            std::vector<uint8_t> jpeg = JpegOfColor({uint8_t(10 * i), 90, 200});
            jpeg.resize(60000, 0);
            ASSERT_TRUE(db.Add(Path(i), jpeg, record, 640, 480, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
        RunThePictureWindowOnce();
        ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    }

    QStringList Copies(const char* name) const
    {
        return QDir(dir.Path()).entryList({QString::fromLatin1(name) + QStringLiteral(".damaged-*")});
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
    std::unique_ptr<SmallDisk> disk;
};

TEST_P(DamageOnASmallDiskTest, SetsAsideOnlyWhatIsDamagedAndGoesOnSaving)
{
    const QByteArray index = ReadAll(dir.File(QStringLiteral("lorix_idx.dat")));
    GetParam().apply(dir.Path(), *disk);
    const QByteArray data = ReadAll(dir.File(QStringLiteral("lorix_dat.dat")));
    RunThePictureWindowOnce([](PictureDb& db) {
        PictureRecord record;
        const int at = db.FindPathLinear(Path(7));
        ASSERT_TRUE(db.GetRecord(at, record));
        record.title = "changed in the damaged run";
        db.SetRecord(at, record);
    });

    ASSERT_EQ(prompts.messages.size(), 1u) << "the damage is told once";
    const std::string& message = prompts.messages[0];
    EXPECT_EQ(Copies("lorix_idx.dat").size(), GetParam().indexCopied ? 1 : 0) << message;
    EXPECT_EQ(Copies("lorix_dat.dat").size(), GetParam().dataCopied ? 1 : 0) << message;
    if (GetParam().dataCopied) {
        EXPECT_EQ(ReadAll(dir.File(Copies("lorix_dat.dat")[0])), data);
    }
    const std::string noRoom = UiString(63197).substr(2, 20);
    EXPECT_EQ(message.find(noRoom) != std::string::npos, GetParam().noRoomForData) << message;

    RunThePictureWindowOnce();
    EXPECT_EQ(prompts.messages.size(), 1u) << "the next start told the damage again: " << prompts.messages.back();
    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    EXPECT_FALSE(db.IsDamaged());
    ASSERT_EQ(db.Count(), kItems);
    for (int i = 0; i < kItems; ++i) {
        SCOPED_TRACE(Path(i));
        const int at = db.FindPathLinear(Path(i));
        ASSERT_GE(at, 0);
        EXPECT_EQ(db.Record(at).title, i == 7 ? "changed in the damaged run" : Caption(i));
        EXPECT_EQ(db.Record(at).keywords.Text(), "k" + std::to_string(i));
    }
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("lorix_idx.dat"))).size(), index.size());
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DamageOnASmallDiskTest,
    ::testing::Values(
        DiskDamage{"one unused byte of one index entry changed",
                   [](const QString& folder, SmallDisk&) {
                       QByteArray index = ReadAll(folder + QStringLiteral("/lorix_idx.dat"));
                       index[kDbHeaderSize + 3 * kIndexEntrySize + 56] ^= char(0x5a);
                       WriteAll(folder + QStringLiteral("/lorix_idx.dat"), index);
                   }},
        DiskDamage{"data file cut with no room for its copy",
                   [](const QString& folder, SmallDisk& disk) {
                       QByteArray data = ReadAll(folder + QStringLiteral("/lorix_dat.dat"));
                       data.truncate(data.size() / 2);
                       WriteAll(folder + QStringLiteral("/lorix_dat.dat"), data);
                       disk.FillLeaving(data.size() / 2);
                   },
                   true, false, true},
        DiskDamage{"index gone and data file cut to its header",
                   [](const QString& folder, SmallDisk&) {
                       QFile::remove(folder + QStringLiteral("/lorix_idx.dat"));
                       QByteArray data = ReadAll(folder + QStringLiteral("/lorix_dat.dat"));
                       data.truncate(kDbHeaderSize);
                       WriteAll(folder + QStringLiteral("/lorix_dat.dat"), data);
                   },
                   false, true}),
    [](const auto& info) { return case_name::Identifier(info.param.name); });

// A damaged data file on a disk with little room or none: no copy fits, and the start
// saves the library at once, so that its one message says whether the save fitted.
// Where it did, the next start is quiet; where it did not, every start says so once,
// and no second message says the disk is full. With room again the damage is set
// aside and the library saved, and the next start is quiet.
class DamageOnAFullDiskTest : public DamageOnASmallDiskTest {};

TEST_P(DamageOnAFullDiskTest, EachStartSaysInOneMessageWhetherTheLibraryWasSaved)
{
    GetParam().apply(dir.Path(), *disk);
    const std::string saved = UiString(63197).substr(2);
    const std::string notSaved = UiString(63214);
    const std::string diskFull = UiString(63174).substr(0, UiString(63174).find('%'));
    RunThePictureWindowOnce();
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back();
    const bool fitted = prompts.messages[0].find(saved) != std::string::npos;
    EXPECT_NE(fitted, prompts.messages[0].find(notSaved) != std::string::npos) << prompts.messages[0];
    RunThePictureWindowOnce();
    if (fitted) {
        EXPECT_EQ(prompts.messages.size(), 1u) << "the next start spoke: " << prompts.messages.back();
    } else {
        ASSERT_EQ(prompts.messages.size(), 2u) << prompts.messages.back();
        EXPECT_EQ(prompts.messages[1], prompts.messages[0]);
    }
    for (const std::string& message : prompts.messages)
        EXPECT_EQ(message.find(diskFull), std::string::npos) << message;

    ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("ballast"))));
    RunThePictureWindowOnce();
    prompts.messages.clear();
    RunThePictureWindowOnce();
    EXPECT_TRUE(prompts.messages.empty()) << "the next start spoke: " << prompts.messages.back();
    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    EXPECT_FALSE(db.IsDamaged());
    EXPECT_EQ(db.Count(), kItems);
}

DiskDamage DataCutLeaving(const char* name, int64_t bytes)
{
    return {name, [bytes](const QString& folder, SmallDisk& disk) {
                QByteArray data = ReadAll(folder + QStringLiteral("/lorix_dat.dat"));
                data.truncate(data.size() / 2);
                WriteAll(folder + QStringLiteral("/lorix_dat.dat"), data);
                disk.FillLeaving(bytes);
            }};
}

INSTANTIATE_TEST_SUITE_P(Disks, DamageOnAFullDiskTest,
                         ::testing::Values(DataCutLeaving("12 KB left", 12 * 1024), DataCutLeaving("8 KB left", 8 * 1024),
                                           DataCutLeaving("4 KB left", 4 * 1024), DataCutLeaving("nothing left", 0)),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

// A library of 100 000 items with captures, its index damaged by one unused byte of
// one entry, on a disk with less room left than its data file. Only the index is set
// aside, the start and close go through with one message, and the next start is
// quiet. Run by hand (--gtest_also_run_disabled_tests): it prints the figures.
TEST(LargeDamagedLibrary, DISABLED_AnIndexDamagedOnANearlyFullDiskSetsAsideTheIndexAlone)
{
    constexpr int kItems = 100000;
    constexpr size_t kPayload = 3100;
    TempProgramDir dir;
    RecordingPrompter prompts;
    SmallDisk disk(dir.Path(), int64_t(kItems) * 3300 + (int64_t(64) << 20));
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
    InstallBuiltInResources();
    LoadUiStrings();
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    // The program's close, without the drop of vanished files: the items have no files.
    const auto runOnce = [] { return RunThePictureWindowOnce(nullptr, false); };
    {
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        std::vector<uint8_t> jpeg = JpegOfColor({40, 90, 200});
        jpeg.resize(kPayload, 0);
        for (int i = 0; i < kItems; ++i) {
            char path[48];
            std::snprintf(path, sizeof path, "f%03d\\item%06d.url", i % 100, i);
            PictureRecord record = MakeRecord(path, 1000 + i);
            record.title = "caption " + std::to_string(i);
            ASSERT_TRUE(db.Add(path, jpeg, record, 640, 480, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
    }
    ASSERT_TRUE(runOnce());
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    const int64_t dataSize = QFileInfo(dir.File(QStringLiteral("lorix_dat.dat"))).size();
    disk.FillLeaving(dataSize / 4);
    const QString indexPath = dir.File(QStringLiteral("lorix_idx.dat"));
    QByteArray index = ReadAll(indexPath);
    index[kDbHeaderSize + 4321 * kIndexEntrySize + 56] ^= char(0x5a);
    WriteAll(indexPath, index);
    const int64_t freeBefore = disk.FreeBytes();

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(runOnce());
    const qint64 damagedRun = clock.elapsed();
    const int64_t freeAfter = disk.FreeBytes();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QStringList copies = QDir(dir.Path()).entryList({QStringLiteral("*.damaged-*")});
    std::cout << "data file " << dataSize << " bytes, free before " << freeBefore << ", after " << freeAfter
              << "; damaged start and close " << damagedRun << " ms; set aside: "
              << copies.join(QLatin1Char(' ')).toStdString() << "\n";
    EXPECT_EQ(copies.size(), 1);
    EXPECT_TRUE(QDir(dir.Path()).entryList({QStringLiteral("lorix_dat.dat.damaged-*")}).isEmpty());
    clock.restart();
    EXPECT_TRUE(runOnce());
    std::cout << "next start and close " << clock.elapsed() << " ms\n";
    EXPECT_EQ(prompts.messages.size(), 1u) << prompts.messages.back();
}

}  // namespace
