#include "library/import_engine.h"

#include "common/file_helpers.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "common/url_shortcut.h"
#include "library/db_file_names.h"
#include "library/file_scanner.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/library/faulty_db_files.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kBaseTime = 1700000000;

class FakeProgress : public ImportProgress {
public:
    void ShowScanText(const std::string& text) override { scanText = text; }
    void ShowSurveyText(const std::string& text) override { surveyText = text; }
    void SetSurveyBar(int percent) override {}
    void ShowProgressText(const std::string& text) override { progressText = text; }
    void SetProgressBar(int percent) override {}
    void ShowFileText(const std::string& text) override {}
    void ShowPreview(const LorixImage&) override { ++previews; }
    void ShowOnce() override { ++shown; }
    bool IsAbort() const override { return abort; }
    void SetAbort() override { abort = true; }
    bool IsForce() const override { return force; }

    std::string scanText;
    std::string surveyText;
    std::string progressText;
    int previews = 0;
    int shown = 0;
    bool abort = false;
    bool force = false;
};

// Each file's picture has a colour of its own, from the first letter of its name, so a
// record that got another file's data shows it.
RgbColor ColorOf(const std::string& path)
{
    unsigned char letter = static_cast<unsigned char>(path[size_t(FindLastBackslash(path) + 1)]);
    return RgbColor{uint8_t(letter * 37), uint8_t(255 - letter * 11), uint8_t(letter * 5)};
}

class FakeThumbnails : public ImportThumbnailSource {
public:
    bool MakeIconThumbnail(const std::string& path, LorixImage* image) override
    {
        ++icons;
        if (busy)
            busyDuringThumbnails = busyDuringThumbnails && *busy;
        if (onThumbnail)
            onThumbnail();
        return Fill(path, side, image);
    }
    bool CaptureWebThumbnail(const std::string& path, LorixImage* image, std::string* url,
                             std::string* keywords) override
    {
        *url = "http://example.com/" + path.substr(size_t(FindLastBackslash(path) + 1));
        *keywords = pageKeywords;
        if (onCapture)
            onCapture();
        return Fill(path, 512, image);
    }
    void EndOfRun() override { ++runEnds; }

    static bool Fill(const std::string& path, int size, LorixImage* image)
    {
        image->Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image->SetPixel(x, y, ColorOf(path));
        return true;
    }

    int side = 64;
    int icons = 0;
    int runEnds = 0;
    std::string pageKeywords;
    bool* busy = nullptr;
    bool busyDuringThumbnails = true;
    std::function<void()> onThumbnail;
    std::function<void()> onCapture;
};

class FakeZone : public ImportZoneSwitch {
public:
    void SwitchOff() override { on = false; ++offs; }
    void Restore() override { on = true; ++restores; }
    bool on = true;
    int offs = 0;
    int restores = 0;
};

// Days counted from 1970 make a stable day of the month whatever the zone the test runs in.
class DayClock : public ImportClock {
public:
    int DayOfMonth(int64_t time) const override { return int(time / kDay % 28) + 1; }
};

class ImportEngineTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        QDir(dir.Path()).mkdir(QStringLiteral("ScreenShots"));
        engine = std::make_unique<ImportEngine>(*db, thumbnails, zone, clock);
        engine->options.otherExtensions = {"URL"};
        engine->options.timeStepDays = 1.0 / 6;
        engine->options.screenShotsFolder = ProgramDir() + "ScreenShots\\";
        engine->busy = &busy;
        thumbnails.busy = &busy;
    }

    std::string Library() const { return ProgramDir() + "Favorites\\"; }
    // A path as the notes show it to the user: this system's form.
    static std::string Shown(const std::string& stored) { return ToCp932(NativePath(stored)); }

    // A shortcut in the library folder with the time given; `extra` changes its size.
    void WriteShortcut(const std::string& relative, int32_t time, int extra = 0)
    {
        QString path = dir.File(QStringLiteral("Favorites/") + NativePath(relative));
        QFileInfo(path).dir().mkpath(QStringLiteral("."));
        WriteAll(path, "[InternetShortcut]\r\nURL=http://example.com/\r\n" + QByteArray(extra, ' '));
        ASSERT_TRUE(SetFileTimes(Library() + relative, time));
    }

    ImportResult ImportLibrary()
    {
        return engine->Run(false, Library(), {}, progress);
    }

    int IndexOf(const std::string& path) const
    {
        for (int i = 0; i < db->Count(); ++i)
            if (db->Record(i).path == path)
                return i;
        return -1;
    }

    // The colour in the middle of the record's stored thumbnail.
    RgbColor ThumbnailColor(int index)
    {
        EXPECT_TRUE(db->LoadThumbnail(index));
        const ThumbnailBuffer& pixels = *db->Record(index).Thumbnail();
        size_t at = (64 * 128 + 64) * 3;
        return RgbColor{pixels[at + 2], pixels[at + 1], pixels[at]};
    }

    void ExpectThumbnailNear(int index, RgbColor expected)
    {
        RgbColor got = ThumbnailColor(index);
        EXPECT_NEAR(got.red, expected.red, 6) << db->Record(index).path;
        EXPECT_NEAR(got.green, expected.green, 6) << db->Record(index).path;
        EXPECT_NEAR(got.blue, expected.blue, 6) << db->Record(index).path;
    }

    QByteArray LibraryFiles() const
    {
        QByteArray all;
        for (const char* name : {kIndexFileName, kDataFileName, kKeywordFileName, kPathFileName, kUrlFileName,
                                 kTitleFileName, kColorFileName})
            all += QByteArray(name) + ':' + ReadAll(File(name));
        return all;
    }

    // Where the data file ends when it holds the records' carriers and nothing after.
    int64_t CarriersEnd() const
    {
        int64_t end = kDbHeaderSize;
        for (int i = 0; i < db->Count(); ++i)
            end = std::max(end, RoundUpTo16(db->Record(i).entry.carrierOffset + kCarrierHeaderSize + db->GetDataSize(i)));
        return end;
    }

    // The one message of a full disk: it says so and names the folder to free.
    void ExpectDiskFullMessage(const std::string& message) const
    {
        const std::string diskFull = UiString(63174);
        ASSERT_NE(diskFull.find('%'), std::string::npos);
        EXPECT_EQ(message.substr(0, diskFull.find('%')), diskFull.substr(0, diskFull.find('%'))) << message;
        EXPECT_NE(message.find(ToCp932(dir.Path())), std::string::npos) << "names where: " << message;
    }

    // A new engine on the database opened last, with the options of the first.
    void RemakeEngine()
    {
        InstallBuiltInResources();
        LoadUiStrings();
        const ImportOptions options = engine->options;
        engine = std::make_unique<ImportEngine>(*db, thumbnails, zone, clock);
        engine->options = options;
        engine->busy = &busy;
    }

    uint32_t CountOnDisk() const
    {
        QByteArray bytes = ReadAll(File(kIndexFileName));
        return bytes.size() < kDbHeaderSize ? 0 : ReadFileHeader(reinterpret_cast<const uint8_t*>(bytes.data())).count;
    }

    bool busy = false;
    FakeProgress progress;
    FakeThumbnails thumbnails;
    FakeZone zone;
    DayClock clock;
    std::unique_ptr<ImportEngine> engine;
};

TEST_F(ImportEngineTest, SecondImportSkipsEverythingAndLeavesTheLibraryAsItWas)
{
    WriteShortcut("a.url", kBaseTime);
    WriteShortcut("sub\\b.url", kBaseTime + 10);
    WriteShortcut("c.url", kBaseTime + 20);
    ImportResult first = ImportLibrary();
    EXPECT_EQ(first.added, 3);
    ASSERT_EQ(db->Count(), 3);
    EXPECT_EQ(CountOnDisk(), 3u);
    QByteArray before = LibraryFiles();

    FakeProgress again;
    ImportResult second = engine->Run(false, Library(), {}, again);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.replaced, 0);
    EXPECT_EQ(second.skipped, 3);
    EXPECT_EQ(again.shown, 0);
    EXPECT_EQ(zone.offs, 1);
    db->FlushDb();
    EXPECT_EQ(LibraryFiles(), before);
}

TEST_F(ImportEngineTest, NewRecordsCarryTheFileAndItsThumbnail)
{
    WriteShortcut("news\\Site.name.url", kBaseTime, 5);
    engine->options.webCapture = true;
    thumbnails.pageKeywords = "red blue red  green";
    ImportResult result = ImportLibrary();
    ASSERT_EQ(db->Count(), 1);
    const PictureRecord& record = db->Record(0);
    EXPECT_EQ(record.path, "news\\Site.name.url");
    EXPECT_EQ(record.title, "Site.name");
    EXPECT_EQ(record.url, "http://example.com/Site.name.url");
    EXPECT_EQ(record.keywords, (std::vector<std::string>{"red", "blue", "green"}));
    EXPECT_EQ(record.entry.kind, kKindFile);
    EXPECT_EQ(record.entry.time, kBaseTime);
    EXPECT_EQ(record.entry.fileSize, 50u);
    EXPECT_EQ(record.entry.sourceWidth, 512);
    EXPECT_EQ(record.entry.sourceHeight, 512);
    EXPECT_FALSE(record.histogram.IsAbsent());
    EXPECT_EQ(thumbnails.icons, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("ScreenShots/Site.name.jpg"))));
    EXPECT_DOUBLE_EQ(result.lastImportX, kBaseTime / 86400.0);
    EXPECT_FLOAT_EQ(float(result.lastImportY), record.entry.y);
    ExpectThumbnailNear(0, ColorOf("Site.name.url"));
    EXPECT_EQ(zone.offs, 1);
    EXPECT_EQ(zone.restores, 1);
    EXPECT_TRUE(thumbnails.busyDuringThumbnails);
    EXPECT_FALSE(busy);
    EXPECT_EQ(thumbnails.runEnds, 1);  // the capture helper kept for the run may go
}

TEST_F(ImportEngineTest, ForcedImportReplacesEveryItemAndKeepsWhatTheUserSet)
{
    WriteShortcut("a.url", kBaseTime);
    WriteShortcut("b.url", kBaseTime);
    ImportLibrary();
    ASSERT_EQ(db->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        PictureRecord record;
        db->GetRecord(i, record);
        record.title = "title " + std::to_string(i);
        record.SetStars(4 - i);
        record.SetLocked(true);
        record.entry.dayOffset = 1.5f + i;
        record.entry.y = -0.25f;
        record.entry.scale = 2.0f;
        record.entry.rotation = 30.0f;
        record.entry.depth = 0.5f;
        record.entry.openCount = uint16_t(7 + i);
        record.url = "http://old/";
        db->SetRecord(i, record);
    }
    const int64_t oldOffset = db->Record(0).entry.carrierOffset;

    progress.force = true;
    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.replaced, 2);
    EXPECT_EQ(result.added, 0);
    ASSERT_EQ(db->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const PictureRecord& record = db->Record(i);
        EXPECT_EQ(record.title, "title " + std::to_string(i));
        EXPECT_EQ(record.Stars(), 4 - i);
        EXPECT_TRUE(record.IsLocked());
        EXPECT_FLOAT_EQ(record.entry.dayOffset, 1.5f + i);
        EXPECT_FLOAT_EQ(record.entry.y, -0.25f);
        EXPECT_FLOAT_EQ(record.entry.scale, 2.0f);
        EXPECT_FLOAT_EQ(record.entry.rotation, 30.0f);
        EXPECT_FLOAT_EQ(record.entry.depth, 0.5f);
        EXPECT_EQ(record.entry.openCount, 7 + i);
        // Without a capture the old URL goes; the flush reads the shortcut's own.
        EXPECT_EQ(record.url, "http://example.com/");
    }
    EXPECT_NE(db->Record(0).entry.carrierOffset, oldOffset);
}

// The survey finds c at index 1; b, added before c in the same pass, moves c to 2.
// Replacing "index 1" then overwrote b with c's data and left the old c standing.
TEST_F(ImportEngineTest, ReplacesTheRightRecordAfterNewOnesMovedIt)
{
    WriteShortcut("a.url", kBaseTime);
    WriteShortcut("c.url", kBaseTime);
    ImportLibrary();
    ASSERT_EQ(db->Count(), 2);
    WriteShortcut("b.url", kBaseTime);
    WriteShortcut("c.url", kBaseTime + 60, 3);

    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.skipped, 1);
    ASSERT_EQ(db->Count(), 3);
    for (const char* name : {"a.url", "b.url", "c.url"}) {
        int index = IndexOf(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(db->Record(index).title, std::string(name, 1));
        ExpectThumbnailNear(index, ColorOf(name));
    }
    EXPECT_EQ(db->Record(IndexOf("c.url")).entry.time, kBaseTime + 60);
    EXPECT_EQ(db->Record(IndexOf("b.url")).entry.time, kBaseTime);
}

TEST_F(ImportEngineTest, AFileListedTwiceIsAddedOnce)
{
    WriteShortcut("dir\\a.url", kBaseTime);
    std::vector<std::string> paths = {Library() + "dir\\a.url", Library() + "dir"};
    ImportResult result = engine->Run(true, "", paths, progress);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(db->Count(), 1);
}

// Names the library takes for one, as they differ in upper and lower case alone, make
// one item: the one the library holds stays, or else the first met, and each other is
// named in the run's one message, counted in the words for one or for more.
TEST_F(ImportEngineTest, NamesThatDifferInCaseAloneMakeOneItemAndTheOthersAreNamed)
{
    InstallBuiltInResources();
    const auto note = [this](int id, const std::vector<std::string>& relatives) {
        std::string list;
        for (const std::string& relative : relatives)
            list += "\n" + Shown(Library() + relative);
        char text[1024];
        std::snprintf(text, sizeof text, CurrentResources().String(id).c_str(), int(relatives.size()), list.c_str());
        return std::string(text);
    };
    WriteShortcut("cafe.url", kBaseTime);
    WriteShortcut("Caf&#233;.url", kBaseTime);
    WriteShortcut("caf&#233;.url", kBaseTime);
    WriteShortcut("Caf&#201;.url", kBaseTime);  // "É" is no ASCII letter: a name of its own
    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.added, 3);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], note(kImportCaseTwinsOneString, {"caf&#233;.url"}));

    // The item the library holds stays where the walk meets its twin first.
    WriteShortcut("Cafe.url", kBaseTime + 60, 3);
    WriteShortcut("News\\x.url", kBaseTime);
    WriteShortcut("news\\X.url", kBaseTime);
    result = ImportLibrary();
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.replaced, 0);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1], note(kImportCaseTwinsString, {"caf&#233;.url", "Cafe.url", "news\\X.url"}));
    ASSERT_EQ(db->Count(), 4);
    for (const char* kept : {"cafe.url", "Caf&#233;.url", "News\\x.url", "Caf&#201;.url"}) {
        const int index = IndexOf(kept);
        ASSERT_GE(index, 0) << kept;
        ExpectThumbnailNear(index, ColorOf(kept));
    }
}

// Stands in for the picture window while an import pumps messages: each round of
// events puts the library into the folder view's order, as a paint of that view or
// a change of view does.
class ViewOrderWindow : public QObject {
public:
    explicit ViewOrderWindow(PictureDb& db) : m_db(db) { PostRound(); }
    int reorders = 0;

protected:
    void customEvent(QEvent*) override
    {
        if (m_db.SortByFolderTitle(true))
            ++reorders;
        PostRound();
    }

private:
    void PostRound() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    PictureDb& m_db;
};

struct CapturePassCase {
    const char* name;
    std::vector<std::string> shortcuts;  // below the library folder
    friend void PrintTo(const CapturePassCase& c, std::ostream* os) { *os << c.name; }
};

class CapturePassTest : public ImportEngineTest, public ::testing::WithParamInterface<CapturePassCase> {};

// The capture pass re-imports items already in the library, listed in the order the
// window shows them. Shortcuts at the top sort after the folders by path but before
// them in the folder view, so a lookup that bisects the view's order misses some and
// adds them again; the next start then kept the copy without the capture.
TEST_P(CapturePassTest, ReplacesEachItemAndAddsNone)
{
    const std::vector<std::string>& shortcuts = GetParam().shortcuts;
    for (const std::string& shortcut : shortcuts)
        WriteShortcut(shortcut, kBaseTime);
    ImportLibrary();
    ASSERT_EQ(db->Count(), int(shortcuts.size()));
    db->SortByFolderTitle(true);
    std::vector<std::string> selection;
    for (int i = 0; i < db->Count(); ++i)
        selection.push_back(Library() + db->Record(i).path);

    ViewOrderWindow window(*db);
    engine->options.webCapture = true;
    progress.force = true;
    const ImportResult result = engine->Run(true, "", selection, progress);
    EXPECT_GT(window.reorders, 0) << "the window never changed the order under the import";
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(result.replaced, int(shortcuts.size()));

    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart ? "after a restart" : "after the capture pass");
        EXPECT_EQ(db->Count(), int(shortcuts.size()));
        for (const std::string& shortcut : shortcuts) {
            const int index = IndexOf(shortcut);
            ASSERT_GE(index, 0) << shortcut;
            EXPECT_EQ(db->Record(index).entry.sourceWidth, 512) << shortcut << " lost its capture";
        }
        Reopen();
    }
}

INSTANTIATE_TEST_SUITE_P(FolderSets, CapturePassTest, ::testing::Values(
    CapturePassCase{"TwoSubfolders", {"Top.url", "Zeta.url", "Deep\\c.url", "News\\d.url"}},
    CapturePassCase{"NameCp932CannotHold", {"Top.url", "Zeta.url", "Caf&#233;\\c.url", "News\\d.url"}},
    CapturePassCase{"ThreeSubfolders", {"Top.url", "Zeta.url", "Deep\\c.url", "Mail\\e.url", "News\\d.url"}},
    CapturePassCase{"Nested", {"Top.url", "Zeta.url", "Deep\\c.url", "Deep\\Inner\\e.url", "News\\d.url"}}));

struct PlacementCase {
    int day;         // days after the first item's
    double y;        // expected position below the axis
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << "day " << c.day; }
};
class PlacementTest : public ImportEngineTest, public ::testing::WithParamInterface<std::vector<PlacementCase>> {};

TEST_P(PlacementTest, StacksNewItemsOfADayDownTheAxis)
{
    const std::vector<PlacementCase>& cases = GetParam();
    for (size_t i = 0; i < cases.size(); ++i)
        WriteShortcut(std::string(1, char('a' + i)) + ".url", kBaseTime + cases[i].day * kDay);
    ImportLibrary();
    ASSERT_EQ(db->Count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const PictureRecord& record = db->Record(int(i));
        EXPECT_NEAR(record.entry.y, cases[i].y, 1e-6) << record.path;
        EXPECT_EQ(record.entry.dayOffset, 0.0f);
    }
}

constexpr double kTop = -0.1 - 1.0 / 12;

INSTANTIATE_TEST_SUITE_P(Days, PlacementTest, ::testing::Values(
    // Six squares fill a column of T = 1/6; past 0.9 the seventh starts at the top again.
    std::vector<PlacementCase>{{0, kTop}, {0, kTop - 1.0 / 6}, {0, kTop - 2.0 / 6}, {0, kTop - 3.0 / 6},
                               {0, kTop - 4.0 / 6}, {0, kTop - 5.0 / 6}, {0, kTop}},
    // A new day starts its own column.
    std::vector<PlacementCase>{{0, kTop}, {0, kTop - 1.0 / 6}, {1, kTop}, {1, kTop - 1.0 / 6}, {0, kTop}}));

TEST(StackItem, RestartsOncePastTheColumn)
{
    double stack = 0.0;
    EXPECT_DOUBLE_EQ(StackItem(&stack, 0.5, 2.0), -0.1 - 0.5);
    EXPECT_DOUBLE_EQ(stack, 0.0);  // 1.0 is past 0.9
    EXPECT_DOUBLE_EQ(StackItem(&stack, 0.5, 0.5), -0.1 - 0.125);
    EXPECT_DOUBLE_EQ(stack, 0.25);
}

TEST_F(ImportEngineTest, AbortAfterTheFirstEntryRestoresTheZoneAndFlushes)
{
    for (const char* name : {"a.url", "b.url", "c.url"})
        WriteShortcut(name, kBaseTime);
    thumbnails.onThumbnail = [this] { progress.SetAbort(); };
    ImportResult result = ImportLibrary();
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(db->Count(), 1);
    EXPECT_EQ(thumbnails.icons, 1);
    EXPECT_TRUE(zone.on);
    EXPECT_EQ(zone.restores, 1);
    EXPECT_TRUE(thumbnails.busyDuringThumbnails);
    EXPECT_FALSE(busy);
    EXPECT_EQ(CountOnDisk(), 1u);
    EXPECT_EQ(progress.progressText, "1/3 (33.3%)");
}

// The disk fills up on the third thumbnail: the run stops there, the two added before
// are saved, the half-written carrier is cut off again, and the message says why.
TEST_F(ImportEngineTest, AFullDiskStopsTheImportAndKeepsWhatWasAddedBefore)
{
    for (const char* name : {"a.url", "b.url", "c.url", "d.url"})
        WriteShortcut(name, kBaseTime);
    FaultyDbFiles files;
    files.failWritesOf = kDataFileName;
    files.writesBeforeFailure = 2;
    Reopen(&files);
    RemakeEngine();
    prompts.messages.clear();
    const ImportResult result = ImportLibrary();

    ASSERT_EQ(prompts.messages.size(), 1u);
    ExpectDiskFullMessage(prompts.messages[0]);
    EXPECT_TRUE(result.diskFull);
    EXPECT_EQ(result.unsavedPaths, (std::vector<std::string>{Library() + "c.url", Library() + "d.url"}));
    char unsaved[512];
    std::snprintf(unsaved, sizeof unsaved, CurrentResources().String(kImportUnsavedString).c_str(), 2,
                  Shown(Library() + "c.url").c_str());
    EXPECT_TRUE(prompts.messages[0].ends_with(std::string(" ") + unsaved)) << "names what was not saved";
    EXPECT_EQ(db->Count(), 2);
    EXPECT_EQ(CountOnDisk(), 2u);
    EXPECT_EQ(QFileInfo(File(kDataFileName)).size(), CarriersEnd()) << "the failed tail stayed";
    files.failWritesOf.clear();
    Reopen();
    ASSERT_EQ(db->Count(), 2);
    for (int i = 0; i < 2; ++i)
        ExpectThumbnailNear(i, ColorOf(db->Record(i).path.Str()));
}

// The same on a real small disk, where the index and the side files need room beside
// the files they replace: the import stops while the records it added can still be
// saved, and they are.
TEST_F(ImportEngineTest, ARealFullDiskStopsTheImportWhileItsRecordsCanStillBeSaved)
{
    db.reset();
    SmallDisk disk(dir.Path(), 512 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.Error()
                     << "); AFullDiskStopsTheImportAndKeepsWhatWasAddedBefore covers it through the file layer";
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    QDir(dir.Path()).mkdir(QStringLiteral("ScreenShots"));
    const int shortcuts = 26;
    for (char letter = 'a'; letter < 'a' + shortcuts; ++letter)
        WriteShortcut(std::string(1, letter) + ".url", kBaseTime);
    OpenLibrary();
    RemakeEngine();
    disk.FillLeaving(64 * 1024);
    prompts.messages.clear();
    ImportLibrary();

    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.messages.back();
    ExpectDiskFullMessage(prompts.messages[0]);
    const int added = db->Count();
    EXPECT_GT(added, 0);
    EXPECT_LT(added, shortcuts);
    EXPECT_EQ(CountOnDisk(), uint32_t(added));
    EXPECT_EQ(QFileInfo(File(kDataFileName)).size(), CarriersEnd()) << "a failed tail stayed";
    Reopen();
    ASSERT_EQ(db->Count(), added);
    for (int i = 0; i < added; ++i)
        ExpectThumbnailNear(i, ColorOf(db->Record(i).path.Str()));
    EXPECT_EQ(prompts.messages.size(), 1u) << prompts.messages.back();
}

// Pages take a second or more each to capture: the run commits its records as they
// come, a batch at a time, so that a kill costs the batch under way and no more.
TEST_F(ImportEngineTest, ACaptureRunCommitsItsRecordsInBatchesAsTheyCome)
{
    for (char letter = 'a'; letter < 'a' + 12; ++letter)
        WriteShortcut(std::string(1, letter) + ".url", kBaseTime);
    engine->options.webCapture = true;
    // What a kill as each capture begins would leave on the disk.
    std::vector<uint32_t> onDisk;
    thumbnails.onCapture = [&] { onDisk.push_back(CountOnDisk()); };
    ImportLibrary();
    EXPECT_EQ(onDisk, (std::vector<uint32_t>{0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 10, 10}));
    EXPECT_EQ(CountOnDisk(), 12u);
}

TEST_F(ImportEngineTest, KeepsTheStoredTimeAndPutsItBackOnTheFile)
{
    WriteShortcut("a.url", kBaseTime);
    ImportLibrary();
    WriteShortcut("a.url", kBaseTime + 500, 2);
    engine->options.keepStoredTime = true;
    EXPECT_EQ(ImportLibrary().replaced, 1);
    EXPECT_EQ(db->Record(0).entry.time, kBaseTime);
    EXPECT_EQ(GetFileModifiedTime(Library() + "a.url"), kBaseTime);
}

TEST_F(ImportEngineTest, FilesOutsideTheLibraryAreCountedButNotAdded)
{
    WriteAll(dir.File(QStringLiteral("outside.url")), "[InternetShortcut]\r\n");
    ImportResult result = engine->Run(true, "", {ProgramDir() + "outside.url"}, progress);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(db->Count(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ImportEngineTest, ExtensionsOutsideTheOtherListFailWithAMessage)
{
    WriteShortcut("a.url", kBaseTime);
    engine->options.otherExtensions = {"LNK"};
    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.failures, 1);
    EXPECT_EQ(db->Count(), 0);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"PlaceDirError a.url"});
}

TEST_F(ImportEngineTest, NothingFoundEndsBeforeAnyPass)
{
    WriteShortcut("empty.url", kBaseTime);
    WriteAll(dir.File(QStringLiteral("Favorites/empty.url")), "");
    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(zone.offs, 0);
    EXPECT_EQ(db->Count(), 0);
}

TEST_F(ImportEngineTest, NamesCp932CannotHoldAreImportedWithTheirLetters)
{
    WriteShortcut("a.url", kBaseTime);
    WriteAll(dir.File(QString::fromUtf8("Favorites/Caf\xC3\xA9 \xED\x95\x9C.url")),
             "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    ImportResult result = ImportLibrary();
    EXPECT_EQ(result.added, 2);
    const int index = IndexOf("Caf&#233; &#54620;.url");
    ASSERT_GE(index, 0);
    EXPECT_TRUE(QFileInfo::exists(NativePath(Library() + db->Record(index).path)));
}

// A library-relative path of the given CP932 length: folders of 40 units, then a
// name padded to the length.
std::string RelativePathOf(size_t bytes, const std::string& unit)
{
    std::string path;
    while (bytes - path.size() > 100) {
        for (int i = 0; i < 40; ++i)
            path += unit;
        path += "\\";
    }
    return path + std::string(bytes - path.size() - 4, 'x') + ".url";
}

struct LongPathCase {
    size_t bytes;
    const char* unit;
    bool kept;
    friend void PrintTo(const LongPathCase& c, std::ostream* os) { *os << c.bytes << (c.unit[0] == 'd' ? "" : "mb"); }
};

class LongPathImportTest : public ImportEngineTest, public ::testing::WithParamInterface<LongPathCase> {};

// The data file names a carrier with at most 254 bytes; a longer path imported would
// read as a vanished file and go at the next close's compaction. The user is told at
// the end of the import, in one message with the files its caller could not copy in.
TEST_P(LongPathImportTest, APathTheLibraryCannotKeepIsLeftOutWithANote)
{
    InstallBuiltInResources();
    WriteShortcut("short.url", kBaseTime);
    const std::string relative = RelativePathOf(GetParam().bytes, GetParam().unit);
    WriteShortcut(relative, kBaseTime + 10);
    std::vector<std::string> status;
    engine->statusText = [&status](const std::string& text) { status.push_back(text); };
    const std::string notCopied = ProgramDir() + "home\\caf&#233;.url";
    const std::string sameName = ProgramDir() + "home\\Fran&#231;ais.url";
    engine->options.notCopied = {{notCopied}, {sameName, kNotCopiedSameNameString}};
    const ImportResult result = ImportLibrary();
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Every one is named, the second with why.
    EXPECT_NE(prompts.messages[0].find(Shown(notCopied)), std::string::npos) << prompts.messages[0];
    const std::string why = CurrentResources().String(kNotCopiedSameNameString);
    EXPECT_NE(prompts.messages[0].find(Shown(sameName) + why.substr(why.find("%s") + 2)), std::string::npos)
        << prompts.messages[0];
    EXPECT_EQ(prompts.messages[0].find(Shown(Library() + relative)) != std::string::npos, !GetParam().kept)
        << prompts.messages[0];
    ASSERT_TRUE(db->Compaction(nullptr, true));
    Reopen();
    EXPECT_EQ(IndexOf(relative) >= 0, GetParam().kept);
    EXPECT_EQ(db->Count(), GetParam().kept ? 2 : 1);
    ASSERT_FALSE(status.empty());
    if (GetParam().kept) {
        EXPECT_TRUE(result.tooLongPaths.empty());
        EXPECT_EQ(status.back(), "");
    } else {
        EXPECT_EQ(result.tooLongPaths, std::vector<std::string>{Library() + relative});
        EXPECT_NE(status.back().find(Shown(Library() + relative)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongPathImportTest, ::testing::Values(
    LongPathCase{254, "d", true},
    LongPathCase{255, "d", false},
    LongPathCase{254, "\x93\xfa", true},  // a kanji folder name: two bytes a letter
    LongPathCase{259, "\x93\xfa", false}));

TEST_F(ImportEngineTest, AnOverlongUrlIsCutAndNoted)
{
    InstallBuiltInResources();
    WriteShortcut("long.url", kBaseTime);
    WriteAll(dir.File(QStringLiteral("Favorites/long.url")),
             "[InternetShortcut]\r\nURL=http://example.com/" + QByteArray(300000, 'q') + "\r\n");
    WriteShortcut("short.url", kBaseTime);
    std::vector<std::string> status;
    engine->statusText = [&status](const std::string& text) { status.push_back(text); };
    const ImportResult result = ImportLibrary();
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.cutUrlPaths, std::vector<std::string>{Library() + "long.url"});
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find(Shown(Library() + "long.url")), std::string::npos);
    Reopen();  // the close writes every record's URL to the side file
    EXPECT_LT(ReadAll(File(kUrlFileName)).size(), 2 * qsizetype(kMaxShortcutUrlBytes));
}

TEST_F(ImportEngineTest, TheStatusLineLeavesThePassesBehindAtTheEnd)
{
    WriteShortcut("a.url", kBaseTime);
    std::vector<std::string> status;
    engine->statusText = [&status](const std::string& text) { status.push_back(text); };
    ImportLibrary();
    ASSERT_GT(status.size(), 1u);
    EXPECT_EQ(status.back(), "");
}

TEST(MergePageKeywords, AddsEachNewWordOnceWhileFewerThanFive)
{
    KeywordList keywords = {"old"};
    MergePageKeywords("a b a old  c", &keywords);
    EXPECT_EQ(keywords, (std::vector<std::string>{"old", "a", "b", "c"}));
    KeywordList full = {"1", "2", "3", "4", "5"};
    MergePageKeywords("x", &full);
    EXPECT_EQ(full.size(), 5u);
}

TEST(MakeImportThumbnail, FitsThePayloadLimitEvenForNoise)
{
    LorixImage noise(512, 512);
    uint32_t seed = 1;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            seed = seed * 1103515245 + 12345;
            noise.SetPixel(x, y, RgbColor{uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8)});
        }
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(MakeImportThumbnail(noise, 100, &jpeg));
    EXPECT_LE(jpeg.size(), size_t(kMaxPayloadLength));
    LorixImage decoded;
    ASSERT_TRUE(decoded.Decode(QByteArrayView(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()))));
    EXPECT_EQ(decoded.Width(), 128);
    EXPECT_EQ(decoded.Height(), 128);
}

}  // namespace
