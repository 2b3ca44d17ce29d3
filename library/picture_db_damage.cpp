// A library whose index and data file disagree.
//
// The end of every run compacts the data file down to the carriers the index points
// to, so a damaged index would take every carrier it lost with it, and the next run
// would overwrite the one backup. Before anything rewrites them, both files are
// copied under names no later run reuses; only then are the carriers that are not
// there forgotten, so the records keep their paths, captions and keywords. Records
// the index itself lost are rebuilt from their carriers, which name their items.
#include "library/picture_db.h"

#include "library/db_file_names.h"
#include "library/db_messages.h"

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
constexpr char kDamagedSuffix[] = ".damaged-";

bool CarrierFits(const DbIndexEntry& entry, int64_t dataSize)
{
    if (entry.carrierOffset < 0)
        return true;
    // Compared as what is left after the offset, so that a damaged offset near the
    // top of the range cannot overflow the sum.
    return entry.carrierOffset >= kDbHeaderSize && entry.carrierOffset <= dataSize &&
           int64_t(kCarrierHeaderSize) + int64_t(entry.payloadLength) <= dataSize - entry.carrierOffset;
}

void ForgetCarrier(DbIndexEntry& entry)
{
    entry.carrierOffset = -1;
    entry.payloadLength = 0;
}

}  // namespace

// Called by Connect with the index's own claim and the entries it really holds.
void PictureDb::CheckAgreement(int64_t claimedCount, int64_t presentCount)
{
    const int64_t dataSize = m_files.FileSize(m_dataFilePath);
    std::vector<int> beyond;
    for (int i = 0; i < Count(); ++i) {
        if (!CarrierFits(m_records[size_t(i)].entry, dataSize))
            beyond.push_back(i);
    }
    if (claimedCount == presentCount && beyond.empty() && !m_damage.unreadableIndex)
        return;
    m_damage.found = true;
    // Until the carriers are searched, the count's disagreement is the best guess. A
    // damaged count may claim billions: no more records than the data file could hold
    // carriers for are affected.
    const int64_t carriersAtMost = std::max<int64_t>(1, dataSize / kCarrierHeaderSize);
    const int64_t guess = std::min(std::abs(claimedCount - presentCount), carriersAtMost) + int64_t(beyond.size());
    m_damage.records = int(std::min<int64_t>(guess, INT32_MAX));
    CopyDamagedFilesAside();
    // Nothing rewrites a library only read, so nothing needs the copies first.
    if (!m_damage.copies.empty() || IsReadOnly()) {
        for (int i : beyond)
            ForgetCarrier(m_records[size_t(i)].entry);
        // The count is only a claim: the records affected are those that lost their
        // carrier and those the index itself lost, rebuilt or not.
        m_damage.records = int(beyond.size()) + RebuildLostRecords() + m_damage.unrecovered;
    }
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
        const bool whole = header.signature[0] == 'D' && header.signature[1] == 'A' &&
                           header.headerSize == kCarrierHeaderSize && header.payloadLength <= kMaxPayloadLength &&
                           int64_t(header.payloadLength) <= size - at - kCarrierHeaderSize && !header.Name().empty();
        if (!whole) {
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
// files where their line names the same item, the dates from the item's file.
// Returns the number of records rebuilt.
int PictureDb::RebuildLostRecords()
{
    if (!m_dataFile)
        return 0;
    std::vector<std::string> saved;
    const bool haveSaved = LastSavedPaths(saved);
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
        used.insert(carrier->second.offset);
        ++m_damage.recovered;
    }
    std::vector<int> rebuilt;
    for (const auto& [name, carrier] : found) {
        if (present.count(name) || used.count(carrier.offset) || (haveSaved && !savedNames.count(name)))
            continue;
        PictureRecord record;
        record.path = name;
        record.entry.carrierOffset = carrier.offset;
        record.entry.payloadLength = uint16_t(carrier.header.payloadLength);
        record.entry.sourceWidth = carrier.header.sourceWidth;
        record.entry.sourceHeight = carrier.header.sourceHeight;
        uint8_t signature[2] = {};
        const bool note = m_dataFile->Seek(carrier.offset + kCarrierHeaderSize) && m_dataFile->Read(signature, 2) == 2 &&
                          signature[0] == 'F' && signature[1] == 'U';
        record.entry.kind = note ? kKindFusen : kKindFile;
        const QFileInfo file(NativePath(m_libraryFolder + name));
        if (!note && file.exists()) {
            record.entry.time = SaturatedSeconds(file.lastModified().toSecsSinceEpoch());
            record.entry.fileSize = uint32_t(std::clamp<int64_t>(file.size(), 0, UINT32_MAX));
        }
        record.histogram.MarkAbsent();
        m_records.push_back(std::move(record));
        rebuilt.push_back(Count() - 1);
        SplitRecordPath(Count() - 1);
        present.insert(name);
    }
    m_damage.recovered += int(rebuilt.size());
    for (const std::string& path : saved) {
        if (!path.empty() && !present.count(path))
            ++m_damage.unrecovered;
    }
    if (!rebuilt.empty()) {
        ReadSideFilesByName(rebuilt, saved);
        SetDirty();
    }
    return int(rebuilt.size());
}

// A carrier inside the data file that still could not be read. The first one found
// in a run that had looked sound counts every such carrier, so the one report
// carries the whole number.
void PictureDb::NoteUnreadableCarrier(int index)
{
    if (!m_damage.found)
        ReportDamage(CountUnreadableCarriers());
    if (!m_damage.copies.empty() && InRange(index))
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
    m_damage.records = records;
    CopyDamagedFilesAside();
    ShowDamage();
}

// One message for the damage, where its copies are and what was rebuilt.
void PictureDb::ShowDamage()
{
    std::string where;
    // Named as the user finds them in the file manager, not in the library's own form.
    for (const std::string& copy : m_damage.copies)
        where += "\n" + ToCp932(NativePath(copy));
    if (m_damage.copies.empty())
        where = "\n-";
    if (m_damage.recovered > 0 || m_damage.unrecovered > 0) {
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        where += "\n" + FormatDbMessage(UiString(kUiRecordsRecovered).c_str(), m_damage.recovered, m_damage.unrecovered);
#pragma GCC diagnostic pop
    }
    // A wrong count alone loses nothing: "0 items are affected" would only puzzle.
    if (!m_damage.unreadableIndex && m_damage.records == 0) {
        ShowDbMessage(UiString(kUiCountCorrected) + where, PromptIcon::kWarning);
        return;
    }
    const int headline = m_damage.unreadableIndex ? kUiIndexUnreadable : kUiLibraryDamaged;
    ShowDbMessage(FormatDbMessage(UiString(headline).c_str(), m_damage.records) + where, PromptIcon::kWarning);
}

// Both files under one stamp, so the pair that belongs together is plain to see.
bool PictureDb::CopyDamagedFilesAside()
{
    if (IsReadOnly())
        return false;
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    const std::string index = DbPath(kIndexFileName);
    std::string suffix;
    for (int n = 1;; ++n) {
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        suffix = kDamagedSuffix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
#pragma GCC diagnostic pop
        if (!m_files.Exists(index + suffix) && !m_files.Exists(m_dataFilePath + suffix))
            break;
    }
    if (m_dataFile)
        m_dataFile->Flush();
    std::vector<std::string> copies;
    for (const std::string& original : {index, m_dataFilePath}) {
        if (!m_files.Exists(original))
            continue;
        if (!CopyFile(original, original + suffix))
            return false;
        copies.push_back(original + suffix);
    }
    m_damage.copies = copies;
    return true;
}
