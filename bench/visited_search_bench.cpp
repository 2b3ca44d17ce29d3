// The full-text search of the visited pages window over 1 000 cached pages of 50 KB
// each, Japanese and English mixed as pages are, against `grep -F` over the same
// files. The search should reach at least half of grep's throughput: it reads and
// scans every file whose URL and title do not already hold the words.
#include "bench/run_program.h"
#include "browser_tools/page_cache.h"
#include "browser_tools/visited_search.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr size_t kPageBytes = 50 * 1024;

// CP932 phrases: hiragana, katakana and kanji, and English words between them.
const char* const kPhrases[] = {
    "\x82\xb1\x82\xea\x82\xcd",        // これは
    "\x83\x65\x83\x58\x83\x67",        // テスト
    "\x93\xfa\x96\x7b\x8c\xea",        // 日本語
    "\x82\xcc\x83\x79\x81\x5b\x83\x57",  // のページ
    " the ", " quick ", " brown ", " fox ", " jumps ", " over ", " lazy ", " dog ",
    " Internet ", " Browser ", "\r\n",
};

std::string PageText(std::mt19937& random, int page)
{
    std::string text;
    text.reserve(kPageBytes + 64);
    std::uniform_int_distribution<size_t> pick(0, std::size(kPhrases) - 1);
    while (text.size() < kPageBytes) {
        text += kPhrases[pick(random)];
        // A few hits per page, so every page is read to its end.
        if (random() % 2000 == 0)
            text += " Zebra ";
    }
    text += " zebra " + std::to_string(page);
    return text;
}

struct Corpus {
    QTemporaryDir dir;
    std::string folder;
    std::vector<std::string> urls;
    size_t bytes = 0;

    Corpus()
    {
        folder = StoredPath(dir.path()) + "\\";
        std::mt19937 random(27);
        TextCacheWriter writer;
        for (int i = 0; i < kPages; ++i) {
            urls.push_back("http://example.jp/page" + std::to_string(i) + ".html");
            const std::string text = PageText(random, i);
            writer.Write(folder, urls.back(), "Title " + std::to_string(i), text);
            bytes += text.size();
        }
    }
};

Corpus& Pages()
{
    static Corpus corpus;
    return corpus;
}

void BM_FullTextSearch(benchmark::State& state)
{
    Corpus& corpus = Pages();
    const std::vector<std::string> words = ParseVisitedQuery("ZEBRA").words;
    for (auto _ : state) {
        int found = 0;
        std::string snippet;
        for (const std::string& url : corpus.urls)
            found += ReadTextCache(corpus.folder, words, url, "Title", snippet) > 0;
        benchmark::DoNotOptimize(found);
        if (found != kPages)
            state.SkipWithError("a page was not found");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.bytes));
}
BENCHMARK(BM_FullTextSearch)->Unit(benchmark::kMillisecond);

// The comparison: grep counting the matching lines of every file, so that it too
// reads each file to its end; with argument 1 ignoring case as the search does. The
// time of grep's start (a run over one empty file, the fastest of several) is taken
// off each run, so that grep's scan is compared with the search's and a busy
// machine's slower process starts count for neither.
void BM_GrepFixedString(benchmark::State& state)
{
    Corpus& corpus = Pages();
    std::vector<std::string> command{"grep", "-F"};
    if (state.range(0))
        command.push_back("-i");
    command.insert(command.end(), {"-c", "zebra", "--"});
    std::vector<std::string> empty = command;
    empty.push_back(QFile::encodeName(corpus.dir.filePath(QStringLiteral("empty.txt"))).toStdString());
    QFile(corpus.dir.filePath(QStringLiteral("empty.txt"))).open(QIODevice::WriteOnly);
    for (const QString& name : QDir(corpus.dir.path()).entryList({QStringLiteral("*.dat")}, QDir::Files))
        command.push_back(QFile::encodeName(corpus.dir.filePath(name)).toStdString());
    const double startSeconds = StartSeconds(empty);
    if (startSeconds < 0.0)
        state.SkipWithError("grep failed");
    // Not /dev/null: GNU grep stops at a file's first match when nothing reads its output.
    const std::string counts = QFile::encodeName(corpus.dir.filePath(QStringLiteral("counts.txt"))).toStdString();
    for (auto _ : state) {
        const double seconds = RunSeconds(command, counts);
        if (seconds < 0.0)
            state.SkipWithError("grep failed");
        state.SetIterationTime(std::max(0.0, seconds - startSeconds));
    }
    state.counters["start_ms"] = startSeconds * 1000.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.bytes));
}
BENCHMARK(BM_GrepFixedString)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
