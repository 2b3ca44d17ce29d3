// The similar-thumbnail survey over libraries of 10 000 to 300 000 pictures: about a
// third in series of shots of one scene taken one after another, whose histograms
// differ by a few thousand pixels and fall on both sides of the join bound; of the
// others one in ten a near copy of an earlier picture (the duplicates the survey is
// for), and the rest photographs of their own, with a few strong hues, saturations
// and lightnesses each, half of them leaning to the hues of skin and sky. Without the
// series and the lean, distinct pictures lay at least twice the join bound apart and
// in no order, which no real library is. Also reports the longest gap between two
// progress calls, the time Esc and the repaint wait at worst.
#include "image/lorix_image.h"
#include "library/similar_survey.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

namespace {

// Spreads 16 384 pixels over 16 bins around two or three peaks.
void FillGroup(std::mt19937& random, uint16_t* bins)
{
    std::normal_distribution<double> spread(0.0, 1.5);
    std::fill(bins, bins + 16, uint16_t(0));
    const int peaks = 2 + int(random() % 2);
    int centres[3];
    for (int p = 0; p < peaks; ++p)
        centres[p] = int(random() % 16);
    for (int pixel = 0; pixel < 16384; pixel += 16) {
        const int bin = std::clamp(centres[random() % unsigned(peaks)] + int(spread(random)), 0, 15);
        bins[bin] = uint16_t(bins[bin] + 16);
    }
}

ColorHistogram RandomHistogram(std::mt19937& random)
{
    ColorHistogram histogram;
    for (int group = 0; group < 3; ++group)
        FillGroup(random, histogram.bins.data() + 16 * group);
    if (random() % 2)
        for (int bin = 0; bin < 16; ++bin) {
            const int to = bin < 6 ? 1 : 10;
            const uint16_t half = uint16_t(histogram.bins[size_t(bin)] / 2);
            histogram.bins[size_t(bin)] = uint16_t(histogram.bins[size_t(bin)] - half);
            histogram.bins[size_t(to)] = uint16_t(histogram.bins[size_t(to)] + half);
        }
    return histogram;
}

// Pixels moved to a neighbouring bin, up to amount at a time.
ColorHistogram MovedPixels(std::mt19937& random, ColorHistogram histogram, int moves, int amount)
{
    for (int move = 0; move < moves; ++move) {
        const int bin = int(random() % kHistogramBins);
        const int to = bin % 16 == 15 ? bin - 1 : bin + 1;
        const uint16_t moved = std::min<uint16_t>(histogram.bins[size_t(bin)], uint16_t(amount));
        histogram.bins[size_t(bin)] = uint16_t(histogram.bins[size_t(bin)] - moved);
        histogram.bins[size_t(to)] = uint16_t(histogram.bins[size_t(to)] + moved);
    }
    return histogram;
}

// A re-encoded or slightly cropped copy: a few hundred pixels moved to a neighbouring bin.
ColorHistogram NearCopy(std::mt19937& random, const ColorHistogram& histogram)
{
    return MovedPixels(random, histogram, 8, 40);
}

// Another shot of the same scene.
ColorHistogram Shot(std::mt19937& random, const ColorHistogram& scene)
{
    return MovedPixels(random, scene, 4 + int(random() % 20), 50 + int(random() % 300));
}

struct SurveyLibrary {
    QTemporaryDir dir;
    PictureDb db;
    std::vector<ColorHistogram> histograms;
};

std::unique_ptr<SurveyLibrary> MakeLibrary(int records)
{
    auto library = std::make_unique<SurveyLibrary>();
    library->db.SetDbFolder(StoredPath(library->dir.path()) + "\\");
    library->db.CreateDbFiles();
    library->db.Connect();
    QByteArray jpeg;
    LorixImage(8, 8).Encode(jpeg, kFormatJpg, 60);
    const std::vector<uint8_t> payload(jpeg.begin(), jpeg.end());
    std::mt19937 random(records);
    ColorHistogram scene;
    int shotsLeft = 0;
    for (int i = 0; i < records; ++i) {
        PictureRecord record;
        record.path = "Photos\\" + std::to_string(i) + ".jpg";
        record.entry.kind = kKindPicture;
        library->db.Add(record.path, payload, record, 640, 480, 128, 128, -1, false);
        if (shotsLeft == 0 && random() % 100 < 6) {
            scene = RandomHistogram(random);
            shotsLeft = 2 + int(random() % 11);
        }
        if (shotsLeft > 0) {
            --shotsLeft;
            library->histograms.push_back(Shot(random, scene));
        } else if (i > 0 && random() % 10 == 0) {
            library->histograms.push_back(NearCopy(random, library->histograms[random() % unsigned(i)]));
        } else {
            library->histograms.push_back(RandomHistogram(random));
        }
    }
    return library;
}

void SimilarSurvey(benchmark::State& state)
{
    const int records = int(state.range(0));
    std::unique_ptr<SurveyLibrary> library = MakeLibrary(records);
    int groups = 0;
    double longestGap = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < records; ++i)
            library->db.GetHistogram(i) = library->histograms[size_t(i)];
        auto last = std::chrono::steady_clock::now();
        state.ResumeTiming();
        groups = SurveySimilarThumbnails(library->db, {}, [&last, &longestGap](int, int) {
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return true;
        });
    }
    state.counters["groups"] = groups;
    state.counters["longest_progress_gap_ms"] = longestGap;
}
// The survey's searches run on several threads: the CPU column counts them all, so that
// on a busy machine the work it costs stays apart from the time it waits for cores.
BENCHMARK(SimilarSurvey)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
