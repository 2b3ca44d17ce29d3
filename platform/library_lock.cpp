#include "platform/library_lock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const int kLookWaitMs = 5000;

}  // namespace

LibraryLock::LibraryLock(const QString& folder)
    : m_folder(folder),
      m_handOffPath(QDir(folder).filePath(QStringLiteral("lorix_handoff.lock"))),
      m_library(QDir(folder).filePath(QStringLiteral("lorix_library.lock"))),
      m_handOffs(m_handOffPath)
{
    // An owner may run for days; only a lock whose process is gone is stale.
    m_library.setStaleLockTime(0);
    m_handOffs.setStaleLockTime(0);
}

LibraryLock::~LibraryLock()
{
    Release();
}

bool LibraryLock::TryOwn()
{
    if (m_library.isLocked())
        return true;
    if (m_writeBlock != LibraryWriteBlock::kNone)
        return false;
    if (!LockFolder())
        return false;
    if (m_library.tryLock(0))
        return true;
    // The folder is this copy's: a lock file that cannot be made is no other copy's
    // doing, and waiting would not make it. Nor is one a killed run left in a folder
    // that no longer lets it be removed.
    m_writeBlock = m_library.error() == QLockFile::LockFailedError ? FolderWriteBlock() : WhyNoLockFile();
    if (m_writeBlock == LibraryWriteBlock::kNone)
        UnlockFolder();
    return false;
}

// Qt tells a refused file from one the disk could not hold only as a permission
// error against any other; the file system says whether it is out of room.
LibraryWriteBlock LibraryLock::WhyNoLockFile() const
{
    const LibraryWriteBlock seen = FolderWriteBlock();
    return m_library.error() == QLockFile::PermissionError || seen == LibraryWriteBlock::kNone
               ? LibraryWriteBlock::kFolderReadOnly
               : seen;
}

// As the file system and the folder's rights tell it, without writing a byte.
LibraryWriteBlock LibraryLock::FolderWriteBlock() const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    struct statvfs space;
    if (::statvfs(folder.constData(), &space) != 0)
        return LibraryWriteBlock::kNone;
    if ((space.f_flag & ST_RDONLY) != 0 || ::access(folder.constData(), W_OK) != 0)
        return LibraryWriteBlock::kFolderReadOnly;
    const bool full = space.f_bavail == 0 || (space.f_files != 0 && space.f_favail == 0);
    return full ? LibraryWriteBlock::kDiskFull : LibraryWriteBlock::kNone;
}

// Not inherited by the programs this one starts: they must not keep the library taken.
bool LibraryLock::LockFolder()
{
    m_folderFd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd >= 0 && ::flock(m_folderFd, LOCK_EX | LOCK_NB) == 0)
        return true;
    UnlockFolder();
    return false;
}

void LibraryLock::UnlockFolder()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

bool LibraryLock::TakeHandOffs()
{
    return m_handOffs.isLocked() || m_handOffs.tryLock(kLookWaitMs);
}

void LibraryLock::StopTakingHandOffs()
{
    if (m_handOffs.isLocked())
        m_handOffs.unlock();
}

void LibraryLock::Release()
{
    StopTakingHandOffs();
    if (m_library.isLocked())
        m_library.unlock();
    UnlockFolder();
    m_writeBlock = LibraryWriteBlock::kNone;
}

// Taking the lock for a moment is the only way to look; the owner's TakeHandOffs
// waits out such a look.
bool LibraryLock::OwnerTakesHandOffs() const
{
    QLockFile look(m_handOffPath);
    look.setStaleLockTime(0);
    if (!look.tryLock(0))
        return look.error() == QLockFile::LockFailedError;
    look.unlock();
    return false;
}
