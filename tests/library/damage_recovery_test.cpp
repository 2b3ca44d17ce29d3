// A real 25-item library with its index or data file damaged, opened and closed
// once in a child process as the program does: every record whose carrier is whole
// comes back with its caption, keywords, URL and thumbnail, the rest are reported,
// the damaged originals are kept as they were, and a second run changes nothing.
#include "library/db_file_names.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <QDirIterator>

#include <functional>
#include <map>
#include <set>

namespace {

constexpr int kItems = 25;
constexpr int kUiRecordsRecoveredFormat = 63175;

std::string ItemPath(int i) { return "f" + std::to_string(i % 3) + "\\item" + std::to_string(i) + ".url"; }

RgbColor ItemColor(int i) { return {uint8_t(i * 10), uint8_t(250 - i * 10), uint8_t(i % 2 ? 200 : 30)}; }

struct Damage {
    std::string name;
    const char* file;
    std::function<void(QByteArray&)> apply;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

std::vector<Damage> Damages()
{
    std::vector<Damage> damages;
    auto cut = [](int length) { return [length](QByteArray& b) { b.truncate(length); }; };
    // An index shorter than its header, or one whose header is not the format's, gives
    // no entries at all: every record comes back from its carrier.
    for (int length : {0, 100, 255, 256, 300, 1000})
        damages.push_back({"index cut at " + std::to_string(length), kIndexFileName, cut(length)});
    for (int at = 0; at < 16; ++at) {
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0xFF)}) {
            damages.push_back({"index byte " + std::to_string(at) + " xor " + std::to_string(mask), kIndexFileName,
                               [at, mask](QByteArray& b) { b[at] = char(b[at] ^ mask); }});
        }
    }
    // Bytes of the header no reader looks at must not reach the index written next.
    damages.push_back({"index count and reserved bytes flipped", kIndexFileName, [](QByteArray& b) {
                           for (int at = 12; at < kDbHeaderSize; ++at)
                               b[at] = char(b[at] ^ 0xFF);
                       }});
    for (int entries = 1; entries < kItems; ++entries) {
        const int length = kDbHeaderSize + entries * kIndexEntrySize;
        damages.push_back({"index cut after entry " + std::to_string(entries), kIndexFileName, cut(length)});
    }
    damages.push_back({"index count flipped", kIndexFileName, [](QByteArray& b) {
                           for (int at = 12; at < 16; ++at)
                               b[at] = char(b[at] ^ 0xFF);
                       }});
    // An entry's carrier offset or payload length damaged so that the index still
    // points inside the data file: the carrier's own header decides, and a carrier
    // the offset no longer finds is looked up again by its name.
    auto entryField = [](QByteArray& b, int entry, int at, int bytes) -> uint64_t {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint64_t(uint8_t(b[kDbHeaderSize + entry * kIndexEntrySize + at + i])) << (8 * i);
        return value;
    };
    auto setEntryField = [](QByteArray& b, int entry, int at, int bytes, uint64_t value) {
        for (int i = 0; i < bytes; ++i)
            b[kDbHeaderSize + entry * kIndexEntrySize + at + i] = char(uint8_t(value >> (8 * i)));
    };
    auto offsetEdit = [=](int entry, std::function<uint64_t(QByteArray&, uint64_t)> edit) {
        return [=](QByteArray& b) { setEntryField(b, entry, 0, 8, edit(b, entryField(b, entry, 0, 8))); };
    };
    auto lengthEdit = [=](int entry, int delta) {
        return [=](QByteArray& b) { setEntryField(b, entry, 36, 2, uint64_t(int64_t(entryField(b, entry, 36, 2)) + delta)); };
    };
    damages.push_back({"entry offset into another carrier", kIndexFileName,
                       offsetEdit(3, [=](QByteArray& b, uint64_t) { return entryField(b, 5, 0, 8) + 400; })});
    damages.push_back({"entry offset onto another carrier", kIndexFileName,
                       offsetEdit(3, [=](QByteArray& b, uint64_t) { return entryField(b, 5, 0, 8); })});
    damages.push_back({"entry offset off its boundary", kIndexFileName,
                       offsetEdit(7, [](QByteArray&, uint64_t offset) { return offset + 8; })});
    damages.push_back({"entry offset into its own payload", kIndexFileName,
                       offsetEdit(7, [](QByteArray&, uint64_t offset) { return offset + 1024; })});
    damages.push_back({"first entry offset into its own payload", kIndexFileName,
                       offsetEdit(0, [](QByteArray&, uint64_t offset) { return offset + 512; })});
    damages.push_back({"last entry offset into its own payload", kIndexFileName,
                       offsetEdit(kItems - 1, [](QByteArray&, uint64_t offset) { return offset + 512; })});
    damages.push_back({"entry length longer", kIndexFileName, lengthEdit(4, 100)});
    damages.push_back({"entry length shorter", kIndexFileName, lengthEdit(4, -100)});
    damages.push_back({"first entry length shorter", kIndexFileName, lengthEdit(0, -100)});
    damages.push_back({"last entry length shorter", kIndexFileName, lengthEdit(kItems - 1, -300)});
    damages.push_back({"entry length zero", kIndexFileName, [=](QByteArray& b) { setEntryField(b, 9, 36, 2, 0); }});
    // Random bits of the offsets and lengths, the low ones, which keep an offset inside
    // the data file.
    for (uint32_t seed = 1; seed <= 9; ++seed) {
        damages.push_back({"random offset and length bits " + std::to_string(seed), kIndexFileName, [seed](QByteArray& b) {
                               uint32_t state = seed;
                               auto next = [&state](uint32_t below) {
                                   state = state * 1103515245u + 12345u;
                                   return (state >> 8) % below;
                               };
                               for (int flips = 0; flips < 3; ++flips) {
                                   const int entry = int(next(kItems));
                                   const int at = next(2) ? int(next(2)) : 36 + int(next(2));
                                   b[kDbHeaderSize + entry * kIndexEntrySize + at] ^= char(1u << next(8));
                               }
                           }});
    }
    damages.push_back({"carrier header name flipped", kDataFileName, [](QByteArray& b) {
                           b[310] = char(b[310] ^ 0xFF);
                           b[311] = char(b[311] ^ 0xFF);
                       }});
    damages.push_back({"data file cut in half", kDataFileName, [](QByteArray& b) { b.truncate(b.size() / 2); }});
    return damages;
}

class DamageRecoveryTest : public ::testing::TestWithParam<Damage> {
protected:
    // GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict), which
    // it places at the end of the function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    void SetUp() override
    {
        QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (int i = 0; i < kItems; ++i) {
            const QString file = dir.File(QStringLiteral("Favorites/") + NativePath(ItemPath(i)));
            QFileInfo(file).dir().mkpath(QStringLiteral("."));
            WriteAll(file, "[InternetShortcut]\r\n");
            PictureRecord record = MakeRecord(ItemPath(i), 1000 + i);
            record.title = "caption " + std::to_string(i);
            record.keywords = {"k" + std::to_string(i), "shared"};
            record.url = "http://example.com/" + std::to_string(i);
            ASSERT_TRUE(db.Add(ItemPath(i), JpegOfColor(ItemColor(i)), record, 640, 480, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
        // As the program leaves it after a run: compacted.
        EXPECT_TRUE(RunOnce().empty());
    }
#pragma GCC diagnostic pop

    // One start and close of the program's library, in a child process; returns the
    // messages it showed.
    std::vector<std::string> RunOnce()
    {
        const QString log = dir.File(QStringLiteral("messages.txt"));
        return MessagesOfChildRun(log, [] {
            {
                PictureDb db;
                if (!OpenProgramLibrary(db))
                    return 3;
                if (db.MayCompact())
                    db.Compaction(nullptr, !db.IsDamaged());
                db.Close();
            }
            return 0;
        });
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

    // The items whose carriers the damaged data file still holds whole.
    std::vector<bool> WholeCarriers(const QByteArray& data) const
    {
        std::vector<bool> whole(kItems, false);
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
        for (int64_t at = kDbHeaderSize; at + kCarrierHeaderSize <= data.size();) {
            const DbCarrierHeader header = ReadCarrierHeader(bytes + at);
            const int64_t end = at + kCarrierHeaderSize + header.payloadLength;
            for (int i = 0; i < kItems; ++i)
                if (header.Name() == ItemPath(i) && end <= data.size())
                    whole[size_t(i)] = true;
            at = RoundUpTo16(end);
        }
        return whole;
    }

    TempProgramDir dir;
    RecordingPrompter prompts;
};

TEST_P(DamageRecoveryTest, IntactCarriersComeBackWithTheirTexts)
{
    const Damage& damage = GetParam();
    const QString damagedPath = dir.File(QString::fromLatin1(damage.file));
    QByteArray damaged = ReadAll(damagedPath);
    const std::vector<bool> whole = WholeCarriers(ReadAll(dir.File(QString::fromLatin1(kDataFileName))));
    damage.apply(damaged);
    WriteAll(damagedPath, damaged);
    const std::map<QString, QByteArray> originals = LibraryFiles();
    // A carrier whose name alone was damaged is still whole: only a cut loses any.
    const bool cut = damage.name == "data file cut in half";
    const std::vector<bool> wholeAfter = cut ? WholeCarriers(damaged) : whole;

    const std::vector<std::string> messages = RunOnce();
    ASSERT_EQ(messages.size(), 1u) << "the damage is told once";
    // The items the message says could not be recovered are those really lost.
    const std::vector<int> numbers = MessageNumbers(kUiRecordsRecoveredFormat, messages[0]);
    if (!numbers.empty()) {
        EXPECT_EQ(numbers[1], std::count(wholeAfter.begin(), wholeAfter.end(), false)) << messages[0];
    }
    if (damage.file == std::string(kIndexFileName)) {
        EXPECT_GE(QFileInfo(dir.File(QString::fromLatin1(kDataFileName))).size(),
                  originals.at(QString::fromLatin1(kDataFileName)).size());
    }
    // The index written has the format's own header, whatever the damaged one held.
    const QByteArray index = ReadAll(dir.File(QString::fromLatin1(kIndexFileName)));
    ASSERT_GE(index.size(), kDbHeaderSize);
    DbFileHeader header = DbFileHeader::WithMagic(kIndexMagic);
    header.count = uint32_t((index.size() - kDbHeaderSize) / kIndexEntrySize);
    QByteArray expected(kDbHeaderSize, '\0');
    WriteFileHeader(header, reinterpret_cast<uint8_t*>(expected.data()));
    EXPECT_EQ(index.left(kDbHeaderSize).toHex(), expected.toHex());
    EXPECT_EQ((index.size() - kDbHeaderSize) % kIndexEntrySize, 0);

    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    EXPECT_FALSE(db.IsDamaged());
    int lost = 0;
    for (int i = 0; i < kItems; ++i) {
        SCOPED_TRACE(ItemPath(i));
        const int index = db.FindPathLinear(ItemPath(i));
        if (!wholeAfter[size_t(i)]) {
            ++lost;
            continue;
        }
        ASSERT_GE(index, 0);
        const PictureRecord& record = db.Record(index);
        EXPECT_EQ(record.title, "caption " + std::to_string(i));
        EXPECT_EQ(record.keywords, (std::vector<std::string>{"k" + std::to_string(i), "shared"}));
        EXPECT_EQ(record.url, "http://example.com/" + std::to_string(i));
        ASSERT_TRUE(db.LoadThumbnail(index));
        const ThumbnailBuffer& pixels = *db.Record(index).Thumbnail();
        EXPECT_NEAR(pixels[2], ItemColor(i).red, 12);  // bottom-up BGR
        EXPECT_NEAR(pixels[1], ItemColor(i).green, 12);
    }
    EXPECT_EQ(lost > 0, cut);

    // The set-aside copies hold the damaged files as they were. The data file of a
    // damaged index is not copied: it lost nothing, and stays as it was.
    std::set<QString> copied;
    QDirIterator it(dir.Path(), {QStringLiteral("*.damaged-*")}, QDir::Files);
    while (it.hasNext()) {
        const QString copy = it.next();
        const QString original = QFileInfo(copy).fileName().section(QStringLiteral(".damaged-"), 0, 0);
        ASSERT_TRUE(originals.count(original)) << original.toStdString();
        EXPECT_EQ(ReadAll(copy), originals.at(original)) << original.toStdString();
        copied.insert(original);
    }
    const QString dataName = QString::fromLatin1(kDataFileName);
    EXPECT_TRUE(copied.count(QString::fromLatin1(damage.file)));
    EXPECT_EQ(copied.count(dataName) == 1, damage.file == std::string_view(kDataFileName));
    if (!copied.count(dataName)) {
        EXPECT_EQ(ReadAll(dir.File(dataName)), originals.at(dataName)) << "the data file was rewritten uncopied";
    }

    db.Close();
    const std::map<QString, QByteArray> afterFirst = LibraryFiles();
    EXPECT_TRUE(RunOnce().empty());
    EXPECT_EQ(LibraryFiles(), afterFirst) << "a second run changed the library";
}

INSTANTIATE_TEST_SUITE_P(Library, DamageRecoveryTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

}  // namespace
