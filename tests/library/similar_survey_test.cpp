// The similar-thumbnail survey over a small library of pictures, files and a picture
// whose thumbnail cannot be read, and the duplicate list that keeps its result.
#include "library/similar_survey.h"

#include "tests/library/library_fixture.h"
#include "tests/support/numbered_name.h"

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>

namespace {

constexpr RgbColor kRed{200, 40, 40};
constexpr RgbColor kBlue{30, 60, 220};

class SimilarSurveyTest : public LibraryTest {
protected:
    void AddPicture(const std::string& path, RgbColor color, uint8_t kind = kKindPicture)
    {
        std::vector<uint8_t> jpeg = JpegOfColor(color);
        ASSERT_TRUE(db->Add(path, jpeg, MakeRecord(path, 1000, kind), 640, 480, 128, 128, -1, false));
    }

    // A picture whose carrier is no JPEG: it can never have a histogram.
    void AddBrokenPicture(const std::string& path)
    {
        std::vector<uint8_t> junk(64, 0x5A);
        ASSERT_TRUE(db->Add(path, junk, MakeRecord(path, 1000, kKindPicture), 640, 480, 128, 128, -1, false));
    }

    uint32_t Key(const std::string& path) const { return db->Record(db->FindPathLinear(path)).similarityKey; }

    std::map<std::string, uint32_t> Keys() const
    {
        std::map<std::string, uint32_t> keys;
        for (int i = 0; i < db->Count(); ++i)
            keys[db->Record(i).path.Str()] = db->Record(i).similarityKey;
        return keys;
    }

    // Pictures named after their place in the list, from p10000.jpg on.
    void AddHistograms(const std::vector<ColorHistogram>& histograms)
    {
        const std::vector<uint8_t> jpeg = JpegOfColor(kRed);
        for (size_t i = 0; i < histograms.size(); ++i) {
            const std::string path = NumberedName("p", 10000 + i, ".jpg");
            ASSERT_TRUE(db->Add(path, jpeg, MakeRecord(path, 1000, kKindPicture), 640, 480, 128, 128, -1, false));
            db->GetHistogram(int(i)) = histograms[i];
        }
    }

    std::vector<int> IndicesOf(std::initializer_list<const char*> paths) const
    {
        std::vector<int> indices;
        for (const char* path : paths)
            indices.push_back(db->FindPathLinear(path));
        return indices;
    }
};

// The broken picture comes first, so it would lead; the file of the same red as the
// pair must not join them.
TEST_F(SimilarSurveyTest, GroupsIdenticalPicturesAndLeavesTheRestUngrouped)
{
    AddBrokenPicture("broken.jpg");
    AddPicture("red1.jpg", kRed);
    AddPicture("blue.jpg", kBlue);
    AddPicture("red2.jpg", kRed);
    AddPicture("red.url", kRed, kKindFile);

    EXPECT_EQ(SurveySimilarThumbnails(*db, {}, nullptr), 1);
    EXPECT_EQ(Keys(), (std::map<std::string, uint32_t>{{"broken.jpg", kNoGroupKey},
                                                        {"red1.jpg", 0},
                                                        {"blue.jpg", kNoGroupKey},
                                                        {"red2.jpg", 0},
                                                        {"red.url", kNoGroupKey}}));
    // The view lists the groups first.
    EXPECT_EQ(db->CurrentSortKey(), kSortSimilarity);
    EXPECT_EQ(db->Record(0).similarityKey, 0u);
    EXPECT_EQ(db->Record(1).similarityKey, 0u);
}

TEST_F(SimilarSurveyTest, TwoOrMoreListedLimitTheSurveyToThem)
{
    AddPicture("red1.jpg", kRed);
    AddPicture("red2.jpg", kRed);
    AddPicture("red3.jpg", kRed);
    AddPicture("blue.jpg", kBlue);
    EXPECT_EQ(SurveySimilarThumbnails(*db, IndicesOf({"red1.jpg", "blue.jpg"}), nullptr), 0);
    EXPECT_EQ(SurveySimilarThumbnails(*db, IndicesOf({"red3.jpg", "red1.jpg"}), nullptr), 1);
    EXPECT_EQ(Key("red1.jpg"), 0u);
    EXPECT_EQ(Key("red3.jpg"), 0u);
    EXPECT_EQ(Key("red2.jpg"), kNoGroupKey);
    // One listed counts as none: the whole library.
    EXPECT_EQ(SurveySimilarThumbnails(*db, IndicesOf({"blue.jpg"}), nullptr), 1);
    EXPECT_EQ(Key("red2.jpg"), 0u);
}

// Larger groups take the lower numbers.
TEST_F(SimilarSurveyTest, NumbersTheLargestGroupFirst)
{
    AddPicture("blue1.jpg", kBlue);
    AddPicture("blue2.jpg", kBlue);
    AddPicture("red1.jpg", kRed);
    AddPicture("red2.jpg", kRed);
    AddPicture("red3.jpg", kRed);
    EXPECT_EQ(SurveySimilarThumbnails(*db, {}, nullptr), 2);
    EXPECT_EQ(Keys(), (std::map<std::string, uint32_t>{
                          {"blue1.jpg", 1}, {"blue2.jpg", 1}, {"red1.jpg", 0}, {"red2.jpg", 0}, {"red3.jpg", 0}}));
}

// The dialog's bar and count follow the calls, so they only move forward and stay
// within the library's count.
TEST_F(SimilarSurveyTest, ProgressMovesForwardAndCanStop)
{
    for (int i = 0; i < 25; ++i)
        AddPicture(NumberedName("p", 100 + i, ".jpg"), RgbColor{uint8_t(i * 10), 0, uint8_t(250 - i * 10)});
    std::vector<int> told;
    SurveySimilarThumbnails(*db, {}, [&told](int index, int count) {
        told.push_back(index);
        EXPECT_EQ(count, 25);
        return true;
    });
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GE(told.front(), 0);
    EXPECT_LT(told.back(), 25);
    EXPECT_EQ(SurveySimilarThumbnails(*db, {}, [](int, int) { return false; }), -1);
}

TEST_F(SimilarSurveyTest, AnAbsentReferenceGivesEveryItemTheNoHistogramKey)
{
    AddPicture("red.jpg", kRed);
    AddPicture("blue.jpg", kBlue);
    ColorHistogram absent;
    absent.MarkAbsent();
    db->UpdateColorDistances(&absent, nullptr, kDistanceHueWeighted, false);
    EXPECT_EQ(Key("red.jpg"), kNoHistogramKey);
    EXPECT_EQ(Key("blue.jpg"), kNoHistogramKey);
}

// Libraries the survey must group exactly as comparing every later candidate with
// every leader does. Each generator stresses one way a pruning index could miss a
// member or take a wrong one.
using HistogramMaker = std::vector<ColorHistogram> (*)(std::mt19937&);

ColorHistogram SpreadHistogram(std::mt19937& random)
{
    ColorHistogram histogram;
    for (int group = 0; group < 3; ++group)
        for (int pixel = 0; pixel < 16384; pixel += 64)
            histogram.bins[size_t(group * 16 + int(random() % 4) + int(random() % 3) * 4)] += 64;
    return histogram;
}

void MovePixels(ColorHistogram& histogram, size_t from, size_t to, uint16_t amount)
{
    // Never onto the absent marker, which would take the picture out of the survey.
    amount = std::min({histogram.bins[from], amount, uint16_t(std::max(0, 65533 - int(histogram.bins[to])))});
    histogram.bins[from] = uint16_t(histogram.bins[from] - amount);
    histogram.bins[to] = uint16_t(histogram.bins[to] + amount);
}

// A third are near copies of an earlier picture.
std::vector<ColorHistogram> NearCopies(std::mt19937& random)
{
    std::vector<ColorHistogram> histograms;
    for (int i = 0; i < 600; ++i) {
        ColorHistogram histogram = SpreadHistogram(random);
        if (i > 0 && random() % 3 == 0) {
            histogram = histograms[random() % unsigned(i)];
            for (int moves = 0; moves < 6; ++moves) {
                const size_t bin = random() % 47;
                MovePixels(histogram, bin, bin + 1, uint16_t(random() % 400));
            }
        }
        histograms.push_back(histogram);
    }
    return histograms;
}

// Each link lies just inside the bound of the one before, the chain's ends far
// outside each other's, and the links come in shuffled order: who leads decides
// which links join.
std::vector<ColorHistogram> Chains(std::mt19937& random)
{
    std::vector<ColorHistogram> histograms;
    for (int chain = 0; chain < 40; ++chain) {
        ColorHistogram link = SpreadHistogram(random);
        for (int step = 0; step < 8; ++step) {
            histograms.push_back(link);
            const size_t bin = 16 + random() % 31;
            MovePixels(link, bin, bin + 1, uint16_t(3000 + random() % 1600));
        }
    }
    std::shuffle(histograms.begin(), histograms.end(), random);
    return histograms;
}

// Copies exactly at the last distance that joins (6854) and the first that does not,
// built on one lightness bin (a quarter of a pixel's weight each), and identical copies.
std::vector<ColorHistogram> Ties(std::mt19937& random)
{
    std::vector<ColorHistogram> histograms;
    for (int base = 0; base < 60; ++base) {
        const ColorHistogram original = SpreadHistogram(random);
        for (uint16_t raise : {0, 0, 9138, 9139, 9140, 9141}) {
            ColorHistogram copy = original;
            copy.bins[40] = uint16_t(copy.bins[40] + raise);
            histograms.push_back(copy);
        }
    }
    std::shuffle(histograms.begin(), histograms.end(), random);
    return histograms;
}

// Four bins' pixels weighed as the distance weighs them (hue 1.5, the rest 0.75),
// in quarters: the block sums the survey's index is built on.
int QuarterSum(const ColorHistogram& histogram, int block)
{
    int sum = 0;
    for (int bin = 4 * block; bin < 4 * block + 4; ++bin)
        sum += histogram.bins[size_t(bin)] * (bin < 16 ? 6 : 3);
    return sum;
}

// Copies at the join limit and just past it whose block sums lie as far apart as a
// distance that joins allows, which a pruning bound that is not a true lower bound
// misses: every bin moves with the rest of its block, by an amount whose weighted
// share loses the most to truncation, and each block's sum lands where the index's
// rounding of the sums, in steps of 16, widens the gap the most.
std::vector<ColorHistogram> LimitOverEveryBin(std::mt19937& random)
{
    constexpr int kStep = 16;
    constexpr int kBlockCount = kHistogramBins / 4;
    std::vector<ColorHistogram> histograms;
    for (int base = 0; base < 60; ++base) {
        ColorHistogram spread = SpreadHistogram(random);
        for (uint16_t& bin : spread.bins)
            bin = uint16_t(bin + 500);
        for (int distance : {6853, 6854, 6855, 6856}) {
            // A hue bin moved by 2s + 1 adds 3s + 1 to the distance, another bin moved by
            // 4s + 1 adds 3s and by 4s + 2 adds 3s + 1; the first few of the latter make
            // up the remainder.
            const int longMoves = (distance - 16) % 3;
            const auto move = [longMoves](int bin, int steps) {
                return bin < 16 ? 2 * steps + 1 : 4 * steps + (bin - 16 < longMoves ? 2 : 1);
            };
            // A block's weighted move is 12 per step plus a fixed part; each block takes
            // its share of the steps, chosen modulo 4 so that the move lands just past a
            // multiple of the rounding step, and the last block what is left.
            std::array<int, kHistogramBins> steps{};
            int left = (distance - 16 - longMoves) / 3;
            for (int block = 0; block < kBlockCount; ++block) {
                int blockSteps = left;
                if (block + 1 < kBlockCount) {
                    const auto rounding = [&](int residue) {
                        int moved = 0;
                        for (int bin = 4 * block; bin < 4 * block + 4; ++bin)
                            moved += move(bin, bin == 4 * block ? residue : 0) * (bin < 16 ? 6 : 3);
                        return (kStep - moved % kStep) % kStep;
                    };
                    int best = 0;
                    for (int residue = 1; residue < 4; ++residue)
                        if (rounding(residue) > rounding(best))
                            best = residue;
                    blockSteps = std::min(left, best + left / (kBlockCount - block) / 4 * 4);
                }
                left -= blockSteps;
                for (int step = 0; step < blockSteps; ++step)
                    ++steps[size_t(4 * block + int(random() % 4))];
            }
            ColorHistogram original = spread;
            ColorHistogram copy = spread;
            for (int block = 0; block < kBlockCount; ++block) {
                const int sign = random() % 2 ? 1 : -1;
                const auto place = [&](uint16_t lift) {
                    original.bins[size_t(4 * block)] = uint16_t(spread.bins[size_t(4 * block)] + lift);
                    for (int bin = 4 * block; bin < 4 * block + 4; ++bin)
                        copy.bins[size_t(bin)] = uint16_t(original.bins[size_t(bin)] + sign * move(bin, steps[size_t(bin)]));
                    return std::abs(QuarterSum(copy, block) / kStep - QuarterSum(original, block) / kStep);
                };
                uint16_t widest = 0;
                for (uint16_t lift = 1; lift < kStep; ++lift)
                    if (place(lift) > place(widest))
                        widest = lift;
                place(widest);
            }
            histograms.push_back(original);
            EXPECT_EQ(HistogramDistance(original, copy), uint32_t(distance));
            histograms.push_back(copy);
        }
    }
    std::shuffle(histograms.begin(), histograms.end(), random);
    return histograms;
}

// Bins of big images reach past 32 767, which the distance reads as negative: a copy
// one pixel across that line lies far away, a saturated bin (read as -2) lies close
// to an empty one, and copies of saturated bins stay close.
std::vector<ColorHistogram> HugeBins(std::mt19937& random)
{
    std::vector<ColorHistogram> histograms;
    for (int base = 0; base < 80; ++base) {
        ColorHistogram histogram = SpreadHistogram(random);
        histogram.bins[size_t(random() % 48)] = uint16_t(32760 + random() % 16);
        const size_t saturated = 1 + random() % 47;
        histogram.bins[saturated] = 65534;
        for (int copy = 0; copy < 4; ++copy) {
            histograms.push_back(histogram);
            if (copy == 1)
                histograms.back().bins[saturated] = 0;
            const size_t bin = random() % 47;
            MovePixels(histogram, bin, bin + 1, uint16_t(1 + random() % 8));
        }
    }
    std::shuffle(histograms.begin(), histograms.end(), random);
    return histograms;
}

// Crowds of 160 pictures along one lightness bin, each within reach of its neighbours
// in brightness but not of the whole crowd, shuffled: a picture has far more joiners
// than a quick search lists, and which of them are still free when it leads depends
// on the leaders before it, some of them in an earlier block of the survey.
std::vector<ColorHistogram> Crowds(std::mt19937& random)
{
    std::vector<ColorHistogram> histograms;
    for (int crowd = 0; crowd < 8; ++crowd) {
        const ColorHistogram original = SpreadHistogram(random);
        for (int member = 0; member < 160; ++member) {
            ColorHistogram copy = original;
            copy.bins[40] = uint16_t(copy.bins[40] + random() % 24000);
            histograms.push_back(copy);
        }
    }
    std::shuffle(histograms.begin(), histograms.end(), random);
    return histograms;
}

std::set<std::set<int>> AllPairsGroups(const std::vector<ColorHistogram>& histograms)
{
    std::set<std::set<int>> groups;
    std::vector<bool> candidate(histograms.size(), true);
    for (size_t i = 0; i < histograms.size(); ++i) {
        if (!candidate[i])
            continue;
        std::set<int> group{int(i)};
        for (size_t j = i + 1; j < histograms.size(); ++j) {
            const double score = (195840.0 - HistogramDistance(histograms[i], histograms[j])) * 200.0 / 195840.0 - 100.0;
            if (candidate[j] && 100.0 - score < 7.0) {
                group.insert(int(j));
                candidate[j] = false;
            }
        }
        if (group.size() > 1)
            groups.insert(group);
    }
    return groups;
}

struct SurveyLibraryCase {
    const char* name;
    HistogramMaker make;
    friend void PrintTo(const SurveyLibraryCase& c, std::ostream* os) { *os << c.name; }
};

class SurveyAgainstAllPairsTest : public SimilarSurveyTest,
                                  public ::testing::WithParamInterface<SurveyLibraryCase> {};

TEST_P(SurveyAgainstAllPairsTest, FindsTheSameGroupsNumberedLargestFirst)
{
    std::mt19937 random(7);
    const std::vector<ColorHistogram> histograms = GetParam().make(random);
    const std::set<std::set<int>> expected = AllPairsGroups(histograms);
    ASSERT_GT(expected.size(), 10u);

    AddHistograms(histograms);
    const int groups = SurveySimilarThumbnails(*db, {}, nullptr);

    std::map<uint32_t, std::set<int>> found;
    for (int i = 0; i < db->Count(); ++i)
        if (db->Record(i).similarityKey != kNoGroupKey)
            found[db->Record(i).similarityKey].insert(std::stoi(std::string(db->Record(i).path.substr(1))) - 10000);
    EXPECT_EQ(groups, int(expected.size()));
    std::set<std::set<int>> foundGroups;
    size_t previousSize = SIZE_MAX;
    for (const auto& [key, members] : found) {
        EXPECT_LE(members.size(), previousSize) << "group " << key;
        previousSize = members.size();
        foundGroups.insert(members);
    }
    EXPECT_EQ(foundGroups, expected);
}

INSTANTIATE_TEST_SUITE_P(Libraries, SurveyAgainstAllPairsTest,
                         ::testing::Values(SurveyLibraryCase{"NearCopies", NearCopies},
                                           SurveyLibraryCase{"Chains", Chains}, SurveyLibraryCase{"Ties", Ties},
                                           SurveyLibraryCase{"HugeBins", HugeBins},
                                           SurveyLibraryCase{"Crowds", Crowds},
                                           SurveyLibraryCase{"LimitOverEveryBin", LimitOverEveryBin}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc in the middle of a library of several blocks of searches (progress is asked only
// at leaders, which the pictures of no group are), after an earlier survey: the survey
// ends at the refusing progress call and leaves every key and the order as they were.
TEST_F(SimilarSurveyTest, AStopEndsTheSurveyAtOnceAndLeavesTheLibraryAsItWas)
{
    std::mt19937 random(3);
    std::vector<ColorHistogram> histograms = Crowds(random);
    while (histograms.size() < 3000)
        histograms.push_back(SpreadHistogram(random));
    AddHistograms(histograms);
    ASSERT_GT(SurveySimilarThumbnails(*db, {}, nullptr), 0);
    db->SortByPath();
    const auto snapshot = [this] {
        std::vector<std::pair<std::string, uint32_t>> items;
        for (int i = 0; i < db->Count(); ++i)
            items.emplace_back(db->Record(i).path, db->Record(i).similarityKey);
        return items;
    };
    const auto before = snapshot();

    bool stopped = false;
    int callsAfterStop = 0;
    EXPECT_EQ(SurveySimilarThumbnails(*db, {}, [&](int index, int) {
                  callsAfterStop += stopped;
                  stopped = stopped || index >= 1500;
                  return !stopped;
              }),
              -1);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(callsAfterStop, 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(db->CurrentSortKey(), kSortPath);
}

TEST(NoGroupKeyTest, StaysPastEveryGroupNumberOfAHugeLibrary)
{
    EXPECT_EQ(NoGroupKey(0), kNoGroupKey);
    EXPECT_EQ(NoGroupKey(195839), kNoGroupKey);
    EXPECT_EQ(NoGroupKey(195840), 195841u);
    EXPECT_EQ(NoGroupKey(300000), 300001u);
}

TEST(AsctimeTextTest, PadsTheDayAndNamesInEnglish)
{
    std::tm time{};
    time.tm_year = 108;
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_wday = 3;
    time.tm_hour = 3;
    time.tm_min = 4;
    time.tm_sec = 5;
    EXPECT_EQ(AsctimeText(time), "Wed Jan 02 03:04:05 2008\n");
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_wday = 0;
    time.tm_hour = 23;
    EXPECT_EQ(AsctimeText(time), "Sun Dec 31 23:04:05 2008\n");
}

class DupListTest : public SimilarSurveyTest {
protected:
    void SetUp() override
    {
        SimilarSurveyTest::SetUp();
        AddPicture("red1.jpg", kRed);
        AddPicture("blue.jpg", kBlue);
        AddPicture("sub\\red2.jpg", kRed);
        ASSERT_EQ(SurveySimilarThumbnails(*db, {}, nullptr), 1);
        listPath = ProgramDir() + kDupListFileName;
    }

    std::string listPath;
};

TEST_F(DupListTest, HoldsTheHeaderAnEmptyLineAndTheGroupedItems)
{
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_wday = 4;
    time.tm_hour = 9;
    ASSERT_TRUE(WriteDupList(*db, listPath, time));
    const QByteArray text = ReadAll(NativePath(listPath));
    const QByteArray header = "LORIX_DUPLIST 3 Thu Mar 05 09:00:00 2026\r\n\r\n";
    ASSERT_TRUE(text.startsWith(header)) << text.toStdString();
    const QByteArray lines = text.mid(header.size());
    EXPECT_TRUE(lines == "0 red1.jpg\r\n0 sub\\red2.jpg\r\n" || lines == "0 sub\\red2.jpg\r\n0 red1.jpg\r\n")
        << lines.toStdString();
}

TEST_F(DupListTest, ReadingBackRestoresTheKeysAndIgnoresPathsThatAreGone)
{
    ASSERT_TRUE(WriteDupList(*db, listPath, std::tm{}));
    // The list also meets a line without a blank and a last line without its end.
    QByteArray text = ReadAll(NativePath(listPath));
    WriteAll(NativePath(listPath), text + "junk\r\n0 gone.jpg\r\n0 BLUE.JPG");
    for (int i = 0; i < db->Count(); ++i)
        db->SetSimilarityKey(i, 7);
    std::string header;
    ASSERT_TRUE(ReadDupList(*db, listPath, &header));
    EXPECT_EQ(header.rfind("LORIX_DUPLIST 3 ", 0), 0u) << header;
    EXPECT_EQ(Keys(), (std::map<std::string, uint32_t>{{"red1.jpg", 0}, {"blue.jpg", 0}, {"sub\\red2.jpg", 0}}));
    EXPECT_EQ(db->CurrentSortKey(), kSortPath);
}

TEST_F(DupListTest, AListThatCannotBeOpenedLeavesTheKeys)
{
    const std::map<std::string, uint32_t> before = Keys();
    EXPECT_FALSE(ReadDupList(*db, ProgramDir() + "missing.dat", nullptr));
    EXPECT_EQ(Keys(), before);
}

}  // namespace
