// A small library with one of its files damaged: cut short at every offset, or one
// byte of a header or length field flipped. Each damaged library is refused with a
// message or opened; the values the undamaged files hold stay as they were, and the
// library the run leaves behind opens again without a new complaint.
#include "library/db_file_names.h"
#include "tests/library/library_fixture.h"
#include "tests/library/memory_db_files.h"
#include "tests/support/case_name.h"

#include <functional>
#include <map>

namespace {

struct SampleItem {
    std::string path;
    std::string title;
    std::vector<std::string> keywords;
    std::string url;
};

const std::vector<SampleItem> kItems = {
    {"a\\\x83\x5c.jpg", "first \x95\x5c", {"red", "\x90\xd4"}, ""},
    {"b\\two.url", "second", {"green"}, "http://example.com/two"},
    {"c.png", "", {}, "http://example.com/3"},
};

// One damaged library: which file, and what is done to its bytes.
struct Damage {
    std::string name;  // for the test's own messages
    std::string file;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// The offsets of every header and length field of each file in the library built below.
std::vector<size_t> FieldOffsets(const std::string& file, const std::vector<uint8_t>& bytes, int records)
{
    std::vector<size_t> offsets;
    auto field = [&](size_t at, size_t length) {
        for (size_t i = at; i < at + length && i < bytes.size(); ++i)
            offsets.push_back(i);
    };
    if (file == kIndexFileName) {
        field(0, 16);  // magic, first entry offset, count
        for (int i = 0; i < records; ++i) {
            const size_t entry = size_t(kDbHeaderSize + i * kIndexEntrySize);
            field(entry, 8);        // carrier offset
            field(entry + 36, 4);   // payload length, kind, flags
        }
    } else if (file == kDataFileName) {
        field(0, 16);
        // Each carrier: signature, header size, payload length, sizes.
        for (size_t at = kDbHeaderSize; at + kCarrierHeaderSize <= bytes.size();) {
            field(at, 20);
            const size_t payload = size_t(bytes[at + 8]) | size_t(bytes[at + 9]) << 8 | size_t(bytes[at + 10]) << 16;
            at = size_t(RoundUpTo16(int64_t(at + kCarrierHeaderSize + payload)));
        }
    } else if (file == kColorFileName) {
        field(0, 32);
    } else {
        // Text side files: the magic line and the count line.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const size_t first = text.find('\n');
        const size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
        field(0, second == std::string_view::npos ? bytes.size() : second + 1);
    }
    return offsets;
}

class CorruptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fuzz::MemoryDbFiles files;
        PictureDb db(files);
        db.SetDbFolder(kFolder);
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        const RgbColor colors[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};
        for (size_t i = 0; i < kItems.size(); ++i) {
            PictureRecord record = MakeRecord(kItems[i].path, int32_t(1000 + i));
            record.title = kItems[i].title;
            record.keywords = kItems[i].keywords;
            record.url = kItems[i].url;
            const std::vector<uint8_t> jpeg = JpegOfColor(colors[i]);
            ASSERT_TRUE(db.Add(kItems[i].path, jpeg, record, 640, 480, 128, 128, -1, false));
            db.ComputeHistogram(int(i), &db.GetHistogram(int(i)));
        }
        ASSERT_TRUE(db.Close());
        for (const auto& [path, bytes] : files.files)
            pristine[path] = *bytes;
        for (const char* name : {kIndexFileName, kDataFileName, kKeywordFileName, kPathFileName, kUrlFileName,
                                 kTitleFileName, kColorFileName})
            ASSERT_TRUE(pristine.count(kFolder + name)) << name;
    }

    // Opens the library with the damage applied; every failure names the damage.
    void Check(const Damage& damage)
    {
        SCOPED_TRACE(damage.name);
        fuzz::MemoryDbFiles files;
        for (const auto& [path, bytes] : pristine)
            files.files[path] = std::make_shared<std::vector<uint8_t>>(bytes);
        damage.apply(*files.files[kFolder + damage.file]);
        prompts.messages.clear();

        PictureDb db(files);
        db.SetDbFolder(kFolder);
        if (!db.Connect()) {
            EXPECT_FALSE(prompts.messages.empty());
            return;
        }
        const bool indexDamaged = damage.file == kIndexFileName;
        if (db.Count() != int(kItems.size())) {
            EXPECT_TRUE(indexDamaged && !prompts.messages.empty()) << db.Count();
        }
        for (int i = 0; i < db.Count(); ++i) {
            std::string path;
            db.GetPath(i, path);
            auto item = std::find_if(kItems.begin(), kItems.end(), [&](const SampleItem& it) { return it.path == path; });
            if (item == kItems.end()) {
                // Only a damaged index or path file may lose a record's path.
                EXPECT_TRUE(indexDamaged || damage.file == kPathFileName || damage.file == kDataFileName) << path;
                continue;
            }
            const PictureRecord& record = db.Record(i);
            if (damage.file != kTitleFileName && !indexDamaged) {
                EXPECT_EQ(record.title, item->title);
            }
            if (damage.file != kKeywordFileName && !indexDamaged) {
                EXPECT_EQ(record.keywords, item->keywords);
            }
            if (damage.file != kUrlFileName && !indexDamaged) {
                EXPECT_EQ(record.url, item->url);
            }
            const bool loaded = db.LoadThumbnail(i);
            if (damage.file != kDataFileName && !indexDamaged) {
                EXPECT_TRUE(loaded) << path;
            }
        }
        const bool damaged = db.IsDamaged();
        const int count = db.Count();
        ASSERT_TRUE(db.FlushDb());
        if (db.MayCompact()) {
            EXPECT_TRUE(db.Compaction(nullptr, false));
        }
        db.Close();

        // What the run left behind is a sound library.
        prompts.messages.clear();
        PictureDb again(files);
        again.SetDbFolder(kFolder);
        ASSERT_TRUE(again.Connect());
        EXPECT_LE(again.Count(), count);
        EXPECT_FALSE(again.IsDamaged() && !damaged) << "a sound run left a damaged library";
        if (!damaged) {
            EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
        }
    }

    inline static const std::string kFolder = "lib\\";
    std::map<std::string, std::vector<uint8_t>> pristine;
    RecordingPrompter prompts;
};

// Each file of the library is damaged in a test of its own, so that CTest runs the
// files side by side.
class EachFileCorruptionTest : public CorruptionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachFileCorruptionTest, CutShortAtEveryOffset)
{
    const char* name = GetParam();
    const size_t size = pristine[kFolder + name].size();
    for (size_t length = 0; length < size; ++length) {
        Check({std::string(name) + " cut at " + std::to_string(length), name,
               [length](std::vector<uint8_t>& bytes) { bytes.resize(length); }});
        if (HasFatalFailure())
            return;
    }
}

TEST_P(EachFileCorruptionTest, EveryHeaderAndLengthByteFlipped)
{
    const char* name = GetParam();
    const std::vector<uint8_t>& bytes = pristine[kFolder + name];
    for (size_t at : FieldOffsets(name, bytes, int(kItems.size()))) {
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            Check({std::string(name) + " byte " + std::to_string(at) + " ^ " + std::to_string(mask), name,
                   [at, mask](std::vector<uint8_t>& b) { b[at] ^= mask; }});
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EachFileCorruptionTest,
                         ::testing::Values(kIndexFileName, kDataFileName, kKeywordFileName, kPathFileName,
                                           kUrlFileName, kTitleFileName, kColorFileName),
                         [](const auto& info) { return case_name::Identifier(info.param); });

// A carrier offset near the top of the range once overflowed the check that the
// carrier lies inside the data file (found by the library fuzzer).
TEST_F(CorruptionTest, ACarrierOffsetAtTheTopOfTheRange)
{
    for (int64_t offset : {INT64_MAX, INT64_MAX - 100}) {
        Check({"carrier offset " + std::to_string(offset), kIndexFileName, [offset](std::vector<uint8_t>& b) {
                   const size_t entry = size_t(kDbHeaderSize);
                   for (int i = 0; i < 8; ++i)
                       b[entry + size_t(i)] = uint8_t(uint64_t(offset) >> (8 * i));
               }});
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
