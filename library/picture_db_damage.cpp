// A library whose index and data file disagree.
//
// The end of every run compacts the data file down to the carriers the index points
// to, so a damaged index would take every carrier it lost with it, and the next run
// would overwrite the one backup. Before anything rewrites them, the damaged files
// are copied under names no later run reuses (the data file where it lost carriers
// or holds some no record names); only then are the carriers that are not there
// forgotten, so the records keep their paths, captions and keywords. Records the
// index itself lost are rebuilt from their carriers, which name their items, or
// from their files where the carriers are gone too.
#include "library/picture_db.h"

#include "library/csv_transfer.h"
#include "library/db_file_names.h"
#include "library/db_messages.h"
#include "resources/resource_ids.h"

#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <unordered_set>

namespace {

constexpr int kUiLibraryDamaged = 63132;
constexpr int kUiRecordsRecovered = 63175;
constexpr int kUiIndexUnreadable = 63190;
constexpr int kUiCountCorrected = 63193;
constexpr int kUiSideFilesDamaged = 63194;
constexpr int kUiTextsFromBackup = 63195;
constexpr int kUiBackupMayBeOlder = 63215;
constexpr int kUiValuesCorrected = 63198;
constexpr int kUiFileMissing = 63199;
constexpr int kUiNoRoomForCopy = 63197;
constexpr int kUiUnlikeBackup = 63184;
// The items an unlike backup is told with are named up to this many.
constexpr size_t kUnlikeNamed = 10;
constexpr int kUiIndexBytesChanged = 63213;
constexpr int kUiNoRoomToSave = 63214;
constexpr char kDamagedSuffix[] = ".damaged-";

// A record without a carrier has the offset -1; no writer puts down another below 0.
bool CarrierFits(const DbIndexEntry& entry, int64_t dataSize)
{
    if (entry.carrierOffset == -1)
        return true;
    // Compared as what is left after the offset, so that a damaged offset near the
    // top of the range cannot overflow the sum.
    return entry.carrierOffset >= kDbHeaderSize && entry.carrierOffset <= dataSize &&
           int64_t(kCarrierHeaderSize) + int64_t(entry.payloadLength) <= dataSize - entry.carrierOffset;
}

}  // namespace

// Called by Connect with the index's own claim and the entries it really holds, once
// the side files have been read and checked. Whatever is damaged, everything is read
// and put together first, each value from where it is still whole, and only then are
// the damaged files copied aside and the user told, once; nothing is written over
// before the copies are there (see MayCompact).
void PictureDb::CheckAgreement(int64_t claimedCount, int64_t presentCount)
{
    const int64_t dataSize = m_files.FileSize(m_dataFilePath);
    std::vector<int> lost;
    for (int i = 0; i < Count(); ++i) {
        if (!CarrierFits(m_records[size_t(i)].entry, dataSize))
            lost.push_back(i);
    }
    std::vector<int> corrected;
    for (int i : VerifyCarriers(dataSize, corrected))
        lost.push_back(i);
    const bool indexDamaged = claimedCount != presentCount || !lost.empty() || !corrected.empty() ||
                              m_damage.unreadableIndex || m_damage.indexChanged || !EntriesLookWritten();
    if (!indexDamaged && m_damage.sideFiles.empty() && m_damage.unlikeBackup.empty())
        return;
    m_damage.found = true;
    m_damage.sideFilesOnly = !indexDamaged;
    m_damage.countWrong = claimedCount != presentCount;
    if (indexDamaged) {
        for (int i : HoldEntriesAgainstCarriers(dataSize, lost, corrected))
            lost.push_back(i);
    }
    for (int i : lost)
        ForgetCarrier(m_records[size_t(i)].entry);
    TakeUnknownPathsFromCarriers();
    NoteValuesUnlikeTheBackup();
    const int kept = Count();
    const int rebuilt = indexDamaged ? RebuildLostRecords() : 0;
    const int vanished = m_damage.unrecovered;
    m_damage.dataDamaged = m_damage.dataDamaged || vanished > 0;
    // A record whose carrier the index had lost and that did not get it back by its
    // name keeps its texts but has lost its thumbnail. One that no file gave a path
    // or a text either is no item at all: the item its carrier named came back
    // rebuilt, or counts among those of the last save that are gone.
    std::vector<bool> shell(size_t(kept), false);
    for (int i : lost) {
        const PictureRecord& record = m_records[size_t(i)];
        if (record.entry.carrierOffset >= 0)
            continue;
        // A carrier neither where the index put it nor under its name: the data file
        // may be what is damaged.
        m_damage.dataDamaged = true;
        if (record.path.empty() && record.title.empty() && record.keywords.empty() && record.url.empty())
            shell[size_t(i)] = true;
        else
            ++m_damage.unrecovered;
    }
    TakeTextsFromCsvBackup();
    if (indexDamaged)
        TakeEntryValuesBack(kept, lost, corrected);
    KeepStoredCharactersOnly();
    CopyDamagedFilesAside();
    // The count is only a claim: the records affected are those that lost their
    // carrier and those some of whose values the index gave wrong, each once, those
    // the index itself lost, rebuilt or not, and those some of whose values a damaged
    // side file did not give.
    std::vector<bool> affected(size_t(kept), false);
    for (int i : lost)
        affected[size_t(i)] = true;
    for (int i : corrected) {
        if (!affected[size_t(i)])
            ++m_damage.valuesCorrected;
        affected[size_t(i)] = true;
    }
    for (size_t i = 0; i < m_damage.unknown.size() && i < size_t(kept); ++i) {
        if (m_damage.unknown[i])
            affected[i] = true;
    }
    for (int i = kept - 1; i >= 0; --i) {
        if (!shell[size_t(i)])
            continue;
        affected[size_t(i)] = false;
        m_records.erase(m_records.begin() + i);
        if (size_t(i) < m_damage.unknown.size())
            m_damage.unknown.erase(m_damage.unknown.begin() + i);
    }
    m_damage.records = int(std::count(affected.begin(), affected.end(), true)) + rebuilt + vanished;
    // An unreadable index is damage even where the last save listed no record.
    if (m_damage.unreadableIndex)
        m_damage.records = std::max(1, m_damage.records);
    // The cause is what the user can act on; nothing was copied or will be written.
    if (m_damage.indexNotOpened) {
        ShowDbMessage(FormatWithText(UiString(m_damage.indexNotOpened), ToCp932(NativePath(DbPath(kIndexFileName)))),
                      PromptIcon::kWarning);
        return;
    }
    ShowDamage();
}

// The index alone shows where an entry's offset or length may be damaged: carriers
// start on 16-byte boundaries and never overlap, and a data file the program closed
// has no gap between them. Only the entries that break this are held against the
// carriers' own headers, so the opening of a sound library reads no carrier. Where
// the header there is whole, its length decides (and the record counts as corrected); an
// offset that finds none, or another record's carrier, is returned, for the carrier
// to be looked up again by its name.
std::vector<int> PictureDb::VerifyCarriers(int64_t dataSize, std::vector<int>& corrected)
{
    std::vector<std::pair<int64_t, int>> placed;
    for (int i = 0; i < Count(); ++i) {
        const DbIndexEntry& entry = m_records[size_t(i)].entry;
        if (entry.carrierOffset >= 0 && CarrierFits(entry, dataSize))
            placed.emplace_back(entry.carrierOffset, i);
    }
    std::sort(placed.begin(), placed.end());
    std::vector<bool> suspect(placed.size(), false);
    int64_t previousEnd = kDbHeaderSize;
    for (size_t k = 0; k < placed.size(); ++k) {
        const int64_t offset = placed[k].first;
        const int64_t end = offset + kCarrierHeaderSize + m_records[size_t(placed[k].second)].entry.payloadLength;
        if (offset % kCarrierAlignment != 0)
            suspect[k] = true;
        if (offset != previousEnd) {
            suspect[k] = true;
            if (k > 0)
                suspect[k - 1] = true;
        }
        previousEnd = RoundUpTo16(end);
    }
    if (!placed.empty() && previousEnd != dataSize)
        suspect.back() = true;
    std::vector<int> lost;
    if (!m_dataFile)
        return lost;
    for (size_t k = 0; k < placed.size(); ++k) {
        if (!suspect[k])
            continue;
        const auto [offset, record] = placed[k];
        DbIndexEntry& entry = m_records[size_t(record)].entry;
        uint8_t raw[kCarrierHeaderSize];
        const bool read = m_dataFile->Seek(offset) && m_dataFile->Read(raw, kCarrierHeaderSize) == kCarrierHeaderSize;
        const DbCarrierHeader header = ReadCarrierHeader(raw);
        const bool shared = (k > 0 && placed[k - 1].first == offset) ||
                            (k + 1 < placed.size() && placed[k + 1].first == offset);
        const std::string_view path = m_records[size_t(record)].path.View();
        if (!read || !IsWholeCarrier(header, offset, dataSize) ||
            (shared && !path.empty() && !NameIsPath(header.Name(), path))) {
            lost.push_back(record);
        } else if (header.payloadLength != entry.payloadLength) {
            entry.payloadLength = uint16_t(header.payloadLength);
            corrected.push_back(record);
        }
    }
    return lost;
}

// A record whose path a damaged paths file may not have given takes its carrier's
// name, which each carrier holds.
void PictureDb::TakeUnknownPathsFromCarriers()
{
    for (size_t i = 0; i < m_damage.unknown.size() && i < m_records.size(); ++i) {
        if (!(m_damage.unknown[i] & kUnknownPath) || m_records[i].entry.carrierOffset < 0)
            continue;
        m_records[i].path = std::string_view();
        FillEmptyPathFromCarrier(int(i));
        m_damage.unknown[i] &= uint8_t(~kUnknownPath);
    }
}

std::unordered_map<std::string, std::vector<std::string>> PictureDb::CsvBackupLines()
{
    std::unordered_map<std::string, std::vector<std::string>> byPath;
    auto file = m_files.OpenForReading(DbPath(kCsvBackupFileName));
    if (!file)
        return byPath;
    std::string text(size_t(std::max<int64_t>(0, file->Size())), '\0');
    text.resize(size_t(std::max<int64_t>(0, file->Read(text.data(), int64_t(text.size())))));
    for (std::vector<std::string>& fields : SplitCsvBackup(std::move(text))) {
        std::string path = fields[0];
        byPath[std::move(path)] = std::move(fields);
    }
    return byPath;
}

// The CSV backup, written at the end of every run, lists each item's caption,
// keywords, stars, open count and URL by its path: the values a damaged file may not
// have given come back from there, for every record it lists. A record it does not
// list (a sticky note, or an item added after the last close) keeps what was read.
// A value read that the backup gives alike stood as written: the damage did not touch
// it, and the messages do not count it as taken back.
void PictureDb::TakeTextsFromCsvBackup()
{
    bool anyTexts = false;
    for (uint8_t unknown : m_damage.unknown)
        anyTexts = anyTexts || (unknown & (kUnknownTexts | kUnknownEntry));
    if (!anyTexts)
        return;
    const auto lines = CsvBackupLines();
    m_damage.backupMayBeOlder = !DbCommit::BackupInStep(m_files, m_dbFolder, DbPath(kCsvBackupFileName));
    for (size_t i = 0; i < m_damage.unknown.size() && i < m_records.size(); ++i) {
        const uint8_t unknown = m_damage.unknown[i];
        if (!(unknown & (kUnknownTexts | kUnknownEntry)))
            continue;
        PictureRecord& record = m_records[i];
        auto line = lines.find(record.path.Str());
        if (line == lines.end()) {
            if (unknown & kUnknownTexts)
                ++m_damage.textsMissing;
            continue;
        }
        const std::vector<std::string>& fields = line->second;
        const uint8_t taken = unknown & TextsUnlike(record, fields);
        if (taken & kUnknownCaption)
            record.title = fields[1];
        if (taken & kUnknownKeywords) {
            record.keywords.clear();
            record.keywords.Add(fields[2]);
        }
        if (taken & kUnknownUrl)
            record.url = fields[5];
        if (unknown & kUnknownEntry) {
            record.SetStars(std::clamp(std::atoi(fields[3].c_str()), 0, 7));
            record.entry.openCount = uint16_t(std::clamp(std::atoi(fields[4].c_str()), 0, 0xFFFF));
        }
        m_damage.unknown[i] &= uint8_t(~(unknown & kUnknownTexts & ~taken));
        if (taken & kUnknownTexts)
            ++m_damage.textsRestored;
    }
    NoteChange();
}

uint8_t PictureDb::TextsUnlike(const PictureRecord& record, const std::vector<std::string>& fields)
{
    KeywordList listed;
    listed.Add(fields[2]);
    return (record.title.View() != fields[1] ? kUnknownCaption : 0) |
           (record.keywords.Text() != listed.Text() ? kUnknownKeywords : 0) |
           (record.url.View() != fields[5] ? kUnknownUrl : 0);
}

uint8_t PictureDb::TextsGiven(const PictureRecord& record)
{
    return (record.title.empty() ? 0 : kUnknownCaption) | (record.keywords.empty() ? 0 : kUnknownKeywords) |
           (record.url.empty() ? 0 : kUnknownUrl);
}

uint8_t PictureDb::TextsListed(const std::vector<std::string>& fields)
{
    return (fields[1].empty() ? 0 : kUnknownCaption) | (fields[2].empty() ? 0 : kUnknownKeywords) |
           (fields[5].empty() ? 0 : kUnknownUrl);
}

// Without the record of what was written, a caption or keyword file cut at a line end
// passes its own check: the items past the cut simply show no text, and the close
// would write the CSV backup without it too. Where the backup gives an item a text its
// file does not, the file is taken as damaged for that item, and the text comes back
// from the backup. A text both give differently may be a newer one of a run killed
// before its close, or a changed one: it stays, and the user hears of it while the
// backup is kept aside.
void PictureDb::NoteTextsOnlyTheBackupHolds()
{
    const auto lines = CsvBackupLines();
    for (int i = 0; i < Count() && !lines.empty(); ++i) {
        const PictureRecord& record = m_records[size_t(i)];
        const auto line = lines.find(record.path.Str());
        if (line == lines.end())
            continue;
        const std::vector<std::string>& fields = line->second;
        if (record.title.empty() && !fields[1].empty()) {
            NoteDamagedSideFile(kTitleFileName);
            MarkUnknown(i, kUnknownCaption);
        }
        if (record.keywords.empty() && !fields[2].empty()) {
            NoteDamagedSideFile(kKeywordFileName);
            MarkUnknown(i, kUnknownKeywords);
        }
        if (TextsUnlike(record, fields) & TextsGiven(record) & TextsListed(fields))
            m_damage.unlikeBackup.push_back(record.path.Str());
    }
}

// A backup in step with the written record lists what the last commit wrote: a caption,
// keywords or URL of a file changed since that differs from it is provably wrong,
// however whole its line looks, and one that agrees is right wherever its line stood.
// An older backup (a run killed before its close), or one changed or cut since, gives
// only what such a file no longer gives at all: a whole value there may be newer than
// the backup's. It stays, and the user hears of it while the backup is kept aside, as
// where the written record is gone: the close would otherwise write the backup with
// the changed values, and the values it held would be in no file.
void PictureDb::NoteValuesUnlikeTheBackup()
{
    const uint8_t changed = (ChangedOutside(kTitleFileName) ? kUnknownCaption : 0) |
                            (ChangedOutside(kKeywordFileName) ? kUnknownKeywords : 0) |
                            (ChangedOutside(kUrlFileName) ? kUnknownUrl : 0);
    if (!changed)
        return;
    const bool inStep = DbCommit::BackupInStep(m_files, m_dbFolder, DbPath(kCsvBackupFileName));
    const auto lines = CsvBackupLines();
    for (int i = 0; i < Count(); ++i) {
        const PictureRecord& record = m_records[size_t(i)];
        const auto line = lines.find(record.path.Str());
        if (line == lines.end())
            continue;
        const std::vector<std::string>& fields = line->second;
        if (!inStep) {
            const uint8_t missing = TextsListed(fields) & uint8_t(~TextsGiven(record));
            if (missing & changed)
                MarkUnknown(i, missing & changed);
            if (TextsUnlike(record, fields) & TextsGiven(record) & TextsListed(fields) & changed) {
                m_damage.unlikeBackup.push_back(record.path.Str());
                m_damage.unlikeBesideRecord = true;
            }
            continue;
        }
        if (size_t(i) < m_damage.unknown.size())
            m_damage.unknown[size_t(i)] &= uint8_t(~changed);
        const uint8_t unlike = TextsUnlike(record, fields) & changed;
        if (unlike)
            MarkUnknown(i, unlike);
    }
}

// A value a damaged file gave and nothing gave back stays as it was read, and so may
// hold bytes no writer puts down: written as they are, they would make the next start
// find the file damaged again. Such a value keeps its whole characters.
void PictureDb::KeepStoredCharactersOnly()
{
    for (size_t i = 0; i < m_damage.unknown.size() && i < m_records.size(); ++i) {
        if (!m_damage.unknown[i])
            continue;
        PictureRecord& record = m_records[i];
        for (RecordText PictureRecord::*field : {&PictureRecord::title, &PictureRecord::url}) {
            if (!IsStoredText(record.*field))
                record.*field = StoredTextOf(record.*field);
        }
        if (!IsStoredText(record.path)) {
            record.path = StoredTextOf(record.path);
            SplitRecordPath(int(i));
        }
        if (!IsStoredText(record.keywords.Text())) {
            const std::string words = StoredTextOf(record.keywords.Text());
            record.keywords.clear();
            record.keywords.Add(words);
        }
    }
}

// A carrier whose name was damaged: its record stays, under its own path.
void PictureDb::NoteDamagedCarrierName()
{
    if (!m_damage.found)
        ReportDamage(1);
}

namespace {

struct FoundCarrier {
    int64_t offset = 0;
    DbCarrierHeader header;
};

// Carriers follow each other on 16-byte boundaries; a stretch that is not one is
// stepped over a boundary at a time until the next whole carrier.
std::map<std::string, FoundCarrier> ScanCarriers(DbFile& file)
{
    std::map<std::string, FoundCarrier> found;
    const int64_t size = file.Size();
    uint8_t raw[kCarrierHeaderSize];
    for (int64_t at = kDbHeaderSize; at + kCarrierHeaderSize <= size;) {
        if (!file.Seek(at) || file.Read(raw, kCarrierHeaderSize) != kCarrierHeaderSize)
            break;
        const DbCarrierHeader header = ReadCarrierHeader(raw);
        if (!IsWholeCarrier(header, at, size)) {
            at += kCarrierAlignment;
            continue;
        }
        // A later carrier of the same name replaced the earlier one.
        found[header.Name()] = {at, header};
        at = RoundUpTo16(at + kCarrierHeaderSize + header.payloadLength);
    }
    return found;
}

int32_t SaturatedSeconds(int64_t seconds)
{
    return int32_t(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

}  // namespace

// The records the last save listed and the damaged index no longer holds come back
// from their carriers: name, thumbnail and sizes from there, the texts from the side
// files where their line names the same item, the dates from the item's file. Only
// a paths file that gives every path of the last save can tell which carriers were
// dropped since; without it every carrier comes back, and the texts of those whose
// line it no longer gives are left to the CSV backup. With it, an item whose carrier
// is gone too comes back from its file. Returns the number of records rebuilt.
int PictureDb::RebuildLostRecords()
{
    if (!m_dataFile)
        return 0;
    std::vector<std::string> saved;
    int64_t savedCount = -1;
    const bool haveSaved = LastSavedPaths(saved, savedCount);
    if (!haveSaved && m_files.Exists(DbPath(kPathFileName)))
        NoteDamagedSideFile(kPathFileName);
    std::unordered_set<std::string> present;
    std::unordered_set<int64_t> used;
    for (int i = 0; i < Count(); ++i) {
        FillEmptyPathFromCarrier(i);
        present.insert(m_records[size_t(i)].path.Str());
        used.insert(m_records[size_t(i)].entry.carrierOffset);
    }
    std::unordered_set<std::string> savedNames(saved.begin(), saved.end());
    std::map<std::string, FoundCarrier> found = ScanCarriers(*m_dataFile);
    // A record whose carrier the index no longer finds gets it back by its name.
    for (PictureRecord& record : m_records) {
        auto carrier = found.find(record.path.Str());
        if (record.entry.carrierOffset >= 0 || carrier == found.end() || used.count(carrier->second.offset))
            continue;
        record.entry.carrierOffset = carrier->second.offset;
        record.entry.payloadLength = uint16_t(carrier->second.header.payloadLength);
        record.entry.sourceWidth = carrier->second.header.sourceWidth;
        record.entry.sourceHeight = carrier->second.header.sourceHeight;
        record.entry.kind = PayloadKind(carrier->second.offset, record.entry.kind);
        used.insert(carrier->second.offset);
        ++m_damage.recovered;
    }
    std::vector<int> rebuilt;
    auto rebuild = [&](PictureRecord& record) {
        const QFileInfo file(NativePath(m_libraryFolder + record.path));
        if (record.entry.kind != kKindFusen && file.exists()) {
            record.entry.time = SaturatedSeconds(file.lastModified().toSecsSinceEpoch());
            record.entry.fileSize = uint32_t(std::clamp<int64_t>(file.size(), 0, UINT32_MAX));
        }
        record.histogram.MarkAbsent();
        present.insert(record.path.Str());
        m_records.push_back(std::move(record));
        rebuilt.push_back(Count() - 1);
        SplitRecordPath(Count() - 1);
    };
    for (const auto& [name, carrier] : found) {
        if (present.count(name) || used.count(carrier.offset))
            continue;
        // A carrier the last save did not list goes with the next compaction: the data
        // file is kept aside, as it may be an item the damage took.
        if (haveSaved && !savedNames.count(name)) {
            m_damage.dataDamaged = true;
            continue;
        }
        PictureRecord record;
        record.path = name;
        record.entry.carrierOffset = carrier.offset;
        record.entry.payloadLength = uint16_t(carrier.header.payloadLength);
        record.entry.sourceWidth = carrier.header.sourceWidth;
        record.entry.sourceHeight = carrier.header.sourceHeight;
        record.entry.kind = PayloadKind(carrier.offset, kKindFile);
        rebuild(record);
    }
    // An item of the last save whose carrier is gone with the data file's damage and
    // whose file is still there comes back without its thumbnail: its texts are in the
    // side files, which the paths file ties to it by its path.
    for (const std::string& name : haveSaved ? saved : std::vector<std::string>()) {
        if (name.empty() || present.count(name))
            continue;
        m_damage.dataDamaged = true;
        if (!m_files.Exists(m_libraryFolder + name))
            continue;
        PictureRecord record;
        record.path = name;
        record.entry.kind = kKindFile;
        rebuild(record);
    }
    m_damage.recovered += int(rebuilt.size());
    m_damage.unrecovered += LostSinceLastSave(saved, haveSaved, savedCount, present);
    if (!rebuilt.empty()) {
        for (int record : rebuilt) {
            if (!savedNames.count(m_records[size_t(record)].path.Str()))
                MarkUnknown(record, kUnknownTexts | kUnknownEntry);
            else
                MarkUnknown(record, kUnknownEntry);
        }
        ReadSideFilesByName(rebuilt, saved);
        SetDirty();
    }
    return int(rebuilt.size());
}

// The records of the last save that are not here again. The paths file names them;
// where it was cut, its count still says how many there were, and the records here
// that it does not name stand for as many of those it no longer names. Where not even
// its count is left, the CSV backup lists the items of the last close.
int PictureDb::LostSinceLastSave(const std::vector<std::string>& saved, bool whole, int64_t savedCount,
                                 const std::unordered_set<std::string>& present)
{
    std::unordered_set<std::string> named;
    int lost = 0;
    for (const std::string& path : saved) {
        if (path.empty() || !named.insert(path).second)
            continue;
        if (!present.count(path))
            ++lost;
    }
    if (whole)
        return lost;
    if (savedCount >= 0) {
        int64_t others = 0;
        for (const std::string& path : present)
            others += named.count(path) ? 0 : 1;
        return lost + int(std::clamp<int64_t>(savedCount - int64_t(named.size()) - others, 0, INT32_MAX));
    }
    for (const auto& [path, fields] : CsvBackupLines()) {
        if (!present.count(path))
            ++lost;
    }
    return lost;
}

// A carrier inside the data file that still could not be read. The first one found
// in a run that had looked sound counts every such carrier, so the one report
// carries the whole number.
void PictureDb::NoteUnreadableCarrier(int index)
{
    if (!m_damage.found) {
        ReportDamage(CountUnreadableCarriers());
    } else if (m_damage.sideFilesOnly || !m_damage.dataDamaged) {
        // Damage already told of, but the index or the data file was not copied aside:
        // they follow before a compaction may drop what could not be read, and without
        // their copies nothing is written over.
        std::vector<std::string> more;
        if (m_damage.sideFilesOnly)
            more.push_back(DbPath(kIndexFileName));
        if (!m_damage.dataDamaged)
            more.push_back(m_dataFilePath);
        m_damage.sideFilesOnly = false;
        m_damage.dataDamaged = true;
        if (!CopyFilesAside(more)) {
            m_damage.copies.clear();
            m_damage.setAside = false;
        }
    }
    if (m_damage.setAside && InRange(index))
        ForgetCarrier(m_records[size_t(index)].entry);
}

int PictureDb::CountUnreadableCarriers()
{
    int count = 0;
    for (const PictureRecord& record : m_records) {
        const DbIndexEntry& entry = record.entry;
        if (entry.carrierOffset < 0)
            continue;
        uint8_t signature[2] = {};
        bool readable = m_dataFile && m_dataFile->Seek(entry.carrierOffset) && m_dataFile->Read(signature, 2) == 2 &&
                        signature[0] == 'D' && signature[1] == 'A';
        if (!readable)
            ++count;
    }
    return std::max(count, 1);
}

void PictureDb::ReportDamage(int records)
{
    m_damage.found = true;
    m_damage.dataDamaged = true;
    m_damage.records = records;
    CopyDamagedFilesAside();
    ShowDamage();
}

// A copy the disk had no room for leaves it too little room, perhaps, for the save as
// well: the save is made at once, so that the one message says which it was, and a
// full disk is not told a second time when the library is saved again. False only
// where the disk had no room for the save.
bool PictureDb::SaveDamagedLibrary()
{
    if (IsReadOnly() || !MaySave())
        return false;
    DbCommit unit(m_files, m_dbFolder);
    const bool saved = CommitLibrary(unit, CurrentEntries());
    m_diskFullTold = m_diskFull;
    return saved || !m_diskFull;
}

// One message for the damage, where its copies are and what was rebuilt.
void PictureDb::ShowDamage()
{
    const bool saved = m_damage.noRoom.empty() || SaveDamagedLibrary();
    std::string where;
    // Named as the user finds them in the file manager, not in the library's own form.
    for (const std::string& copy : m_damage.copies)
        where += "\n" + ToCp932(NativePath(copy));
    // A file deleted outside the program left nothing to copy: it is named instead.
    for (const std::string& gone : m_damage.missing)
        where += "\n" + FormatDbMessage(UiString(kUiFileMissing).c_str(), ToCp932(NativePath(gone)).c_str());
    const int noRoom = saved ? kUiNoRoomForCopy : kNoRoomForCopyString;
    for (const std::string& kept : m_damage.noRoom)
        where += "\n" + FormatDbMessage(UiString(noRoom).c_str(), ToCp932(NativePath(kept)).c_str());
    // What becomes of the save is said once, after the files it concerns.
    if (!saved)
        where += "\n" + UiString(kUiNoRoomToSave);
    if (where.empty())
        where = "\n-";
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (m_damage.recovered > 0 || m_damage.unrecovered > 0)
        where += "\n" + FormatDbMessage(UiString(kUiRecordsRecovered).c_str(), m_damage.recovered, m_damage.unrecovered);
    if (m_damage.valuesCorrected > 0)
        where += "\n" + FormatCountMessage(m_damage.valuesCorrected, kValuesCorrectedOneString, kUiValuesCorrected);
    if (m_damage.textsRestored > 0)
        where += "\n" + FormatCountMessage(m_damage.textsRestored, kTextsFromBackupOneString, kUiTextsFromBackup);
    // Texts the backup gave may be those of an earlier close: the user is not told they
    // are the newest where the library went on changing after it.
    if (m_damage.textsRestored > 0 && m_damage.backupMayBeOlder)
        where += " " + UiString(kUiBackupMayBeOlder);
    if (m_damage.textsMissing > 0)
        where += "\n" + FormatCountMessage(m_damage.textsMissing, kTextsNotInBackupOneString, kTextsNotInBackupString);
    std::string unlike;
    if (!m_damage.unlikeBackup.empty()) {
        const int count = int(m_damage.unlikeBackup.size());
        unlike = m_damage.unlikeBesideRecord
                     ? FormatCountMessage(count, kUnlikeOlderBackupOneString, kUnlikeOlderBackupString)
                     : FormatCountMessage(count, kUnlikeBackupOneString, kUiUnlikeBackup);
        for (size_t k = 0; k < m_damage.unlikeBackup.size() && k < kUnlikeNamed; ++k)
            unlike += "\n  " + m_damage.unlikeBackup[k];
        if (m_damage.unlikeBackup.size() > kUnlikeNamed)
            unlike += "\n  ...";
    }
#pragma GCC diagnostic pop
    // Values that only differ from the backup are no damage of any item: they are
    // what the message says, not a count of zero.
    if (m_damage.sideFilesOnly && m_damage.records == 0 && !unlike.empty()) {
        TellDamage(unlike + where);
        return;
    }
    if (!unlike.empty())
        where += "\n" + unlike;
    if (m_damage.sideFilesOnly) {
        TellDamage((m_damage.records == 0
                        ? UiString(kSideFilesNothingLostString)
                        : FormatCountMessage(m_damage.records, kSideFilesDamagedOneString, kUiSideFilesDamaged)) +
                   where);
        return;
    }
    // A wrong count, or bytes of the index that hold no value, lose nothing: "0 items
    // are affected" would only puzzle.
    if (!m_damage.unreadableIndex && m_damage.records == 0) {
        TellDamage(UiString(m_damage.countWrong ? kUiCountCorrected : kUiIndexBytesChanged) + where);
        return;
    }
    const std::string headline =
        m_damage.unreadableIndex
            ? FormatCountMessage(m_damage.records, kIndexUnreadableOneString, kUiIndexUnreadable)
            : FormatCountMessage(m_damage.records, kLibraryDamagedOneString, kUiLibraryDamaged);
    TellDamage(headline + where);
}

// The window holds the message of a damaged start while it makes the lost thumbnails
// again, so that one message tells both.
void PictureDb::TellDamage(const std::string& text)
{
    if (m_damageMessageHeld)
        m_heldDamageMessage = text;
    else
        ShowDbMessage(text, PromptIcon::kWarning);
}

// The damaged files under one stamp, so the ones that belong together are plain to
// see: the index where it is damaged, the data file where it may be too or holds
// carriers no record names, each side file that failed its check, and the CSV backup
// where it holds what the run could not take back. An undamaged data file is left
// alone: it runs to hundreds of megabytes, and no rewrite drops a carrier a record
// names.
bool PictureDb::CopyDamagedFilesAside()
{
    if (IsReadOnly())
        return false;
    std::vector<std::string> damaged;
    if (!m_damage.sideFilesOnly)
        damaged.push_back(DbPath(kIndexFileName));
    if (m_damage.dataDamaged)
        damaged.push_back(m_dataFilePath);
    for (const std::string& name : m_damage.sideFiles)
        damaged.push_back(DbPath(name.c_str()));
    if (!m_damage.unlikeBackup.empty() || BackupHoldsMore())
        damaged.push_back(DbPath(kCsvBackupFileName));
    return CopyFilesAside(damaged);
}

// Adds the copies to those of the run only when every file was copied or, for want
// of room, is named as kept without a copy.
bool PictureDb::CopyFilesAside(const std::vector<std::string>& damaged)
{
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string suffix;
    for (int n = 1;; ++n) {
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        suffix = kDamagedSuffix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
#pragma GCC diagnostic pop
        if (std::none_of(damaged.begin(), damaged.end(),
                         [&](const std::string& original) { return m_files.Exists(original + suffix); }))
            break;
    }
    if (m_dataFile)
        m_dataFile->Flush();
    std::vector<std::string> copies;
    std::vector<std::string> missing;
    std::vector<std::string> noRoom;
    for (const std::string& original : damaged) {
        if (!m_files.Exists(original)) {
            missing.push_back(original);
            continue;
        }
        bool full = false;
        if (CopyFile(original, original + suffix, &full))
            copies.push_back(original + suffix);
        else if (full)
            noRoom.push_back(original);
        else
            return false;
    }
    m_damage.copies.insert(m_damage.copies.end(), copies.begin(), copies.end());
    m_damage.missing.insert(m_damage.missing.end(), missing.begin(), missing.end());
    m_damage.noRoom.insert(m_damage.noRoom.end(), noRoom.begin(), noRoom.end());
    m_damage.noRoomForData = m_damage.noRoomForData ||
                             std::find(noRoom.begin(), noRoom.end(), m_dataFilePath) != noRoom.end();
    m_damage.setAside = true;
    return true;
}

// The CSV backup lists an item the records lack, or a caption, keywords or URL one of
// them lacks. This run keeps the backup as it is, but the next close finds a sound
// library and writes it as the library stands: its copy beside the damaged files keeps
// what the damage took until the user has it back.
bool PictureDb::BackupHoldsMore()
{
    std::unordered_map<std::string_view, const PictureRecord*> byPath;
    for (const PictureRecord& record : m_records)
        byPath.emplace(record.path.View(), &record);
    for (const auto& [path, fields] : CsvBackupLines()) {
        auto found = byPath.find(path);
        if (found == byPath.end())
            return true;
        const PictureRecord& record = *found->second;
        if ((!fields[1].empty() && record.title.empty()) || (!fields[2].empty() && record.keywords.empty()) ||
            (!fields[5].empty() && record.url.empty()))
            return true;
    }
    return false;
}
