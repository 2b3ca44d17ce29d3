#include "library/db_files.h"

#include "common/sjis_text.h"
#include "platform/native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

class QtDbFile : public DbFile {
public:
    explicit QtDbFile(std::unique_ptr<QFileDevice> device) : m_device(std::move(device)) {}

    bool Seek(int64_t position) override { return position >= 0 && m_device->seek(position); }
    int64_t Position() const override { return m_device->pos(); }
    int64_t Size() const override { return m_device->size(); }

    int64_t Read(void* buffer, int64_t length) override
    {
        int64_t got = m_device->read(static_cast<char*>(buffer), length);
        return got < 0 ? 0 : got;
    }

    // Qt reports no error for a write the disk cut short; the rest written once more
    // either goes through or fails with its cause (a full disk, a size limit).
    int64_t Write(const void* buffer, int64_t length) override
    {
        const char* bytes = static_cast<const char*>(buffer);
        int64_t put = std::max<int64_t>(0, m_device->write(bytes, length));
        if (put > 0 && put < length)
            put += std::max<int64_t>(0, m_device->write(bytes + put, length - put));
        NoteFull();
        return put;
    }

    bool Flush() override { return Noted(m_device->flush()); }

    bool Sync() override { return Noted(m_device->flush()) && ::fsync(m_device->handle()) == 0; }

    bool Truncate(int64_t size) override { return Noted(m_device->flush()) && m_device->resize(size); }

    bool DiskFull() const override { return m_full; }

    bool Commit() override
    {
        if (auto* save = qobject_cast<QSaveFile*>(m_device.get())) {
            // commit() does not report a failed write of the bytes still buffered.
            if (!Noted(save->flush())) {
                save->cancelWriting();
                save->commit();
                return false;
            }
            return Noted(save->commit());
        }
        bool ok = Noted(m_device->flush()) && ::fsync(m_device->handle()) == 0;
        m_device->close();
        return ok && m_device->error() == QFileDevice::NoError;
    }

private:
    // Qt reports a write that failed with ENOSPC as a resource error, but a save file's
    // cancelWriting() puts its own error in its place: the cause is kept from the
    // moment it is seen, or the user would hear of a failed save and not of the disk.
    void NoteFull() { m_full = m_full || m_device->error() == QFileDevice::ResourceError; }
    bool Noted(bool ok)
    {
        NoteFull();
        return ok;
    }

    std::unique_ptr<QFileDevice> m_device;
    bool m_full = false;
};

std::unique_ptr<DbFile> Opened(std::unique_ptr<QFileDevice> device, QIODevice::OpenMode mode)
{
    if (!device->open(mode))
        return nullptr;
    return std::make_unique<QtDbFile>(std::move(device));
}

class EachExists : public DbExistenceProbe {
public:
    explicit EachExists(DbFiles& files) : m_files(files) {}
    bool Exists(const std::string& path) override { return m_files.Exists(path); }

private:
    DbFiles& m_files;
};

// Looks each name up in its folder, opened once for the run of names it holds: the
// kernel then walks one name per check instead of the whole path, which made the
// check for vanished files most of the time a large library took to close. A long
// run in one folder reads the folder's names once instead, far cheaper than a
// look-up each; a name the listing cannot settle (a link, a type it does not tell)
// is still looked up.
class FolderExists : public DbExistenceProbe {
public:
    explicit FolderExists(int64_t expectedChecks) : m_expected(expectedChecks) {}
    ~FolderExists() override { CloseFolder(); }

    bool Exists(const std::string& path) override
    {
        const int slash = FindLastBackslash(path);
        const std::string_view folder = std::string_view(path).substr(0, size_t(slash + 1));
        const std::string_view name = std::string_view(path).substr(size_t(slash + 1));
        if (slash < 0 || name.empty())
            return QFileInfo::exists(NativePath(path));
        if (folder != m_folder)
            OpenFolder(folder);
        if (m_fd < 0)
            return QFileInfo::exists(NativePath(path));
        if (!m_listingTried && WorthListing(std::max<int64_t>(++m_asked, m_expected))) {
            m_listingTried = true;
            m_listed = ListFolder();
        }
        // A plain name is its own native name: most names of a large library then
        // reach the listing without a conversion.
        const bool plain = IsPlainName(name);
        const QByteArray native = plain ? QByteArray() : QFile::encodeName(NativePath(name));
        const std::string_view key = plain ? name : std::string_view(native.constData(), size_t(native.size()));
        if (m_listed && key.find('/') == std::string_view::npos) {
            const auto found = m_names.find(key);
            if (found == m_names.end())
                return false;
            if (found->second)
                return true;
        }
        struct stat info;
        return ::fstatat(m_fd, plain ? std::string(name).c_str() : native.constData(), &info, 0) == 0;
    }

private:
    static constexpr int64_t kListAfter = 64;

    // Printable ASCII without "&" (which may start a character reference) and "/"
    // has the same bytes in its stored and its native form.
    static bool IsPlainName(std::string_view name)
    {
        return std::all_of(name.begin(), name.end(),
                           [](char c) { return c >= 0x20 && c < 0x7F && c != '&' && c != '/'; });
    }

    // A folder's size grows with the names it holds; a listing that would read far
    // more names than the run asks about is not worth it. The run is what this
    // folder was asked so far, or what the whole run will ask when that is known
    // and larger: a large library then lists its folders at once.
    bool WorthListing(int64_t run) const { return run >= kListAfter && run * 512 >= m_folderSize; }

    void OpenFolder(std::string_view folder)
    {
        CloseFolder();
        m_folder = folder;
        m_fd = ::open(QFile::encodeName(NativePath(folder)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        m_folderSize = m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? int64_t(info.st_size) : INT64_MAX;
    }

    // Each name, and whether the listing alone proves the name is there: a link
    // counts only when what it points to exists. The names share one buffer, read
    // whole before the table points into it.
    bool ListFolder()
    {
        const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!listing) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        std::vector<std::pair<size_t, bool>> entries;
        while (const dirent* entry = ::readdir(listing)) {
            entries.emplace_back(m_nameBytes.size(), entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN);
            m_nameBytes.append(entry->d_name).push_back('\0');
        }
        ::closedir(listing);
        m_names.reserve(entries.size());
        for (const auto& [offset, settled] : entries)
            m_names.emplace(std::string_view(m_nameBytes.c_str() + offset), settled);
        return true;
    }

    void CloseFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_folderSize = INT64_MAX;
        m_asked = 0;
        m_listingTried = false;
        m_listed = false;
        m_names.clear();
        m_nameBytes.clear();
    }

    const int64_t m_expected;
    std::string m_folder;
    int m_fd = -1;
    int64_t m_folderSize = INT64_MAX;
    int64_t m_asked = 0;
    bool m_listingTried = false;
    bool m_listed = false;
    std::string m_nameBytes;
    std::unordered_map<std::string_view, bool> m_names;
};

// Answers names[begin, end) through one probe, with one buffer for the paths.
void AnswerRun(DbExistenceProbe& probe, const std::string& folder, const std::vector<std::string_view>& names,
               size_t begin, size_t end, std::vector<uint8_t>& answers)
{
    std::string path = folder;
    for (size_t i = begin; i < end; ++i) {
        path.resize(folder.size());
        path += names[i];
        answers[i] = probe.Exists(path) ? 1 : 0;
    }
}

class NativeDbFiles : public DbFiles {
public:
    std::unique_ptr<DbExistenceProbe> BeginExistenceChecks(int64_t expectedChecks) override
    {
        return std::make_unique<FolderExists>(expectedChecks);
    }

    // Each thread takes one stretch of the names with a probe of its own; a folder a
    // boundary cuts through is listed by both sides, which costs one more listing.
    std::vector<uint8_t> ExistenceOf(const std::string& folder, const std::vector<std::string_view>& names) override
    {
        constexpr size_t kNamesPerThread = 4096;
        constexpr size_t kMostThreads = 4;
        const size_t threads = std::clamp<size_t>(
            std::min<size_t>(names.size() / kNamesPerThread, std::thread::hardware_concurrency()), 1, kMostThreads);
        std::vector<uint8_t> answers(names.size(), 0);
        auto answer = [&](size_t part) {
            const size_t begin = names.size() * part / threads;
            const size_t end = names.size() * (part + 1) / threads;
            FolderExists probe(int64_t(end - begin));
            AnswerRun(probe, folder, names, begin, end, answers);
        };
        std::vector<std::thread> helpers;
        for (size_t part = 1; part < threads; ++part)
            helpers.emplace_back(answer, part);
        answer(0);
        for (std::thread& helper : helpers)
            helper.join();
        return answers;
    }
};

}  // namespace

std::unique_ptr<DbFile> DbFiles::OpenForReading(const std::string& path)
{
    return Opened(std::make_unique<QFile>(NativePath(path)), QIODevice::ReadOnly);
}

std::unique_ptr<DbFile> DbFiles::OpenForUpdate(const std::string& path)
{
    if (!Exists(path))
        return nullptr;
    return Opened(std::make_unique<QFile>(NativePath(path)), QIODevice::ReadWrite);
}

std::unique_ptr<DbFile> DbFiles::CreateFile(const std::string& path)
{
    return Opened(std::make_unique<QFile>(NativePath(path)), QIODevice::ReadWrite | QIODevice::Truncate);
}

std::unique_ptr<DbFile> DbFiles::BeginReplace(const std::string& path)
{
    return Opened(std::make_unique<QSaveFile>(NativePath(path)), QIODevice::WriteOnly);
}

bool DbFiles::Exists(const std::string& path)
{
    return QFileInfo::exists(NativePath(path));
}

// Another file layer answers through its own Exists.
std::unique_ptr<DbExistenceProbe> DbFiles::BeginExistenceChecks(int64_t)
{
    return std::make_unique<EachExists>(*this);
}

std::vector<uint8_t> DbFiles::ExistenceOf(const std::string& folder, const std::vector<std::string_view>& names)
{
    std::vector<uint8_t> answers(names.size(), 0);
    auto probe = BeginExistenceChecks(int64_t(names.size()));
    AnswerRun(*probe, folder, names, 0, names.size(), answers);
    return answers;
}

int64_t DbFiles::FileSize(const std::string& path)
{
    QFileInfo info(NativePath(path));
    return info.exists() ? info.size() : -1;
}

bool DbFiles::Remove(const std::string& path)
{
    return QFile::remove(NativePath(path));
}

bool DbFiles::Rename(const std::string& from, const std::string& to)
{
    return QFile::rename(NativePath(from), NativePath(to));
}

bool DbFiles::Replace(const std::string& from, const std::string& to)
{
    return ::rename(QFile::encodeName(NativePath(from)).constData(), QFile::encodeName(NativePath(to)).constData()) == 0;
}

DbSpace DbFiles::SpaceOf(const std::string& folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(NativePath(folder)).constData(), &info) != 0)
        return {};
    return {int64_t(info.f_bavail) * int64_t(info.f_frsize), int64_t(info.f_frsize)};
}

bool DbFiles::SyncFolder(const std::string& folder)
{
    QByteArray native = QFile::encodeName(NativePath(folder));
    int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

DbFiles& DefaultDbFiles()
{
    static NativeDbFiles files;
    return files;
}
