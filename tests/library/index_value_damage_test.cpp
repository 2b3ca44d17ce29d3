// A library of shortcuts with captions, keywords, URLs, thumbnails, stars, dates and
// open counts, as a run of the program leaves it; then random bytes written over its
// index, and one start and close as the program makes them. Each row is a seed of the
// damage and counts the values found wrong after the close: every one the index gave
// wrong comes back as it was, the CSV backup keeps the values it held, the one message
// counts the items whose values the run changed or rebuilt and loses none, and the next
// start finds a sound library.
#include "common/csv.h"
#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "resources/builtin_resources.h"
#include "tests/library/library_fixture.h"

#include <QDateTime>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace index_value_damage {

constexpr int kItems = 25;
constexpr int kDamagedBytes = 50;
constexpr int kUiLibraryDamagedFormat = 63132;
constexpr int kUiIndexUnreadableFormat = 63190;
constexpr int kUiRecordsRecoveredFormat = 63175;
constexpr int kUiValuesCorrectedFormat = 63198;
// A date moved on the time axis by less than this shows nowhere: the offset there
// has no other copy, and damage that leaves it this small cannot be told.
constexpr double kVisibleDays = 1.0 / 1440.0;

std::string ItemPath(int i) { return "f" + std::to_string(i % 3) + "\\item" + std::to_string(i) + ".url"; }
RgbColor ItemColor(int i) { return {uint8_t(i * 10), uint8_t(250 - i * 10), uint8_t(i % 2 ? 200 : 30)}; }
int ItemStars(int i) { return i % 6; }
uint16_t ItemOpenCount(int i) { return uint16_t(i * 37 % 200 + i); }
// Files of the last years, each at a time of its own.
int32_t ItemTime(int i) { return 1500000000 + i * 86400 * 31 + i * 3671; }

// One start and close of the library, as the picture window makes them.
void RunTheProgram()
{
    RunThePictureWindowOnce();
}

// What one start and close left wrong, item by item, and what its message said.
struct Row {
    int blankThumbnails = 0;
    int wrongLengths = 0;
    int starsOutOfRange = 0;
    int wrongStars = 0;
    int movedDates = 0;
    int wrongOpenCounts = 0;
    int missingItems = 0;
    int changedCsvLines = 0;
    int messages = 0;
    int affected = -1;
    int rebuilt = -1;
    int unrecovered = -1;
    int valuesCorrected = 0;
    bool damagedAgain = false;

    std::string Text() const
    {
        std::ostringstream text;
        text << "blank thumbnails " << blankThumbnails << ", lengths " << wrongLengths << ", stars out of range "
             << starsOutOfRange << ", stars " << wrongStars << ", dates " << movedDates << ", open counts "
             << wrongOpenCounts << ", items missing " << missingItems << ", CSV lines changed " << changedCsvLines
             << " | messages " << messages << ": affected " << affected << ", rebuilt " << rebuilt
             << ", not recovered " << unrecovered << ", values corrected " << valuesCorrected
             << (damagedAgain ? " | damaged again" : "");
        return text.str();
    }
};

class RandomIndexDamageTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        InstallBuiltInResources();
        LoadUiStrings();
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (int i = 0; i < kItems; ++i) {
            const QString file = dir.File(QStringLiteral("Favorites/") + NativePath(ItemPath(i)));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            const std::string url = "http://example.com/" + std::to_string(i);
            WriteAll(file, QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + url + "\r\n"));
            QFile shortcut(file);
            ASSERT_TRUE(shortcut.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                shortcut.setFileTime(QDateTime::fromSecsSinceEpoch(ItemTime(i)), QFileDevice::FileModificationTime));
            // As the import leaves a shortcut: its file's time and size.
            PictureRecord record = MakeRecord(ItemPath(i), ItemTime(i));
            record.entry.fileSize = uint32_t(shortcut.size());
            record.entry.y = -0.2f - 0.1f * float(i % 4);
            record.entry.openCount = ItemOpenCount(i);
            record.SetStars(ItemStars(i));
            record.title = "caption " + std::to_string(i);
            record.keywords = {"k" + std::to_string(i), "shared"};
            record.url = url;
            ASSERT_TRUE(db.Add(ItemPath(i), JpegOfColor(ItemColor(i)), record, 640, 480, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
        RunTheProgram();
        ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
        index = ReadAll(File(kIndexFileName));
        backup = ReadAll(File(kCsvBackupFileName));
        ASSERT_EQ(index.size(), kDbHeaderSize + kItems * kIndexEntrySize);
        ASSERT_EQ(backup.count('\n'), kItems + 1);
        QuietlyOpened([&](PictureDb& db) {
            for (int i = 0; i < kItems; ++i) {
                payloadLengths.push_back(db.Record(db.FindPathLinear(ItemPath(i))).entry.payloadLength);
                pathsInIndex.push_back(db.Record(i).path.Str());
            }
        });
    }

    QString File(const char* name) const { return dir.File(QString::fromLatin1(name)); }

    void QuietlyOpened(const std::function<void(PictureDb&)>& look)
    {
        RecordingPrompter quiet;
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        look(db);
        row.damagedAgain = db.IsDamaged() || !quiet.messages.empty();
    }

    // The bytes of the damage: each at a place of the whole file, the header too.
    static void WriteRandomBytes(QByteArray& bytes, uint32_t seed)
    {
        std::mt19937 random(seed);
        for (int n = 0; n < kDamagedBytes; ++n) {
            const auto at = qsizetype(random() % uint32_t(bytes.size()));
            bytes[at] = char(random() & 0xFF);
        }
    }

    static DbIndexEntry EntryOf(const QByteArray& index, int at)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(index.constData());
        return ReadIndexEntry(bytes + kDbHeaderSize + at * kIndexEntrySize);
    }

    // An entry's bytes but for its carrier offset, which a close that compacts moves.
    static QByteArray ValuesOf(DbIndexEntry entry)
    {
        entry.carrierOffset = 0;
        QByteArray bytes(kIndexEntrySize, '\0');
        WriteIndexEntry(entry, reinterpret_cast<uint8_t*>(bytes.data()));
        return bytes;
    }

    // The items the run must have changed: every one where the damaged header is not
    // the format's; otherwise those past the count it claims, those whose carrier
    // offset the damage moved, and those whose values the run wrote other than the
    // damaged index gave them.
    int ItemsChangedByTheRun(const QByteArray& damaged, PictureDb& db) const
    {
        const DbFileHeader header = ReadFileHeader(reinterpret_cast<const uint8_t*>(damaged.constData()));
        if (!header.IsUnderstood(kIndexMagic))
            return kItems;
        const int given = int(std::min<uint32_t>(header.count, kItems));
        int changed = kItems - given;
        for (int at = 0; at < given; ++at) {
            const DbIndexEntry read = EntryOf(damaged, at);
            const int now = db.FindPathLinear(pathsInIndex[size_t(at)]);
            changed += read.carrierOffset != EntryOf(index, at).carrierOffset ||
                               (now >= 0 && ValuesOf(db.Record(now).entry) != ValuesOf(read))
                           ? 1
                           : 0;
        }
        return changed;
    }

    void Measure(PictureDb& db)
    {
        for (int i = 0; i < kItems; ++i) {
            const int at = db.FindPathLinear(ItemPath(i));
            if (at < 0) {
                ++row.missingItems;
                continue;
            }
            const PictureRecord& record = db.Record(at);
            row.starsOutOfRange += record.Stars() > 5 ? 1 : 0;
            row.wrongStars += record.Stars() != ItemStars(i) ? 1 : 0;
            row.wrongOpenCounts += record.entry.openCount != ItemOpenCount(i) ? 1 : 0;
            row.movedDates +=
                record.entry.time != ItemTime(i) || std::fabs(record.Date() - ItemTime(i) / 86400.0) > kVisibleDays
                    ? 1
                    : 0;
            row.wrongLengths += record.entry.payloadLength != payloadLengths[size_t(i)] ? 1 : 0;
            const ThumbnailBuffer* pixels = db.LoadThumbnail(at) ? db.Record(at).Thumbnail() : nullptr;
            const size_t middle = size_t((64 * 128 + 64) * 3);  // bottom-up BGR
            const bool shown = pixels && pixels->size() == size_t(LorixImage::kThumbnailBytes) &&
                               std::abs(int((*pixels)[middle + 2]) - ItemColor(i).red) <= 12 &&
                               std::abs(int((*pixels)[middle + 1]) - ItemColor(i).green) <= 12;
            row.blankThumbnails += shown ? 0 : 1;
        }
    }

    void CountChangedCsvLines()
    {
        std::map<std::string, std::vector<std::string>> before;
        for (std::vector<std::string>& fields : SplitCsvBackup(backup.toStdString()))
            before[fields[0]] = fields;
        std::map<std::string, std::vector<std::string>> after;
        for (std::vector<std::string>& fields : SplitCsvBackup(ReadAll(File(kCsvBackupFileName)).toStdString()))
            after[fields[0]] = fields;
        for (const auto& [path, fields] : before)
            row.changedCsvLines += !after.count(path) || after[path] != fields ? 1 : 0;
        row.changedCsvLines += int(after.size()) - int(std::min(after.size(), before.size()));
    }

    void ReadMessage()
    {
        row.messages = int(prompts.messages.size());
        if (prompts.messages.empty())
            return;
        const std::string& message = prompts.messages.front();
        std::vector<int> affected = MessageNumbers(kUiLibraryDamagedFormat, message.substr(0, message.find('\n')));
        if (affected.empty())
            affected = MessageNumbers(kUiIndexUnreadableFormat, message.substr(0, message.find('\n')));
        row.affected = affected.empty() ? 0 : affected[0];
        row.rebuilt = row.unrecovered = 0;
        std::istringstream lines(message);
        for (std::string line; std::getline(lines, line);) {
            const std::vector<int> numbers = MessageNumbers(kUiRecordsRecoveredFormat, line);
            if (numbers.size() == 2) {
                row.rebuilt = numbers[0];
                row.unrecovered = numbers[1];
            }
            const std::vector<int> corrected = MessageNumbers(kUiValuesCorrectedFormat, line);
            if (corrected.size() == 1)
                row.valuesCorrected = corrected[0];
        }
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
    QByteArray index;
    QByteArray backup;
    std::vector<uint16_t> payloadLengths;
    // The items in the order of the sound index's entries.
    std::vector<std::string> pathsInIndex;
    Row row;
};

TEST_P(RandomIndexDamageTest, EveryValueComesBackAndTheMessageCountsTheItemsChanged)
{
    QByteArray damaged = index;
    WriteRandomBytes(damaged, GetParam());
    WriteAll(File(kIndexFileName), damaged);

    RunTheProgram();
    ReadMessage();
    CountChangedCsvLines();
    int changed = 0;
    QuietlyOpened([&](PictureDb& db) {
        Measure(db);
        changed = ItemsChangedByTheRun(damaged, db);
    });
    RecordProperty("row", row.Text());
    std::cout << "seed " << GetParam() << ": " << row.Text() << "\n";

    EXPECT_EQ(row.blankThumbnails, 0);
    EXPECT_EQ(row.wrongLengths, 0);
    EXPECT_EQ(row.starsOutOfRange, 0);
    EXPECT_EQ(row.wrongStars, 0);
    EXPECT_EQ(row.movedDates, 0);
    EXPECT_EQ(row.wrongOpenCounts, 0);
    EXPECT_EQ(row.missingItems, 0);
    EXPECT_EQ(row.changedCsvLines, 0);
    EXPECT_FALSE(row.damagedAgain);
    ASSERT_EQ(row.messages, 1) << "the damage is told once";
    const std::string& message = prompts.messages.front();
    EXPECT_EQ(row.unrecovered, 0) << message;
    EXPECT_EQ(row.affected, changed) << message;
    EXPECT_LE(row.rebuilt + row.valuesCorrected, row.affected) << message;
}

// A library copied without its files' times keeps the items' times only in its
// index: a damaged index there gives its times, all but one before 1970, which no
// file has.
TEST_F(RandomIndexDamageTest, ALibraryCopiedWithoutItsFilesTimesKeepsTheTimesOfItsIndex)
{
    const QDateTime copied = QDateTime::currentDateTime();
    for (int i = 0; i < kItems; ++i) {
        QFile file(dir.File(QStringLiteral("Favorites/") + NativePath(ItemPath(i))));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(copied, QFileDevice::FileModificationTime));
    }
    QByteArray damaged = index;
    auto* entries = reinterpret_cast<uint8_t*>(damaged.data()) + kDbHeaderSize;
    constexpr int kKindAt = 38;
    constexpr int kTimeAt = 8;
    entries[3 * kIndexEntrySize + kKindAt] = 0x57;
    le::PutI32(entries + 7 * kIndexEntrySize + kTimeAt, -1'000'000'000);
    WriteAll(File(kIndexFileName), damaged);
    const std::string before1970 = pathsInIndex[7];

    RunTheProgram();
    ASSERT_EQ(prompts.messages.size(), 1u);
    QuietlyOpened([&](PictureDb& db) {
        Measure(db);
        const PictureRecord& record = db.Record(db.FindPathLinear(before1970));
        EXPECT_EQ(record.entry.time, copied.toSecsSinceEpoch());
    });
    EXPECT_EQ(row.blankThumbnails, 0);
    EXPECT_EQ(row.movedDates, 1) << "only the time before 1970 takes its file's";
    EXPECT_EQ(row.changedCsvLines, 0);
}

// Damage that costs no item's value: the one message names what was found, not a
// wrong count where the count was right.
struct FoundCase {
    const char* name;
    int offset;  // of the byte changed in the index
    char change;
    int headline;
};

const FoundCase kFoundCases[] = {
    {"OneUnusedByteOfOneEntry", kDbHeaderSize + 3 * kIndexEntrySize + 56, char(0x5a), 63213},
    {"TheCountOneTooMany", 12, char(kItems + 1), 63193},
};

class IndexDamageFoundTest : public RandomIndexDamageTest {};

TEST_P(IndexDamageFoundTest, TheMessageSaysWhatWasFound)
{
    const FoundCase& found = kFoundCases[GetParam()];
    QByteArray damaged = index;
    damaged[found.offset] = found.offset == 12 ? found.change : char(damaged[found.offset] ^ found.change);
    WriteAll(File(kIndexFileName), damaged);

    RunTheProgram();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const std::string headline = UiString(found.headline);
    EXPECT_EQ(prompts.messages[0].substr(0, headline.size()), headline) << prompts.messages[0];
    QuietlyOpened([&](PictureDb& db) { Measure(db); });
    EXPECT_FALSE(row.damagedAgain);
    EXPECT_EQ(row.wrongStars + row.movedDates + row.wrongOpenCounts + row.missingItems, 0) << row.Text();
}

INSTANTIATE_TEST_SUITE_P(Found, IndexDamageFoundTest, ::testing::Values(0u, 1u),
                         [](const auto& info) { return std::string(kFoundCases[info.param].name); });

// Seed 23 also cuts the index's count short while moving carrier offsets far out.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomIndexDamageTest,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 23u),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace index_value_damage
