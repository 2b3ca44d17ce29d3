/*
 * Rewrites whole files through QSaveFile and sweeps up temporaries left by interrupted rewrites.
 * m_ok carries the state between calls: opening sets it, a failed write clears it, and so does
 * Commit(), so a writer commits at most once. WriteFileAtomically() runs the whole sequence for
 * bytes already in memory.
 */
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A rename changes the folder, not the file, so the new name is only sure to survive a power cut
// once the folder itself is synced.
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

// Qt draws the six characters from the letters A-Z and a-z.
bool IsTemporarySuffix(QStringView suffix)
{
    constexpr int kRandomLetters = 6;
    auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    return suffix.size() == kRandomLetters && std::all_of(suffix.begin(), suffix.end(), isLetter) &&
           std::any_of(suffix.begin(), suffix.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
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
        // After cancelWriting() this renames nothing; it discards the temporary file.
        m_file.commit();
        return false;
    }
    if (!m_file.commit())
        return false;
    // The rename is done by now, so a false from the folder sync comes with the new content
    // already in place.
    return sync == FolderSync::kNo || SyncFolderOf(m_file.fileName());
}

bool WriteFileAtomically(const QString& nativePath, std::string_view bytes, FolderSync sync)
{
    SafeFileWriter writer(nativePath);
    return writer.Write(bytes) && writer.Commit(sync);
}

int RemoveStaleTemporaries(const QString& folder, const std::function<bool(const QString& target)>& isOwnFile)
{
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // "notes.txt.aBcDeF" asks isOwnFile about "notes.txt", a bare name without its folder;
        // ".aBcDeF" has nothing before the dot and is kept.
        if (dot > 0 && IsTemporarySuffix(QStringView(name).mid(dot + 1)) && isOwnFile(name.left(dot)) &&
            QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}
