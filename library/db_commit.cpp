#include "library/db_commit.h"

#include "library/db_file_names.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>

namespace {

constexpr char kCommitMagic[] = "LORIX_COMMIT_002";
// Records of earlier versions name their files only; theirs are installed unchecked.
constexpr char kNamesOnlyMagic[] = "LORIX_COMMIT_001";
constexpr char kWrittenMagic[] = "LORIX_SUM_001";
constexpr char kBackupMagic[] = "LORIX_BKS_001";

// Every file a unit may replace, for the clean-up of staging left by a killed run.
constexpr const char* kUnitFiles[] = {kIndexFileName, kDataFileName,  kKeywordFileName, kPathFileName,
                                      kUrlFileName,   kTitleFileName, kColorFileName,   kWrittenFileName};

bool IsUnitFile(std::string_view name)
{
    for (const char* known : kUnitFiles) {
        if (name == known)
            return true;
    }
    return false;
}

struct RecordEntry {
    std::string name;
    bool checked = false;
    int64_t size = 0;
    uint32_t checksum = 0;
};

uint32_t ChecksumOf(uint32_t checksum, const void* bytes, size_t length)
{
    return uint32_t(crc32(checksum, static_cast<const Bytef*>(bytes), uInt(length)));
}

// "name size checksum" of a checked record, with the size in decimal and the CRC-32 in hex.
bool ParseEntry(std::string_view line, bool checked, RecordEntry& entry)
{
    if (!checked) {
        entry.name = line;
        return IsUnitFile(line);
    }
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return false;
    entry.name = line.substr(0, first);
    entry.checked = true;
    const char* sizeEnd = line.data() + second;
    const char* end = line.data() + line.size();
    return IsUnitFile(entry.name) && std::from_chars(line.data() + first + 1, sizeEnd, entry.size).ptr == sizeEnd &&
           std::from_chars(sizeEnd + 1, end, entry.checksum, 16).ptr == end;
}

// A record's text: its first 4096 bytes, which no record of ours outgrows.
std::string ReadSmallFile(DbFiles& files, const std::string& path)
{
    auto file = files.OpenForReading(path);
    if (!file)
        return {};
    std::string text(size_t(std::clamp<int64_t>(file->Size(), 0, 4096)), '\0');
    text.resize(size_t(std::max<int64_t>(0, file->Read(text.data(), int64_t(text.size())))));
    return text;
}

// The files a whole record of one of the given magics lists; empty when it is not one
// of ours. Entries are checked where the record's magic is the first given.
std::vector<RecordEntry> ReadRecord(DbFiles& files, const std::string& path,
                                    std::initializer_list<std::string_view> magics = {kCommitMagic, kNamesOnlyMagic})
{
    const std::string text = ReadSmallFile(files, path);
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            return {};
        lines.push_back(std::string_view(text).substr(at, end - at));
        at = end + 2;
    }
    if (lines.size() < 2 || std::find(magics.begin(), magics.end(), lines.front()) == magics.end() ||
        lines.back() != "END")
        return {};
    const bool checked = lines.front() == *magics.begin();
    std::vector<RecordEntry> entries(lines.size() - 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!ParseEntry(lines[i + 1], checked, entries[i]))
            return {};
    }
    return entries;
}

std::string EntryLine(const std::string& name, int64_t size, uint32_t checksum)
{
    char hex[9];
    *std::to_chars(hex, hex + 8, checksum, 16).ptr = '\0';
    return name + " " + std::to_string(size) + " " + hex + "\r\n";
}

// Size and checksum of a whole file, read in pieces; false when it cannot be read.
bool MeasureFile(DbFiles& files, const std::string& path, int64_t* size, uint32_t* checksum)
{
    auto file = files.OpenForReading(path);
    if (!file)
        return false;
    *size = file->Size();
    *checksum = 0;
    std::vector<char> piece(kDbReadPiece);
    int64_t read = 0;
    for (int64_t got; (got = file->Read(piece.data(), int64_t(piece.size()))) > 0; read += got)
        *checksum = ChecksumOf(*checksum, piece.data(), size_t(got));
    return read == *size;
}

// The file has the size and checksum the entry gives; the size is asked first, so a
// file of another length is not read.
bool StillHolds(DbFiles& files, const std::string& path, const RecordEntry& entry)
{
    int64_t size = -1;
    uint32_t checksum = 0;
    return files.FileSize(path) == entry.size && MeasureFile(files, path, &size, &checksum) && size == entry.size &&
           checksum == entry.checksum;
}

// A staged file of a later unit, killed before its own record, may stand under the
// same name: it is not this record's to install.
bool BelongsTo(DbFiles& files, const std::string& staged, const RecordEntry& entry)
{
    return !entry.checked || StillHolds(files, staged, entry);
}

// Installs what a standing record lists and withdraws the record. False while the
// record must stay: one of its renames failed again.
bool FinishRecord(DbFiles& files, const std::string& folder)
{
    const std::string recordPath = folder + kCommitFileName;
    if (!files.Exists(recordPath))
        return true;
    for (const RecordEntry& entry : ReadRecord(files, recordPath)) {
        const std::string staged = folder + entry.name + kTempSuffix;
        if (files.Exists(staged) && BelongsTo(files, staged, entry) && !files.Replace(staged, folder + entry.name))
            return false;
    }
    files.SyncFolder(folder);
    return files.Remove(recordPath);
}

}  // namespace

std::span<const char* const> DbCommit::UnitFiles()
{
    return kUnitFiles;
}

DbCommit::~DbCommit()
{
    if (m_committed)
        return;
    for (const Staged& staged : m_staged)
        m_files.Remove(StagedPath(staged.name.c_str()));
}

std::string DbCommit::StagedPath(const char* name) const
{
    return m_folder + name + kTempSuffix;
}

// Once per unit, before anything is compared or staged: a record left standing by an
// earlier unit of this run is finished first, since this unit's staging would replace
// the files it lists and a file it has yet to install would undo this unit's.
bool DbCommit::Begin()
{
    if (!m_begun) {
        m_begun = true;
        m_mayStage = FinishRecord(m_files, m_folder);
    }
    return m_mayStage;
}

std::unique_ptr<DbFile> DbCommit::Stage(const char* name)
{
    if (!Begin())
        return nullptr;
    m_staged.push_back({name});
    return m_files.CreateFile(StagedPath(name));
}

// Comparing costs a read from the page cache; an unchanged library is then closed
// without a single write.
bool DbCommit::Stage(const char* name, std::string_view bytes)
{
    if (!Begin())
        return false;
    const int64_t size = int64_t(bytes.size());
    const Staged whole{name, true, size, ChecksumOf(0, bytes.data(), bytes.size())};
    if (whole.name != kWrittenFileName) {
        std::erase_if(m_written, [&whole](const Staged& written) { return written.name == whole.name; });
        m_written.push_back(whole);
    }
    if (Holds(m_folder + name, bytes))
        return true;
    auto file = Stage(name);
    if (file && file->Write(bytes.data(), size) == size && file->Commit()) {
        m_staged.back() = whole;
        return true;
    }
    m_diskFull = m_diskFull || (file && file->DiskFull());
    return false;
}

bool DbCommit::Vouch(const char* name)
{
    Staged whole{name, true};
    if (!MeasureFile(m_files, m_folder + name, &whole.size, &whole.checksum))
        return false;
    std::erase_if(m_written, [&whole](const Staged& written) { return written.name == whole.name; });
    m_written.push_back(whole);
    return true;
}

bool DbCommit::Holds(const std::string& path, std::string_view bytes)
{
    if (m_files.FileSize(path) != int64_t(bytes.size()))
        return false;
    auto file = m_files.OpenForReading(path);
    if (!file)
        return false;
    std::string present(bytes.size(), '\0');
    return file->Read(present.data(), int64_t(present.size())) == int64_t(present.size()) && present == bytes;
}

bool DbCommit::Measure(Staged& staged)
{
    staged.measured =
        staged.measured || MeasureFile(m_files, StagedPath(staged.name.c_str()), &staged.size, &staged.checksum);
    return staged.measured;
}

std::string DbCommit::RecordText()
{
    std::string record = std::string(kCommitMagic) + "\r\n";
    for (const Staged& staged : m_staged)
        record += EntryLine(staged.name, staged.size, staged.checksum);
    return record + "END\r\n";
}

// The last written record with this unit's files put in: a file this unit left alone
// still holds what an earlier unit wrote, and only a unit may vouch for a file.
std::string DbCommit::WrittenText()
{
    std::vector<RecordEntry> entries = ReadRecord(m_files, m_folder + kWrittenFileName, {kWrittenMagic});
    for (const Staged& written : m_written) {
        std::erase_if(entries, [&written](const RecordEntry& entry) { return entry.name == written.name; });
        entries.push_back({written.name, true, written.size, written.checksum});
    }
    std::string text = std::string(kWrittenMagic) + "\r\n";
    for (const char* name : kUnitFiles) {
        for (const RecordEntry& entry : entries) {
            if (entry.name == name)
                text += EntryLine(entry.name, entry.size, entry.checksum);
        }
    }
    return text + "END\r\n";
}

bool DbCommit::Commit()
{
    if (!m_written.empty() && !Stage(kWrittenFileName, WrittenText()))
        return false;
    if (m_staged.empty())
        return true;
    if (!std::all_of(m_staged.begin(), m_staged.end(), [this](Staged& staged) { return Measure(staged); }))
        return false;
    const std::string record = RecordText();
    const std::string recordPath = m_folder + kCommitFileName;
    auto file = m_files.BeginReplace(recordPath);
    if (!file || file->Write(record.data(), int64_t(record.size())) != int64_t(record.size()) || !file->Commit()) {
        m_diskFull = m_diskFull || (file && file->DiskFull());
        return false;
    }
    // The record's name must be on the disk before any target is replaced.
    m_files.SyncFolder(m_folder);
    // Nothing is replaced yet when the first rename fails: the unit is withdrawn.
    const char* first = m_staged.front().name.c_str();
    if (!m_files.Replace(StagedPath(first), m_folder + first)) {
        m_files.Remove(recordPath);
        return false;
    }
    m_committed = true;
    bool renamed = true;
    for (size_t i = 1; i < m_staged.size(); ++i) {
        const char* name = m_staged[i].name.c_str();
        renamed = m_files.Replace(StagedPath(name), m_folder + name) && renamed;
    }
    m_files.SyncFolder(m_folder);
    // A rename that failed later is finished by the next unit or the next start,
    // which find the record.
    if (renamed)
        m_files.Remove(recordPath);
    return true;
}

// A record whose rename fails again keeps its staged files for a later try; only
// staging no record stands for is thrown away.
void DbCommit::Recover(DbFiles& files, const std::string& folder)
{
    if (FinishRecord(files, folder)) {
        for (const char* name : kUnitFiles) {
            const std::string staged = folder + name + kTempSuffix;
            if (files.Exists(staged))
                files.Remove(staged);
        }
    }
    // A compaction of earlier versions swapped the data file through a backup name;
    // stopped between its two renames, it left the data file only under that name.
    const std::string data = folder + kDataFileName;
    if (!files.Exists(data) && files.Exists(data + kBackupSuffix))
        files.Rename(data + kBackupSuffix, data);
}

bool DbCommit::ChangedSinceWritten(DbFiles& files, const std::string& folder, std::vector<std::string>& changed)
{
    changed.clear();
    if (files.Exists(folder + kCommitFileName))
        return false;
    const std::vector<RecordEntry> entries = ReadRecord(files, folder + kWrittenFileName, {kWrittenMagic});
    for (const RecordEntry& entry : entries) {
        if (!StillHolds(files, folder + entry.name, entry))
            changed.push_back(entry.name);
    }
    return !entries.empty();
}

namespace {

// The backup's size and checksum with those of the written record; empty when either
// cannot be read. A unit that commits rewrites the record, so the text then differs.
std::string BackupStampText(DbFiles& files, const std::string& folder, const std::string& backupPath)
{
    int64_t backupSize = 0;
    int64_t recordSize = 0;
    uint32_t backupChecksum = 0;
    uint32_t recordChecksum = 0;
    if (!MeasureFile(files, backupPath, &backupSize, &backupChecksum) ||
        !MeasureFile(files, folder + kWrittenFileName, &recordSize, &recordChecksum))
        return {};
    const size_t slash = backupPath.rfind('\\');
    const std::string backupName = slash == std::string::npos ? backupPath : backupPath.substr(slash + 1);
    return std::string(kBackupMagic) + "\r\n" + EntryLine(backupName, backupSize, backupChecksum) +
           EntryLine(kWrittenFileName, recordSize, recordChecksum) + "END\r\n";
}

}  // namespace

void DbCommit::NoteBackup(DbFiles& files, const std::string& folder, const std::string& backupPath)
{
    const std::string stamp = BackupStampText(files, folder, backupPath);
    if (stamp.empty() || ReadSmallFile(files, folder + kBackupStampFileName) == stamp)
        return;
    auto file = files.BeginReplace(folder + kBackupStampFileName);
    if (file && file->Write(stamp.data(), int64_t(stamp.size())) == int64_t(stamp.size()))
        file->Commit();
}

bool DbCommit::BackupInStep(DbFiles& files, const std::string& folder, const std::string& backupPath)
{
    const std::string stamp = BackupStampText(files, folder, backupPath);
    return !stamp.empty() && ReadSmallFile(files, folder + kBackupStampFileName) == stamp;
}
