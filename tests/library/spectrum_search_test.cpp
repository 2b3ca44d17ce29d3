// The precise colour search: which items the spectrum pass re-ranks and where the
// rest of the colour order goes; and the distance mode of the single-colour search.
#include "library/color_search.h"
#include "library/spectrum_search.h"

#include "tests/library/library_fixture.h"
#include "tests/support/numbered_name.h"

#include <algorithm>

namespace {

// Stripes of a given width: each width gives its own spectrum.
std::vector<uint8_t> StripedJpeg(int stripe)
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, (x / stripe) % 2 ? RgbColor{250, 250, 250} : RgbColor{0, 0, 0});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 90);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class SpectrumSearchTest : public LibraryTest {
protected:
    // Each item's colour key is 1000 times its number, so the colour order is the
    // order of adding.
    void AddStriped(int count)
    {
        for (int i = 0; i < count; ++i)
            AddWith(StripedJpeg(1 + i % 7), NumberedName("s", i, ".jpg"));
    }

    void AddWith(const std::vector<uint8_t>& payload, const std::string& path, uint8_t kind = kKindPicture)
    {
        ASSERT_TRUE(db->Add(path, payload, MakeRecord(path, 1000, kind), 128, 128, 128, 128, -1, false));
        db->SetSimilarityKey(db->Count() - 1, uint32_t(db->Count()) * 1000);
        db->SetDirty();
    }

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < db->Count(); ++i)
            paths.emplace_back(db->Record(i).path);
        return paths;
    }

    bool Refine(bool precise, int drawn = 0)
    {
        return RefineByFft(*db, precise, false, drawn, [this](const std::string& t) { status.push_back(t); });
    }

    std::vector<std::string> status;
};

TEST_F(SpectrumSearchTest, WithoutThePreciseFlagItOnlySorts)
{
    AddStriped(3);
    db->SortByPath();
    db->SetDirty();
    db->SetSimilarityKey(0, 99999);
    EXPECT_TRUE(Refine(false));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"s1.jpg", "s2.jpg", "s0.jpg"}));
    EXPECT_EQ(db->Record(2).similarityKey, 99999u);
    EXPECT_TRUE(status.empty());  // no flush, no spectrum work
    EXPECT_FALSE(Refine(true));   // the order is current: nothing to do
    EXPECT_TRUE(status.empty());
}

// The reference scores 0 against itself; a thumbnail that does not decode and a
// sticky note score 0 too and come to the front beside it.
TEST_F(SpectrumSearchTest, ReferenceStaysFirstAndUnreadableItemsScoreZero)
{
    AddStriped(4);
    AddWith({0xFF, 0xD8, 0x00, 0x01}, "broken.jpg");
    AddWith(MakeFusenPayload(FusenHeader{}, "note"), "__LORIX_FUSEN_1", kKindFusen);
    ASSERT_TRUE(Refine(true));
    EXPECT_EQ(db->Record(0).path, "s0.jpg");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db->Record(i).similarityKey, 0u) << db->Record(i).path;
    EXPECT_GT(db->Record(3).similarityKey, 0u);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"FFT error3"});
    EXPECT_EQ(status.front(), "Flushing Database...");
    EXPECT_EQ(status.back(), "FFT Processing: Done");
}

// Fewer than 60 items: every one is refined, none keeps a colour key.
TEST_F(SpectrumSearchTest, SmallLibraryIsRefinedWhole)
{
    AddStriped(8);
    ASSERT_TRUE(Refine(true));
    for (int i = 0; i < db->Count(); ++i)
        EXPECT_LT(db->Record(i).similarityKey, 1000u) << db->Record(i).path;
    EXPECT_EQ(std::count_if(status.begin(), status.end(),
                            [](const std::string& t) { return t.starts_with("FFT Processing("); }),
              8);
}

// Past the refined head the colour order stands, raised behind it.
TEST_F(SpectrumSearchTest, TailKeepsItsColourOrder)
{
    AddStriped(70);
    ASSERT_TRUE(Refine(true, 12));
    const uint32_t head = 60 * 1000;
    for (int i = 60; i < 70; ++i) {
        EXPECT_EQ(db->Record(i).path, NumberedName("s", i, ".jpg"));
        EXPECT_EQ(db->Record(i).similarityKey, uint32_t(i + 1) * 1000 + head);
    }
}

TEST_F(SpectrumSearchTest, EdgeOptionIsShownInEveryProgressText)
{
    AddStriped(2);
    RefineByFft(*db, true, true, 0, [this](const std::string& t) { status.push_back(t); });
    EXPECT_EQ(status[2], "FFT Processing(0.0%) Edge:On");
    EXPECT_EQ(status[3], "FFT Processing(50.0%) Edge:On");
}

TEST_F(SpectrumSearchTest, EmptyLibraryDoesNothing)
{
    EXPECT_FALSE(Refine(true));
    EXPECT_TRUE(status.empty());
}

struct ModeCase {
    uint32_t colorref;
    int mode;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << std::hex << c.colorref; }
};
class SingleColorMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SingleColorMode, NearBlackOrWhiteWeighsTones)
{
    EXPECT_EQ(SingleColorDistanceMode(GetParam().colorref), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Colours, SingleColorMode, ::testing::Values(
    ModeCase{0x000000, kDistanceToneWeighted},
    ModeCase{0xFFFFFF, kDistanceToneWeighted},
    ModeCase{0x000012, kDistanceToneWeighted},  // lightness 9
    ModeCase{0x000013, kDistanceHueWeighted},   // lightness 10
    ModeCase{0xF5F5F5, kDistanceHueWeighted},   // lightness 245
    ModeCase{0xF6F6F6, kDistanceToneWeighted},  // lightness 246
    ModeCase{0xB2AC4B, kDistanceHueWeighted}));

TEST(SingleColorSearch, KeysAreDistancesToTheColoursHistogram)
{
    TempProgramDir dir;
    QDir(dir.Path()).mkdir(QStringLiteral("Favorites"));
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.CreateDbFiles() && db.Connect());
    const std::vector<uint8_t> white = JpegOfColor({255, 255, 255});
    ASSERT_TRUE(db.Add("w.jpg", white, MakeRecord("w.jpg", 1), 1, 1, 128, 128, -1, false));
    const ColorHistogram reference = SearchBySingleColor(db, 0xFFFFFF, nullptr);
    EXPECT_EQ(reference, SingleColorHistogram(0xFFFFFF));
    EXPECT_EQ(db.Record(0).similarityKey, HistogramDistance2(reference, db.Record(0).histogram));
    EXPECT_TRUE(db.IsOrderStale());
}

}  // namespace
