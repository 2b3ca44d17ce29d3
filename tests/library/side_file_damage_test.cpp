// A 25-item library closed as the program closes it (compacted, the CSV backup
// written), then one or more of its files damaged or deleted, and one run of the
// program's library opened and closed in a child process. Whatever the damage, the
// user is told once, every item comes back with its caption, keywords, URL and
// thumbnail, read from wherever they are still whole (the carriers, the other side
// files, the CSV backup); each damaged file is kept aside as it was; no file, the CSV
// backup included, is written with less than it held; and a second run finds nothing
// to tell or to write. Damage that leaves every line as a writer puts it down (a file
// cut at a line end, two lines or records swapped, garbage of the same length, a file
// gone) is told from the record of what the last close wrote.
#include "common/ui_strings.h"
#include "resources/builtin_resources.h"
#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "platform/codepage.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <QDirIterator>

#include <functional>
#include <map>

namespace {

constexpr int kSideItems = 25;
constexpr int kUiRecordsRecoveredText = 63175;
constexpr int kUiTextsFromBackupText = 63195;
constexpr int kUiSideFilesDamagedText = 63194;
constexpr int kUiUnlikeBackupText = 63184;

std::string SideItemPath(int i) { return "f" + std::to_string(i % 3) + "\\item" + std::to_string(i) + ".url"; }
RgbColor SideItemColor(int i) { return {uint8_t(i * 10), uint8_t(250 - i * 10), uint8_t(i % 2 ? 200 : 30)}; }
std::string SideCaption(int i) { return "caption " + std::to_string(i); }
std::vector<std::string> SideKeywords(int i) { return {"k" + std::to_string(i), "shared"}; }
std::string SideUrl(int i) { return "http://example.com/" + std::to_string(i); }

using Mutation = std::function<void(QByteArray&)>;

// The program's texts, for counts read from a message's own words.
void LoadMessageTexts()
{
    InstallBuiltInResources();
    LoadUiStrings();
}

void FlipMagicBit(QByteArray& b) { b[1] = char(b[1] ^ 0x04); }
void CutInHalf(QByteArray& b) { b.truncate(b.size() / 2); }
// Bytes no writer of the program puts down, the same in every run.
void Garble(QByteArray& b, qsizetype from, qsizetype to)
{
    uint32_t seed = 12345;
    for (qsizetype at = from; at < to; ++at) {
        seed = seed * 1103515245u + 12345u;
        b[at] = char(seed >> 16);
    }
}
void GarbleWhole(QByteArray& b) { Garble(b, 0, b.size()); }
void GarbleMiddle(QByteArray& b) { Garble(b, b.size() / 3, 2 * b.size() / 3); }

// The lines a writer puts down, two of them swapped or the last five dropped whole.
void SwapTwoLines(QByteArray& b)
{
    QList<QByteArray> lines = b.split('\n');
    std::swap(lines[5], lines[6]);
    b = lines.join('\n');
}
void DropLastFiveLines(QByteArray& b)
{
    for (int line = 0; line < 5; ++line)
        b.truncate(b.lastIndexOf('\n', b.size() - 2) + 1);
}
void SwapTwoColorRecords(QByteArray& b)
{
    constexpr qsizetype kHeader = 272;
    constexpr qsizetype kRecord = kHistogramBins * 2;
    const QByteArray third = b.mid(kHeader + 3 * kRecord, kRecord);
    b.replace(kHeader + 3 * kRecord, kRecord, b.mid(kHeader + 4 * kRecord, kRecord));
    b.replace(kHeader + 4 * kRecord, kRecord, third);
}

struct FileDamage {
    const char* file;
    Mutation apply;
    bool deleted = false;
};

struct SideDamageCase {
    std::string name;
    std::vector<FileDamage> damages;
    // Where the damage leaves every line whole beside a CSV backup in step: the items
    // whose values it changed, which the message counts; -1 where not counted so.
    int changedItems = -1;
    // Before the damage, a run committed a new URL of the first item and was killed
    // before its close wrote the CSV backup.
    bool killedRun = false;
    friend void PrintTo(const SideDamageCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<SideDamageCase> SideDamages()
{
    std::vector<SideDamageCase> cases;
    const std::pair<const char*, Mutation> kinds[] = {
        {"magic bit flipped", FlipMagicBit},
        {"cut in half", CutInHalf},
        {"garbage", GarbleWhole},
        {"garbage in the middle", GarbleMiddle},
    };
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName, kPathFileName, kColorFileName}) {
        for (const auto& [kind, apply] : kinds) {
            cases.push_back({std::string(file) + " " + kind, {{file, apply}}});
        }
    }
    // A line after the last that names an item already given: the value it was given
    // first stands.
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName}) {
        const std::string line = file == std::string_view(kKeywordFileName) ? "0 1 stray\r\n" : "0 stray\r\n";
        cases.push_back({std::string(file) + " with a stray line at the end",
                         {{file, [line](QByteArray& b) { b.append(line.data(), qsizetype(line.size())); }}}});
    }
    // Each line still as a writer puts it down, or the file gone.
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName, kPathFileName}) {
        cases.push_back({std::string(file) + " cut at a line end", {{file, DropLastFiveLines}}});
        cases.push_back({std::string(file) + " with two lines swapped", {{file, SwapTwoLines}}});
    }
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName}) {
        cases.push_back({std::string(file) + " with two values swapped", {{file, SwapTwoValues}}, 2});
        cases.push_back({std::string(file) + " with one letter changed", {{file, ChangeOneLetter}}, 1});
        cases.push_back({std::string(file) + " with a middle line gone", {{file, DropAMiddleLine}}, 1});
    }
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName, kPathFileName, kColorFileName})
        cases.push_back({std::string(file) + " deleted", {{file, nullptr, true}}});
    cases.push_back({std::string(kColorFileName) + " with two records swapped", {{kColorFileName, SwapTwoColorRecords}}});
    cases.push_back({"index deleted", {{kIndexFileName, nullptr, true}}});
    // Each record then points at the other's carrier. The first two in path order
    // ("f0\\item0", "f0\\item12") have the same stars: the other values of an entry
    // are held against the CSV backup by checks of their own.
    cases.push_back({"index with two entries swapped", {{kIndexFileName, [](QByteArray& b) {
                         const QByteArray first = b.mid(kDbHeaderSize, kIndexEntrySize);
                         b.replace(kDbHeaderSize, kIndexEntrySize, b.mid(kDbHeaderSize + kIndexEntrySize, kIndexEntrySize));
                         b.replace(kDbHeaderSize + kIndexEntrySize, kIndexEntrySize, first);
                     }}}});
    // The index lost with the paths file, or with a file of texts: every carrier comes
    // back all the same, with its texts from wherever they are left.
    const Mutation emptyIndex = [](QByteArray& b) { b.truncate(0); };
    cases.push_back({"index emptied and paths cut in half", {{kIndexFileName, emptyIndex}, {kPathFileName, CutInHalf}}});
    cases.push_back({"index emptied and paths garbage", {{kIndexFileName, emptyIndex}, {kPathFileName, GarbleWhole}}});
    cases.push_back({"index emptied and captions cut in half",
                     {{kIndexFileName, emptyIndex}, {kTitleFileName, CutInHalf}}});
    // Without the record of what the last close wrote, a cut at a line end is seen
    // against the CSV backup.
    for (const char* file : {kTitleFileName, kKeywordFileName}) {
        cases.push_back({std::string("record deleted and ") + file + " cut at a line end",
                         {{kWrittenFileName, nullptr, true}, {file, DropLastFiveLines}}});
    }
    // Every URL line from the gone one on breaks the file's order: only the one item
    // whose line is gone lost its URL.
    cases.push_back({std::string("record deleted and ") + kUrlFileName + " with a middle line gone",
                     {{kWrittenFileName, nullptr, true}, {kUrlFileName, DropAMiddleLine}}, 1});
    cases.push_back({"index magic flipped and keywords garbage",
                     {{kIndexFileName, FlipMagicBit}, {kKeywordFileName, GarbleWhole}}});
    cases.push_back({"index cut after ten entries and paths magic flipped",
                     {{kIndexFileName, [](QByteArray& b) { b.truncate(kDbHeaderSize + 10 * kIndexEntrySize); }},
                      {kPathFileName, FlipMagicBit}}});
    return cases;
}

class SideFileDamageTest : public ::testing::TestWithParam<SideDamageCase> {
protected:
    void SetUp() override
    {
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (int i = 0; i < kSideItems; ++i) {
            const QString file = dir.File(QStringLiteral("Favorites/") + NativePath(SideItemPath(i)));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            WriteAll(file, "[InternetShortcut]\r\n");
            PictureRecord record = MakeRecord(SideItemPath(i), 1000 + i);
            record.title = SideCaption(i);
            record.keywords = SideKeywords(i);
            record.url = SideUrl(i);
            record.SetStars(i % 6);
            ASSERT_TRUE(db.Add(SideItemPath(i), JpegOfColor(SideItemColor(i)), record, 640, 480, 128, 128, -1, false));
            db.ComputeHistogram(i, &db.GetHistogram(i));
            histograms[SideItemPath(i)] = db.Record(i).histogram;
        }
        ASSERT_TRUE(db.Close());
        EXPECT_TRUE(RunOnce().empty());
    }

    // One start and close of the program's library in a child process, as the window
    // opens and closes it; returns the messages shown. What the records held right
    // after the opening is left in the file "opened.txt".
    std::vector<std::string> RunOnce()
    {
        const QString log = dir.File(QStringLiteral("messages.txt"));
        const QString opened = dir.File(QStringLiteral("opened.txt"));
        QFile::remove(opened);
        return MessagesOfChildRun(log, [&] {
            {
                PictureDb db;
                if (!OpenProgramLibrary(db))
                    return 3;
                QFile state(opened);
                state.open(QIODevice::WriteOnly);
                state.write(QByteArray::fromStdString(Listing(db)));
                state.close();
                db.SortByPath();
                if (db.MayCompact())
                    db.Compaction(nullptr, !db.IsDamaged());
                WriteCsvBackup(db, ProgramDir() + kCsvBackupFileName);
                db.Close();
            }
            return 0;
        });
    }

    // Each item's texts and stars, in path order: what the user sees of them.
    static std::string Listing(PictureDb& db)
    {
        std::map<std::string, std::string> lines;
        for (int i = 0; i < db.Count(); ++i) {
            const PictureRecord& record = db.Record(i);
            lines[record.path.Str()] = record.title.Str() + "|" + std::string(record.keywords.Text()) + "|" +
                                       record.url.Str() + "|" + std::to_string(record.Stars());
        }
        std::string text;
        for (const auto& [path, line] : lines)
            text += path + "|" + line + "\n";
        return text;
    }

    static std::string ExpectedListing()
    {
        std::map<std::string, std::string> lines;
        for (int i = 0; i < kSideItems; ++i)
            lines[SideItemPath(i)] = SideCaption(i) + "|" + SideKeywords(i)[0] + " " + SideKeywords(i)[1] + "|" +
                                     SideUrl(i) + "|" + std::to_string(i % 6);
        std::string text;
        for (const auto& [path, line] : lines)
            text += path + "|" + line + "\n";
        return text;
    }

    std::map<QString, QByteArray> LibraryFiles() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.Path(), {QStringLiteral("lorix_*")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QFileInfo(path).fileName()] = ReadAll(path);
        }
        return files;
    }

    QString File(const char* name) const { return dir.File(QString::fromLatin1(name)); }

    // The case's damage done to the files; each damaged file's bytes by its name.
    void ApplyDamages(std::map<QString, QByteArray>& damaged) const
    {
        for (const FileDamage& damage : GetParam().damages) {
            if (damage.deleted) {
                ASSERT_TRUE(QFile::remove(File(damage.file)));
                continue;
            }
            QByteArray bytes = ReadAll(File(damage.file));
            damage.apply(bytes);
            ASSERT_NE(bytes, ReadAll(File(damage.file)));
            WriteAll(File(damage.file), bytes);
            damaged[QString::fromLatin1(damage.file)] = bytes;
        }
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
    std::map<std::string, ColorHistogram> histograms;
};

TEST_P(SideFileDamageTest, EveryItemComesBackWithItsTextsAndNothingIsWrittenWithLess)
{
    const QByteArray csvBefore = ReadAll(File(kCsvBackupFileName));
    const qint64 dataBefore = QFileInfo(File(kDataFileName)).size();
    ASSERT_FALSE(csvBefore.isEmpty());
    std::map<QString, QByteArray> damaged;
    ASSERT_NO_FATAL_FAILURE(ApplyDamages(damaged));

    // The counts are read from the message's own words.
    LoadMessageTexts();
    const std::vector<std::string> messages = RunOnce();
    ASSERT_EQ(messages.size(), 1u) << "the damage is told once";
    // Nothing was really lost, and the message says so.
    const std::vector<int> recovered = MessageNumbers(kUiRecordsRecoveredText, messages[0]);
    if (!recovered.empty()) {
        EXPECT_EQ(recovered[1], 0) << messages[0];
    }
    for (int id : {kTextsNotInBackupOneString, kTextsNotInBackupString})
        EXPECT_TRUE(MessageNumbers(id, messages[0]).empty()) << messages[0];
    EXPECT_EQ(ReadAll(File("opened.txt")).toStdString(), ExpectedListing()) << "after the start";
    // Counted as the items whose values the damage changed, each told in the form that
    // fits its count.
    if (GetParam().changedItems >= 0) {
        const int changed = GetParam().changedItems;
        EXPECT_TRUE(messages[0].starts_with(
            FormatCountMessage(changed, kSideFilesDamagedOneString, kUiSideFilesDamagedText)))
            << messages[0];
        const std::string takenBack = FormatCountMessage(changed, kTextsFromBackupOneString, kUiTextsFromBackupText);
        EXPECT_NE(messages[0].find("\n" + takenBack), std::string::npos) << messages[0];
    }

    // Each damaged file is kept aside as it was, and nothing else is.
    std::map<QString, QByteArray> copies;
    QDirIterator it(dir.Path(), {QStringLiteral("*.damaged-*")}, QDir::Files);
    while (it.hasNext()) {
        const QString copy = it.next();
        copies[QFileInfo(copy).fileName().section(QStringLiteral(".damaged-"), 0, 0)] = ReadAll(copy);
    }
    for (const auto& [name, bytes] : damaged) {
        ASSERT_TRUE(copies.count(name)) << name.toStdString();
        EXPECT_EQ(copies.at(name), bytes) << name.toStdString();
    }
    // The CSV backup lost nothing, so it stays where it is; the data file lost no
    // carrier and holds none no item names, so it is not copied either.
    EXPECT_EQ(copies.size(), damaged.size());
    EXPECT_EQ(ReadAll(File(kCsvBackupFileName)), csvBefore) << "the CSV backup was written with less";
    EXPECT_GE(QFileInfo(File(kDataFileName)).size(), dataBefore);

    // After the close: every item with its texts and thumbnail; a histogram is either
    // the one computed or absent, to be computed again from the thumbnail.
    {
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        EXPECT_FALSE(db.IsDamaged());
        EXPECT_EQ(Listing(db), ExpectedListing()) << "after the close";
        for (int i = 0; i < db.Count(); ++i) {
            SCOPED_TRACE(db.Record(i).path.Str());
            const int item = std::stoi(db.Record(i).path.Str().substr(7));
            ASSERT_TRUE(db.LoadThumbnail(i));
            const ThumbnailBuffer& pixels = *db.Record(i).Thumbnail();
            EXPECT_NEAR(pixels[2], SideItemColor(item).red, 12);  // bottom-up BGR
            EXPECT_NEAR(pixels[1], SideItemColor(item).green, 12);
            const ColorHistogram& histogram = db.Record(i).histogram;
            EXPECT_TRUE(histogram.IsAbsent() || histogram.bins == histograms.at(db.Record(i).path.Str()).bins);
        }
        db.Close();
        EXPECT_TRUE(quiet.messages.empty());
    }

    const std::map<QString, QByteArray> afterFirst = LibraryFiles();
    EXPECT_TRUE(RunOnce().empty());
    EXPECT_EQ(LibraryFiles(), afterFirst) << "a second run changed the library";
}

// Without a CSV backup the captions from a damaged line on keep what was read; the
// bytes of the damaged line that no writer puts down are not written back, so the
// next start finds nothing damaged.
TEST_F(SideFileDamageTest, ACaptionWithBytesNoWriterPutsDownIsKeptWithoutThemWhenNoBackupHasIt)
{
    ASSERT_TRUE(QFile::remove(File(kCsvBackupFileName)));
    QByteArray bytes = ReadAll(File(kTitleFileName));
    const QByteArray caption = QByteArrayLiteral(" caption 3\r\n");
    const qsizetype at = bytes.indexOf(caption);
    ASSERT_GE(at, 0);
    bytes.replace(at, caption.size(), QByteArrayLiteral(" capt\0\x01ion 3\x7f\r\n"));
    WriteAll(File(kTitleFileName), bytes);

    EXPECT_EQ(RunOnce().size(), 1u);
    EXPECT_EQ(ReadAll(File("opened.txt")).toStdString(), ExpectedListing());
    EXPECT_TRUE(RunOnce().empty()) << "the damage was written back";
}

// A record of what was written that is gone, cut or garbage, as a library of an
// earlier version has none: the start writes it again at once from the files as they
// are, so that a caption or keyword file cut at a line end afterwards is told once and
// loses no text, though no close since had anything to save.
TEST_F(SideFileDamageTest, AStartWithoutAUsableWrittenRecordWritesItAgain)
{
    const QByteArray record = ReadAll(File(kWrittenFileName));
    const QByteArray csvBefore = ReadAll(File(kCsvBackupFileName));
    ASSERT_FALSE(record.isEmpty());
    const std::pair<const char*, Mutation> losses[] = {
        {"deleted", nullptr},
        {"cut", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"garbage", GarbleWhole},
    };
    const char* cutFiles[] = {kTitleFileName, kKeywordFileName};
    for (const auto& [loss, apply] : losses) {
        for (const char* cutFile : cutFiles) {
            SCOPED_TRACE(std::string("record ") + loss + ", then " + cutFile + " cut at a line end");
            if (apply) {
                QByteArray bytes = record;
                apply(bytes);
                WriteAll(File(kWrittenFileName), bytes);
            } else {
                ASSERT_TRUE(QFile::remove(File(kWrittenFileName)));
            }
            EXPECT_TRUE(RunOnce().empty());
            EXPECT_EQ(ReadAll(File(kWrittenFileName)), record) << "the record was not written again";

            QByteArray bytes = ReadAll(File(cutFile));
            DropLastFiveLines(bytes);
            WriteAll(File(cutFile), bytes);
            EXPECT_EQ(RunOnce().size(), 1u) << "the cut file was not told";
            EXPECT_EQ(ReadAll(File("opened.txt")).toStdString(), ExpectedListing());
            EXPECT_EQ(ReadAll(File(kCsvBackupFileName)), csvBefore) << "the CSV backup was written with less";
            EXPECT_TRUE(RunOnce().empty());
        }
    }
}

// Items the damage took that nothing could bring back (the index and the paths file
// gone, the data file cut): the run keeps the CSV backup as it was, and a copy of it
// beside the damaged files keeps them after the next close, which finds the library
// sound and writes the backup as the library stands.
TEST_F(SideFileDamageTest, TheItemsNothingBroughtBackStayInACopyOfTheCsvBackup)
{
    const QByteArray csvBefore = ReadAll(File(kCsvBackupFileName));
    ASSERT_TRUE(QFile::remove(File(kIndexFileName)));
    ASSERT_TRUE(QFile::remove(File(kPathFileName)));
    QByteArray data = ReadAll(File(kDataFileName));
    data.truncate(data.size() / 2);
    WriteAll(File(kDataFileName), data);

    const std::vector<std::string> messages = RunOnce();
    ASSERT_EQ(messages.size(), 1u);
    const qsizetype itemsBack = ReadAll(File("opened.txt")).count('\n');
    EXPECT_GT(itemsBack, 0);
    EXPECT_LT(itemsBack, kSideItems);
    const QStringList copies = QDir(dir.Path()).entryList({QStringLiteral("lorix_dat.csv.damaged-*")});
    ASSERT_EQ(copies.size(), 1) << messages[0];
    EXPECT_NE(messages[0].find(ToCp932(NativePath(ProgramDir() + copies[0].toStdString()))), std::string::npos)
        << messages[0];
    EXPECT_EQ(ReadAll(File(kCsvBackupFileName)), csvBefore) << "the damaged run wrote the backup with less";

    EXPECT_TRUE(RunOnce().empty());
    EXPECT_EQ(ReadAll(dir.File(copies[0])), csvBefore);
}

INSTANTIATE_TEST_SUITE_P(Library, SideFileDamageTest, ::testing::ValuesIn(SideDamages()),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

// The record of what was written lost in the same stretch as values changed with every
// line whole, or the record there but the CSV backup not known to be in step with it
// (its own record gone, the backup cut, or left older by a run killed before its
// close): which of the file and the CSV backup is newer cannot be told (a run killed
// before its close leaves newer values too). The values stay, but the start names the
// items that differ, and keeps the backup aside before the close rewrites it.
class UnlikeBackupTest : public SideFileDamageTest {};

// What a run killed before its close leaves: a new URL of the first item committed,
// and the CSV backup as the close before wrote it.
void CommitAUrlAndDie()
{
    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    PictureRecord record;
    ASSERT_TRUE(db.GetRecord(0, record));
    record.url = "http://example.com/newer";
    db.SetRecord(0, record);
    ASSERT_TRUE(db.Close());
}

TEST_P(UnlikeBackupTest, TheItemsAreNamedAndTheBackupIsKeptAside)
{
    if (GetParam().killedRun) {
        ASSERT_NO_FATAL_FAILURE(CommitAUrlAndDie());
    }
    const QByteArray csvBefore = ReadAll(File(kCsvBackupFileName));
    std::map<QString, QByteArray> damaged;
    ASSERT_NO_FATAL_FAILURE(ApplyDamages(damaged));

    const bool recordGone = !QFile::exists(File(kWrittenFileName));

    LoadMessageTexts();
    const std::vector<std::string> messages = RunOnce();
    ASSERT_EQ(messages.size(), 1u) << "the start was silent";
    const int changed = GetParam().changedItems;
    EXPECT_TRUE(messages[0].starts_with(
        recordGone ? FormatCountMessage(changed, kUnlikeBackupOneString, kUiUnlikeBackupText)
                   : FormatCountMessage(changed, kUnlikeOlderBackupOneString, kUnlikeOlderBackupString)))
        << messages[0];
    const std::string opened = ReadAll(File("opened.txt")).toStdString();
    EXPECT_NE(opened, ExpectedListing()) << "the file's values were not kept";
    int named = 0;
    for (int i = 0; i < kSideItems; ++i)
        named += messages[0].find("\n  " + SideItemPath(i) + "\n") != std::string::npos ||
                 messages[0].ends_with("\n  " + SideItemPath(i));
    EXPECT_EQ(named, changed) << messages[0];
    // The backup as it was, cut or whole, keeps the values the library no longer holds.
    const QString backupName = QString::fromLatin1(kCsvBackupFileName);
    const QByteArray backupKept = damaged.count(backupName) ? damaged.at(backupName) : csvBefore;
    const QStringList copies = QDir(dir.Path()).entryList({backupName + QStringLiteral(".damaged-*")});
    ASSERT_EQ(copies.size(), 1) << messages[0];
    EXPECT_EQ(ReadAll(dir.File(copies[0])), backupKept);
    EXPECT_NE(messages[0].find(ToCp932(NativePath(ProgramDir() + copies[0].toStdString()))), std::string::npos)
        << messages[0];
    EXPECT_NE(ReadAll(File(kCsvBackupFileName)), backupKept) << "the close did not write the library's values";

    EXPECT_TRUE(RunOnce().empty());
    EXPECT_EQ(ReadAll(File("opened.txt")).toStdString(), opened);
}

std::vector<SideDamageCase> UnlikeBackupDamages()
{
    std::vector<SideDamageCase> cases;
    for (const char* file : {kTitleFileName, kKeywordFileName, kUrlFileName}) {
        cases.push_back({std::string("record deleted and ") + file + " with two values swapped",
                         {{kWrittenFileName, nullptr, true}, {file, SwapTwoValues}}, 2});
        cases.push_back({std::string("record deleted and ") + file + " with one letter changed",
                         {{kWrittenFileName, nullptr, true}, {file, ChangeOneLetter}}, 1});
    }
    cases.push_back({std::string("the backup's record deleted and ") + kTitleFileName + " with two values swapped",
                     {{kBackupStampFileName, nullptr, true}, {kTitleFileName, SwapTwoValues}}, 2});
    cases.push_back({std::string("the backup cut in half and ") + kKeywordFileName + " with one letter changed",
                     {{kCsvBackupFileName, CutInHalf}, {kKeywordFileName, ChangeOneLetter}}, 1});
    // The URL the killed run committed differs from the backup as well.
    cases.push_back({std::string("a run killed before its close, then ") + kUrlFileName + " with one letter changed",
                     {{kUrlFileName, ChangeOneLetter}}, 2, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Library, UnlikeBackupTest, ::testing::ValuesIn(UnlikeBackupDamages()),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

}  // namespace
