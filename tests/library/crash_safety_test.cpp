// The program killed in the middle of writing its library: a child process runs a
// flush, a compaction or a close on a file layer that kills it before its n-th write,
// sync, rename or removal, for every n until the run gets through. Reopened
// afterwards, the library is the one of its last committed save, every record with
// its own caption, keywords, URL and thumbnail, and nothing reads as damaged.
#include "library/db_file_names.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <QDirIterator>

#include <csignal>
#include <functional>
#include <map>

namespace {

// Kills the process when the count of writes reaches zero; a negative count never does.
class KillingDbFiles : public DbFiles {
public:
    int writesLeft = -1;

    std::unique_ptr<DbFile> OpenForUpdate(const std::string& path) override { return Wrap(DbFiles::OpenForUpdate(path)); }
    std::unique_ptr<DbFile> CreateFile(const std::string& path) override
    {
        Step();
        return Wrap(DbFiles::CreateFile(path));
    }
    std::unique_ptr<DbFile> BeginReplace(const std::string& path) override { return Wrap(DbFiles::BeginReplace(path)); }
    bool Remove(const std::string& path) override
    {
        Step();
        return DbFiles::Remove(path);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        Step();
        return DbFiles::Rename(from, to);
    }
    bool Replace(const std::string& from, const std::string& to) override
    {
        Step();
        return DbFiles::Replace(from, to);
    }

    void Step()
    {
        if (writesLeft == 0)
            ::kill(::getpid(), SIGKILL);
        if (writesLeft > 0)
            --writesLeft;
    }

private:
    class File : public DbFile {
    public:
        File(std::unique_ptr<DbFile> inner, KillingDbFiles& owner) : m_inner(std::move(inner)), m_owner(owner) {}
        bool Seek(int64_t position) override { return m_inner->Seek(position); }
        int64_t Position() const override { return m_inner->Position(); }
        int64_t Size() const override { return m_inner->Size(); }
        int64_t Read(void* buffer, int64_t length) override { return m_inner->Read(buffer, length); }
        int64_t Write(const void* buffer, int64_t length) override
        {
            m_owner.Step();
            return m_inner->Write(buffer, length);
        }
        bool Flush() override
        {
            m_owner.Step();
            return m_inner->Flush();
        }
        bool Sync() override
        {
            m_owner.Step();
            return m_inner->Sync();
        }
        bool Truncate(int64_t size) override
        {
            m_owner.Step();
            return m_inner->Truncate(size);
        }
        bool DiskFull() const override { return m_inner->DiskFull(); }
        bool Commit() override
        {
            m_owner.Step();
            return m_inner->Commit();
        }

    private:
        std::unique_ptr<DbFile> m_inner;
        KillingDbFiles& m_owner;
    };

    std::unique_ptr<DbFile> Wrap(std::unique_ptr<DbFile> file)
    {
        return file ? std::make_unique<File>(std::move(file), *this) : nullptr;
    }
};

struct FlushedItem {
    std::string path;
    std::string title;
    std::vector<std::string> keywords;
    std::string url;
    RgbColor color;
};

const std::vector<FlushedItem> kFlushed = {
    {"a\\\x83\x5c.jpg", "first \x95\x5c", {"red", "\x90\xd4"}, "http://example.com/a", {200, 40, 40}},
    {"b\\two.url", "second", {"green"}, "http://example.com/two", {40, 200, 40}},
    {"c.png", "", {}, "", {40, 40, 200}},
    {"d\\four.url", "fourth", {"x", "y"}, "http://example.com/4", {200, 200, 40}},
};

// Every thumbnail the same size, as the import makes them: an index read against
// the wrong data file then finds a whole carrier at every offset and says nothing.
std::vector<uint8_t> EqualSizeJpeg(RgbColor color)
{
    std::vector<uint8_t> jpeg = JpegOfColor(color);
    jpeg.resize(4096, 0);
    return jpeg;
}

void AddFlushed(PictureDb& db, const FlushedItem& item)
{
    // Distinct times, so that the date order is not the path order.
    PictureRecord record = MakeRecord(item.path, 5000 + 3 * item.color.red + 2 * item.color.green + item.color.blue);
    record.title = item.title;
    record.keywords = item.keywords;
    record.url = item.url;
    EXPECT_TRUE(db.Add(item.path, EqualSizeJpeg(item.color), record, 640, 480, 128, 128, -1, false));
}

void SetTitle(PictureDb& db, const std::string& path, const std::string& title)
{
    const int index = db.FindPathLinear(path);
    PictureRecord record;
    ASSERT_TRUE(db.GetRecord(index, record));
    record.title = title;
    db.SetRecord(index, record);
}

// What a user would see of each record: its texts and its thumbnail's colour.
using LibraryState = std::map<std::string, std::string>;

struct Scenario {
    const char* name;
    // Each step ends in a save; a kill may leave the state after any of them.
    std::vector<std::function<void(PictureDb&)>> steps;
};

const Scenario kScenarios[] = {
    {"flush of new records",
     {[](PictureDb& db) {
         AddFlushed(db, {"e.jpg", "fifth", {"new"}, "http://example.com/5", {9, 9, 9}});
         AddFlushed(db, {"f\\g.jpg", "", {"x", "y"}, "", {90, 90, 90}});
         db.FlushDb();
     }}},
    {"compaction", {[](PictureDb& db) { db.Compaction(nullptr, false); }}},
    {"compaction dropping a vanished file", {[](PictureDb& db) { db.Compaction(nullptr, true); }}},
    // The records change their order between the saves: side files of one save read
    // against the index of the other would cross every text.
    {"flush in date order, then a close in path order",
     {[](PictureDb& db) {
          SetTitle(db, "c.png", "third");
          db.SortByDate();
          db.FlushDb();
      },
      [](PictureDb& db) {
          SetTitle(db, "b\\two.url", "second, changed");
          db.Close();
      }}},
    {"the close of the window",
     {[](PictureDb& db) {
         SetTitle(db, "a\\\x83\x5c.jpg", "first, changed");
         db.Compaction(nullptr, true);
         db.Close();
     }}},
};

class CrashSafetyTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (const FlushedItem& item : kFlushed) {
            const QString file = dir.File(QStringLiteral("Favorites/") + NativePath(item.path));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            WriteAll(file, "x");
            AddFlushed(db, item);
        }
        // An item whose file is gone, for the compaction that drops such items.
        AddFlushed(db, {"gone.jpg", "gone", {"gone"}, "http://example.com/gone", {1, 1, 1}});
        // Replaced carriers leave space behind for the compaction to reclaim.
        AddFlushed(db, kFlushed[0]);
        db.DeleteRecord(db.Count() - 1);
        ASSERT_TRUE(db.Close());
        saved = Snapshot();
    }

    std::map<QString, QByteArray> Snapshot() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.Path(), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = ReadAll(path);
        }
        return files;
    }

    void Restore()
    {
        for (const auto& [path, bytes] : Snapshot())
            if (!saved.count(path))
                QFile::remove(path);
        for (const auto& [path, bytes] : saved)
            WriteAll(path, bytes);
    }

    // Runs the first steps of the scenario in a child killed before its n-th write,
    // sync, rename or removal (never, for a negative n); true when it was killed.
    bool RunKilledAt(int n, size_t steps)
    {
        const int status = RunInChild([&] {
            KillingDbFiles files;
            PictureDb db(files);
            if (!OpenProgramLibrary(db))
                return 3;
            files.writesLeft = n;
            for (size_t i = 0; i < steps; ++i)
                GetParam().steps[i](db);
            return 0;
        });
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL) << "the child crashed at write " << n;
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "write " << n;
        return false;
    }

    // The library as the next start finds it, opened as the program opens it.
    LibraryState Reopened()
    {
        prompts.messages.clear();
        PictureDb db;
        EXPECT_TRUE(OpenProgramLibrary(db));
        LibraryState state;
        for (int i = 0; i < db.Count(); ++i) {
            std::string path;
            db.GetPath(i, path);
            const PictureRecord& record = db.Record(i);
            std::string value = record.title + "|" + record.url + "|";
            for (std::string_view keyword : record.keywords)
                (value += keyword) += ",";
            if (db.LoadThumbnail(i)) {
                const ThumbnailBuffer& pixels = *db.Record(i).Thumbnail();
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
                value += "|" + std::to_string(pixels[0] / 16) + "." + std::to_string(pixels[1] / 16) + "." +
                         std::to_string(pixels[2] / 16);
#pragma GCC diagnostic pop
            }
            state[path] = value;
        }
        EXPECT_FALSE(db.IsDamaged());
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
        return state;
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
    std::map<QString, QByteArray> saved;
};

// After a kill at any step the library is the one of the last save that was
// committed: the state before the scenario or after one of its steps, never a mix.
TEST_P(CrashSafetyTest, AKillAtEveryStepLeavesTheLastCommittedLibrary)
{
    std::vector<LibraryState> committed;
    for (size_t steps = 0; steps <= GetParam().steps.size(); ++steps) {
        Restore();
        ASSERT_FALSE(RunKilledAt(-1, steps));
        committed.push_back(Reopened());
    }
    int n = 0;
    for (; n < 1000; ++n) {
        Restore();
        if (!RunKilledAt(n, GetParam().steps.size()))
            break;
        SCOPED_TRACE("killed before step " + std::to_string(n));
        const LibraryState state = Reopened();
        EXPECT_NE(std::find(committed.begin(), committed.end(), state), committed.end());
        if (HasFailure())
            return;
    }
    EXPECT_GT(n, 0) << "the scenario wrote nothing";
    EXPECT_LT(n, 1000);
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

INSTANTIATE_TEST_SUITE_P(Writes, CrashSafetyTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

}  // namespace
