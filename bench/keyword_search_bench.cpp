// The keyword filter over 100 000 bookmark-like records (a path in a site's folder,
// the page's URL, its title, two keywords), as one search pass runs it over every
// record at each key press, beside `grep -F -i` over the same texts written one
// record a line: grep's start is timed apart and taken off, so scan meets scan.
#include "bench/bench_bookmarks.h"
#include "bench/run_program.h"
#include "picture_view/keyword_search.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;

struct Bookmarks {
    QTemporaryDir dir;
    std::vector<PictureRecord> records;
    std::string textFile;
    std::string emptyFile;
    size_t bytes = 0;

    Bookmarks()
    {
        std::mt19937 random(11);
        std::string text;
        for (int i = 0; i < kRecords; ++i) {
            records.push_back(BookmarkRecord(random, i));
            const PictureRecord& record = records.back();
            text += record.path + "\t" + record.url + "\t" + record.title + "\t" + record.keywords[0] + " " +
                    record.keywords[1] + "\n";
        }
        bytes = text.size();
        textFile = QFile::encodeName(dir.filePath(QStringLiteral("records.txt"))).toStdString();
        emptyFile = QFile::encodeName(dir.filePath(QStringLiteral("empty.txt"))).toStdString();
        QFile file(dir.filePath(QStringLiteral("records.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
            std::abort();
        QFile(dir.filePath(QStringLiteral("empty.txt"))).open(QIODevice::WriteOnly);
    }
};

Bookmarks& Library()
{
    static Bookmarks bookmarks;
    return bookmarks;
}

// Argument 1: one term, the pattern grep looks for; 2: two terms as typed.
void BM_KeywordFilterPass(benchmark::State& state)
{
    const Bookmarks& library = Library();
    const std::vector<std::string> terms = SplitSearchTerms(state.range(0) == 1 ? "river" : "river museum", "\x81\x40");
    int passed = 0;
    for (auto _ : state) {
        bool noKeywords = false;
        passed = 0;
        for (const PictureRecord& record : library.records)
            passed += PassesSearchFilter(record, terms, noKeywords);
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = passed;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(library.bytes));
}
BENCHMARK(BM_KeywordFilterPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GrepFixedStringIgnoringCase(benchmark::State& state)
{
    const Bookmarks& library = Library();
    const double startSeconds = StartSeconds({"grep", "-F", "-i", "-c", "river", "--", library.emptyFile});
    if (startSeconds < 0.0)
        state.SkipWithError("grep failed");
    for (auto _ : state) {
        const double seconds = RunSeconds({"grep", "-F", "-i", "-c", "river", "--", library.textFile});
        if (seconds < 0.0)
            state.SkipWithError("grep failed");
        state.SetIterationTime(std::max(0.0, seconds - startSeconds));
    }
    state.counters["start_ms"] = startSeconds * 1000.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(library.bytes));
}
BENCHMARK(BM_GrepFixedStringIgnoringCase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
