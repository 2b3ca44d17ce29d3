#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString Reason(const QString& path, int error)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + qt_error_string(error);
}

// The folder and its missing parents, each made with mode 0700 as the desktop's rules
// ask of the data folder and the trash; a folder that is there keeps its mode.
bool MakePrivateFolder(const QString& path, QString* why)
{
    QString at;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(at);
        struct stat info;
        if (::stat(name.constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            *why = Reason(at, ENOTDIR);
            return false;
        }
        // The creation mask may take bits away, never add any; chmod makes the mode exact.
        if (::mkdir(name.constData(), 0700) != 0 || ::chmod(name.constData(), 0700) != 0) {
            *why = Reason(at, errno);
            return false;
        }
    }
    return true;
}

// Qt makes the trash only inside a data folder that exists already, and finding none
// it takes the current folder for the trash. A new account has no "~/.local/share" yet.
bool MakeHomeTrash(const QString& data, QString* why)
{
    const QString trash = data + QStringLiteral("/Trash/");
    return MakePrivateFolder(trash + QStringLiteral("files"), why) && MakePrivateFolder(trash + QStringLiteral("info"), why);
}

}  // namespace

bool MoveToTrash(const QString& nativePath, QString* why)
{
    QString reason;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QDir::isAbsolutePath(data) && !MakeHomeTrash(data, &reason)) {
        if (why)
            *why = reason;
        return false;
    }
    QFile file(nativePath);
    if (!file.moveToTrash()) {
        if (why)
            *why = QDir::toNativeSeparators(nativePath) + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QString inTrash = file.fileName();
    if (QDir::isAbsolutePath(inTrash))
        return true;
    // Qt reports such a move as done, with the file moved into "files/" under the current
    // folder, where nobody would look for it. It is taken back.
    const QFileInfo moved(inTrash);
    const QString movedPath = moved.absoluteFilePath();
    const QDir root(QDir::cleanPath(moved.absolutePath() + QStringLiteral("/..")));
    if (QDir().rename(movedPath, nativePath)) {
        QFile::remove(root.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
        for (const char* folder : {"files", "info"})
            root.rmdir(QLatin1String(folder));
    }
    if (why)
        *why = Reason(data + QStringLiteral("/Trash"), ENOENT);
    return false;
}
