#include "library/import_engine.h"

#include "common/csv.h"
#include "common/file_helpers.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "common/url_shortcut.h"
#include "image/lorix_image.h"
#include "library/capture_file.h"
#include "library/color_histogram.h"
#include "library/db_format.h"
#include "library/file_scanner.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

namespace {

constexpr int kThumbnailSide = LorixImage::kThumbnailSide;
constexpr int kSurveyRefreshStep = 100;
constexpr int kScreenShotQuality = 90;
// The lowest quality the thumbnail steps down to before the payload is given up.
constexpr int kLowestQuality = 5;
constexpr int kQualityStep = 10;
// Records committed at a time while pages are captured.
constexpr int kCaptureBatch = 5;

template <typename... Args>
std::string Format(const std::string& format, Args... args)
{
    int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0)
        return {};
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(size_t(length));
    return text;
}

std::string CountText(int done, int total)
{
    double percent = total == 0 ? 100.0 : done * 100.0 / total;
    return Format(std::string("%d/%d (%4.1f%%)"), done, total, percent);
}

int CountPercent(int done, int total)
{
    return total == 0 ? 100 : int(done * 100.0 / total);
}

// Stored times are int32 seconds: a later or earlier time holds at the limit.
int32_t SaturatedTime(int64_t time)
{
    return int32_t(std::clamp<int64_t>(time, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string TitleOf(const std::string& name)
{
    int dot = FindLastByteMbcs(name, '.');
    return dot < 0 ? name : name.substr(0, size_t(dot));
}

std::string UpperExtensionOf(const std::string& name)
{
    int dot = FindLastByteMbcs(name, '.');
    return dot < 0 ? std::string() : SjisToUpper(name.substr(size_t(dot) + 1));
}

// Whatever way the thumbnail pass ends, the zone switches come back and the picture
// window may draw again.
class PassGuard {
public:
    PassGuard(ImportZoneSwitch& zone, bool* busy) : m_zone(zone), m_busy(busy)
    {
        if (m_busy)
            *m_busy = true;
        m_zone.SwitchOff();
    }
    ~PassGuard()
    {
        m_zone.Restore();
        if (m_busy)
            *m_busy = false;
    }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

private:
    ImportZoneSwitch& m_zone;
    bool* m_busy;
};

void PollEscape(ImportProgress& progress)
{
    if (AbortRequested())
        progress.SetAbort();
}

// A note that counts files, with its text for one and its text for more.
struct CountedNote {
    int one;
    int many;
    std::string Text(size_t count) const { return CurrentResources().String(count == 1 ? one : many); }
};

constexpr CountedNote kTooLongPathsNote{kImportTooLongPathsOneString, kImportTooLongPathsString};
constexpr CountedNote kCutUrlsNote{kImportCutUrlsOneString, kImportCutUrlsString};
constexpr CountedNote kUnsavedNote{kImportUnsavedOneString, kImportUnsavedString};
constexpr CountedNote kCapturesUnsavedNote{kCapturesUnsavedOneString, kCapturesUnsavedString};
constexpr CountedNote kNotCopiedNote{kImportNotCopiedOneString, kImportNotCopiedString};
constexpr CountedNote kCaseTwinsNote{kImportCaseTwinsOneString, kImportCaseTwinsString};

// The count and the first path, so the user can find the file without a list that
// would overrun the status line.
std::string PathsNote(const CountedNote& note, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return {};
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    return " " + Format(note.Text(paths.size()), int(paths.size()), ShownPath(paths.front()).c_str());
#pragma GCC diagnostic pop
}

// Every file, one a line with why where the caller knows it: a file left out must be
// one the user can find, and the first alone would leave the others unnamed.
std::string EveryFileNote(const CountedNote& note, const std::vector<LeftOutFile>& files)
{
    if (files.empty())
        return {};
    std::string list;
    for (const LeftOutFile& file : files) {
        const std::string shown = ShownPath(file.path);
        list += '\n';
        list += file.reasonId != 0 ? Format(CurrentResources().String(file.reasonId), shown.c_str()) : shown;
    }
    return " " + Format(note.Text(files.size()), int(files.size()), list.c_str());
}

// Files whose note says why they were left out.
std::vector<LeftOutFile> NamedAlone(const std::vector<std::string>& paths)
{
    std::vector<LeftOutFile> files;
    for (const std::string& path : paths)
        files.push_back({path});
    return files;
}

// What the run left out and why, for its one message.
std::string LeftOutNote(const ImportResult& result, const std::vector<LeftOutFile>& notCopied)
{
    return EveryFileNote(kNotCopiedNote, notCopied) + EveryFileNote(kCaseTwinsNote, NamedAlone(result.caseTwinPaths)) +
           EveryFileNote(kTooLongPathsNote, NamedAlone(result.tooLongPaths));
}

std::string ImportNote(const ImportResult& result)
{
    return PathsNote(kTooLongPathsNote, result.tooLongPaths) + PathsNote(kCutUrlsNote, result.cutUrlPaths);
}

void NoteCutUrl(const ScanEntry& entry, ImportResult& result)
{
    const std::string path = entry.folder + entry.name;
    std::string url;
    bool cut = false;
    if (UpperExtensionOf(entry.name) == "URL" && ReadUrlShortcut(path, &url, &cut) && cut)
        result.cutUrlPaths.push_back(path);
}

}  // namespace

int ImportClock::DayOfMonth(int64_t time) const
{
    std::time_t seconds = std::time_t(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return local.tm_mday;
}

double StackItem(double* stackHeight, double timeStepDays, double aspect)
{
    double y = -0.1 - *stackHeight - timeStepDays * 0.5 * aspect;
    *stackHeight += timeStepDays * aspect;
    if (*stackHeight > 1.0 - 0.1)
        *stackHeight = 0.0;
    return y;
}

void MergePageKeywords(const std::string& text, KeywordList* keywords)
{
    if (text.empty() || keywords->size() >= 5)
        return;
    for (const std::string& word : SplitString(text, " ")) {
        if (!word.empty() && !keywords->Contains(word))
            keywords->Add(word);
    }
}

bool MakeImportThumbnail(LorixImage& image, int quality, std::vector<uint8_t>* jpeg)
{
    const bool small = image.Width() <= kThumbnailSide || image.Height() <= kThumbnailSide;
    if (!image.Resample(kThumbnailSide, kThumbnailSide, small ? kResampleNearest : kResampleBilinear))
        return false;
    if (!small)
        image.UnsharpMask(5.0, 0.5, 0);
    // A noisy picture at a high quality can outgrow the payload length the index
    // keeps; a lower quality always fits.
    for (int q = std::clamp(quality, 0, 100);; q = std::max(kLowestQuality, q - kQualityStep)) {
        QByteArray bytes;
        if (!image.Encode(bytes, kFormatJpg, q))
            return false;
        if (bytes.size() <= kMaxPayloadLength) {
            jpeg->assign(bytes.begin(), bytes.end());
            return true;
        }
        if (q <= kLowestQuality)
            return false;
    }
}

ImportEngine::ImportEngine(PictureDb& db, ImportThumbnailSource& thumbnails, ImportZoneSwitch& zone,
                           const ImportClock& clock)
    : m_db(db), m_thumbnails(thumbnails), m_zone(zone), m_clock(clock)
{
}

void ImportEngine::Status(int id)
{
    if (statusText)
        statusText(UiString(id));
}

// The status line leaves the passes behind once the run is over.
ImportResult ImportEngine::Run(bool fileListMode, const std::string& folders, const std::vector<std::string>& paths,
                               ImportProgress& progress)
{
    if (!m_db.IsOpen())
        return {};
    m_db.HoldDiskFullMessage(true);
    const ImportResult result = RunPasses(fileListMode, folders, paths, progress);
    m_db.HoldDiskFullMessage(false);
    // A file left out with no word would never come in, and nothing would say why.
    const std::string leftOut = LeftOutNote(result, options.notCopied);
    if (result.diskFull)
        m_db.TellDiskFull(PathsNote(kUnsavedNote, result.unsavedPaths) +
                          PathsNote(kCapturesUnsavedNote, result.unsavedCaptures) + leftOut);
    else if (!leftOut.empty())
        Prompter().Warning(leftOut.substr(1));
    m_thumbnails.EndOfRun();
    if (statusText) {
        const std::string note = ImportNote(result);
        statusText(note.empty() ? note : note.substr(1));
    }
    return result;
}

ImportResult ImportEngine::RunPasses(bool fileListMode, const std::string& folders,
                                     const std::vector<std::string>& paths, ImportProgress& progress)
{
    ImportResult result;
    BusyState loop;
    Prepare(progress);

    ImportScanner scanner;
    scanner.SetExtensionList("URL");
    ScanCallback callback = [&progress](int count, int, const std::string& folder) {
        progress.ShowScanText(Format(UiString(62086), count, ShownPath(folder).c_str()));
        PumpMessages();
        PollEscape(progress);
        return !progress.IsAbort();
    };
    int64_t total = fileListMode ? scanner.ScanPaths(paths, callback) : scanner.ScanFolderList(folders, callback);
    result.found = scanner.Count();
    result.aborted = progress.IsAbort();
    if (total == 0)
        return result;
    progress.ShowScanText(Format(UiString(62084), 100.0, scanner.Count(), std::max<int64_t>(total >> 10, 1) / 1024.0));
    progress.SetSurveyBar(0);
    if (statusText)
        statusText(UiString(62091));

    Survey(scanner, progress, result);
    result.aborted = progress.IsAbort();
    if (result.added + result.replaced == 0)
        return result;
    MakeThumbnails(scanner, progress, result);
    result.aborted = progress.IsAbort();
    result.stoppedByClose = result.aborted && CloseStoppedTheLoop();
    return result;
}

// Sorted by path and without doubled names, the library answers the survey's
// lookups by binary search.
void ImportEngine::Prepare(ImportProgress& progress)
{
    Status(62087);
    m_db.FlushDb();
    Status(62088);
    if (m_db.Count() == 0)
        m_db.RecreateDataFile();
    Status(62089);
    PumpMessages();
    progress.ShowScanText(Format(UiString(62085), 0.0));
    m_db.FixFusenNames();
    m_db.SetDirty();
    m_db.FetchAllPaths(nullptr);
    m_db.RemoveDuplicateNames();
    progress.ShowScanText(Format(UiString(62085), 1.0));
    PumpMessages();
    Status(62090);
}

// Paths the library takes for one, as they differ in upper and lower case alone, would
// share one item, each replacing the one before at every import. The one whose path the
// library holds already stays, or else the first met; the others are left out.
std::vector<bool> ImportEngine::CaseTwins(const ImportScanner& scanner)
{
    std::map<std::string, int, SjisNoCaseLess> kept;
    // Library-relative; empty for a file outside the library folder, which gets no item.
    std::vector<std::string> paths(size_t(scanner.Count()));
    for (int i = 0; i < scanner.Count(); ++i) {
        const ScanEntry entry = scanner.Entry(i);
        std::string path = entry.folder + entry.name;
        if (!m_db.MakeFavoritesRelative(path))
            continue;
        const auto [at, first] = kept.emplace(path, i);
        if (!first && HoldsPath(path))
            at->second = i;
        paths[size_t(i)] = std::move(path);
    }
    std::vector<bool> twins(paths.size(), false);
    for (size_t i = 0; i < paths.size(); ++i)
        twins[i] = !paths[i].empty() && kept.find(paths[i])->second != int(i);
    return twins;
}

bool ImportEngine::HoldsPath(const std::string& path)
{
    const int found = FindRecord(path);
    return found >= 0 && m_db.Record(found).path == path;
}

void ImportEngine::Survey(ImportScanner& scanner, ImportProgress& progress, ImportResult& result)
{
    const int count = scanner.Count();
    const std::vector<bool> twins = CaseTwins(scanner);
    int i = 0;
    for (; i < count && !progress.IsAbort(); ++i) {
        if (i % kSurveyRefreshStep == 0) {
            progress.ShowSurveyText(CountText(i, count));
            progress.SetSurveyBar(CountPercent(i, count));
            PollEscape(progress);
        }
        ScanEntry entry = scanner.Entry(i);
        std::string path = entry.folder + entry.name;
        const bool inside = m_db.MakeFavoritesRelative(path);
        int found = FindRecord(path);
        entry.recordIndex = -1;
        if (twins[size_t(i)]) {
            entry.state = kScanSkip;
            result.caseTwinPaths.push_back(entry.folder + entry.name);
        } else if (inside && path.size() > size_t(kAppendNameLimit)) {
            entry.state = kScanSkip;
            result.tooLongPaths.push_back(entry.folder + entry.name);
        } else if (found < 0) {
            entry.state = kScanNew;
            ++result.added;
        } else if (!progress.IsForce() && m_db.IsUnchanged(found, SaturatedTime(entry.time), uint32_t(entry.size))) {
            entry.state = kScanSkip;
            ++result.skipped;
        } else {
            entry.state = kScanReplace;
            entry.recordIndex = found;
            ++result.replaced;
        }
        scanner.SetEntry(i, entry);
    }
    progress.ShowSurveyText(CountText(i, count));
    progress.ShowSurveyText(Format(UiString(62092), result.added, result.replaced, result.skipped));
    if (!progress.IsAbort()) {
        progress.ShowProgressText(CountText(0, count));
        progress.SetProgressBar(0);
    }
}

// Captures take a second or more each, and a first start makes hundreds: they are
// committed in batches as they come, so that a kill or a full disk costs the last
// batch at most. Icons are made faster than a commit is written, and the run commits
// them at its end.
void ImportEngine::MakeThumbnails(ImportScanner& scanner, ImportProgress& progress, ImportResult& result)
{
    const int toDo = result.added + result.replaced;
    int processed = 0;
    // The entries of the pass not yet known to be on the disk begin here, in scanner
    // order; the run stopped at the refused one.
    int firstUnsaved = 0;
    int refused = -1;
    int inBatch = 0;
    bool batchSaved = true;
    bool full = false;
    {
        PassGuard pass(m_zone, busy);
        progress.ShowOnce();
        Stack stack;
        for (int i = 0; i < scanner.Count(); ++i) {
            ScanEntry entry = scanner.Entry(i);
            if (entry.state == kScanSkip)
                continue;
            // An Esc pressed while the last entry was made stops the run before this one.
            PollEscape(progress);
            if (progress.IsAbort())
                break;
            PumpMessages();
            ++processed;
            progress.ShowProgressText(CountText(processed, toDo));
            progress.SetProgressBar(CountPercent(processed, toDo));
            if (!ImportEntry(entry, progress, result, stack)) {
                refused = i;
                full = m_db.DiskWasFull();
                break;
            }
            if (options.webCapture && ++inBatch == kCaptureBatch) {
                inBatch = 0;
                batchSaved = m_db.FlushDb();
                if (!batchSaved)
                    break;
                firstUnsaved = i + 1;
                // The disk that took the records had no room for their captures: the
                // pages after them would be captured only to be lost the same way.
                if (!SaveCommittedCaptures(result)) {
                    refused = firstUnsaved;
                    full = true;
                    break;
                }
            }
        }
    }
    if (!progress.IsAbort()) {
        progress.ShowProgressText(CountText(processed, toDo));
        progress.SetProgressBar(CountPercent(processed, toDo));
    }
    m_db.FixFusenNames();
    // A batch that could not be committed is not tried again at once: nothing has
    // made room since.
    if (batchSaved && m_db.FlushDb()) {
        full = !SaveCommittedCaptures(result) || full;
        if (full)
            NoteUnsaved(scanner, refused < 0 ? scanner.Count() : refused, result);
        return;
    }
    m_uncommittedCaptures.clear();
    if (full || m_db.DiskWasFull())
        NoteUnsaved(scanner, firstUnsaved, result);
}

// A capture is saved once its record is committed, so that the captures folder holds
// only captures their items show: a pass cut short leaves the rest without one, for
// the next start to take. A capture the disk has no room for leaves the file as it was.
void ImportEngine::KeepUntilCommitted(Capture&& capture)
{
    if (!capture.file.empty())
        m_uncommittedCaptures.push_back(std::move(capture));
}

// False when a capture did not reach the disk: its item is committed without it, and
// the run's message counts it with the captures the run never saved.
bool ImportEngine::SaveCommittedCaptures(ImportResult& result)
{
    bool saved = true;
    for (const Capture& capture : m_uncommittedCaptures) {
        if (!capture.image.Save(NativePath(capture.file), kFormatJpg, kScreenShotQuality)) {
            result.unsavedCaptures.push_back(capture.source);
            saved = false;
        }
    }
    m_uncommittedCaptures.clear();
    return saved;
}

// Every entry from the first the disk did not take on: the ones it refused and the
// ones the run never reached. An item a capture run would have replaced is still in
// the library as it was: what it lost is its capture.
void ImportEngine::NoteUnsaved(ImportScanner& scanner, int from, ImportResult& result)
{
    result.diskFull = true;
    for (int i = from; i < scanner.Count(); ++i) {
        const ScanEntry entry = scanner.Entry(i);
        if (entry.state == kScanSkip)
            continue;
        const bool capture = options.webCapture && entry.state == kScanReplace;
        (capture ? result.unsavedCaptures : result.unsavedPaths).push_back(entry.folder + entry.name);
    }
}

// False only when the library refused the record, which stops the run.
bool ImportEngine::ImportEntry(const ScanEntry& entry, ImportProgress& progress, ImportResult& result, Stack& stack)
{
    const bool isNew = entry.state == kScanNew;
    const std::string folder = ShownPath(entry.folder);
    progress.ShowFileText(UiString(isNew ? 62093 : 62095) + folder + UiString(isNew ? 62094 : 62096) + entry.name);
    LorixImage image;
    std::string url;
    std::string keywords;
    std::vector<uint8_t> jpeg;
    Capture capture;
    const bool loaded = LoadSource(entry, &image, &url, &keywords, &capture) && image.IsValid();
    const int sourceWidth = image.Width();
    const int sourceHeight = image.Height();
    if (loaded)
        progress.ShowFileText(UiString(isNew ? 62097 : 62099) + folder + UiString(isNew ? 62098 : 62100) + entry.name);
    if (!loaded || !MakeImportThumbnail(image, options.jpegQuality, &jpeg)) {
        ++result.failures;
        progress.ShowFileText(UiString(62101) + folder + UiString(62102) + entry.name);
        return true;
    }
    progress.ShowPreview(image);
    NoteCutUrl(entry, result);

    // Records added earlier in this pass have moved the one the survey found, so the
    // path is looked up again; a file met twice is then replaced, not added twice.
    std::string path = entry.folder + entry.name;
    const bool inside = m_db.MakeFavoritesRelative(path);
    const int index = inside ? FindRecord(path) : -1;
    PictureRecord record;
    if (index >= 0) {
        m_db.FreeThumbnail(index);
        m_db.GetRecord(index, record);
    }
    const int32_t scannedTime = SaturatedTime(entry.time);
    if (index >= 0 && options.keepStoredTime) {
        if (record.entry.time != scannedTime)
            SetFileTimes(entry.folder + entry.name, record.entry.time);
    } else {
        record.entry.time = scannedTime;
    }
    record.entry.reserved12 = 0;
    record.entry.fileSize = uint32_t(entry.size);
    record.entry.reserved50 = 0;
    record.entry.reserved52 = 0;
    record.entry.reserved56 = 0;
    record.entry.reserved60 = 0;
    record.entry.payloadLength = uint16_t(jpeg.size());
    record.entry.kind = kKindFile;
    record.entry.sourceWidth = uint16_t(std::min(sourceWidth, 0xFFFF));
    record.entry.sourceHeight = uint16_t(std::min(sourceHeight, 0xFFFF));
    record.path = path;
    record.url = url;
    MergePageKeywords(keywords, &record.keywords);

    const int day = m_clock.DayOfMonth(record.entry.time);
    if (day != stack.day) {
        stack.height = 0.0;
        stack.day = day;
    }
    if (index < 0) {
        record.title = TitleOf(entry.name);
        record.entry.dayOffset = 0.0f;
        record.entry.y = float(StackItem(&stack.height, options.timeStepDays, double(sourceHeight) / sourceWidth));
    }
    if (!inside) {
        KeepUntilCommitted(std::move(capture));
        return true;
    }
    result.lastImportX = record.entry.time / 86400.0 + record.entry.dayOffset;
    result.lastImportY = record.entry.y;
    record.histogram = ComputeImageHistogram(image);
    // The room is checked first: a carrier that fits while the save after it no
    // longer does would cost every record of the run.
    if (!m_db.CheckRoomToAdd(jpeg.size()) || !AddRecord(index, jpeg, record, sourceWidth, sourceHeight)) {
        // A full disk is told with what the run could not save; advice to compact
        // would not help.
        if (!m_db.DiskWasFull())
            Prompter().MessageBox("ImageAdd Error\nPlease use compaction tool or decrease images\n", PromptButtons::kOk,
                                  PromptIcon::kNone);
        return false;
    }
    KeepUntilCommitted(std::move(capture));
    return true;
}

bool ImportEngine::LoadSource(const ScanEntry& entry, LorixImage* image, std::string* url, std::string* keywords,
                              Capture* capture)
{
    const std::string path = entry.folder + entry.name;
    const std::string extension = UpperExtensionOf(entry.name);
    const auto& others = options.otherExtensions;
    if (others.empty() || GetImageTypeFromExt(entry.name) != 0 || FindLastByteMbcs(entry.name, '.') < 0
        || std::find(others.begin(), others.end(), extension) == others.end()) {
        Prompter().MessageBox("PlaceDirError " + entry.name, PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    if (extension != "URL" || !options.webCapture)
        return m_thumbnails.MakeIconThumbnail(path, image);
    if (m_thumbnails.CaptureWebThumbnail(path, image, url, keywords)) {
        *capture = {CaptureFileToSave(m_db, path, options.screenShotsFolder), *image, path};
        return true;
    }
    return m_thumbnails.MakeIconThumbnail(path, image);
}

// The messages pumped between the steps of a run reach the window, whose paint or
// change of view puts the library into the order of what it shows; the lookup
// bisects the path order, so that order comes back first. A miss in another order
// would add an item of the library a second time.
int ImportEngine::FindRecord(const std::string& path)
{
    if (m_db.CurrentSortKey() != kSortPath)
        m_db.FetchAllPaths(nullptr);
    return m_db.FindByPath(path);
}

// A new record goes where its path sorts, so the library stays ordered by path for
// the lookups of the records that follow.
bool ImportEngine::AddRecord(int index, const std::vector<uint8_t>& jpeg, const PictureRecord& record,
                             int sourceWidth, int sourceHeight)
{
    if (index >= 0)
        return m_db.Add(record.path, jpeg, record, sourceWidth, sourceHeight, kThumbnailSide, kThumbnailSide, index, true);
    int at = -1;
    if (m_db.CurrentSortKey() == kSortPath && m_db.Count() > 0) {
        at = m_db.FindInsertPosition(record.path);
        if (at == m_db.Count())
            at = -1;
    }
    return m_db.Add(record.path, jpeg, record, sourceWidth, sourceHeight, kThumbnailSide, kThumbnailSide, at, false);
}
