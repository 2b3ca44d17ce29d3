#include "platform/library_lock.h"

#include <QDir>

namespace {

const int kLookWaitMs = 5000;

}  // namespace

LibraryLock::LibraryLock(const QString& folder)
    : m_handOffPath(QDir(folder).filePath(QStringLiteral("lorix_handoff.lock"))),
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
    return m_library.isLocked() || m_library.tryLock(0);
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
