// Histograms from the picture class's HSL conversion, distances and similarity keys.
#include "tests/library/library_fixture.h"

#include <numeric>

namespace {

class SingleColorTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SingleColorTest, ImageOfOneColourMatchesTheSingleColourHistogram)
{
    uint32_t colorref = GetParam();
    // A COLORREF keeps red in its lowest byte: 0x3399CC gives red 0xCC, green 0x99 and blue 0x33.
    RgbColor rgb{uint8_t(colorref), uint8_t(colorref >> 8), uint8_t(colorref >> 16)};
    LorixImage image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.SetPixel(x, y, rgb);
    ColorHistogram histogram = ComputeImageHistogram(image);
    EXPECT_EQ(histogram, SingleColorHistogram(colorref));
    // The bins come in three groups of 16, and a pixel counts once in each. An image of one colour
    // therefore puts all 128 * 128 = 16384 pixels into one bin of a group and leaves the other 15
    // empty.
    for (int group = 0; group < 3; ++group) {
        auto begin = histogram.bins.begin() + 16 * group;
        EXPECT_EQ(std::accumulate(begin, begin + 16, 0), 16384);
        EXPECT_EQ(std::count(begin, begin + 16, 0), 15);
    }
    EXPECT_EQ(HistogramDistance(histogram, histogram), 0u);
    EXPECT_EQ(HistogramDistance2(histogram, histogram), 0u);
}

INSTANTIATE_TEST_SUITE_P(Colours, SingleColorTest,
                         ::testing::Values(0x000000u, 0xFFFFFFu, 0x808080u, 0x0000FFu, 0x00FF00u, 0xFF0000u,
                                           0x3399CCu));

TEST(HistogramDistance, DropsFractionsBinByBinAndStaysBounded)
{
    ColorHistogram a = SingleColorHistogram(0x0000FF);
    ColorHistogram b = SingleColorHistogram(0xFF0000);
    // Two pictures that share no bin differ by 2 * 16384 in each group, which makes 98304 over the
    // three groups before weighting.
    EXPECT_LE(HistogramDistance(a, b), 98304u);
    EXPECT_LE(HistogramDistance2(a, b), 98304u);
    ColorHistogram c = a;
    c.bins[20] += 1;  // a saturation difference of 1: 0.75 is dropped, 1.25 gives 1
    EXPECT_EQ(HistogramDistance(a, c), 0u);
    EXPECT_EQ(HistogramDistance2(a, c), 1u);
    c = a;
    c.bins[3] += 3;  // hue: 4.5 -> 4 and 1.5 -> 1
    EXPECT_EQ(HistogramDistance(a, c), 4u);
    EXPECT_EQ(HistogramDistance2(a, c), 1u);
}

TEST_F(LibraryTest, NoteWithoutHistogramSortsAfterEveryPicture)
{
    AddItem("red.url", 1, {230, 20, 20});
    AddItem("blue.url", 2, {20, 20, 230});
    std::vector<uint8_t> note = MakeFusenPayload(FusenHeader{}, "n");
    // Index 0 without replacing puts the note in front of the pictures, so the sort below has to
    // carry it from the first place to the last.
    ASSERT_TRUE(db->Add("__LORIX_FUSEN_1", note, MakeRecord("__LORIX_FUSEN_1", 3, kKindFusen), 1, 1, 256, 256, 0,
                        false));
    AddItem("red2.url", 4, {200, 30, 30});
    ColorHistogram reference = SingleColorHistogram(0x0000E6);  // COLORREF of (230, 20, 20)
    std::vector<int> reported;
    db->UpdateColorDistances(&reference, [&](const ProgressInfo& p) { reported.push_back(p.done); },
                             kDistanceHueWeighted, false);
    EXPECT_EQ(reported, (std::vector<int>{0}));  // record 0, the note, is the only multiple of 100
    EXPECT_EQ(db->Record(0).similarityKey, kNoHistogramKey);
    // AddItem leaves a record's histogram absent, so the distance pass itself must have computed
    // and stored these.
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(db->Record(i).histogram.IsAbsent());
    // Nearest to the reference comes first: red.url, then red2.url, then blue.url. The note's key
    // puts it behind them all.
    db->SortBySimilarity();
    EXPECT_EQ(db->Record(0).path, "red.url");
    EXPECT_EQ(db->Record(2).path, "blue.url");
    EXPECT_EQ(db->Record(3).entry.kind, kKindFusen);

    // Computing the keys again does not move the records: the order is only marked stale, and the
    // note is still record 3.
    db->UpdateColorDistances(&reference, nullptr, 2, false);
    EXPECT_TRUE(db->IsOrderStale());
    EXPECT_EQ(db->Record(3).similarityKey, kNoHistogramKey);
}

TEST_F(LibraryTest, HistogramOfAStoredThumbnailCountsEveryPixel)
{
    AddItem("a.url", 1);
    ColorHistogram histogram;
    ASSERT_TRUE(db->ComputeHistogram(0, &histogram));
    // The last group alone is enough to count pixels: its 16 bins add up to 128 * 128, whatever
    // the JPEG did to the colour.
    EXPECT_EQ(std::accumulate(histogram.bins.begin() + 32, histogram.bins.end(), 0), 16384);
    EXPECT_TRUE(db->Record(0).histogram.IsAbsent());  // a target was given
    // The library holds one record, so index 1 is just past the end and is refused.
    EXPECT_FALSE(db->ComputeHistogram(1, &histogram));
}

}  // namespace
