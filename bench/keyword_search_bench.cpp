// The keyword filter over a large library, as one search pass runs it over every
// record. The incremental search runs a pass at every key press, so it must stay well
// below the time between two keys.
#include "picture_view/keyword_search.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<PictureRecord> MakeLibrary(int count)
{
    static const char* const kWords[] = {"family", "holiday", "Sea", "mountain", "cat", "dog", "birthday",
                                         "\x8e\xa9\x91\xee", "city", "night", "snow", "garden", "car"};
    std::vector<PictureRecord> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PictureRecord& record = records[size_t(i)];
        record.path = "photos\\" + std::to_string(2000 + i % 20) + "\\img" + std::to_string(i) + ".jpg";
        record.url = i % 3 == 0 ? "http://example.com/page" + std::to_string(i) : std::string();
        record.title = "picture " + std::to_string(i);
        for (int k = 0; k < 5; ++k)
            record.keywords.push_back(std::string(kWords[size_t((i + k * 7) % 13)]) + std::to_string(k));
    }
    return records;
}

void BM_KeywordFilterPass(benchmark::State& state)
{
    const std::vector<PictureRecord> records = MakeLibrary(100000);
    const std::vector<std::string> terms = SplitSearchTerms("sea cat", "\x81\x40");
    for (auto _ : state) {
        bool noKeywords = false;
        int passed = 0;
        for (const PictureRecord& record : records)
            passed += PassesSearchFilter(record, terms, noKeywords);
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BM_KeywordFilterPass)->Unit(benchmark::kMillisecond);

}  // namespace
