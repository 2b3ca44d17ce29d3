#include "library/db_commit.h"

#include "library/db_file_names.h"

#include <string_view>

namespace {

constexpr char kCommitMagic[] = "LORIX_COMMIT_001";

// Every file a unit may replace, for the clean-up of staging left by a killed run.
constexpr const char* kUnitFiles[] = {kIndexFileName, kDataFileName,  kKeywordFileName, kPathFileName,
                                      kUrlFileName,   kTitleFileName, kColorFileName};

bool IsUnitFile(std::string_view name)
{
    for (const char* known : kUnitFiles) {
        if (name == known)
            return true;
    }
    return false;
}

// The names a whole record lists; empty when it is not one of ours.
std::vector<std::string> ReadRecord(DbFiles& files, const std::string& path)
{
    auto file = files.OpenForReading(path);
    if (!file)
        return {};
    std::string text(size_t(std::max<int64_t>(0, std::min<int64_t>(file->Size(), 4096))), '\0');
    text.resize(size_t(file->Read(text.data(), int64_t(text.size()))));
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            return {};
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    if (lines.size() < 2 || lines.front() != kCommitMagic || lines.back() != "END")
        return {};
    std::vector<std::string> names(lines.begin() + 1, lines.end() - 1);
    for (const std::string& name : names) {
        if (!IsUnitFile(name))
            return {};
    }
    return names;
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
    for (const std::string& name : m_staged)
        m_files.Remove(StagedPath(name.c_str()));
}

std::string DbCommit::StagedPath(const char* name) const
{
    return m_folder + name + kTempSuffix;
}

std::unique_ptr<DbFile> DbCommit::Stage(const char* name)
{
    m_staged.emplace_back(name);
    return m_files.CreateFile(StagedPath(name));
}

// Comparing costs a read from the page cache; an unchanged library is then closed
// without a single write.
bool DbCommit::Stage(const char* name, std::string_view bytes)
{
    if (Holds(m_folder + name, bytes))
        return true;
    auto file = Stage(name);
    const int64_t size = int64_t(bytes.size());
    if (file && file->Write(bytes.data(), size) == size && file->Commit())
        return true;
    m_diskFull = m_diskFull || (file && file->DiskFull());
    return false;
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

bool DbCommit::Commit()
{
    if (m_staged.empty())
        return true;
    std::string record = std::string(kCommitMagic) + "\r\n";
    for (const std::string& name : m_staged)
        record += name + "\r\n";
    record += "END\r\n";
    const std::string recordPath = m_folder + kCommitFileName;
    auto file = m_files.BeginReplace(recordPath);
    if (!file || file->Write(record.data(), int64_t(record.size())) != int64_t(record.size()) || !file->Commit()) {
        m_diskFull = m_diskFull || (file && file->DiskFull());
        return false;
    }
    // The record's name must be on the disk before any target is replaced.
    m_files.SyncFolder(m_folder);
    // Nothing is replaced yet when the first rename fails: the unit is withdrawn.
    if (!m_files.Replace(StagedPath(m_staged.front().c_str()), m_folder + m_staged.front())) {
        m_files.Remove(recordPath);
        return false;
    }
    m_committed = true;
    bool renamed = true;
    for (size_t i = 1; i < m_staged.size(); ++i)
        renamed = m_files.Replace(StagedPath(m_staged[i].c_str()), m_folder + m_staged[i]) && renamed;
    m_files.SyncFolder(m_folder);
    // A rename that failed later is finished by the next start, which finds the record.
    if (renamed)
        m_files.Remove(recordPath);
    return true;
}

void DbCommit::Recover(DbFiles& files, const std::string& folder)
{
    const std::string recordPath = folder + kCommitFileName;
    for (const std::string& name : ReadRecord(files, recordPath)) {
        const std::string staged = folder + name + kTempSuffix;
        if (files.Exists(staged))
            files.Replace(staged, folder + name);
    }
    for (const char* name : kUnitFiles) {
        const std::string staged = folder + name + kTempSuffix;
        if (files.Exists(staged))
            files.Remove(staged);
    }
    if (files.Exists(recordPath)) {
        files.SyncFolder(folder);
        files.Remove(recordPath);
    }
    // A compaction of earlier versions swapped the data file through a backup name;
    // stopped between its two renames, it left the data file only under that name.
    const std::string data = folder + kDataFileName;
    if (!files.Exists(data) && files.Exists(data + kBackupSuffix))
        files.Rename(data + kBackupSuffix, data);
}
