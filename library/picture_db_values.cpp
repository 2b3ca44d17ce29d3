// The values of a damaged index's entries.
//
// Damage that leaves an entry's carrier offset where the layout of the carriers
// expects it still changes the other values: a kind byte that no longer shows the
// thumbnail, a length a byte short, stars, dates and open counts. Each of them is
// known somewhere else too: the carrier names its item and holds the thumbnail with
// its length, sizes and kind, the item's file has its time and size, and the CSV
// backup of the last close lists the stars and open count. Once the index is found
// damaged, every entry is held against these and their value stands; what nothing
// else knows is only kept within the range a writer puts down.
#include "library/picture_db.h"

#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "platform/native_path.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace {

// Placements on the free view, in days or in the view's units: nothing the program
// does takes one this far, nor to the sub-normal numbers a damaged exponent gives.
constexpr float kPlacementLimit = 1.0e7f;

bool IsPlacement(float value)
{
    return value == 0.0f || (std::isnormal(value) && std::fabs(value) <= kPlacementLimit);
}

// Dates outside the seconds an entry's time can hold are no date a writer put down.
bool IsDayOffset(const DbIndexEntry& entry)
{
    const double date = entry.time / 86400.0 + double(entry.dayOffset);
    return IsPlacement(entry.dayOffset) && date >= INT32_MIN / 86400.0 && date <= INT32_MAX / 86400.0;
}

constexpr uint8_t kFlagsWritten = 0x0F;  // the lock bit and three bits of stars

bool IsKind(uint8_t kind) { return kind == kKindPicture || kind == kKindFusen || kind == kKindFile; }

bool SameEntry(const DbIndexEntry& a, const DbIndexEntry& b)
{
    uint8_t first[kIndexEntrySize];
    uint8_t second[kIndexEntrySize];
    WriteIndexEntry(a, first);
    WriteIndexEntry(b, second);
    return std::equal(first, first + kIndexEntrySize, second);
}

int32_t SaturatedSeconds(int64_t seconds)
{
    return int32_t(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

}  // namespace

// The kind the carrier's payload shows: a sticky note's header, or a JPEG, which the
// two kinds of pictures share; the stated kind where it shows neither.
uint8_t PictureDb::PayloadKind(int64_t carrierOffset, uint8_t stated)
{
    uint8_t start[2] = {};
    if (!m_dataFile || !m_dataFile->Seek(carrierOffset + kCarrierHeaderSize) || m_dataFile->Read(start, 2) != 2)
        return stated;
    if (start[0] == 'F' && start[1] == 'U')
        return kKindFusen;
    if (start[0] == 0xFF && start[1] == 0xD8)
        return HasJpegPayload(stated) ? stated : kKindFile;
    return stated;
}

// Only what a writer never puts down: an entry can be held against nothing else
// without reading a carrier, and a sound library's opening reads none. The reserved
// words are not looked at: they are kept as they were read.
bool PictureDb::EntryLooksWritten(const DbIndexEntry& entry)
{
    return IsKind(entry.kind) && (entry.flags & ~kFlagsWritten) == 0 &&
           IsDayOffset(entry) && IsPlacement(entry.y) && IsPlacement(entry.scale) && entry.scale >= 0.0f &&
           IsPlacement(entry.rotation) && IsPlacement(entry.depth);
}

bool PictureDb::EntriesLookWritten() const
{
    return std::all_of(m_records.begin(), m_records.end(),
                       [](const PictureRecord& record) { return EntryLooksWritten(record.entry); });
}

// Every carrier of a damaged index is read: one that is not whole there, or that
// names another item of the library, is returned, to be looked up again by its name;
// the others give their length, sizes and kind. The records whose entry changed are
// added to corrected.
std::vector<int> PictureDb::HoldEntriesAgainstCarriers(int64_t dataSize, const std::vector<int>& lost,
                                                       std::vector<int>& corrected)
{
    std::vector<int> moved;
    if (!m_dataFile)
        return moved;
    std::unordered_set<std::string_view> paths;
    for (const PictureRecord& record : m_records)
        paths.insert(record.path.View());
    const std::unordered_set<int> known(lost.begin(), lost.end());
    uint8_t raw[kCarrierHeaderSize];
    for (int i = 0; i < Count(); ++i) {
        PictureRecord& record = m_records[size_t(i)];
        DbIndexEntry& entry = record.entry;
        if (entry.carrierOffset < 0 || known.count(i))
            continue;
        const bool read = m_dataFile->Seek(entry.carrierOffset) &&
                          m_dataFile->Read(raw, kCarrierHeaderSize) == kCarrierHeaderSize;
        const DbCarrierHeader header = ReadCarrierHeader(raw);
        if (!read || !IsWholeCarrier(header, entry.carrierOffset, dataSize)) {
            moved.push_back(i);
            continue;
        }
        // Two swapped entries pass every other check; each carrier names its own item.
        // A path a damaged paths file left unknown cannot tell.
        const std::string name = header.Name();
        const bool pathKnown = size_t(i) >= m_damage.unknown.size() || !(m_damage.unknown[size_t(i)] & kUnknownPath);
        if (pathKnown && !record.path.empty() && !NameIsPath(name, record.path) && paths.count(name)) {
            moved.push_back(i);
            continue;
        }
        const DbIndexEntry before = entry;
        entry.payloadLength = uint16_t(header.payloadLength);
        entry.sourceWidth = header.sourceWidth;
        entry.sourceHeight = header.sourceHeight;
        entry.kind = PayloadKind(entry.carrierOffset, entry.kind);
        if (entry.payloadLength != before.payloadLength || entry.sourceWidth != before.sourceWidth ||
            entry.sourceHeight != before.sourceHeight || entry.kind != before.kind)
            corrected.push_back(i);
    }
    return moved;
}

// The times and sizes the items' files have now, for the first kept records; a record
// without a file of its own has none.
std::vector<PictureDb::FileState> PictureDb::ItemFileStates(int kept) const
{
    std::vector<FileState> states(size_t(std::max(kept, 0)));
    for (int i = 0; i < kept && i < Count(); ++i) {
        const PictureRecord& record = m_records[size_t(i)];
        if (!HasJpegPayload(record.entry.kind) || record.path.empty())
            continue;
        const QFileInfo file(NativePath(m_libraryFolder + record.path));
        if (!file.exists())
            continue;
        states[size_t(i)] = {true, SaturatedSeconds(file.lastModified().toSecsSinceEpoch()),
                             uint32_t(std::clamp<int64_t>(file.size(), 0, UINT32_MAX))};
    }
    return states;
}

// The values of the first kept records that the carriers do not hold: the stars and
// open count from the CSV backup where it lists the item, the size from the item's
// file, and what nothing else knows brought back into its range. A backup older than
// the library (a run killed after a commit, before its close) gives them only where
// the entry's own are provably wrong: its flags not as written, or its carrier not
// where it said; a value in range beside a carrier that agrees is newer than the
// backup's. The program keeps an item's time on its file too, but a library copied
// without the files' times keeps it only in the index: a file's time stands where most
// files still have the times their entries give, and otherwise only for a time before
// 1970 or after today, which no file has. The records whose entry changed are added to
// corrected.
void PictureDb::TakeEntryValuesBack(int kept, const std::vector<int>& lost, std::vector<int>& corrected)
{
    const auto lines = CsvBackupLines();
    const bool backupInStep = DbCommit::BackupInStep(m_files, m_dbFolder, DbPath(kCsvBackupFileName));
    std::vector<bool> disagreed(size_t(std::max(kept, 0)), false);
    for (int i : lost)
        disagreed[size_t(i)] = true;
    for (int i : corrected)
        disagreed[size_t(i)] = true;
    const std::vector<FileState> files = ItemFileStates(kept);
    const auto withFiles = std::count_if(files.begin(), files.end(), [](const FileState& f) { return f.exists; });
    int64_t timesKept = 0;
    for (int i = 0; i < kept && i < Count(); ++i)
        timesKept += files[size_t(i)].exists && files[size_t(i)].time == m_records[size_t(i)].entry.time ? 1 : 0;
    const bool filesKeepTimes = timesKept * 2 > withFiles;
    const int64_t latest = QDateTime::currentSecsSinceEpoch() + 86400;
    for (int i = 0; i < kept && i < Count(); ++i) {
        PictureRecord& record = m_records[size_t(i)];
        DbIndexEntry& entry = record.entry;
        const DbIndexEntry before = entry;
        bool wrong = disagreed[size_t(i)];
        if ((entry.flags & ~kFlagsWritten) != 0) {
            // The byte is not as written, so neither is its lock bit: the item is left unlocked.
            entry.flags = 0;
            wrong = true;
        }
        if (!IsKind(entry.kind))
            entry.kind = kKindFile;
        if (!IsDayOffset(entry))
            entry.dayOffset = 0.0f;
        if (!IsPlacement(entry.y))
            entry.y = 0.0f;
        if (!IsPlacement(entry.scale) || entry.scale < 0.0f)
            entry.scale = 1.0f;
        if (!IsPlacement(entry.rotation))
            entry.rotation = 0.0f;
        if (!IsPlacement(entry.depth))
            entry.depth = 0.0f;
        auto line = lines.find(record.path.Str());
        if (line != lines.end() && (backupInStep || wrong)) {
            record.SetStars(std::clamp(std::atoi(line->second[3].c_str()), 0, 7));
            entry.openCount = uint16_t(std::clamp(std::atoi(line->second[4].c_str()), 0, 0xFFFF));
        }
        const FileState& file = files[size_t(i)];
        if (file.exists) {
            entry.fileSize = file.size;
            if (filesKeepTimes || entry.time < 0 || entry.time > latest)
                entry.time = file.time;
        }
        if (!SameEntry(entry, before))
            corrected.push_back(i);
    }
    NoteChange();
}
