#pragma once
// The lock file a run killed while it held it leaves behind: Qt's own lines, naming a
// process that has ended.
#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QString>

inline bool LeaveKilledRunsLock(const QString& path)
{
    QByteArray lines;
    {
        QLockFile lock(path);
        QFile file(path);
        if (!lock.tryLock(0) || !file.open(QIODevice::ReadOnly))
            return false;
        lines = file.readAll();
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForFinished(10000))
        return false;
    QFile file(path);
    const QByteArray killed = QByteArray::number(ended.processId()) + lines.mid(lines.indexOf('\n'));
    return file.open(QIODevice::WriteOnly) && file.write(killed) == killed.size();
}
