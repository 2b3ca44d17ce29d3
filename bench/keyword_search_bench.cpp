// The keyword filter over 100 000 bookmark-like records (a path in a site's folder,
// the page's URL, its title, two keywords), as one search pass runs it over every
// record at each key press, beside `grep -F -i` over the same texts written one
// record a line. One copy of the texts is scanned by grep in a few milliseconds, as
// long as its start and the jitter of starting it, so grep reads a file of the
// texts repeated and, in the same iteration, the single copy: the difference of the
// two runs, divided by the copies it adds, is the scan of one copy with grep's start
// and its fixed costs taken out. Both sides report the bytes of one copy, so their
// throughputs compare directly. grep writes its count to a file: with its output
// on /dev/null it would stop at the first match and time nothing of the scan.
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
constexpr int kGrepCopies = 9;

struct Bookmarks {
    QTemporaryDir dir;
    std::vector<PictureRecord> records;
    std::string textFile;
    std::string repeatedFile;
    std::string countFile;
    size_t bytes = 0;

    Bookmarks()
    {
        std::mt19937 random(11);
        std::string text;
        for (int i = 0; i < kRecords; ++i) {
            records.push_back(BookmarkRecord(random, i));
            const PictureRecord& record = records.back();
            (text += record.path + "\t" + record.url + "\t" + record.title + "\t").append(record.keywords.Text()) += "\n";
        }
        bytes = text.size();
        textFile = Write(QStringLiteral("records.txt"), text, 1);
        repeatedFile = Write(QStringLiteral("repeated.txt"), text, kGrepCopies);
        countFile = QFile::encodeName(dir.filePath(QStringLiteral("count.txt"))).toStdString();
    }

    std::string Write(const QString& name, const std::string& text, int copies)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        for (int copy = 0; copy < copies; ++copy)
            if (file.write(text.data(), qint64(text.size())) != qint64(text.size()))
                std::abort();
        return QFile::encodeName(file.fileName()).toStdString();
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
    const auto grep = [&library](const std::string& file) {
        return RunSeconds({"grep", "-F", "-i", "-c", "river", "--", file}, library.countFile);
    };
    double oneCopyMs = 0.0;
    for (auto _ : state) {
        const double repeated = grep(library.repeatedFile);
        const double single = grep(library.textFile);
        if (repeated < 0.0 || single < 0.0) {
            state.SkipWithError("grep failed");
            break;
        }
        oneCopyMs = single * 1000.0;
        state.SetIterationTime(std::max(0.0, repeated - single) / (kGrepCopies - 1));
    }
    state.counters["one_copy_run_ms"] = oneCopyMs;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(library.bytes));
}
BENCHMARK(BM_GrepFixedStringIgnoringCase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
