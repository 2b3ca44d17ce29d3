// A library whose index and data file disagree.
//
// The end of every run compacts the data file down to the carriers the index points
// to, so a damaged index would take every carrier it lost with it, and the next run
// would overwrite the one backup. Before anything rewrites them, both files are
// copied under names no later run reuses; only then are the carriers that are not
// there forgotten, so the records keep their paths, captions and keywords.
#include "library/picture_db.h"

#include "library/db_file_names.h"
#include "library/db_messages.h"

#include <QDateTime>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kUiLibraryDamaged = 63132;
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
    int64_t records = std::abs(claimedCount - presentCount);
    const int64_t dataSize = m_files.FileSize(m_dataFilePath);
    std::vector<int> beyond;
    for (int i = 0; i < Count(); ++i) {
        if (!CarrierFits(m_records[size_t(i)].entry, dataSize))
            beyond.push_back(i);
    }
    records += int64_t(beyond.size());
    if (records == 0)
        return;
    ReportDamage(int(std::min<int64_t>(records, INT32_MAX)));
    if (m_damage.copies.empty())
        return;
    for (int i : beyond)
        ForgetCarrier(m_records[size_t(i)].entry);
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
    std::string where;
    for (const std::string& copy : m_damage.copies)
        where += "\n" + copy;
    if (m_damage.copies.empty())
        where = "\n-";
    ShowDbMessage(FormatDbMessage(UiString(kUiLibraryDamaged).c_str(), records) + where, PromptIcon::kWarning);
}

// Both files under one stamp, so the pair that belongs together is plain to see.
bool PictureDb::CopyDamagedFilesAside()
{
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    const std::string index = DbPath(kIndexFileName);
    std::string suffix;
    for (int n = 1;; ++n) {
        suffix = kDamagedSuffix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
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
