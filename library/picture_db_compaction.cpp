// Flush, compaction, deletion, de-duplication and folder renames.
//
// Nothing in memory changes until the file work behind it has succeeded: the
// compaction collects the new offsets and drops apart and applies them only after
// the new data file is in place, so a failure at any step leaves a library whose
// index, records and data file still agree.
#include "library/picture_db.h"

#include "common/sjis_text.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <algorithm>

struct PictureDb::CompactionPlan {
    enum class Fate { kCopied, kDropped, kNoCarrier };
    struct Step {
        Fate fate = Fate::kNoCarrier;
        int64_t offset = -1;
        uint16_t sourceWidth = 0;
        uint16_t sourceHeight = 0;
        // The carrier's name where it is not the record's path. Mostly they agree, and
        // a large library's close then copies no name at all.
        std::string otherName;
        // The carrier's own name was damaged: the copy carries the record's.
        bool renamed = false;
    };
    std::vector<Step> steps;
    // Carriers move or are dropped: only then is the data file rewritten.
    bool rewrite = false;
    // The size of the data file rewritten.
    int64_t size = 0;
};

namespace {

constexpr int kUiDiskFull = 63174;

// The name field up to its first zero byte, read where it lies.
std::string_view NameField(const DbCarrierHeader& header)
{
    const auto* bytes = reinterpret_cast<const char*>(header.name.data());
    return std::string_view(bytes, size_t(std::find(header.name.begin(), header.name.end(), uint8_t(0)) -
                                          header.name.begin()));
}

// Names are cut to the field's length when stored, so a long path matches the
// carrier name it begins with.
bool CarrierNameMatches(std::string_view name, std::string_view path)
{
    return name == path || (name.size() + 2 >= size_t(kAppendNameLimit) && path.compare(0, name.size(), name) == 0);
}

}  // namespace

std::vector<DbIndexEntry> PictureDb::CurrentEntries() const
{
    std::vector<DbIndexEntry> entries;
    entries.reserve(m_records.size());
    for (const PictureRecord& record : m_records)
        entries.push_back(record.entry);
    return entries;
}

// The index and every side file in one unit, so that the next start never reads
// side files of another save against this index.
bool PictureDb::CommitLibrary(DbCommit& unit, const std::vector<DbIndexEntry>& entries)
{
    // Always the header the format defines: one read from a damaged index may carry
    // any offset, and the next reader would look for the entries there.
    DbFileHeader header = DbFileHeader::WithMagic(kIndexMagic);
    header.count = uint32_t(entries.size());
    std::string bytes(header.firstEntryOffset + entries.size() * kIndexEntrySize, '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    WriteFileHeader(header, out);
    uint8_t* at = out + header.firstEntryOffset;
    for (const DbIndexEntry& entry : entries) {
        WriteIndexEntry(entry, at);
        at += kIndexEntrySize;
    }
    const bool committed = unit.Stage(kIndexFileName, bytes) && StageSideFiles(unit) && unit.Commit();
    // A step that failed without a write's own cause (a file not created, a rename)
    // on a disk without the room a save needs failed for want of that room.
    m_diskFull = !committed && (unit.DiskFull() || LacksRoomForSave());
    if (committed) {
        m_indexHeader = header;
        m_savedAt = m_changes;
    }
    return committed;
}

void PictureDb::FillEmptyPaths()
{
    for (int i = 0; i < Count() && m_dataFile; ++i) {
        if (m_records[size_t(i)].path.empty())
            FillEmptyPathFromCarrier(i);
    }
}

bool PictureDb::StageSideFiles(DbCommit& unit)
{
    return WriteKwdFile(unit) && WriteUrlFile(unit) && WriteTtlFile(unit) && WriteColFile(unit) && WriteFnmFile(unit);
}

// A full disk is named as such, with the folder that needs the space: the user can
// act on that, and on nothing vaguer. Once is enough until the disk has room again.
void PictureDb::ShowSaveFailure(const std::string& otherwise)
{
    if (m_saveFailureHeld)
        return;
    if (!m_diskFull) {
        ShowDbMessage(otherwise, PromptIcon::kWarning);
        return;
    }
    if (!m_diskFullHeld)
        TellDiskFull(std::string());
}

void PictureDb::TellDiskFull(const std::string& note)
{
    if (!m_diskFullTold)
        ShowDbMessage(FormatDbMessage(UiString(kUiDiskFull).c_str(), ToCp932(NativePath(m_dbFolder)).c_str()) + note,
                      PromptIcon::kWarning);
    m_diskFullTold = true;
}

// The index, the data file's carriers and the side files; false (after the given
// message) when they did not reach the disk, with the files of the last save kept.
bool PictureDb::SaveAll(int failureMessage)
{
    FillEmptyPaths();
    if (m_dataFile)
        m_dataFile->Sync();
    DbCommit unit(m_files, m_dbFolder);
    const bool saved = CommitLibrary(unit, CurrentEntries());
    SetDirty();
    ReleaseImageCaches();
    if (!saved)
        ShowSaveFailure(UiString(failureMessage));
    return saved;
}

// A library that did not open has nothing in memory worth writing: an empty list
// saved over its index would erase it. Nor has a damaged one whose files could not
// be copied aside: they are all that is left of what it lost.
bool PictureDb::FlushDb()
{
    return m_open && !IsReadOnly() && MaySave() && SaveAll(kUiSaveIndexFailed);
}

// In blocks, since the data file of a large library runs to hundreds of megabytes.
// A copy that would leave no room to save the library is not begun: full says so.
bool PictureDb::CopyFile(const std::string& from, const std::string& to, bool* full)
{
    *full = false;
    auto source = m_files.OpenForReading(from);
    const int64_t size = source ? std::max<int64_t>(0, source->Size()) : 0;
    const DbSpace space = m_files.SpaceOf(m_dbFolder);
    if (source && space.free >= 0 && space.free < size + RoomForSave(space)) {
        *full = true;
        return false;
    }
    auto target = source ? m_files.BeginReplace(to) : nullptr;
    if (!target)
        return false;
    // No bigger than the file: a small library's copy costs no 4 MB buffer.
    std::vector<uint8_t> block(size_t(std::min<int64_t>(size, int64_t(4) << 20)));
    for (int64_t left = size; left > 0;) {
        const int64_t length = std::min<int64_t>(left, int64_t(block.size()));
        if (source->Read(block.data(), length) != length || target->Write(block.data(), length) != length) {
            *full = target->DiskFull();
            return false;
        }
        left -= length;
    }
    const bool copied = target->Commit();
    *full = !copied && target->DiskFull();
    return copied;
}

// The new data file, the index pointing into it and the side files are committed
// as one unit; until that succeeded nothing in memory has changed.
bool PictureDb::Compaction(const CompactionProgressCallback& callback, bool dropVanished)
{
    if (!m_open || IsReadOnly())
        return false;
    FillEmptyPaths();
    CompactionProgress progress;
    progress.total = uint32_t(Count());
    progress.oldSize = uint64_t(m_files.FileSize(m_dataFilePath));
    CompactionPlan plan;
    PlanCompaction(callback, progress, dropVanished, plan);
    // A disk without room for the new data file beside the old one keeps the old one
    // as it is, every carrier where it was: the records are saved all the same.
    const DbSpace space = m_files.SpaceOf(m_dbFolder);
    const bool keepDataFile = plan.rewrite && space.free >= 0 && space.free < plan.size + RoomForSave(space);
    plan.rewrite = plan.rewrite && !keepDataFile;
    if (keepDataFile) {
        progress.lackingRoom = plan.size + RoomForSave(space) - space.free;
        progress.dropped = 0;
    }
    DbCommit unit(m_files, m_dbFolder);
    if (plan.rewrite && !WriteCompactedFile(unit, callback, progress, plan)) {
        ShowSaveFailure(UiString(kUiSaveIndexFailed));
        return false;
    }
    if (!plan.rewrite && callback) {
        progress.phase = 2;
        progress.written = progress.oldSize;
        callback(progress);
    }
    if (m_dataFile)
        m_dataFile->Sync();
    // The common close: every carrier stays where it is, so the records stay as they
    // are, and the files need a commit only for what changed before.
    if (keepDataFile || (!plan.rewrite && !ApplyChangesPaths(plan) && !ChangesEntries(plan))) {
        const bool saved = SavedSinceLastChange() || CommitLibrary(unit, CurrentEntries());
        if (!saved)
            ShowSaveFailure(UiString(kUiSaveIndexFailed));
        ReleaseImageCaches();
        return saved && m_open;
    }
    const std::vector<DbIndexEntry> entries = CompactedEntries(plan);
    // Without a new data file the entries stay as they are, and a failed commit
    // leaves memory agreeing with the files: only a rewrite needs the way back.
    std::vector<PictureRecord> before;
    if (plan.rewrite)
        before = m_records;
    const int loadedBefore = m_loadedThumbnails;
    const int32_t sortKeyBefore = m_sortKey;
    const bool staleBefore = m_orderStale;
    if (plan.rewrite || ApplyChangesPaths(plan)) {
        m_sortKey = kSortNone;
        SetDirty();
    }
    ApplyCompactionPlan(plan, entries);
    if (!CommitLibrary(unit, entries)) {
        if (plan.rewrite) {
            m_records = std::move(before);
            m_loadedThumbnails = loadedBefore;
            m_sortKey = sortKeyBefore;
            m_orderStale = staleBefore;
        }
        ShowSaveFailure(UiString(kUiSaveIndexFailed));
        return false;
    }
    if (plan.rewrite) {
        CloseDataFile();
        m_open = OpenDataFile();
    }
    ReleaseImageCaches();
    return m_open;
}

// The records take their carriers' names; a name that differs breaks the path order.
bool PictureDb::ApplyChangesPaths(const CompactionPlan& plan) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (plan.steps[i].fate == CompactionPlan::Fate::kCopied && !plan.steps[i].otherName.empty())
            return true;
    }
    return false;
}

// What CompactedEntries would give differs from the entries the records hold.
bool PictureDb::ChangesEntries(const CompactionPlan& plan) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        const CompactionPlan::Step& step = plan.steps[i];
        const DbIndexEntry& entry = m_records[i].entry;
        switch (step.fate) {
        case CompactionPlan::Fate::kDropped:
            return true;
        case CompactionPlan::Fate::kCopied:
            if (step.offset != entry.carrierOffset || step.sourceWidth != entry.sourceWidth ||
                step.sourceHeight != entry.sourceHeight)
                return true;
            break;
        case CompactionPlan::Fate::kNoCarrier:
            if (entry.carrierOffset != -1 || entry.payloadLength != 0)
                return true;
            break;
        }
    }
    return false;
}

std::vector<DbIndexEntry> PictureDb::CompactedEntries(const CompactionPlan& plan) const
{
    std::vector<DbIndexEntry> entries;
    entries.reserve(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        const CompactionPlan::Step& step = plan.steps[i];
        if (step.fate == CompactionPlan::Fate::kDropped)
            continue;
        DbIndexEntry entry = m_records[i].entry;
        if (step.fate == CompactionPlan::Fate::kCopied) {
            entry.carrierOffset = step.offset;
            entry.sourceWidth = step.sourceWidth;
            entry.sourceHeight = step.sourceHeight;
        } else {
            entry.carrierOffset = -1;
            entry.payloadLength = 0;
        }
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// Collects carriers and writes them in large blocks: one write per carrier would
// make the compaction cost a system call per record.
class CarrierSink {
public:
    explicit CarrierSink(DbFile& file) : m_file(file) { m_buffer.reserve(kBlock); }

    int64_t Position() const { return m_written + int64_t(m_buffer.size()); }

    bool Append(const uint8_t* bytes, size_t length)
    {
        m_buffer.insert(m_buffer.end(), bytes, bytes + length);
        return m_buffer.size() < kBlock || Flush();
    }

    bool Flush()
    {
        int64_t length = int64_t(m_buffer.size());
        bool whole = m_file.Write(m_buffer.data(), length) == length;
        m_written += length;
        m_buffer.clear();
        return whole;
    }

private:
    static constexpr size_t kBlock = size_t(4) << 20;
    DbFile& m_file;
    std::vector<uint8_t> m_buffer;
    int64_t m_written = 0;
};

// Reads the old carriers. After a compaction the data file holds them in reverse
// record order, so the next compaction, walking the records from the last, reads
// the file front to back: such runs are served from one large read. A carrier
// far from the previous one is read on its own.
class CarrierSource {
public:
    explicit CarrierSource(DbFile* file) : m_file(file) {}

    bool Read(int64_t offset, uint8_t* out, int64_t length)
    {
        if (!m_file || offset < 0)
            return false;
        bool sequential = offset >= m_lastEnd && offset - m_lastEnd < kNear;
        m_lastEnd = offset + length;
        if (!InWindow(offset, length) && sequential)
            LoadWindow(offset);
        if (InWindow(offset, length)) {
            std::copy_n(m_window.begin() + (offset - m_windowStart), length, out);
            return true;
        }
        return m_file->Seek(offset) && m_file->Read(out, length) == length;
    }

private:
    static constexpr int64_t kWindow = int64_t(4) << 20;
    static constexpr int64_t kNear = 64 << 10;

    bool InWindow(int64_t offset, int64_t length) const
    {
        return offset >= m_windowStart && offset + length <= m_windowStart + int64_t(m_window.size());
    }

    void LoadWindow(int64_t offset)
    {
        const int64_t length = std::min(kWindow, std::max<int64_t>(0, m_file->Size() - offset));
        m_window.resize(size_t(length));
        int64_t got = m_file->Seek(offset) ? m_file->Read(m_window.data(), length) : 0;
        m_window.resize(size_t(got));
        m_windowStart = offset;
    }

    DbFile* m_file;
    std::vector<uint8_t> m_window;
    int64_t m_windowStart = 0;
    int64_t m_lastEnd = -1;
};

}  // namespace

// Reads every carrier's header (the vanished-file check needs their names) and
// decides where each carrier goes. The new layout is the old one whenever nothing
// was dropped or added since the last compaction; then the data file is left alone.
// The vanished-file check asks about all names at once, between reading the headers
// and placing the carriers, so that the file layer can answer a large library's
// questions on several threads.
void PictureDb::PlanCompaction(const CompactionProgressCallback& callback, CompactionProgress& progress,
                               bool dropVanished, CompactionPlan& plan)
{
    auto report = [&] {
        if (callback)
            callback(progress);
    };
    report();
    plan.steps.assign(m_records.size(), {});
    enum class Header : uint8_t { kNone, kUnreadable, kRead };
    std::vector<Header> headers(m_records.size(), Header::kNone);
    std::vector<int> asked;
    std::vector<std::string_view> askedNames;
    CarrierSource source(m_dataFile.get());
    uint8_t raw[kCarrierHeaderSize];
    for (int i = Count() - 1; i >= 0; --i) {
        const PictureRecord& record = m_records[size_t(i)];
        CompactionPlan::Step& step = plan.steps[size_t(i)];
        if (record.entry.carrierOffset < 0)
            continue;
        if (!source.Read(record.entry.carrierOffset, raw, kCarrierHeaderSize) || raw[0] != 'D' || raw[1] != 'A') {
            NoteUnreadableCarrier(i);
            headers[size_t(i)] = Header::kUnreadable;
            continue;
        }
        headers[size_t(i)] = Header::kRead;
        const DbCarrierHeader carrierHeader = ReadCarrierHeader(raw);
        const std::string_view name = NameField(carrierHeader);
        step.sourceWidth = carrierHeader.sourceWidth;
        step.sourceHeight = carrierHeader.sourceHeight;
        if (!name.empty() && name != record.path.View()) {
            if (!record.path.empty() && !CarrierNameMatches(name, record.path) &&
                !m_files.Exists(m_libraryFolder + std::string(name))) {
                // A name that names no file is a damaged header, never a vanished file:
                // the record keeps its own path and texts.
                NoteDamagedCarrierName();
                step.renamed = true;
            } else {
                step.otherName = name;
            }
        }
        if (dropVanished && !step.renamed && HasJpegPayload(record.entry.kind))
            asked.push_back(i);
    }
    askedNames.reserve(asked.size());
    for (int i : asked)
        askedNames.push_back(plan.steps[size_t(i)].otherName.empty() ? m_records[size_t(i)].path.View()
                                                                      : std::string_view(plan.steps[size_t(i)].otherName));
    const std::vector<uint8_t> present = m_files.ExistenceOf(m_libraryFolder, askedNames);
    std::vector<uint8_t> vanished(m_records.size(), 0);
    for (size_t k = 0; k < asked.size(); ++k)
        vanished[size_t(asked[k])] = present[k] ? 0 : 1;

    int64_t end = kDbHeaderSize;
    bool moves = false;
    for (int i = Count() - 1; i >= 0; --i) {
        const PictureRecord& record = m_records[size_t(i)];
        CompactionPlan::Step& step = plan.steps[size_t(i)];
        if (headers[size_t(i)] == Header::kNone)
            continue;
        if (headers[size_t(i)] == Header::kUnreadable) {
            moves = true;
            continue;
        }
        if (vanished[size_t(i)]) {
            step.fate = CompactionPlan::Fate::kDropped;
            moves = true;
            ++progress.done;
            ++progress.dropped;
            report();
            continue;
        }
        step.fate = CompactionPlan::Fate::kCopied;
        step.offset = end;
        moves = moves || step.renamed || end != record.entry.carrierOffset;
        end = RoundUpTo16(end + kCarrierHeaderSize + record.entry.payloadLength);
        ++progress.done;
        report();
    }
    plan.rewrite = moves || end != m_files.FileSize(m_dataFilePath);
    plan.size = end;
}

// Copies the carriers to the places the plan gave them, in reverse record order.
bool PictureDb::WriteCompactedFile(DbCommit& unit, const CompactionProgressCallback& callback,
                                   CompactionProgress& progress, const CompactionPlan& plan)
{
    auto report = [&] {
        if (callback)
            callback(progress);
    };
    auto out = unit.Stage(kDataFileName);
    if (!out)
        return false;
    auto writeFailed = [&] {
        m_diskFull = out->DiskFull();
        return false;
    };
    CarrierSink sink(*out);
    uint8_t header[kDbHeaderSize] = {};
    WriteFileHeader(DbFileHeader::WithMagic(kDataMagic), header);
    sink.Append(header, kDbHeaderSize);
    CarrierSource source(m_dataFile.get());
    std::vector<uint8_t> carrier;
    for (int i = Count() - 1; i >= 0; --i) {
        const CompactionPlan::Step& step = plan.steps[size_t(i)];
        if (step.fate != CompactionPlan::Fate::kCopied)
            continue;
        const DbIndexEntry& entry = m_records[size_t(i)].entry;
        const int length = entry.payloadLength + kCarrierHeaderSize;
        carrier.assign(size_t(RoundUpTo16(length)), 0);
        if (!source.Read(entry.carrierOffset, carrier.data(), length))
            return false;
        if (step.renamed) {
            DbCarrierHeader carrierHeader = ReadCarrierHeader(carrier.data());
            carrierHeader.SetName(m_records[size_t(i)].path, kRenameNameLimit);
            WriteCarrierHeader(carrierHeader, carrier.data());
        }
        if (sink.Position() != step.offset || !sink.Append(carrier.data(), carrier.size()))
            return writeFailed();
        progress.written = uint64_t(sink.Position());
        report();
    }
    if (!sink.Flush() || !out->Commit())
        return writeFailed();
    progress.phase = 2;
    progress.written = uint64_t(m_files.FileSize(unit.StagedPath(kDataFileName)));
    report();
    return true;
}

// Drops the records the plan dropped and gives the others their new entries and
// the paths their carriers name. A record whose carrier could not be copied has
// no thumbnail from now on rather than another item's.
void PictureDb::ApplyCompactionPlan(const CompactionPlan& plan, const std::vector<DbIndexEntry>& entries)
{
    // In place: a close that drops nothing moves no record.
    NoteChange();
    size_t kept = 0;
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const CompactionPlan::Step& step = plan.steps[i];
        if (step.fate == CompactionPlan::Fate::kDropped) {
            DropImages(m_records[i]);
            continue;
        }
        if (kept != i)
            m_records[kept] = std::move(m_records[i]);
        PictureRecord& record = m_records[kept];
        if (step.fate == CompactionPlan::Fate::kNoCarrier)
            SetThumbnail(record, nullptr);
        record.entry = entries[kept];
        if (step.fate == CompactionPlan::Fate::kCopied && !step.otherName.empty()) {
            record.path = step.otherName;
            SplitRecordPath(int(kept));
        }
        ++kept;
    }
    m_records.erase(m_records.begin() + ptrdiff_t(kept), m_records.end());
}

bool PictureDb::DeleteRecord(int index)
{
    if (!InRange(index))
        return false;
    DropImages(m_records[size_t(index)]);
    m_records.erase(m_records.begin() + index);
    NoteChange();
    SetDirty();
    return true;
}

void PictureDb::RemoveDuplicateNames()
{
    auto same = [](const PictureRecord& a, const PictureRecord& b) { return SjisCompareNoCase(a.path, b.path) == 0; };
    if (std::adjacent_find(m_records.begin(), m_records.end(), same) == m_records.end())
        return;
    NoteChange();
    std::vector<PictureRecord> kept;
    kept.reserve(m_records.size());
    for (PictureRecord& record : m_records) {
        if (!kept.empty() && SjisCompareNoCase(kept.back().path, record.path) == 0)
            DropImages(record);
        else
            kept.push_back(std::move(record));
    }
    m_records.swap(kept);
}

// A renamed folder carries everything below it: the part of each name after the
// old prefix, sub-folders included, is kept under the new prefix. Prefixes may be
// given as full paths; they are compared in the library-relative form the carrier
// names have.
void PictureDb::ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix,
                                  const PrefixProgressCallback& callback)
{
    std::string oldRelative = oldPrefix;
    std::string newRelative = newPrefix;
    MakeFavoritesRelative(oldRelative);
    MakeFavoritesRelative(newRelative);
    if (oldRelative.empty())
        return;
    NoteChange();
    std::string upperOld = SjisToUpper(oldRelative);
    for (int i = 0; i < Count(); ++i) {
        if (callback && i % 100 == 0)
            callback(i, Count());
        std::string name;
        if (!ReadCarrierName(i, name) || SjisToUpper(name).compare(0, upperOld.size(), upperOld) != 0)
            continue;
        std::string path = newRelative + name.substr(oldRelative.size());
        m_records[size_t(i)].path = path;
        SplitRecordPath(i);
        WriteCarrierName(i, path);
    }
    FlushDb();
}
