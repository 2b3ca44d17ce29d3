// The program killed in the middle of writing its library: a child process runs a
// flush or a compaction on a file layer that kills it before its n-th write, rename or
// removal, for every n until the run gets through. Reopened afterwards, the library
// holds every record flushed before, with its thumbnail, keywords and caption.
#include "library/db_file_names.h"
#include "tests/library/library_fixture.h"

#include <QDirIterator>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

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

struct Item {
    std::string path;
    std::string title;
    std::vector<std::string> keywords;
    RgbColor color;
};

const std::vector<Item> kFlushed = {
    {"a\\\x83\x5c.jpg", "first \x95\x5c", {"red", "\x90\xd4"}, {200, 40, 40}},
    {"b\\two.url", "second", {"green"}, {40, 200, 40}},
    {"c.png", "", {}, {40, 40, 200}},
};

void AddItem(PictureDb& db, const Item& item)
{
    PictureRecord record = MakeRecord(item.path, 5000);
    record.title = item.title;
    record.keywords = item.keywords;
    const std::vector<uint8_t> jpeg = JpegOfColor(item.color);
    EXPECT_TRUE(db.Add(item.path, jpeg, record, 640, 480, 128, 128, -1, false));
}

struct Scenario {
    const char* name;
    std::function<void(PictureDb&)> run;
};

const Scenario kScenarios[] = {
    {"flush of new records",
     [](PictureDb& db) {
         AddItem(db, {"d.jpg", "fourth", {"new"}, {9, 9, 9}});
         AddItem(db, {"e\\f.jpg", "", {"x", "y"}, {90, 90, 90}});
         db.FlushDb();
     }},
    {"compaction",
     [](PictureDb& db) { db.Compaction(nullptr, false); }},
    {"compaction dropping a vanished file",
     [](PictureDb& db) { db.Compaction(nullptr, true); }},
    {"close after a change",
     [](PictureDb& db) {
         PictureRecord record;
         db.GetRecord(0, record);
         db.SetRecord(0, record);
         db.SetDirty();
         db.Close();
     }},
};

class CrashSafetyTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        for (const Item& item : kFlushed) {
            const QString file = dir.File(QStringLiteral("Favorites/") + NativePath(item.path));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            WriteAll(file, "x");
            AddItem(db, item);
        }
        // An item whose file is gone, for the compaction that drops such items.
        AddItem(db, {"gone.jpg", "gone", {"gone"}, {1, 1, 1}});
        // Replaced carriers leave space behind for the compaction to reclaim.
        AddItem(db, kFlushed[0]);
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

    // Runs the scenario in a child killed before its n-th write; true when it was killed.
    bool RunKilledAt(int n)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            KillingDbFiles files;
            PictureDb db(files);
            db.SetDbFolder(ProgramDir());
            if (!db.Connect())
                ::_exit(3);
            files.writesLeft = n;
            GetParam().run(db);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL) << "the child crashed at write " << n;
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "write " << n;
        return false;
    }

    void ExpectFlushedRecords(int n)
    {
        SCOPED_TRACE("killed before write " + std::to_string(n));
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        for (const Item& item : kFlushed) {
            const int index = db.FindPathLinear(item.path);
            ASSERT_GE(index, 0) << item.path;
            EXPECT_TRUE(db.LoadThumbnail(index)) << item.path;
            EXPECT_EQ(db.Record(index).title, item.title);
            EXPECT_EQ(db.Record(index).keywords, item.keywords);
        }
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
    std::map<QString, QByteArray> saved;
};

TEST_P(CrashSafetyTest, EveryFlushedRecordSurvivesAKillAtEveryWrite)
{
    int n = 0;
    for (; n < 1000; ++n) {
        Restore();
        if (!RunKilledAt(n))
            break;
        ExpectFlushedRecords(n);
        if (HasFailure())
            return;
    }
    EXPECT_GT(n, 0) << "the scenario wrote nothing";
    EXPECT_LT(n, 1000);
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

INSTANTIATE_TEST_SUITE_P(Writes, CrashSafetyTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
