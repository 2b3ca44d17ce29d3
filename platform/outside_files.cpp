/*
 * Walks a folder tree and copies single files out of it, using POSIX calls on raw byte paths. The
 * walk recurses depth first into one shared vector, which is sorted once at the end; entries that
 * cannot be copied stay in it under their own kind. The copy does not lean on that list: it opens
 * the source and checks again what it got, since the file may have changed in between.
 */
#include "platform/outside_files.h"

#include "platform/codepage_text.h"
#include "platform/safe_file.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kCopyPiece = 1 << 16;

// Owns the descriptor, so each early return closes it. A failed open's negative value is held but
// not closed; a copy would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Called only for entries that are not folders themselves, so a folder that stat finds here was
// reached through a link.
OutsideFile::Kind KindOf(const QByteArray& path, const struct stat& link)
{
    struct stat target;
    if (::stat(path.constData(), &target) != 0)
        return S_ISLNK(link.st_mode) ? OutsideFile::Kind::kLinkToNothing : OutsideFile::Kind::kNoFile;
    if (S_ISDIR(target.st_mode))
        return OutsideFile::Kind::kLinkToFolder;
    return S_ISREG(target.st_mode) ? OutsideFile::Kind::kFile : OutsideFile::Kind::kNoFile;
}

bool ListInto(const QByteArray& folder, const QString& relative, std::vector<OutsideFile>* files)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing)
        return false;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        // Only path opens the file; name is for reading. With relative "a/", the entry "b.jpg"
        // becomes "a/b.jpg".
        const QString name = relative + OutsideFileName(entry->d_name);
        // lstat looks at the link itself, so a link to a folder goes to KindOf and is never
        // descended into; with stat, a link to its own parent would recurse over and over.
        struct stat link;
        if (::lstat(path.constData(), &link) != 0)
            files->push_back({path, name, OutsideFile::Kind::kFile});  // gone or unreadable: its copy fails and says so
        else if (!S_ISDIR(link.st_mode))
            files->push_back({path, name, KindOf(path, link)});
        else if (!ListInto(path, name + QLatin1Char('/'), files))
            files->push_back({path, name, OutsideFile::Kind::kUnreadableFolder});
    }
    return true;
}

}  // namespace

bool ListOutsideFiles(const QString& folder, std::vector<OutsideFile>* files)
{
    files->clear();
    if (!ListInto(QFile::encodeName(folder), QString(), files))
        return false;
    std::sort(files->begin(), files->end(), [](const OutsideFile& a, const OutsideFile& b) { return a.path < b.path; });
    return true;
}

bool CopyOutsideFile(const QByteArray& source, const QString& target)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
    // turn it down.
    const FileDescriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (in.Get() < 0 || ::fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // A copy an earlier import made of a read-only favourite is replaced like the others.
    if (QFile::exists(target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    SafeFileWriter copy(target);
    std::string piece(kCopyPiece, '\0');
    for (;;) {
        // A read may fill only part of the buffer, so just the bytes read are passed on: 150000
        // bytes arrive at best as 65536, 65536 and 18928, then 0 ends the loop.
        const ssize_t read = ::read(in.Get(), piece.data(), piece.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (!copy.Write(std::string_view(piece.data(), size_t(read))))
            return false;
    }
    if (!copy.Commit())
        return false;
    // An item's date is its file's: a copy dated today would put every favourite on the
    // import's day.
    const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    // Set by path, so it must follow Commit. UTIME_OMIT leaves the access time alone.
    return ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0) == 0;
}
