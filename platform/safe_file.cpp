#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool SyncFolderOf(const QString& nativePath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(nativePath).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

SafeFileWriter::SafeFileWriter(const QString& nativePath)
    : m_file(nativePath), m_ok(m_file.open(QIODevice::WriteOnly))
{
}

bool SafeFileWriter::Write(std::string_view bytes)
{
    if (!m_ok)
        return false;
    const qint64 size = static_cast<qint64>(bytes.size());
    m_ok = m_file.write(bytes.data(), size) == size;
    if (!m_ok)
        m_file.cancelWriting();
    return m_ok;
}

bool SafeFileWriter::Commit(FolderSync sync)
{
    if (!m_ok)
        return false;
    m_ok = false;
    // QSaveFile::commit() writes what is still buffered but does not report a failure
    // of that last write; flushing first makes it visible before anything is renamed.
    if (!m_file.flush()) {
        m_file.cancelWriting();
        m_file.commit();
        return false;
    }
    if (!m_file.commit())
        return false;
    return sync == FolderSync::kNo || SyncFolderOf(m_file.fileName());
}

bool WriteFileAtomically(const QString& nativePath, std::string_view bytes, FolderSync sync)
{
    SafeFileWriter writer(nativePath);
    return writer.Write(bytes) && writer.Commit(sync);
}
