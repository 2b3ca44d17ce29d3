// Flush, compaction, deletion, de-duplication and folder renames.
//
// Nothing in memory changes until the file work behind it has succeeded: the
// compaction collects the new offsets and drops apart and applies them only after
// the new data file is in place, so a failure at any step leaves a library whose
// index, records and data file still agree.
#include "library/picture_db.h"

#include "app/sjis_text.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"

#include <algorithm>

struct PictureDb::CompactionPlan {
    enum class Fate { kCopied, kDropped, kNoCarrier };
    struct Step {
        Fate fate = Fate::kNoCarrier;
        int64_t offset = -1;
        uint16_t sourceWidth = 0;
        uint16_t sourceHeight = 0;
        std::string name;
    };
    std::vector<Step> steps;
};

bool PictureDb::SaveIndex()
{
    std::vector<DbIndexEntry> entries;
    entries.reserve(m_records.size());
    for (const PictureRecord& record : m_records)
        entries.push_back(record.entry);
    return WriteIndexFile(entries);
}

bool PictureDb::WriteIndexFile(const std::vector<DbIndexEntry>& entries)
{
    DbFileHeader header = m_indexHeader;
    header.count = uint32_t(entries.size());
    header.firstEntryOffset = std::max<uint16_t>(header.firstEntryOffset, kDbHeaderSize);
    std::vector<uint8_t> bytes(header.firstEntryOffset + entries.size() * kIndexEntrySize, 0);
    WriteFileHeader(header, bytes.data());
    uint8_t* at = bytes.data() + header.firstEntryOffset;
    for (const DbIndexEntry& entry : entries) {
        WriteIndexEntry(entry, at);
        at += kIndexEntrySize;
    }
    auto file = m_files.BeginReplace(DbPath(kIndexFileName));
    if (!file || file->Write(bytes.data(), int64_t(bytes.size())) != int64_t(bytes.size()) || !file->Commit())
        return false;
    // The index is the library: make its new name durable before anything relies on it.
    m_files.SyncFolder(m_dbFolder);
    m_indexHeader = header;
    return true;
}

// A side file that could not be rewritten is removed: left in place, its old
// lines would be read against the new index and land on the wrong records.
bool PictureDb::WriteSideFiles()
{
    struct Writer {
        bool (PictureDb::*write)();
        const char* name;
    };
    // The paths file goes last: while it is still the one of the save before, it
    // tells which records the other side files of that save belong to (see
    // EarlierSave). The paths the URL lookup needs are filled in first.
    const Writer writers[] = {{&PictureDb::WriteKwdFile, kKeywordFileName}, {&PictureDb::WriteUrlFile, kUrlFileName},
                              {&PictureDb::WriteTtlFile, kTitleFileName},   {&PictureDb::WriteColFile, kColorFileName},
                              {&PictureDb::WriteFnmFile, kPathFileName}};
    for (int i = 0; i < Count() && m_dataFile; ++i) {
        if (m_records[size_t(i)].path.empty())
            FillEmptyPathFromCarrier(i);
    }
    bool ok = true;
    for (const Writer& writer : writers) {
        if (!(this->*writer.write)()) {
            m_files.Remove(DbPath(writer.name));
            ok = false;
        }
    }
    return ok;
}

// The index, the data file's buffer and the side files; false (after the given
// message) when any of them did not reach the disk.
bool PictureDb::SaveAll(int failureMessage)
{
    if (!SaveIndex()) {
        ShowDbMessage(UiString(failureMessage), PromptIcon::kWarning);
        return false;
    }
    if (m_dataFile)
        m_dataFile->Flush();
    bool sideFilesWritten = WriteSideFiles();
    SetDirty();
    ReleaseImageCaches();
    if (!sideFilesWritten)
        ShowDbMessage(UiString(failureMessage), PromptIcon::kWarning);
    return sideFilesWritten;
}

// A library that did not open has nothing in memory worth writing: an empty list
// saved over its index would erase it.
bool PictureDb::FlushDb()
{
    return m_open && SaveAll(kUiSaveIndexFailed);
}

// In blocks, since the data file of a large library runs to hundreds of megabytes.
bool PictureDb::CopyFile(const std::string& from, const std::string& to)
{
    auto source = m_files.OpenForReading(from);
    auto target = source ? m_files.BeginReplace(to) : nullptr;
    if (!target)
        return false;
    // No bigger than the file: a small library's copy costs no 4 MB buffer.
    const int64_t size = std::max<int64_t>(0, source->Size());
    std::vector<uint8_t> block(size_t(std::min<int64_t>(size, int64_t(4) << 20)));
    for (int64_t left = size; left > 0;) {
        const int64_t length = std::min<int64_t>(left, int64_t(block.size()));
        if (source->Read(block.data(), length) != length || target->Write(block.data(), length) != length)
            return false;
        left -= length;
    }
    return target->Commit();
}

bool PictureDb::Compaction(const CompactionProgressCallback& callback, bool dropVanished)
{
    if (!m_open)
        return false;
    SaveAll(kUiSaveIndexFailed);
    std::string index = DbPath(kIndexFileName);
    if (!CopyFile(index, index + kBackupSuffix))
        return false;
    m_sortKey = kSortNone;
    SetDirty();

    std::string tmpPath = m_dataFilePath + kTempSuffix;
    CompactionProgress progress;
    progress.total = uint32_t(Count());
    progress.oldSize = uint64_t(m_files.FileSize(m_dataFilePath));
    CompactionPlan plan;
    if (!WriteCompactedFile(tmpPath, callback, progress, dropVanished, plan))
        return false;
    if (!ReplaceFromTempDataFile(tmpPath))
        return false;
    // The new data file and the index that points into it stand or fall together:
    // an index that cannot be written puts the old data file back.
    std::vector<DbIndexEntry> entries = CompactedEntries(plan);
    if (!WriteIndexFile(entries)) {
        ShowDbMessage(UiString(kUiSaveIndexFailed), PromptIcon::kWarning);
        RestoreOldDataFile(tmpPath);
        return false;
    }
    ApplyCompactionPlan(plan, entries);
    if (!WriteSideFiles())
        ShowDbMessage(UiString(kUiSaveIndexFailed), PromptIcon::kWarning);
    ReleaseImageCaches();
    return true;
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

bool PictureDb::WriteCompactedFile(const std::string& tmpPath, const CompactionProgressCallback& callback,
                                   CompactionProgress& progress, bool dropVanished, CompactionPlan& plan)
{
    auto report = [&] {
        if (callback)
            callback(progress);
    };
    auto out = m_files.CreateFile(tmpPath);
    if (!out)
        return false;
    auto writeFailed = [&] {
        ShowDbMessage("Compaction Write Error");
        out.reset();
        m_files.Remove(tmpPath);
        return false;
    };
    CarrierSink sink(*out);
    uint8_t header[kDbHeaderSize] = {};
    WriteFileHeader(DbFileHeader::WithMagic(kDataMagic), header);
    sink.Append(header, kDbHeaderSize);
    report();

    plan.steps.assign(m_records.size(), {});
    CarrierSource source(m_dataFile.get());
    std::vector<uint8_t> carrier;
    for (int i = Count() - 1; i >= 0; --i) {
        const PictureRecord& record = m_records[size_t(i)];
        CompactionPlan::Step& step = plan.steps[size_t(i)];
        if (record.entry.carrierOffset < 0)
            continue;
        int length = record.entry.payloadLength + kCarrierHeaderSize;
        carrier.assign(size_t(RoundUpTo16(length)), 0);
        if (!source.Read(record.entry.carrierOffset, carrier.data(), length) || carrier[0] != 'D' ||
            carrier[1] != 'A') {
            NoteUnreadableCarrier(i);
            continue;
        }
        DbCarrierHeader carrierHeader = ReadCarrierHeader(carrier.data());
        step.name = carrierHeader.Name();
        step.sourceWidth = carrierHeader.sourceWidth;
        step.sourceHeight = carrierHeader.sourceHeight;
        if (step.name.empty())
            step.name = record.path;
        if (dropVanished && HasJpegPayload(record.entry.kind) && !m_files.Exists(m_libraryFolder + step.name)) {
            step.fate = CompactionPlan::Fate::kDropped;
            ++progress.done;
            ++progress.dropped;
            report();
            continue;
        }
        step.offset = sink.Position();
        if (!sink.Append(carrier.data(), carrier.size()))
            return writeFailed();
        step.fate = CompactionPlan::Fate::kCopied;
        ++progress.done;
        progress.written = uint64_t(sink.Position());
        report();
    }
    if (!sink.Flush() || !out->Commit())
        return writeFailed();
    progress.phase = 2;
    progress.written = uint64_t(m_files.FileSize(tmpPath));
    report();
    return true;
}

// Each step can be undone, so a failed swap leaves the old data file open under
// its name; the new file is of no use then and is removed.
bool PictureDb::ReplaceFromTempDataFile(const std::string& newDataPath)
{
    std::string backup = m_dataFilePath + kBackupSuffix;
    auto fail = [&](const char* message) {
        ShowDbMessage(message);
        m_files.Remove(newDataPath);
        m_open = OpenDataFile();
        return false;
    };
    if (m_files.Exists(backup) && !m_files.Remove(backup))
        return fail("ReplaceFromTempDataFile del error");
    CloseDataFile();
    m_open = false;
    if (!m_files.Rename(m_dataFilePath, backup))
        return fail("ReplaceFromTempDataFile ren error");
    if (!m_files.Rename(newDataPath, m_dataFilePath)) {
        m_files.Rename(backup, m_dataFilePath);
        return fail("ReplaceFromTempDataFile ren2 error");
    }
    if (!OpenDataFile()) {
        m_files.Rename(m_dataFilePath, newDataPath);
        m_files.Rename(backup, m_dataFilePath);
        return fail("ReplaceFromTempDataFile connect error");
    }
    m_files.SyncFolder(m_dbFolder);
    m_open = true;
    return true;
}

// Undoes a successful swap: the new data file goes back to its temporary name
// (and is removed), the previous one back to its own.
void PictureDb::RestoreOldDataFile(const std::string& newDataPath)
{
    CloseDataFile();
    m_files.Rename(m_dataFilePath, newDataPath);
    m_files.Rename(m_dataFilePath + kBackupSuffix, m_dataFilePath);
    m_files.Remove(newDataPath);
    m_open = OpenDataFile();
}

// Drops the records the plan dropped and gives the others their new entries and
// the paths their carriers name. A record whose carrier could not be copied has
// no thumbnail from now on rather than another item's.
void PictureDb::ApplyCompactionPlan(const CompactionPlan& plan, const std::vector<DbIndexEntry>& entries)
{
    std::vector<PictureRecord> kept;
    kept.reserve(entries.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        PictureRecord& record = m_records[i];
        const CompactionPlan::Step& step = plan.steps[i];
        if (step.fate == CompactionPlan::Fate::kDropped) {
            DropImages(record);
            continue;
        }
        if (step.fate == CompactionPlan::Fate::kNoCarrier)
            SetThumbnail(record, nullptr);
        else
            record.path = step.name;
        record.entry = entries[kept.size()];
        kept.push_back(std::move(record));
    }
    m_records.swap(kept);
    for (int i = 0; i < Count(); ++i)
        SplitRecordPath(i);
}

bool PictureDb::DeleteRecord(int index)
{
    if (!InRange(index))
        return false;
    DropImages(m_records[size_t(index)]);
    m_records.erase(m_records.begin() + index);
    SetDirty();
    return true;
}

void PictureDb::RemoveDuplicateNames()
{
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
    SaveAll(kUiSaveIndexFailed);
}
