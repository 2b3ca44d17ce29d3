// The real program started on a library whose index it cannot read: a byte of the
// index's header flipped, or the index cut shorter than its header; or on one whose
// side files (captions, keywords, URLs, paths, colours) are damaged, alone or with
// the index. The library is the one a first start makes of the user's favourites,
// their pages captured. The one message names how many items were affected, in the
// language of the English module; the main window then opens on the recovered
// library, which holds every item with its texts and thumbnail; the data file keeps
// every carrier, the CSV backup every text; and a second start and close change
// nothing.
#include "common/ui_strings.h"
#include "library/csv_transfer.h"
#include "library/db_messages.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <semaphore>
#include <set>
#include <thread>

namespace {

constexpr int kDamagedItems = 25;
constexpr int kThumbnailSide = 128;
constexpr int kWaitMs = 180000;
// Each run is a whole browser engine: a few at a time keep a busy machine moving.
constexpr int kParallelRuns = 4;
const char* const kLibraryFiles[] = {"lorix_idx.dat", "lorix_dat.dat", "lorix_kwd.dat", "lorix_fnm.dat", "lorix_url.dat",
                                     "lorix_ttl.dat", "lorix_col.dat", "lorix_sum.dat", "lorix_dat.csv"};

std::string ItemPath(int i) { return "f" + std::to_string(i % 3) + "\\item" + std::to_string(i) + ".url"; }
RgbColor ItemColor(int i) { return {uint8_t(i * 10), uint8_t(250 - i * 10), uint8_t(i % 2 ? 200 : 30)}; }
std::string Caption(int i) { return "caption " + std::to_string(i); }
std::vector<std::string> Keywords(int i) { return {"k" + std::to_string(i), "shared"}; }
std::string ItemPagePath(int i) { return "/item" + std::to_string(i) + ".html"; }

using FileDamage = std::pair<const char*, std::function<void(QByteArray&)>>;

// The program's texts as a run shows them: the English module's where the run's folder
// has it, the built-in Japanese ones otherwise.
void UseTextsOf(bool english)
{
    InstallBuiltInResources();
    if (english) {
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        ASSERT_TRUE(CurrentResources().LoadModule(bin.filePath(QStringLiteral("lorix_en.dll"))));
    }
    LoadUiStrings();
}

// A text of the program as the prompt log holds it: its CP932 bytes, read one for one.
QString Logged(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

struct IndexDamage {
    std::string name;
    std::function<void(QByteArray&)> apply;
    // The items the message names: where the header is no longer the format's, every
    // item, rebuilt from its carrier; a damaged count alone leaves every entry readable
    // and loses none.
    int affected = kDamagedItems;
};

std::vector<IndexDamage> Damages()
{
    std::vector<IndexDamage> damages;
    for (int at = 0; at < 16; ++at)
        damages.push_back({"byte " + std::to_string(at) + " flipped", [at](QByteArray& b) { b[at] = char(~b[at]); },
                           at < 12 ? kDamagedItems : 0});
    for (int length : {0, 100, 255})
        damages.push_back({"cut at " + std::to_string(length), [length](QByteArray& b) { b.truncate(length); }});
    return damages;
}

std::map<std::string, QByteArray> LibraryFiles(const QString& folder)
{
    std::map<std::string, QByteArray> files;
    for (const char* name : kLibraryFiles)
        files[name] = ReadAll(QDir(folder).filePath(QLatin1String(name)));
    return files;
}

// Read from the index's bytes, not through the library: as many entries as its header
// counts, and each points at a carrier past the data file's header.
void ExpectEveryCarrierInTheIndex(const QByteArray& index)
{
    ASSERT_GE(index.size(), kDbHeaderSize);
    const char* bytes = index.constData();
    const uint32_t count = qFromLittleEndian<quint32>(bytes + 12);
    EXPECT_EQ(count, uint32_t(kDamagedItems));
    ASSERT_EQ(index.size(), kDbHeaderSize + qsizetype(count) * kIndexEntrySize);
    for (uint32_t i = 0; i < count; ++i) {
        const qint64 offset = qFromLittleEndian<qint64>(bytes + kDbHeaderSize + i * kIndexEntrySize);
        EXPECT_GE(offset, kDbHeaderSize) << "entry " << i;
    }
}

xcb_window_t WaitForWindow(xcb_connection_t* connection, QProcess& run, xcb_window_t other)
{
    QElapsedTimer clock;
    clock.start();
    while (!xcb_connection_has_error(connection) && run.state() == QProcess::Running && clock.elapsed() < kWaitMs) {
        const xcb_window_t window = FrameWindowOf(connection, run.processId());
        if (window != XCB_WINDOW_NONE && window != other)
            return window;
        run.waitForFinished(50);
    }
    return XCB_WINDOW_NONE;
}

// One start of the program, on the X display, closed as a user closes it.
struct Run {
    bool boxClosed = false;   // asked for: the first window, a message box, closed from its title bar
    bool frameShown = false;  // the main window came on the screen
    bool endedWell = false;   // it then ended normally with 0
};

// readyToClose, when given, is waited for before the main window is closed.
void StartAndClose(const QProcessEnvironment& environment, Run& outcome,
                   const std::function<bool()>& readyToClose = nullptr)
{
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(BuiltProgram(), {});
    if (!run.waitForStarted(kWaitMs))
        return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t box = XCB_WINDOW_NONE;
    if (outcome.boxClosed) {
        box = WaitForWindow(connection, run, XCB_WINDOW_NONE);
        outcome.boxClosed = box != XCB_WINDOW_NONE && SendCloseRequest(connection, box);
    }
    const xcb_window_t frame = WaitForWindow(connection, run, box);
    outcome.frameShown = frame != XCB_WINDOW_NONE;
    if (readyToClose) {
        QElapsedTimer clock;
        clock.start();
        while (!readyToClose() && run.state() == QProcess::Running && clock.elapsed() < kWaitMs)
            run.waitForFinished(50);
    }
    const bool sent = outcome.frameShown && SendCloseRequest(connection, frame);
    xcb_disconnect(connection);
    if (!sent)
        run.kill();
    outcome.endedWell = run.waitForFinished(kWaitMs) && run.exitStatus() == QProcess::NormalExit &&
                        run.exitCode() == 0 && sent;
}

// One program folder of its own, with its HOME and TMPDIR.
struct Case {
    explicit Case(IndexDamage d) : damage(std::move(d)) {}
    IndexDamage damage;
    QTemporaryDir folder, home, temp;
    QString PromptLog() const { return folder.filePath(QStringLiteral("prompts.log")); }
    QStringList Prompts() const
    {
        return QString::fromLatin1(ReadAll(PromptLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = ProgramEnvironment(folder.path(), home.path(), temp.path(), PromptLog());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    Run first, second;
    QStringList promptsAfterFirst;
    std::map<std::string, QByteArray> afterFirst, afterSecond;
};

// Each case started and closed twice, a few at a time, the library's files taken
// after each run.
void StartEachTwice(std::vector<std::unique_ptr<Case>>& cases)
{
    std::counting_semaphore<kParallelRuns> freeRuns(kParallelRuns);
    std::vector<std::thread> workers;
    for (auto& run : cases) {
        workers.emplace_back([&freeRuns, &run] {
            freeRuns.acquire();
            StartAndClose(run->Environment(), run->first);
            run->promptsAfterFirst = run->Prompts();
            run->afterFirst = LibraryFiles(run->folder.path());
            StartAndClose(run->Environment(), run->second);
            run->afterSecond = LibraryFiles(run->folder.path());
            freeRuns.release();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

class DamagedIndexRun : public ::testing::Test {
protected:
    // The library as a run of the program leaves it, with the English module: made by
    // its first start from the favourites at home, then given captions and keywords.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(BuiltProgram()));
        ASSERT_NO_FATAL_FAILURE(ImportTheFavorites());
        ASSERT_NO_FATAL_FAILURE(GiveCaptionsAndKeywords());
        Case settle(IndexDamage{"settle", nullptr, 0});
        CopyFolderTree(pristine.folder.path(), settle.folder.path());
        StartAndClose(settle.Environment(), settle.first);
        ASSERT_TRUE(settle.first.frameShown && settle.first.endedWell);
        ASSERT_TRUE(settle.Prompts().isEmpty()) << settle.Prompts().join(QLatin1Char('|')).toStdString();
        QFile::remove(settle.PromptLog());
        library = std::make_unique<QTemporaryDir>();
        CopyFolderTree(settle.folder.path(), library->path());
    }

    // Each favourite's page is of its item's colour, so every thumbnail shows whose
    // capture it is. The first start is answered yes: bring the favourites in, and
    // capture their pages.
    void ImportTheFavorites()
    {
        PrepareProgramFolder(pristine.folder.path());
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        for (const char* file : {"lorix_en.dll", "dalweb_cui"})
            ASSERT_TRUE(QFile::copy(bin.filePath(QLatin1String(file)), pristine.folder.filePath(QLatin1String(file))));
        for (int i = 0; i < kDamagedItems; ++i) {
            const RgbColor c = ItemColor(i);
            server.Serve(ItemPagePath(i), QStringLiteral("<html><body style='margin:0;background:rgb(%1,%2,%3)'></body></html>")
                                          .arg(c.red)
                                          .arg(c.green)
                                          .arg(c.blue)
                                          .toStdString());
            const QString shortcut = QDir(pristine.home.path()).filePath(QStringLiteral("Favorites/") + NativePath(ItemPath(i)));
            QFileInfo(shortcut).dir().mkpath(QStringLiteral("."));
            WriteAll(shortcut, QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + Url(i) + "\r\n"));
        }
        const QDir captures(pristine.folder.filePath(QStringLiteral("ScreenShots")));
        StartAndClose(pristine.Environment(), pristine.first, [&] {
            return captures.entryList({QStringLiteral("*.jpg")}, QDir::Files).size() >= kDamagedItems;
        });
        ASSERT_TRUE(pristine.first.frameShown && pristine.first.endedWell) << pristine.Prompts().join(QLatin1Char('|')).toStdString();
        QFile::remove(pristine.PromptLog());
    }

    void GiveCaptionsAndKeywords()
    {
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(StoredPath(pristine.folder.path()) + "\\");
        ASSERT_TRUE(db.Connect());
        ASSERT_EQ(db.Count(), kDamagedItems);
        for (int i = 0; i < kDamagedItems; ++i) {
            const int index = db.FindPathLinear(ItemPath(i));
            ASSERT_GE(index, 0) << ItemPath(i);
            PictureRecord record;
            ASSERT_TRUE(db.GetRecord(index, record));
            record.title = Caption(i);
            record.keywords = Keywords(i);
            db.SetRecord(index, record);
        }
        ASSERT_TRUE(db.Close());
        EXPECT_TRUE(quiet.messages.empty());
    }

    std::string Url(int i) const { return server.Url(ItemPagePath(i)); }

    std::unique_ptr<Case> Prepare(const IndexDamage& damage) const
    {
        return Prepare(damage, {{"lorix_idx.dat", damage.apply}});
    }

    // A copy of the library with the named files damaged.
    std::unique_ptr<Case> Prepare(const IndexDamage& damage, const std::vector<FileDamage>& files) const
    {
        auto run = std::make_unique<Case>(damage);
        CopyFolderTree(library->path(), run->folder.path());
        DamageFiles(*run, files);
        return run;
    }

    // The same damage to two copies: the first runs with the English module, the second
    // with the built-in Japanese texts.
    std::vector<std::unique_ptr<Case>> InBothLanguages(const std::string& name,
                                                       const std::vector<FileDamage>& files) const
    {
        std::vector<std::unique_ptr<Case>> cases;
        for (const char* language : {"English", "Japanese"})
            cases.push_back(Prepare(IndexDamage{name + ", in " + language, nullptr, 0}, files));
        EXPECT_TRUE(QFile::remove(cases[1]->folder.filePath(QStringLiteral("lorix_en.dll"))));
        return cases;
    }

    // The one message of a run's first start; the program's texts are then those of the
    // run's language.
    static QString TheOneMessage(const Case& run, bool english)
    {
        UseTextsOf(english);
        EXPECT_TRUE(run.first.frameShown && run.first.endedWell);
        EXPECT_EQ(run.promptsAfterFirst.size(), 1) << run.promptsAfterFirst.join(QLatin1Char('|')).toStdString();
        return run.promptsAfterFirst.value(0);
    }

    // The named files of a run's library damaged as given, or deleted where no damage
    // is given.
    static void DamageFiles(const Case& run, const std::vector<FileDamage>& files)
    {
        for (const auto& [name, apply] : files) {
            const QString path = run.folder.filePath(QLatin1String(name));
            if (!apply) {
                EXPECT_TRUE(QFile::remove(path)) << name;
                continue;
            }
            QByteArray bytes = ReadAll(path);
            apply(bytes);
            WriteAll(path, bytes);
        }
    }

    // Every item is back with its caption, keywords, URL and thumbnail; the one named as
    // grey shows its thumbnail lost.
    void ExpectEveryItem(const QString& folder, const std::string& grey = {}) const
    {
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(StoredPath(folder) + "\\");
        ASSERT_TRUE(db.Connect());
        EXPECT_FALSE(db.IsDamaged());
        EXPECT_EQ(db.Count(), kDamagedItems);
        for (int i = 0; i < kDamagedItems; ++i) {
            SCOPED_TRACE(ItemPath(i));
            const int index = db.FindPathLinear(ItemPath(i));
            ASSERT_GE(index, 0);
            const PictureRecord& record = db.Record(index);
            EXPECT_EQ(record.title, Caption(i));
            EXPECT_EQ(record.keywords, Keywords(i));
            EXPECT_EQ(record.url, Url(i));
            ASSERT_TRUE(db.LoadThumbnail(index));
            const ThumbnailBuffer& pixels = *db.Record(index).Thumbnail();
            ASSERT_EQ(pixels.size(), size_t(kThumbnailSide * kThumbnailSide * 3));
            const size_t middle = size_t((kThumbnailSide / 2 * kThumbnailSide + kThumbnailSide / 2) * 3);  // BGR
            const RgbColor shown = ItemPath(i) == grey ? RgbColor{128, 128, 128} : ItemColor(i);
            EXPECT_NEAR(pixels[middle + 2], shown.red, 12);
            EXPECT_NEAR(pixels[middle + 1], shown.green, 12);
            EXPECT_NEAR(pixels[middle], shown.blue, 12);
        }
        EXPECT_TRUE(quiet.messages.empty());
    }

    using FileDamages = std::vector<std::pair<std::string, std::vector<FileDamage>>>;

    // Each case of a table of damaged files after its two runs: the damage told once,
    // in English, with nothing lost; each damaged file kept aside as it was and named
    // where the user finds it (a file deleted is named as gone); the CSV backup and the
    // data file not written with less; the second run quiet and changing nothing.
    // Where each damage changes items' texts, the message counts some as affected.
    void ExpectEachToldOnceAndWhole(const std::vector<std::unique_ptr<Case>>& cases, const FileDamages& damages,
                                    qint64 dataSize, const QByteArray& backup, bool textsChanged) const
    {
        for (size_t c = 0; c < cases.size(); ++c) {
            const Case& run = *cases[c];
            SCOPED_TRACE(run.damage.name);
            EXPECT_TRUE(run.first.frameShown && run.first.endedWell);
            ASSERT_EQ(run.promptsAfterFirst.size(), 1) << run.promptsAfterFirst.join(QLatin1Char('|')).toStdString();
            const QString message = run.promptsAfterFirst[0];
            EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[^\\x{20}-\\x{7e}]")))) << message.toStdString();
            const QRegularExpression affected(QStringLiteral("\\((1 item is|[2-9] items are|[1-9]\\d+ items are) affected\\)"));
            EXPECT_TRUE(!textsChanged || message.contains(affected)) << message.toStdString();
            EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[1-9]\\d* could not be recovered"))))
                << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("not in the CSV backup"))) << message.toStdString();
            for (const auto& [name, apply] : damages[c].second) {
                const QStringList copies = QDir(run.folder.path()).entryList({QLatin1String(name) + QStringLiteral(".damaged-*")});
                if (!apply) {
                    EXPECT_TRUE(copies.isEmpty()) << "a copy of a file that was not there";
                    EXPECT_TRUE(message.contains(run.folder.filePath(QLatin1String(name)) + QStringLiteral(" (it was missing")))
                        << message.toStdString();
                    continue;
                }
                EXPECT_TRUE(message.contains(run.folder.filePath(QLatin1String(name) + QStringLiteral(".damaged-"))))
                    << message.toStdString();
                QByteArray damaged = ReadAll(library->filePath(QLatin1String(name)));
                apply(damaged);
                ASSERT_EQ(copies.size(), 1);
                EXPECT_EQ(ReadAll(run.folder.filePath(copies[0])), damaged);
            }
            EXPECT_EQ(run.afterFirst.at("lorix_dat.csv"), backup) << "the CSV backup was written with less";
            EXPECT_GE(QFileInfo(run.folder.filePath(QStringLiteral("lorix_dat.dat"))).size(), dataSize);
            EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
            EXPECT_EQ(run.Prompts(), run.promptsAfterFirst);
            EXPECT_TRUE(run.afterSecond == run.afterFirst) << "the second run changed the library";
            ExpectEveryItem(run.folder.path());
        }
    }

    LoopbackHttpServer server;
    Case pristine{IndexDamage{"import", nullptr, 0}};
    std::unique_ptr<QTemporaryDir> library;
};

TEST_F(DamagedIndexRun, OneMessageThenTheWindowOnEveryRecoveredItemAndASecondRunChangesNothing)
{
    std::vector<std::unique_ptr<Case>> cases;
    for (const IndexDamage& damage : Damages())
        cases.push_back(Prepare(damage));
    const qint64 dataSize = QFileInfo(library->filePath(QStringLiteral("lorix_dat.dat"))).size();

    StartEachTwice(cases);

    for (const auto& run : cases) {
        SCOPED_TRACE(run->damage.name);
        EXPECT_TRUE(run->first.frameShown) << "no main window after the damage";
        EXPECT_TRUE(run->first.endedWell);
        ASSERT_EQ(run->promptsAfterFirst.size(), 1) << run->promptsAfterFirst.join(QLatin1Char('|')).toStdString();
        const QString message = run->promptsAfterFirst[0];
        // English, as the module chose, and naming the items really affected.
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[^\\x{20}-\\x{7e}]")))) << message.toStdString();
        const QRegularExpressionMatch affected = QRegularExpression(QStringLiteral("\\((\\d+)\\b")).match(message);
        if (run->damage.affected == 0) {
            EXPECT_FALSE(affected.hasMatch()) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("none was lost"))) << message.toStdString();
        } else {
            EXPECT_EQ(affected.captured(1), QString::number(run->damage.affected)) << message.toStdString();
        }
        // The copy of the index is named where the user finds it; the data file lost
        // nothing, and is neither copied nor rewritten.
        EXPECT_TRUE(message.contains(run->folder.filePath(QStringLiteral("lorix_idx.dat.damaged-"))))
            << message.toStdString();
        EXPECT_TRUE(QDir(run->folder.path()).entryList({QStringLiteral("lorix_dat.dat.damaged-*")}).isEmpty());
        EXPECT_EQ(run->afterFirst.at("lorix_dat.dat"), ReadAll(library->filePath(QStringLiteral("lorix_dat.dat"))));
        EXPECT_GE(QFileInfo(run->folder.filePath(QStringLiteral("lorix_dat.dat"))).size(), dataSize);
        EXPECT_TRUE(run->second.frameShown && run->second.endedWell);
        EXPECT_EQ(run->Prompts(), run->promptsAfterFirst);
        EXPECT_TRUE(run->afterSecond == run->afterFirst) << "the second run changed the library";
        ExpectEveryItem(run->folder.path());
    }
}

// A side file damaged alone, or with the index: the texts come back from the CSV
// backup and the carriers, and neither the CSV backup nor the data file is written
// with less.
TEST_F(DamagedIndexRun, ADamagedSideFileIsToldOnceAndTheItemsComeBackWithTheirTexts)
{
    const auto flipMagicBit = [](QByteArray& b) { b[1] = char(b[1] ^ 0x04); };
    const auto cutInHalf = [](QByteArray& b) { b.truncate(b.size() / 2); };
    const auto garble = [](QByteArray& b) {
        uint32_t seed = 7;
        for (char& byte : b) {
            seed = seed * 1103515245u + 12345u;
            byte = char(seed >> 16);
        }
    };
    const FileDamages damages = {
        {"captions magic bit flipped", {{"lorix_ttl.dat", flipMagicBit}}},
        {"keywords cut in half", {{"lorix_kwd.dat", cutInHalf}}},
        {"URLs garbage", {{"lorix_url.dat", garble}}},
        {"paths garbage", {{"lorix_fnm.dat", garble}}},
        {"colours cut in half", {{"lorix_col.dat", cutInHalf}}},
        {"index emptied and paths cut in half",
         {{"lorix_idx.dat", [](QByteArray& b) { b.truncate(0); }}, {"lorix_fnm.dat", cutInHalf}}},
    };
    std::vector<std::unique_ptr<Case>> cases;
    for (const auto& [name, files] : damages)
        cases.push_back(Prepare(IndexDamage{name, nullptr, 0}, files));
    const qint64 dataSize = QFileInfo(library->filePath(QStringLiteral("lorix_dat.dat"))).size();
    const QByteArray backup = ReadAll(library->filePath(QStringLiteral("lorix_dat.csv")));
    ASSERT_FALSE(backup.isEmpty());

    StartEachTwice(cases);

    ExpectEachToldOnceAndWhole(cases, damages, dataSize, backup, false);
}

// Random bytes written over the index of a library whose items also have stars and
// open counts (one seed of the library's table of random damage): after one start and
// close every item has its thumbnail, stars, open count and date as before, the CSV
// backup is as it was, the one message says nothing was lost, and a second start
// and close change nothing.
TEST_F(DamagedIndexRun, RandomBytesOverTheIndexLeaveEveryValueAsItWas)
{
    constexpr uint32_t kSeed = 4;
    constexpr int kDamagedBytes = 50;
    std::unique_ptr<Case> run = Prepare(IndexDamage{"random bytes", nullptr, 0}, {});
    const std::string folder = StoredPath(run->folder.path()) + "\\";
    const auto stars = [](int i) { return i % 6; };
    const auto opened = [](int i) { return uint16_t(i * 37 % 200 + i); };
    std::map<std::string, int32_t> times;
    {
        // Given as a run of the program gives them, and written into its backup.
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(folder);
        ASSERT_TRUE(db.Connect());
        for (int i = 0; i < kDamagedItems; ++i) {
            const int index = db.FindPathLinear(ItemPath(i));
            ASSERT_GE(index, 0);
            PictureRecord record;
            ASSERT_TRUE(db.GetRecord(index, record));
            record.SetStars(stars(i));
            record.entry.openCount = opened(i);
            db.SetRecord(index, record);
            times[ItemPath(i)] = record.entry.time;
            // The copy of the library took the files' times; the program keeps its items' on them.
            QFile file(run->folder.filePath(QStringLiteral("Favorites/") + NativePath(ItemPath(i))));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                        file.setFileTime(QDateTime::fromSecsSinceEpoch(record.entry.time),
                                         QFileDevice::FileModificationTime));
        }
        db.SortByPath();
        ASSERT_TRUE(WriteCsvBackup(db, folder + kCsvBackupFileName));
        ASSERT_TRUE(db.Close());
        ASSERT_TRUE(quiet.messages.empty());
    }
    const QString indexPath = run->folder.filePath(QStringLiteral("lorix_idx.dat"));
    const QByteArray backup = ReadAll(run->folder.filePath(QStringLiteral("lorix_dat.csv")));
    QByteArray index = ReadAll(indexPath);
    std::mt19937 random(kSeed);
    for (int n = 0; n < kDamagedBytes; ++n) {
        const auto at = qsizetype(random() % uint32_t(index.size()));
        index[at] = char(random() & 0xFF);
    }
    WriteAll(indexPath, index);

    StartAndClose(run->Environment(), run->first);
    run->promptsAfterFirst = run->Prompts();
    run->afterFirst = LibraryFiles(run->folder.path());
    StartAndClose(run->Environment(), run->second);
    run->afterSecond = LibraryFiles(run->folder.path());

    EXPECT_TRUE(run->first.frameShown && run->first.endedWell);
    ASSERT_EQ(run->promptsAfterFirst.size(), 1) << run->promptsAfterFirst.join(QLatin1Char('|')).toStdString();
    const QString message = run->promptsAfterFirst[0];
    EXPECT_TRUE(message.contains(QRegularExpression(QStringLiteral("\\((1 item is|([2-9]|[1-9]\\d+) items are) affected\\)"))))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[1-9]\\d* could not be recovered"))))
        << message.toStdString();
    EXPECT_EQ(run->afterFirst.at("lorix_dat.csv"), backup) << "the CSV backup took the damaged values";
    EXPECT_TRUE(run->second.frameShown && run->second.endedWell);
    EXPECT_EQ(run->Prompts(), run->promptsAfterFirst);
    EXPECT_TRUE(run->afterSecond == run->afterFirst) << "the second run changed the library";
    ExpectEveryItem(run->folder.path());
    RecordingPrompter quiet;
    PictureDb db;
    db.SetDbFolder(folder);
    ASSERT_TRUE(db.Connect());
    for (int i = 0; i < kDamagedItems; ++i) {
        SCOPED_TRACE(ItemPath(i));
        const int at = db.FindPathLinear(ItemPath(i));
        ASSERT_GE(at, 0);
        const PictureRecord& record = db.Record(at);
        EXPECT_EQ(record.Stars(), stars(i));
        EXPECT_EQ(record.entry.openCount, opened(i));
        EXPECT_EQ(record.entry.time, times[ItemPath(i)]);
    }
}

// Damage each file's own checks cannot see: a file cut at a line end, two of its
// lines or records swapped, two values swapped or one letter changed with every line
// whole, a line of the middle gone, garbage of its length, the file gone. The start
// tells it from what the last close wrote, says so once, and brings every text back
// from the CSV backup, which is in step with the record, and the carriers; neither
// that close nor the next writes the backup with less.
TEST_F(DamagedIndexRun, AFileCutSwappedOrDeletedOutsideTheProgramIsToldOnceAndLosesNoText)
{
    const auto dropLastFiveLines = [](QByteArray& b) {
        for (int line = 0; line < 5; ++line)
            b.truncate(b.lastIndexOf('\n', b.size() - 2) + 1);
    };
    const auto swapTwoLines = [](QByteArray& b) {
        QList<QByteArray> lines = b.split('\n');
        std::swap(lines[5], lines[6]);
        b = lines.join('\n');
    };
    const auto garbleTheHistograms = [](QByteArray& b) {
        uint32_t seed = 7;
        for (qsizetype at = 272; at < b.size(); ++at) {
            seed = seed * 1103515245u + 12345u;
            b[at] = char(seed >> 16);
        }
    };
    const auto swapTwoHistograms = [](QByteArray& b) {
        constexpr qsizetype kHeader = 272;
        constexpr qsizetype kRecord = kHistogramBins * 2;
        const QByteArray first = b.mid(kHeader, kRecord);
        b.replace(kHeader, kRecord, b.mid(kHeader + kRecord, kRecord));
        b.replace(kHeader + kRecord, kRecord, first);
    };
    FileDamages damages;
    for (const char* file : {"lorix_ttl.dat", "lorix_kwd.dat", "lorix_url.dat"}) {
        damages.push_back({std::string(file) + " cut at a line end", {{file, dropLastFiveLines}}});
        damages.push_back({std::string(file) + " with two lines swapped", {{file, swapTwoLines}}});
        damages.push_back({std::string(file) + " deleted", {{file, nullptr}}});
        damages.push_back({std::string(file) + " with two values swapped", {{file, SwapTwoValues}}});
        damages.push_back({std::string(file) + " with one letter changed", {{file, ChangeOneLetter}}});
        damages.push_back({std::string(file) + " with a middle line gone", {{file, DropAMiddleLine}}});
    }
    damages.push_back({"lorix_col.dat garbage of its length", {{"lorix_col.dat", garbleTheHistograms}}});
    damages.push_back({"lorix_col.dat with two records swapped", {{"lorix_col.dat", swapTwoHistograms}}});
    damages.push_back({"lorix_idx.dat deleted", {{"lorix_idx.dat", nullptr}}});
    std::vector<std::unique_ptr<Case>> cases;
    for (const auto& [name, files] : damages)
        cases.push_back(Prepare(IndexDamage{name, nullptr, 0}, files));
    const qint64 dataSize = QFileInfo(library->filePath(QStringLiteral("lorix_dat.dat"))).size();
    const QByteArray backup = ReadAll(library->filePath(QStringLiteral("lorix_dat.csv")));
    ASSERT_FALSE(backup.isEmpty());

    StartEachTwice(cases);

    ExpectEachToldOnceAndWhole(cases, damages, dataSize, backup, true);
}

// The record of what the last close wrote deleted, cut or garbage (a library of an
// earlier version has none): the start says nothing and writes it again at once, so a
// caption or keyword file cut at a line end before the next start, with nothing saved
// in between, is told once there and loses no text, and the CSV backup keeps every one.
TEST_F(DamagedIndexRun, AStartWithoutTheWrittenRecordWritesItAndTheNextStartTellsACutFile)
{
    const QByteArray record = ReadAll(library->filePath(QStringLiteral("lorix_sum.dat")));
    ASSERT_FALSE(record.isEmpty());
    const auto dropLastFiveLines = [](QByteArray& b) {
        for (int line = 0; line < 5; ++line)
            b.truncate(b.lastIndexOf('\n', b.size() - 2) + 1);
    };
    const std::pair<std::string, std::function<void(QByteArray&)>> losses[] = {
        {"deleted", nullptr},
        {"cut", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"garbage", [](QByteArray& b) { b.fill('\x5a'); }},
    };
    std::vector<std::unique_ptr<Case>> cases;
    std::vector<const char*> cutFiles;
    for (const auto& [loss, apply] : losses) {
        for (const char* file : {"lorix_ttl.dat", "lorix_kwd.dat"}) {
            cases.push_back(Prepare(IndexDamage{"record " + loss + ", then " + file + " cut", nullptr, 0},
                                    {{"lorix_sum.dat", apply}}));
            cutFiles.push_back(file);
        }
    }
    const QByteArray backup = ReadAll(library->filePath(QStringLiteral("lorix_dat.csv")));

    // The first start and close; the file cut; the second start and close.
    std::counting_semaphore<kParallelRuns> freeRuns(kParallelRuns);
    std::vector<std::thread> workers;
    for (size_t c = 0; c < cases.size(); ++c) {
        workers.emplace_back([&, c] {
            Case& run = *cases[c];
            freeRuns.acquire();
            StartAndClose(run.Environment(), run.first);
            run.promptsAfterFirst = run.Prompts();
            run.afterFirst = LibraryFiles(run.folder.path());
            const QString cut = run.folder.filePath(QLatin1String(cutFiles[c]));
            QByteArray bytes = ReadAll(cut);
            dropLastFiveLines(bytes);
            WriteAll(cut, bytes);
            StartAndClose(run.Environment(), run.second);
            run.afterSecond = LibraryFiles(run.folder.path());
            freeRuns.release();
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    for (const auto& run : cases) {
        SCOPED_TRACE(run->damage.name);
        EXPECT_TRUE(run->first.frameShown && run->first.endedWell);
        EXPECT_TRUE(run->promptsAfterFirst.isEmpty()) << run->promptsAfterFirst.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(run->afterFirst.at("lorix_sum.dat"), record) << "the record was not written again";
        EXPECT_TRUE(run->second.frameShown && run->second.endedWell);
        const QStringList prompts = run->Prompts();
        ASSERT_EQ(prompts.size(), 1) << prompts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts[0].contains(QRegularExpression(QStringLiteral("\\((1 item is|([2-9]|[1-9]\\d+) items are) affected\\)"))))
            << prompts[0].toStdString();
        EXPECT_EQ(run->afterSecond.at("lorix_dat.csv"), backup) << "the CSV backup was written with less";
        ExpectEveryItem(run->folder.path());
    }
}

// A run killed after a commit and before its close leaves the CSV backup older than
// the library: five items got new captions and three stars since it was written. Then
// the captions file cut at a line end (after those five), a caption or keywords line
// of the middle gone, or one unused byte of one index entry changed: the start tells
// it once, and the newer captions and stars that are still whole where they stand
// stay; only what the damage took comes from the backup.
TEST_F(DamagedIndexRun, ANewerValueStillWholeWinsOverAnOlderCsvBackup)
{
    const auto dropLastFiveLines = [](QByteArray& b) {
        for (int line = 0; line < 5; ++line)
            b.truncate(b.lastIndexOf('\n', b.size() - 2) + 1);
    };
    const auto unusedEntryByte = [](QByteArray& b) { b[kDbHeaderSize + 10 * kIndexEntrySize + 56] ^= char(0x5a); };
    const FileDamages damages = {
        {"captions cut at a line end", {{"lorix_ttl.dat", dropLastFiveLines}}},
        {"a caption line of the middle gone", {{"lorix_ttl.dat", DropAMiddleLine}}},
        {"a keywords line of the middle gone", {{"lorix_kwd.dat", DropAMiddleLine}}},
        {"one unused byte of an index entry", {{"lorix_idx.dat", unusedEntryByte}}},
    };
    constexpr int kNewer = 5;
    std::vector<std::unique_ptr<Case>> cases;
    std::set<std::string> newer;
    for (const auto& [name, files] : damages) {
        auto run = Prepare(IndexDamage{name, nullptr, 0}, {});
        {
            // What the killed run committed: its close never wrote the backup.
            RecordingPrompter quiet;
            PictureDb db;
            db.SetDbFolder(StoredPath(run->folder.path()) + "\\");
            ASSERT_TRUE(db.Connect());
            for (int i = 0; i < kNewer; ++i) {
                PictureRecord record;
                ASSERT_TRUE(db.GetRecord(i, record));
                record.title = "newer " + record.path.Str();
                record.SetStars(3);
                db.SetRecord(i, record);
                newer.insert(record.path.Str());
            }
            ASSERT_TRUE(db.Close());
            ASSERT_TRUE(quiet.messages.empty());
        }
        DamageFiles(*run, files);
        cases.push_back(std::move(run));
    }
    ASSERT_EQ(newer.size(), size_t(kNewer));

    StartEachTwice(cases);

    for (const auto& run : cases) {
        SCOPED_TRACE(run->damage.name);
        EXPECT_TRUE(run->first.frameShown && run->first.endedWell);
        ASSERT_EQ(run->promptsAfterFirst.size(), 1) << run->promptsAfterFirst.join(QLatin1Char('|')).toStdString();
        // Where a text came back from the backup, the user learns it may be older.
        const bool textsTaken = std::string_view(run->damage.name).find("index") == std::string_view::npos;
        EXPECT_EQ(run->promptsAfterFirst[0].contains(QStringLiteral("may be older than the library")), textsTaken)
            << run->promptsAfterFirst[0].toStdString();
        EXPECT_TRUE(run->second.frameShown && run->second.endedWell);
        EXPECT_EQ(run->Prompts(), run->promptsAfterFirst);
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(StoredPath(run->folder.path()) + "\\");
        ASSERT_TRUE(db.Connect());
        EXPECT_FALSE(db.IsDamaged());
        ASSERT_EQ(db.Count(), kDamagedItems);
        for (int i = 0; i < kDamagedItems; ++i) {
            SCOPED_TRACE(ItemPath(i));
            const int index = db.FindPathLinear(ItemPath(i));
            ASSERT_GE(index, 0);
            const PictureRecord& record = db.Record(index);
            const bool isNewer = newer.count(ItemPath(i)) > 0;
            EXPECT_EQ(record.title, isNewer ? "newer " + ItemPath(i) : Caption(i));
            EXPECT_EQ(record.Stars(), isNewer ? 3 : 0);
            EXPECT_EQ(record.keywords, Keywords(i));
        }
    }
}

// The items in the order the side files list them: by path.
std::vector<std::string> ItemsInPathOrder()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kDamagedItems; ++i)
        paths.push_back(ItemPath(i));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The item an item path names.
int ItemOf(const std::string& path)
{
    for (int i = 0; i < kDamagedItems; ++i) {
        if (ItemPath(i) == path)
            return i;
    }
    return -1;
}

// Two captions swapped, one letter of a keyword or of a URL changed, every line whole,
// while nothing tells whether the file or the CSV backup is newer: the record of what
// the last close wrote is lost, or the backup is not known to be in step with it (the
// backup's own record gone, the backup cut in half, or left older by a run killed
// after a commit, whose newer URL differs from it too). The start names the items
// whose values differ from the backup, in the language of the run, and keeps the
// backup aside as it was before the close writes it with the values the library kept:
// each value is then in a file, the library's where it stands and the backup's in the
// copy. A second start is quiet.
TEST_F(DamagedIndexRun, ValuesUnlikeABackupNotKnownInStepAreNamedAndTheBackupKeptAside)
{
    const std::vector<std::string> order = ItemsInPathOrder();
    const auto cutInHalf = [](QByteArray& b) { b.truncate(b.size() / 2); };
    struct Unlike {
        std::string name;
        std::vector<FileDamage> files;
        bool english;
        // SwapTwoValues changes the fourth and fifth value line, ChangeOneLetter the sixth.
        std::vector<std::string> changed;
        bool killedRun = false;
    };
    const std::vector<Unlike> table = {
        {"record deleted and two captions swapped",
         {{"lorix_sum.dat", nullptr}, {"lorix_ttl.dat", SwapTwoValues}}, true, {order[3], order[4]}},
        {"record deleted and a letter of a keyword changed",
         {{"lorix_sum.dat", nullptr}, {"lorix_kwd.dat", ChangeOneLetter}}, false, {order[5]}},
        {"the backup's record deleted and two captions swapped",
         {{"lorix_bks.dat", nullptr}, {"lorix_ttl.dat", SwapTwoValues}}, false, {order[3], order[4]}},
        {"the backup cut in half and a letter of a keyword changed",
         {{"lorix_dat.csv", cutInHalf}, {"lorix_kwd.dat", ChangeOneLetter}}, true, {order[5]}},
        {"a run killed before its close, then a letter of a URL changed",
         {{"lorix_url.dat", ChangeOneLetter}}, true, {order[0], order[5]}, true},
    };
    std::vector<std::unique_ptr<Case>> cases;
    std::vector<QByteArray> backups;
    for (const Unlike& row : table) {
        auto run = Prepare(IndexDamage{row.name, nullptr, 0}, {});
        if (row.killedRun) {
            // What the killed run committed: its close never wrote the backup.
            RecordingPrompter quiet;
            PictureDb db;
            db.SetDbFolder(StoredPath(run->folder.path()) + "\\");
            ASSERT_TRUE(db.Connect());
            const int index = db.FindPathLinear(order[0]);
            PictureRecord record;
            ASSERT_TRUE(db.GetRecord(index, record));
            record.url = Url(ItemOf(order[0])) + "?newer";
            db.SetRecord(index, record);
            ASSERT_TRUE(db.Close());
            ASSERT_TRUE(quiet.messages.empty());
        }
        DamageFiles(*run, row.files);
        if (!row.english) {
            ASSERT_TRUE(QFile::remove(run->folder.filePath(QStringLiteral("lorix_en.dll"))));
        }
        backups.push_back(ReadAll(run->folder.filePath(QStringLiteral("lorix_dat.csv"))));
        cases.push_back(std::move(run));
    }

    StartEachTwice(cases);

    for (size_t c = 0; c < cases.size(); ++c) {
        const Case& run = *cases[c];
        const Unlike& row = table[c];
        SCOPED_TRACE(row.name);
        const QString message = TheOneMessage(run, row.english);
        const int count = int(row.changed.size());
        const bool recordGone = row.files.front().first == std::string_view("lorix_sum.dat");
        const std::string headline =
            recordGone ? FormatCountMessage(count, kUnlikeBackupOneString, 63184)
                       : FormatCountMessage(count, kUnlikeOlderBackupOneString, kUnlikeOlderBackupString);
        EXPECT_TRUE(message.startsWith(Logged(headline))) << message.toStdString();
        for (const std::string& path : row.changed)
            EXPECT_TRUE(message.contains(QString::fromStdString("   " + path)))
                << path << " not named: " << message.toStdString();
        const QStringList copies = QDir(run.folder.path()).entryList({QStringLiteral("lorix_dat.csv.damaged-*")});
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(message.contains(run.folder.filePath(copies[0]))) << message.toStdString();
        const QByteArray copy = ReadAll(run.folder.filePath(copies[0]));
        EXPECT_EQ(copy, backups[c]);
        EXPECT_NE(run.afterFirst.at("lorix_dat.csv"), backups[c]) << "the library's values were not written";
        EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
        EXPECT_EQ(run.Prompts(), run.promptsAfterFirst) << "the second start was not quiet";
        EXPECT_TRUE(run.afterSecond == run.afterFirst) << "the second run changed the library";

        // Each item's values are in a file: the copy lists those of the last close for
        // the items the message named, and the library keeps its own.
        std::map<std::string, std::vector<std::string>> kept;
        for (std::vector<std::string>& fields : SplitCsvBackup(copy.toStdString()))
            kept[fields[0]] = std::move(fields);
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(StoredPath(run.folder.path()) + "\\");
        ASSERT_TRUE(db.Connect());
        EXPECT_FALSE(db.IsDamaged());
        for (int i = 0; i < kDamagedItems; ++i) {
            SCOPED_TRACE(ItemPath(i));
            const PictureRecord& record = db.Record(db.FindPathLinear(ItemPath(i)));
            const bool named = std::find(row.changed.begin(), row.changed.end(), ItemPath(i)) != row.changed.end();
            const bool original = record.title == Caption(i) && record.keywords == Keywords(i) && record.url == Url(i);
            EXPECT_EQ(original, !named);
            if (named) {
                ASSERT_TRUE(kept.count(ItemPath(i)));
                const std::vector<std::string>& fields = kept.at(ItemPath(i));
                KeywordList keywords;
                keywords.Add(fields[2]);
                EXPECT_TRUE(fields[1] == Caption(i) && keywords == Keywords(i) && fields[5] == Url(i))
                    << "the copy of the backup lost a value";
            }
        }
    }
}

// The record of what the last close wrote lost, and a URL line of the middle gone:
// every line after it breaks the file's order, but only the one item whose line is gone
// lost its URL. The message counts that item, as affected and as taken back from the
// CSV backup, in the words for one in either language, and names no item the backup
// does not list; every item is back with its URL.
TEST_F(DamagedIndexRun, AUrlLineGoneWithTheRecordIsToldAsTheOneItemTakenBack)
{
    const std::vector<FileDamage> damage = {{"lorix_sum.dat", nullptr}, {"lorix_url.dat", DropAMiddleLine}};
    std::vector<std::unique_ptr<Case>> cases = InBothLanguages("a URL line gone", damage);
    QByteArray damagedUrls = ReadAll(library->filePath(QStringLiteral("lorix_url.dat")));
    DropAMiddleLine(damagedUrls);

    StartEachTwice(cases);

    for (size_t c = 0; c < cases.size(); ++c) {
        const Case& run = *cases[c];
        SCOPED_TRACE(run.damage.name);
        const QString message = TheOneMessage(run, c == 0);
        EXPECT_TRUE(message.startsWith(Logged(FormatCountMessage(1, kSideFilesDamagedOneString, 63194))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(Logged(" " + FormatCountMessage(1, kTextsFromBackupOneString, 63195))))
            << message.toStdString();
        for (int id : {kTextsNotInBackupOneString, kTextsNotInBackupString}) {
            const std::string notListed = UiString(id);
            EXPECT_FALSE(message.contains(Logged(notListed.substr(notListed.find("%d") + 2)))) << message.toStdString();
        }
        const QStringList copies = QDir(run.folder.path()).entryList({QStringLiteral("lorix_url.dat.damaged-*")});
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(message.contains(run.folder.filePath(copies[0]))) << message.toStdString();
        EXPECT_EQ(ReadAll(run.folder.filePath(copies[0])), damagedUrls);
        EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
        EXPECT_EQ(run.Prompts(), run.promptsAfterFirst) << "the second start was not quiet";
        ExpectEveryItem(run.folder.path());
    }
}

// The data file cut, on a disk with no room left to copy it aside, nor, with 8 KB or
// 12 KB left, perhaps to save the library: the one message says whether the start
// saved it, and where it could not, that the files stay as they were and the close
// tries again. The message is true to the files: as it says at the moment it shows,
// and after the close the next start is quiet where the close saved the library, and
// tells the same again where it could not.
TEST_F(DamagedIndexRun, ADamagedStartOnAFullDiskSaysWhatBecomesOfTheSave)
{
    struct Room {
        const char* name;
        int64_t left;
        bool english;
    };
    for (const Room& room :
         {Room{"12 KB left, in English", 12 * 1024, true}, Room{"8 KB left, in Japanese", 8 * 1024, false}}) {
        SCOPED_TRACE(room.name);
        Case run(IndexDamage{room.name, nullptr, 0});
        SmallDisk disk(run.folder.path(), 16 * 1024 * 1024);
        if (!disk.IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error() << ")";
        CopyFolderTree(library->path(), run.folder.path());
        if (!room.english) {
            ASSERT_TRUE(QFile::remove(run.folder.filePath(QStringLiteral("lorix_en.dll"))));
        }
        const QString dataPath = run.folder.filePath(QStringLiteral("lorix_dat.dat"));
        QByteArray data = ReadAll(dataPath);
        data.truncate(data.size() / 2);
        WriteAll(dataPath, data);
        const QByteArray index = ReadAll(run.folder.filePath(QStringLiteral("lorix_idx.dat")));
        disk.FillLeaving(room.left);

        // The prompts are logged where there is room for them.
        QProcessEnvironment environment = run.Environment();
        const QString log = run.temp.filePath(QStringLiteral("prompts.log"));
        environment.insert(QStringLiteral("LORIX_PROMPT_LOG"), log);
        const auto prompts = [&log] {
            return QString::fromLatin1(ReadAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        QByteArray indexAtMessage;
        StartAndClose(environment, run.first, [&] {
            if (prompts().isEmpty())
                return false;
            indexAtMessage = ReadAll(run.folder.filePath(QStringLiteral("lorix_idx.dat")));
            return true;
        });
        run.promptsAfterFirst = prompts();
        const QByteArray indexAfterClose = ReadAll(run.folder.filePath(QStringLiteral("lorix_idx.dat")));
        StartAndClose(environment, run.second);

        const QString message = TheOneMessage(run, room.english);
        EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
        const std::string copyKept = UiString(63197).substr(2);
        const bool toldSaved = message.contains(Logged(copyKept));
        EXPECT_NE(toldSaved, message.contains(Logged(" " + UiString(63214)))) << message.toStdString();
        EXPECT_EQ(toldSaved, indexAtMessage != index) << message.toStdString();
        const QStringList all = prompts();
        if (indexAfterClose == index) {
            ASSERT_EQ(all.size(), 2) << "the next start was quiet, though nothing was saved";
            EXPECT_EQ(all[1], message);
        } else {
            EXPECT_EQ(all.size(), 1) << "the next start spoke: " << all.back().toStdString();
        }
    }
}

// The index deleted and the data file cut to its header: every item comes back with
// its texts and, made again from its page capture, its thumbnail. One message tells
// both, in the language of the run. Read from the index directly, every item has a
// carrier after the close.
TEST_F(DamagedIndexRun, ItemsBackWithoutTheirCarriersGetTheirThumbnailsAgainFromTheCaptures)
{
    const std::vector<FileDamage> damage = {{"lorix_idx.dat", nullptr},
                                            {"lorix_dat.dat", [](QByteArray& b) { b.truncate(kDbHeaderSize); }}};
    std::vector<std::unique_ptr<Case>> cases = InBothLanguages("index deleted and data file cut", damage);

    StartEachTwice(cases);

    for (size_t c = 0; c < cases.size(); ++c) {
        const Case& run = *cases[c];
        SCOPED_TRACE(run.damage.name);
        const QString message = TheOneMessage(run, c == 0);
        EXPECT_TRUE(message.startsWith(Logged(FormatDbMessage(UiString(63190).c_str(), kDamagedItems))))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(
            Logged(" " + FormatCountMessage(kDamagedItems, kThumbnailRemadeOneString, 63185))))
            << message.toStdString();
        EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
        EXPECT_EQ(run.Prompts(), run.promptsAfterFirst) << "the second start was not quiet";
        ExpectEveryCarrierInTheIndex(run.afterSecond.at("lorix_idx.dat"));
        ExpectEveryItem(run.folder.path());
    }
}

// 64 bytes changed inside one thumbnail's JPEG in the data file: when the item is
// drawn, its thumbnail is known damaged and made again from its capture, and the user
// is told once, as of one thumbnail. Where its capture is gone, the user is told once
// that it could not be made again; it shows grey, and the next start does not tell it
// again.
TEST_F(DamagedIndexRun, AThumbnailChangedInsideTheDataFileIsMadeAgainOrToldLostOnce)
{
    const QByteArray index = ReadAll(library->filePath(QStringLiteral("lorix_idx.dat")));
    constexpr int kEntry = 10;
    const qsizetype entry = kDbHeaderSize + kEntry * kIndexEntrySize;
    const qint64 carrier = qFromLittleEndian<qint64>(index.constData() + entry);
    const int payload = qFromLittleEndian<quint16>(index.constData() + entry + 36);
    ASSERT_GE(carrier, kDbHeaderSize);
    ASSERT_GT(payload, 256);
    std::string damagedItem;
    {
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(StoredPath(library->path()) + "\\");
        ASSERT_TRUE(db.Connect());
        damagedItem = db.Record(kEntry).path.Str();
    }
    for (const bool captureGone : {false, true}) {
        SCOPED_TRACE(captureGone ? "the capture gone, in Japanese" : "the capture there, in English");
        std::unique_ptr<Case> run = Prepare(IndexDamage{"64 bytes of one thumbnail", nullptr, 0},
                                            {{"lorix_dat.dat", [carrier, payload](QByteArray& b) {
                                                  for (qsizetype at = carrier + kCarrierHeaderSize + payload / 2,
                                                                 end = at + 64;
                                                       at < end; ++at)
                                                      b[at] = char(b[at] ^ 0x5a);
                                              }}});
        if (captureGone) {
            ASSERT_TRUE(QFile::remove(run->folder.filePath(QStringLiteral("lorix_en.dll"))));
            ASSERT_TRUE(QDir(run->folder.filePath(QStringLiteral("ScreenShots"))).removeRecursively());
        }

        StartAndClose(run->Environment(), run->first, [&] { return !run->Prompts().isEmpty(); });
        run->promptsAfterFirst = run->Prompts();
        run->afterFirst = LibraryFiles(run->folder.path());
        StartAndClose(run->Environment(), run->second);

        const QString message = TheOneMessage(*run, !captureGone);
        EXPECT_EQ(message,
                  Logged(captureGone ? FormatCountMessage(1, kThumbnailNotRemadeOneString, kThumbnailsNotRemadeString)
                                     : FormatCountMessage(1, kThumbnailRemadeOneString, 63185)));
        EXPECT_TRUE(run->second.frameShown && run->second.endedWell);
        EXPECT_EQ(run->Prompts(), run->promptsAfterFirst) << "the next start was not quiet";
        if (captureGone) {
            // The damaged carrier is let go: the item counts as one that lost its thumbnail.
            const QByteArray after = run->afterFirst.at("lorix_idx.dat");
            int withoutCarrier = 0;
            for (qsizetype at = kDbHeaderSize; at + kIndexEntrySize <= after.size(); at += kIndexEntrySize)
                withoutCarrier += qFromLittleEndian<qint64>(after.constData() + at) == -1 ? 1 : 0;
            EXPECT_EQ(withoutCarrier, 1);
        } else {
            ExpectEveryCarrierInTheIndex(run->afterFirst.at("lorix_idx.dat"));
        }
        ExpectEveryItem(run->folder.path(), captureGone ? damagedItem : std::string());
    }
}

// Items the damage took that nothing brings back (the index and the paths file gone,
// and the data file cut with their carriers): the damaged run keeps the CSV backup as
// it was and puts a copy of it beside the damaged files. The next close finds the
// library sound and writes the backup as the library stands; the copy still lists
// every item and text.
TEST_F(DamagedIndexRun, WhatNoRunCouldBringBackStaysInACopyOfTheCsvBackup)
{
    std::vector<std::unique_ptr<Case>> cases;
    cases.push_back(Prepare(IndexDamage{"index and paths deleted and data file cut in half", nullptr, 0},
                            {{"lorix_idx.dat", nullptr},
                             {"lorix_fnm.dat", nullptr},
                             {"lorix_dat.dat", [](QByteArray& b) { b.truncate(b.size() / 2); }}}));
    const QByteArray backup = ReadAll(library->filePath(QStringLiteral("lorix_dat.csv")));

    StartEachTwice(cases);

    const Case& run = *cases[0];
    EXPECT_TRUE(run.first.frameShown && run.first.endedWell);
    ASSERT_EQ(run.promptsAfterFirst.size(), 1) << run.promptsAfterFirst.join(QLatin1Char('|')).toStdString();
    const QString message = run.promptsAfterFirst[0];
    EXPECT_TRUE(message.contains(QRegularExpression(QStringLiteral("[1-9]\\d* could not be recovered"))))
        << message.toStdString();
    const QStringList copies = QDir(run.folder.path()).entryList({QStringLiteral("lorix_dat.csv.damaged-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(message.contains(run.folder.filePath(copies[0]))) << message.toStdString();
    EXPECT_EQ(run.afterFirst.at("lorix_dat.csv"), backup) << "the damaged run wrote the CSV backup with less";
    EXPECT_TRUE(run.second.frameShown && run.second.endedWell);
    EXPECT_EQ(run.Prompts(), run.promptsAfterFirst);
    EXPECT_EQ(ReadAll(run.folder.filePath(copies[0])), backup);
}

// A box the user answers before the main window is there is the last window closed
// for a moment; the run goes on to its window all the same.
TEST_F(DamagedIndexRun, TheWindowOpensAfterTheUserClosesTheMessageBox)
{
    std::unique_ptr<Case> run = Prepare({"magic flipped", [](QByteArray& b) { b[5] = char(b[5] ^ 0x01); }});
    QProcessEnvironment environment = run->Environment();
    environment.remove(QStringLiteral("LORIX_PROMPT_LOG"));
    run->first.boxClosed = true;
    StartAndClose(environment, run->first);
    EXPECT_TRUE(run->first.boxClosed) << "no message box";
    EXPECT_TRUE(run->first.frameShown) << "no main window after the message box";
    EXPECT_TRUE(run->first.endedWell);
    ExpectEveryItem(run->folder.path());
}

}  // namespace
