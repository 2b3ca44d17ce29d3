// The picture database at the size of a big library: 100 000 records with
// realistic paths, URLs, captions and keywords and thumbnails of about 5 KB. The
// library is built once and never changed after; a case that opens it works on a
// copy of its own, so what one case writes or reorders is never what the next
// one measures, whichever cases run and in whichever order.
#include "bench/shared_for_run.h"
#include "image/lorix_image.h"
#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "library/folder_tree.h"
#include "library/picture_db.h"
#include "platform/native_path.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRecords = 100000;
constexpr int kDistinctThumbnails = 32;

// Noise over gradients, so the JPEG comes out near the size of a real capture.
std::vector<uint8_t> ThumbnailJpeg(std::mt19937& random)
{
    LorixImage image(128, 128);
    std::uniform_int_distribution<int> noise(0, 60);
    int hue = int(random() % 200);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            image.SetPixel(x, y, RgbColor{uint8_t(hue + noise(random)), uint8_t(x + noise(random)),
                                          uint8_t(y * 2 - noise(random) / 2)});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 60);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string Pick(std::mt19937& random, std::initializer_list<const char*> words)
{
    return *(words.begin() + random() % words.size());
}

PictureRecord MakeRecord(std::mt19937& random, int i)
{
    PictureRecord record;
    std::string site = Pick(random, {"news", "shop", "blog", "wiki", "photos", "forum", "docs", "video"});
    std::string folder = Pick(random, {"Work\\Projects\\", "Travel\\2005\\", "Reading\\", "Shopping\\Books\\",
                                       "Dev\\Qt\\", "Music\\", "Recipes\\Asian\\", "News\\Daily\\"});
    std::string name = site + "_" + std::to_string(random() % 1000000) + "_" + std::to_string(i);
    record.path = folder + name + ".url";
    record.url = "http://www." + site + std::to_string(random() % 500) + ".example.com/articles/" + name + ".html";
    record.title = Pick(random, {"How to ", "Notes on ", "A guide to ", "Review: ", ""}) + name + " page";
    record.keywords = {Pick(random, {"qt", "travel", "food", "music", "news"}),
                       Pick(random, {"later", "fav", "todo", "ref"})};
    record.entry.kind = kKindFile;
    record.entry.time = int32_t(1100000000 + random() % 300000000);
    record.entry.dayOffset = float(random() % 100) / 10.0f;
    record.entry.fileSize = uint32_t(100 + random() % 5000);
    record.entry.sourceWidth = uint16_t(100 + random() % 1500);
    record.entry.sourceHeight = uint16_t(100 + random() % 1200);
    record.entry.openCount = uint16_t(random() % 40);
    record.SetStars(int(random() % 6));
    return record;
}

// One library on disk for the whole program, built on first use and only read after.
struct BenchLibrary {
    std::string folder;
    std::vector<std::string> paths;

    BenchLibrary()
    {
        folder = StoredPath(m_dir.path()) + "\\";
        std::mt19937 random(1234);
        std::vector<std::vector<uint8_t>> thumbnails;
        std::vector<ColorHistogram> histograms;
        for (int i = 0; i < kDistinctThumbnails; ++i) {
            thumbnails.push_back(ThumbnailJpeg(random));
            LorixImage image;
            image.Decode(QByteArrayView(reinterpret_cast<const char*>(thumbnails.back().data()),
                                        qsizetype(thumbnails.back().size())));
            histograms.push_back(ComputeImageHistogram(image));
        }
        PictureDb db;
        db.SetDbFolder(folder);
        db.CreateDbFiles();
        db.Connect();
        for (int i = 0; i < kRecords; ++i) {
            PictureRecord record = MakeRecord(random, i);
            const auto& jpeg = thumbnails[size_t(i % kDistinctThumbnails)];
            db.Add(record.path, jpeg, record, record.entry.sourceWidth, record.entry.sourceHeight, 128, 128, -1, false);
            db.GetHistogram(i) = histograms[size_t(i % kDistinctThumbnails)];
            db.SetSimilarityKey(i, uint32_t(random()));
            paths.emplace_back(record.path);
        }
        db.Close();
    }

    QTemporaryDir m_dir;
};

BenchLibrary& Library()
{
    return SharedForRun<BenchLibrary>::Get();
}

// A copy of the benchmark library's files for one case, made before the case and
// removed after it.
class OwnLibrary {
public:
    OwnLibrary()
    {
        std::error_code error;
        std::filesystem::copy(QFile::encodeName(NativePath(Library().folder)).toStdString(),
                              QFile::encodeName(m_dir.path()).toStdString(), std::filesystem::copy_options::recursive,
                              error);
        if (error) {
            std::fprintf(stderr, "cannot copy the benchmark library: %s\n", error.message().c_str());
            std::abort();
        }
        folder = StoredPath(m_dir.path()) + "\\";
    }

    std::string folder;

private:
    QTemporaryDir m_dir;
};

// The case's own copy, opened as the program opens its library; closed (which may
// write) and removed when the case ends.
struct OwnConnectedLibrary {
    OwnLibrary files;
    PictureDb db;
    OwnConnectedLibrary()
    {
        db.SetDbFolder(files.folder);
        if (!db.Connect() || db.Count() != kRecords) {
            std::fputs("cannot open the copy of the benchmark library\n", stderr);
            std::abort();
        }
    }
};

// Connect as a start runs it, on a database that has held no records yet, and
// the plain equivalent: read() of every file Connect reads into memory of its
// size that is kept, as any program keeping what it read must. Each hands back
// what it holds, or nothing when it failed, so that the closing of the database
// (which compares and rewrites its files) and the freeing fall outside the timing.
std::shared_ptr<void> ConnectOnce()
{
    auto db = std::make_shared<PictureDb>();
    db->SetDbFolder(Library().folder);
    return db->Connect() && db->Count() == kRecords ? db : nullptr;
}

std::shared_ptr<void> ReadConnectFilesKept(size_t& bytes)
{
    auto kept = std::make_shared<std::vector<std::unique_ptr<char[]>>>();
    bytes = 0;
    for (const char* name : {kIndexFileName, kKeywordFileName, kPathFileName, kUrlFileName, kTitleFileName,
                             kColorFileName}) {
        const int fd = open(QFile::encodeName(NativePath(Library().folder + name)).constData(), O_RDONLY);
        if (fd < 0)
            return nullptr;
        const off_t size = lseek(fd, 0, SEEK_END);
        lseek(fd, 0, SEEK_SET);
        kept->push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
        for (off_t at = 0; at < size;) {
            const ssize_t got = read(fd, kept->back().get() + at, size_t(size - at));
            if (got <= 0)
                break;
            at += got;
        }
        bytes += size_t(size);
        close(fd);
    }
    return kept;
}

// A start opens its library once, in fresh memory, and on some machines (virtual
// ones above all) a page touched for the first time costs far more than the work
// done in it. The first-in-process cases time that round: each round runs in a
// child forked for it, which reports its time back through a pipe.
template <typename Work> void InFreshProcess(benchmark::State& state, Work work)
{
    Library();
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return state.SkipWithError("no pipe");
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            const auto start = std::chrono::steady_clock::now();
            const std::shared_ptr<void> held = work();
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!held)
                seconds = -1.0;
            const bool sent = write(pipeEnds[1], &seconds, sizeof seconds) == sizeof seconds;
            _exit(sent ? 0 : 1);
        }
        close(pipeEnds[1]);
        double seconds = -1.0;
        const bool got = child > 0 && read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
        close(pipeEnds[0]);
        if (child > 0)
            waitpid(child, nullptr, 0);
        if (!got || seconds < 0)
            return state.SkipWithError("the child failed");
        state.SetIterationTime(seconds);
    }
}

// The warm cases: a process that opens a library again (a later copy of the
// window, a reopened library) finds its heap already touched. One untimed round
// first, so that no timed round pays for fresh memory; each round's memory is
// given back outside the timing.
template <typename Work> void InWarmProcess(benchmark::State& state, Work work)
{
    Library();
    if (!work())
        return state.SkipWithError("the first round failed");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::shared_ptr<void> held = work();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!held)
            return state.SkipWithError("a round failed");
    }
}

void ConnectFirstInProcess(benchmark::State& state)
{
    InFreshProcess(state, ConnectOnce);
}

void ReadConnectFilesFirstInProcess(benchmark::State& state)
{
    InFreshProcess(state, [] {
        size_t bytes = 0;
        return ReadConnectFilesKept(bytes);
    });
}

void ConnectWarm(benchmark::State& state)
{
    InWarmProcess(state, ConnectOnce);
}

void ReadConnectFilesWarm(benchmark::State& state)
{
    size_t bytes = 0;
    InWarmProcess(state, [&bytes] { return ReadConnectFilesKept(bytes); });
    state.counters["MB"] = double(bytes) / 1e6;
}

// The medians of five rounds. On a busy machine run them with
// --benchmark_enable_random_interleaving=true, so that a load falls on both sides
// of a pair alike.
BENCHMARK(ConnectFirstInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadConnectFilesFirstInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ConnectWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadConnectFilesWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the records of a connected library hold on the heap, the list and its texts.
void RecordsMemory(benchmark::State& state)
{
    // Built first when this case runs alone: the count would otherwise take in the
    // building of the library.
    Library();
    double megabytes = 0.0;
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        auto db = std::make_unique<PictureDb>();
        db->SetDbFolder(Library().folder);
        db->Connect();
        const struct mallinfo2 after = mallinfo2();
        megabytes = double((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd)) / 1e6;
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["records_MB"] = megabytes;
}
BENCHMARK(RecordsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The flush of a library just opened: nothing to write but what the commit checks.
void FlushDb(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    for (auto _ : state) {
        if (!db.FlushDb())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(FlushDb)->Unit(benchmark::kMillisecond);

using SortCall = bool (*)(PictureDb&);

// A fresh random order before each timed sort: similarity keys drawn anew and the
// list sorted by them. Half the records, drawn anew too, are marked as matches of
// a search, for the sort that puts them first.
void Shuffle(PictureDb& db, std::mt19937& random)
{
    for (int i = 0; i < db.Count(); ++i) {
        db.SetSimilarityKey(i, uint32_t(random()));
        db.SetSearchMatch(i, random() % 2 == 0);
    }
    db.SetDirty();
    db.SortBySimilarity();
    db.SetDirty();
}

void Sort(benchmark::State& state, SortCall sort)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    std::mt19937 random(29);
    for (auto _ : state) {
        state.PauseTiming();
        Shuffle(db, random);
        state.ResumeTiming();
        sort(db);
    }
}
BENCHMARK_CAPTURE(Sort, Date, [](PictureDb& d) { return d.SortByDateIfNeeded(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Time, [](PictureDb& d) { return d.SortByTimeIfNeeded(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Path, [](PictureDb& d) { return d.SortByPath(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, OpenCount, [](PictureDb& d) { return d.SortByOpenCount(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Newest, [](PictureDb& d) { return d.SortByNewestIfNeeded(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Stars, [](PictureDb& d) { return d.SortByStars(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, FileSize, [](PictureDb& d) { return d.SortByFileSize(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Pixels, [](PictureDb& d) { return d.SortByPixels(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Extension, [](PictureDb& d) { return d.SortByExtension(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Aspect, [](PictureDb& d) { return d.SortByAspect(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, FolderTitle, [](PictureDb& d) { return d.SortByFolderTitle(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Url, [](PictureDb& d) { return d.SortByUrl(true); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, MatchesFirst, [](PictureDb& d) { d.SortMatchesFirst(); return true; })->Unit(benchmark::kMillisecond);

// The yardstick of Sort/Path: the same paths, shuffled the same way before each
// round, put in order by std::sort with strcasecmp.
void SortPathsWithStrcasecmp(benchmark::State& state)
{
    std::vector<std::string> paths = Library().paths;
    std::mt19937 random(29);
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(paths.begin(), paths.end(), random);
        state.ResumeTiming();
        std::sort(paths.begin(), paths.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    }
}
BENCHMARK(SortPathsWithStrcasecmp)->Unit(benchmark::kMillisecond);

void SortBySimilarity(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    std::mt19937 random(31);
    for (auto _ : state) {
        state.PauseTiming();
        Shuffle(db, random);
        db.SortByPath();
        state.ResumeTiming();
        db.SortBySimilarity();
    }
}
BENCHMARK(SortBySimilarity)->Unit(benchmark::kMillisecond);

void FindByPath(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    db.SortByPath();
    const auto& paths = Library().paths;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.FindByPath(paths[next]));
        next = (next + 7919) % paths.size();
    }
}
BENCHMARK(FindByPath);

void ColorDistancePass(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    ColorHistogram reference = SingleColorHistogram(0x3399CC);
    for (auto _ : state)
        db.UpdateColorDistances(&reference, nullptr, kDistanceHueWeighted, false);
}
BENCHMARK(ColorDistancePass)->Unit(benchmark::kMillisecond);

// The folder pane asks this of every folder it shows at start; a host folder of a big
// library holds only shortcut files, so the whole folder is read to answer no.
void HasSubFoldersAmongFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < int(state.range(0)); ++i)
        if (!QFile(dir.filePath(QStringLiteral("page %1.url").arg(i))).open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot make the files");
    const std::string folder = StoredPath(dir.path()) + "\\";
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderTree::HasSubFolders(folder));
}
BENCHMARK(HasSubFoldersAmongFiles)->Arg(12500)->Unit(benchmark::kMillisecond);

// The yardstick of the compaction: copying the data file once, made durable as
// the compaction makes its new file.
void CopyDataFile(benchmark::State& state)
{
    QString data = NativePath(Library().folder + "lorix_dat.dat");
    QString copy = data + QStringLiteral(".copy");
    for (auto _ : state) {
        QFile::remove(copy);
        QFile source(data);
        QFile target(copy);
        source.open(QIODevice::ReadOnly);
        target.open(QIODevice::WriteOnly);
        while (!source.atEnd())
            target.write(source.read(4 << 20));
        target.flush();
        ::fsync(target.handle());
        target.close();
    }
    QFile::remove(copy);
}
BENCHMARK(CopyDataFile)->Unit(benchmark::kMillisecond);

// The first compaction after the import: carriers lie in the order they were
// added, which the path order visits at random.
void CompactionAfterImport(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    db.SortByPath();
    for (auto _ : state) {
        if (!db.Compaction(nullptr, false))
            state.SkipWithError("compaction failed");
    }
}
BENCHMARK(CompactionAfterImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every later compaction: the first, untimed, has put the carriers in order.
void Compaction(benchmark::State& state)
{
    OwnConnectedLibrary library;
    PictureDb& db = library.db;
    db.SortByPath();
    if (!db.Compaction(nullptr, false))
        return state.SkipWithError("the first compaction failed");
    for (auto _ : state) {
        if (!db.Compaction(nullptr, false))
            state.SkipWithError("compaction failed");
    }
}
BENCHMARK(Compaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window's close of a library nothing changed in: the sort into path order, the
// compaction with its check for vanished files (every item's file exists), the CSV
// backup and the close. The
// first close after the build writes what it must; the timed ones find nothing to do.
void CloseUnchanged(benchmark::State& state)
{
    const OwnLibrary library;
    const std::string& folder = library.folder;
    for (const std::string& path : Library().paths) {
        const QString native = NativePath(folder + "Favorites\\" + path);
        QDir().mkpath(native.section(QLatin1Char('/'), 0, -2));
        QFile(native).open(QIODevice::WriteOnly);
    }
    auto closeOnce = [&](bool timed) {
        PictureDb db;
        db.SetDbFolder(folder);
        if (timed)
            state.PauseTiming();
        const bool connected = db.Connect();
        if (timed)
            state.ResumeTiming();
        if (!connected)
            return state.SkipWithError("connect failed");
        // The steps of the program's close, in its order.
        db.SortByPath();
        if (!db.Compaction(nullptr, true) || db.Count() != kRecords ||
            !WriteCsvBackup(db, folder + "lorix_dat.csv") || !db.Close())
            state.SkipWithError("close failed");
    };
    closeOnce(false);
    for (auto _ : state)
        closeOnce(true);
}
BENCHMARK(CloseUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksThenRelease<BenchLibrary>(argc, argv);
}
