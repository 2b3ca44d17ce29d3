// A commit record left standing by a rename that failed: the next unit of the same run
// finishes it before it stages anything, and a start installs only the staged files
// the record names, never another unit's under the same staging name.
#include "library/db_commit.h"
#include "library/db_file_names.h"
#include "tests/library/faulty_db_files.h"
#include "tests/library/library_fixture.h"

#include <csignal>

namespace {

// Kills the process as the commit record of a unit is about to be written: the unit's
// files are staged, its record is not.
class KilledBeforeRecord : public FaultyDbFiles {
public:
    bool killAtRecord = false;

    std::unique_ptr<DbFile> BeginReplace(const std::string& path) override
    {
        if (killAtRecord && path.ends_with(kCommitFileName))
            ::kill(::getpid(), SIGKILL);
        return FaultyDbFiles::BeginReplace(path);
    }
};

struct CommittedItem {
    std::string path;
    std::string title;
    std::string keyword;
    std::string url;
    RgbColor color;
};

const CommittedItem kSaved[] = {
    {"a.url", "first", "red", "http://example.com/a", {200, 40, 40}},
    {"b.url", "second", "green", "http://example.com/b", {40, 200, 40}},
    {"c.url", "third", "blue", "http://example.com/c", {40, 40, 200}},
};
const CommittedItem kAddedInTheRun[] = {
    {"d.url", "fourth", "yellow", "http://example.com/d", {200, 200, 40}},
    {"e.url", "fifth", "cyan", "http://example.com/e", {40, 200, 200}},
};

// Every thumbnail the same size, as the import makes them: an index read against
// the wrong data file then finds a whole carrier at every offset.
void AddCommitted(PictureDb& db, const CommittedItem& item)
{
    PictureRecord record = MakeRecord(item.path, 5000 + item.color.red + item.color.blue);
    record.title = item.title;
    record.keywords.Add(item.keyword);
    record.url = item.url;
    std::vector<uint8_t> jpeg = JpegOfColor(item.color);
    jpeg.resize(4096, 0);
    ASSERT_TRUE(db.Add(item.path, jpeg, record, 640, 480, 128, 128, -1, false));
}

class CommitRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (const CommittedItem& item : kSaved)
            AddCommitted(db, item);
        // A replaced carrier leaves space behind, so a compaction rewrites the data file.
        AddCommitted(db, kSaved[0]);
        db.DeleteRecord(db.Count() - 1);
        ASSERT_TRUE(db.Close());
    }

    // The item as the next start shows it: its texts and its thumbnail's colour.
    static void ExpectItem(PictureDb& db, const CommittedItem& item)
    {
        SCOPED_TRACE(item.path);
        const int index = db.FindPathLinear(item.path);
        ASSERT_GE(index, 0);
        const PictureRecord& record = db.Record(index);
        EXPECT_EQ(record.title, item.title);
        EXPECT_EQ(record.url, item.url);
        EXPECT_EQ(record.keywords.Text(), item.keyword);
        ASSERT_TRUE(db.LoadThumbnail(index));
        const ThumbnailBuffer& pixels = *db.Record(index).Thumbnail();
        EXPECT_NEAR(pixels[0], item.color.blue, 16);
        EXPECT_NEAR(pixels[1], item.color.green, 16);
        EXPECT_NEAR(pixels[2], item.color.red, 16);
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
};

// The titles file stays behind in one save; the compaction that follows is killed
// with its own files staged. Had it staged them beside the standing record, the next
// start would have read the new index against the old data file, or the new items
// against the titles of the save before them.
TEST_F(CommitRecordTest, AFailedRenameThenAKilledUnitLeavesEveryItemItsOwn)
{
    const int status = RunInChild([] {
        KilledBeforeRecord files;
        PictureDb db(files);
        if (!OpenProgramLibrary(db))
            return 3;
        for (const CommittedItem& item : kAddedInTheRun)
            AddCommitted(db, item);
        files.failRenameTo = kTitleFileName;
        if (!db.FlushDb())
            return 4;
        files.failRenameTo.clear();
        // The compaction's titles then differ from those the standing record names.
        PictureRecord renamed;
        db.GetRecord(db.FindPathLinear("a.url"), renamed);
        renamed.title = "first, renamed";
        db.SetRecord(db.FindPathLinear("a.url"), renamed);
        files.killAtRecord = true;
        db.Compaction(nullptr, false);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the compaction was not killed: " << status;

    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    EXPECT_EQ(db.Count(), 5);
    for (const CommittedItem& item : kSaved)
        ExpectItem(db, item);
    for (const CommittedItem& item : kAddedInTheRun)
        ExpectItem(db, item);
    EXPECT_FALSE(db.IsDamaged());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("lorix_commit.dat"))));
}

// A staged file whose bytes are not the ones its record names is left out of the
// roll-forward and thrown away; the files the record does name are installed.
TEST_F(CommitRecordTest, AStartInstallsOnlyTheStagedFilesTheRecordNames)
{
    FaultyDbFiles files;
    files.failRenameTo = kTitleFileName;
    files.failRenameFrom = std::string(kPathFileName) + ".tmp";
    {
        PictureDb db(files);
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (const CommittedItem& item : kAddedInTheRun)
            AddCommitted(db, item);
        ASSERT_TRUE(db.FlushDb());
        ASSERT_TRUE(QFile::exists(dir.File(QStringLiteral("lorix_commit.dat"))));
    }
    const QByteArray paths = ReadAll(dir.File(QStringLiteral("lorix_fnm.dat.tmp")));
    ASSERT_FALSE(paths.isEmpty());
    // What a later unit, killed before its record, left under the staging name.
    WriteAll(dir.File(QStringLiteral("lorix_ttl.dat.tmp")), "not the record's titles");
    const QByteArray titlesBefore = ReadAll(dir.File(QStringLiteral("lorix_ttl.dat")));
    DbCommit::Recover(DefaultDbFiles(), ProgramDir());
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("lorix_ttl.dat"))), titlesBefore);
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("lorix_fnm.dat"))), paths);
    for (const char* gone : {"lorix_ttl.dat.tmp", "lorix_fnm.dat.tmp", "lorix_commit.dat"})
        EXPECT_FALSE(QFile::exists(dir.File(QString::fromLatin1(gone)))) << gone;
}

// The written record vouches for the files of every unit until one rewrites them: a
// unit of one file leaves the others as they were vouched for, and a file changed by
// a byte, cut or gone is named. Without a record nothing can be told.
TEST_F(CommitRecordTest, TheWrittenRecordNamesTheFilesChangedSinceTheirUnit)
{
    std::vector<std::string> changed;
    ASSERT_TRUE(DbCommit::ChangedSinceWritten(DefaultDbFiles(), ProgramDir(), changed));
    EXPECT_TRUE(changed.empty());
    {
        DbCommit unit(DefaultDbFiles(), ProgramDir());
        ASSERT_TRUE(unit.Stage(kUrlFileName, "LORIX_URL_001\r\n0\r\n"));
        ASSERT_TRUE(unit.Commit());
    }
    ASSERT_TRUE(DbCommit::ChangedSinceWritten(DefaultDbFiles(), ProgramDir(), changed));
    EXPECT_TRUE(changed.empty());

    QByteArray titles = ReadAll(dir.File(QString::fromLatin1(kTitleFileName)));
    titles[titles.size() - 3] = char(titles[titles.size() - 3] ^ 1);
    WriteAll(dir.File(QString::fromLatin1(kTitleFileName)), titles);
    const QByteArray keywords = ReadAll(dir.File(QString::fromLatin1(kKeywordFileName)));
    WriteAll(dir.File(QString::fromLatin1(kKeywordFileName)), keywords.left(keywords.size() - 2));
    ASSERT_TRUE(QFile::remove(dir.File(QString::fromLatin1(kColorFileName))));
    ASSERT_TRUE(DbCommit::ChangedSinceWritten(DefaultDbFiles(), ProgramDir(), changed));
    EXPECT_EQ(changed, (std::vector<std::string>{kKeywordFileName, kTitleFileName, kColorFileName}));

    ASSERT_TRUE(QFile::remove(dir.File(QString::fromLatin1(kWrittenFileName))));
    EXPECT_FALSE(DbCommit::ChangedSinceWritten(DefaultDbFiles(), ProgramDir(), changed));
    EXPECT_TRUE(changed.empty());
}

}  // namespace
