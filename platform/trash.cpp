#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Qt 6.4 reports success when it cannot make the trash folder (a file where the folder
// belongs, a read-only data folder) and moves the file into "files/" under the current
// folder instead, where nobody would look for it. Such a move is taken back.
bool MoveToTrash(const QString& nativePath)
{
    QString inTrash;
    if (!QFile::moveToTrash(nativePath, &inTrash))
        return false;
    if (QDir::isAbsolutePath(inTrash))
        return true;
    const QFileInfo moved(inTrash);
    const QString movedPath = moved.absoluteFilePath();
    const QDir root(QDir::cleanPath(moved.absolutePath() + QStringLiteral("/..")));
    if (QDir().rename(movedPath, nativePath)) {
        QFile::remove(root.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
        for (const char* folder : {"files", "info"})
            root.rmdir(QLatin1String(folder));
    }
    return false;
}
