// A library of five shortcut items, one of whose thumbnails is lost or damaged in the
// data file, opened and drawn as the window draws it: the damaged thumbnail is known
// once it is read, and every lost one is made again from the item's page capture in
// the captures folder, or from the item's own picture file.
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "library/thumbnail_remake.h"
#include "common/ui_strings.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"
#include "tests/support/case_name.h"

#include <array>
#include <functional>

namespace {

constexpr int kRemakeItems = 5;
constexpr int kRemakeDamagedItem = 2;
constexpr RgbColor kRemakeCaptureColor{220, 40, 40};
constexpr int kUiThumbnailsRemadeText = 63185;

// The damaged item's carrier and payload length, from its index entry, and the data
// file to change.
struct RemakeCarrier {
    qint64 at = 0;
    int payload = 0;
};
using RemakeCarrierDamage = std::function<void(QByteArray& index, QByteArray& data, const RemakeCarrier& carrier)>;

struct RemakeCase {
    std::string name;
    RemakeCarrierDamage damage;
    // Where the thumbnail comes back from: the page capture, the item's file itself (a
    // picture with no capture), or nowhere.
    enum Source { kCapture, kPictureFile, kNone } source = kCapture;
    friend void PrintTo(const RemakeCase& c, std::ostream* os) { *os << c.name; }
};

qint64 RemakeEntryAt(int item) { return kDbHeaderSize + qint64(item) * kIndexEntrySize; }

std::vector<RemakeCase> RemakeCaseTable()
{
    const RemakeCarrierDamage changeMiddle = [](QByteArray&, QByteArray& data, const RemakeCarrier& c) {
        for (qint64 at = c.at + kCarrierHeaderSize + c.payload / 2, end = at + 64; at < end; ++at)
            data[at] = char(data[at] ^ 0x5a);
    };
    // A carrier of an earlier version keeps no checksum: only a payload that no longer
    // decodes shows the damage.
    const RemakeCarrierDamage earlierAndHeaderGone = [](QByteArray&, QByteArray& data, const RemakeCarrier& c) {
        for (qint64 at = c.at + 4; at < c.at + 8; ++at)
            data[at] = 0;
        for (qint64 at = c.at + kCarrierHeaderSize; at < c.at + kCarrierHeaderSize + 64; ++at)
            data[at] = char(0x11);
    };
    // Neither the index nor a scan of the data file finds it: the item keeps its texts.
    const RemakeCarrierDamage lost = [](QByteArray& index, QByteArray& data, const RemakeCarrier& c) {
        uint8_t* entry = reinterpret_cast<uint8_t*>(index.data()) + RemakeEntryAt(kRemakeDamagedItem);
        le::PutU64(entry, uint64_t(int64_t(-1)));
        le::PutU16(entry + 36, 0);
        data[c.at] = 0;
    };
    return {
        {"payload changed inside", changeMiddle},
        {"earlier carrier whose JPEG no longer decodes", earlierAndHeaderGone},
        {"carrier lost", lost},
        {"picture file without a capture, payload changed inside", changeMiddle, RemakeCase::kPictureFile},
        {"neither capture nor picture, payload changed inside", changeMiddle, RemakeCase::kNone},
    };
}

class ThumbnailRemakeTest : public ::testing::TestWithParam<RemakeCase> {
protected:
    void SetUp() override
    {
        MakeShortcutLibrary(dir, kRemakeItems);
        QDir(dir.Path()).mkdir(QStringLiteral("ScreenShots"));
        const std::vector<uint8_t> capture = JpegOfColor(kRemakeCaptureColor, 400);
        const QByteArray bytes(reinterpret_cast<const char*>(capture.data()), qsizetype(capture.size()));
        if (GetParam().source == RemakeCase::kCapture)
            WriteAll(dir.File(QStringLiteral("ScreenShots/item%1.jpg").arg(kRemakeDamagedItem)), bytes);
        else if (GetParam().source == RemakeCase::kPictureFile)
            WriteAll(dir.File(QStringLiteral("Favorites/item%1.url").arg(kRemakeDamagedItem)), bytes);
        QByteArray index = ReadAll(dir.File(QLatin1String(kIndexFileName)));
        QByteArray data = ReadAll(dir.File(QLatin1String(kDataFileName)));
        const auto* entry = reinterpret_cast<const uint8_t*>(index.constData()) + RemakeEntryAt(kRemakeDamagedItem);
        GetParam().damage(index, data, {qint64(le::GetU64(entry)), le::GetU16(entry + 36)});
        WriteAll(dir.File(QLatin1String(kIndexFileName)), index);
        WriteAll(dir.File(QLatin1String(kDataFileName)), data);
    }

    // The middle pixel of the item's thumbnail as the library shows it, BGR.
    static std::array<int, 3> MiddleOf(PictureDb& db, int item)
    {
        EXPECT_TRUE(db.FreeThumbnail(item) && db.LoadThumbnail(item));
        const ThumbnailBuffer& pixels = *db.Record(item).Thumbnail();
        const size_t middle = size_t((64 * 128 + 64) * 3);
        return {pixels[middle + 2], pixels[middle + 1], pixels[middle]};
    }

    TempProgramDir dir;
};

TEST_P(ThumbnailRemakeTest, TheThumbnailIsMadeAgainFromItsSourceAndToldOnce)
{
    InstallBuiltInResources();
    LoadUiStrings();
    RecordingPrompter prompts;
    {
        PictureDb db;
        ASSERT_TRUE(OpenProgramLibrary(db));
        for (int i = 0; i < db.Count(); ++i)
            ASSERT_TRUE(db.LoadThumbnail(i));
        const ThumbnailRemake remake = RemakeLostThumbnails(db, ProgramDir() + "ScreenShots\\", 90);
        prompts.messages.clear();
        TellThumbnailRemake(remake);
        EXPECT_EQ(prompts.messages.size(), 1u);
        // One thumbnail, told as one, and what became of it.
        ASSERT_EQ(prompts.messages.size(), 1u);
        const bool none = GetParam().source == RemakeCase::kNone;
        EXPECT_EQ(prompts.messages[0],
                  none ? FormatCountMessage(1, kThumbnailNotRemadeOneString, kThumbnailsNotRemadeString)
                       : FormatCountMessage(1, kThumbnailRemadeOneString, kUiThumbnailsRemadeText));
        if (none) {
            EXPECT_EQ(remake.remade, 0);
            EXPECT_EQ(remake.failed, 1);
            // Read again, it is not noted again: the user heard of it once.
            MiddleOf(db, kRemakeDamagedItem);
            EXPECT_FALSE(db.HasDamagedThumbnails());
            ASSERT_TRUE(db.Close());
            // Nor at the next start: it is lost now, with no source to make it from.
            PictureDb again;
            ASSERT_TRUE(OpenProgramLibrary(again));
            for (int i = 0; i < again.Count(); ++i)
                ASSERT_TRUE(again.LoadThumbnail(i));
            prompts.messages.clear();
            TellThumbnailRemake(RemakeLostThumbnails(again, ProgramDir() + "ScreenShots\\", 90));
            EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
            return;
        }
        EXPECT_EQ(remake.remade, 1);
        EXPECT_EQ(remake.failed, 0);
        EXPECT_FALSE(db.HasDamagedThumbnails());
        const std::array<int, 3> shown = MiddleOf(db, kRemakeDamagedItem);
        EXPECT_NEAR(shown[0], kRemakeCaptureColor.red, 12);
        EXPECT_NEAR(shown[1], kRemakeCaptureColor.green, 12);
        EXPECT_NEAR(shown[2], kRemakeCaptureColor.blue, 12);
        EXPECT_NEAR(MiddleOf(db, 1)[1], 90, 12) << "another item's thumbnail changed";
        ASSERT_TRUE(db.Close());
    }
    // The next opening finds every thumbnail whole, and nothing to make again.
    PictureDb db;
    ASSERT_TRUE(OpenProgramLibrary(db));
    for (int i = 0; i < db.Count(); ++i)
        ASSERT_TRUE(db.LoadThumbnail(i));
    EXPECT_FALSE(db.HasDamagedThumbnails());
    EXPECT_EQ(RemakeLostThumbnails(db, ProgramDir() + "ScreenShots\\", 90).remade, 0);
}

INSTANTIATE_TEST_SUITE_P(Library, ThumbnailRemakeTest, ::testing::ValuesIn(RemakeCaseTable()),
                         [](const auto& info) { return case_name::Identifier(info.param.name); });

}  // namespace
