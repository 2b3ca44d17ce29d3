#pragma once
// A file as a test saw it (size, time, bytes), to tell afterwards whether the program
// left it as it was.
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <string>

struct FileState {
    qint64 size = -1;
    QDateTime modified;
    QByteArray digest;
    bool operator==(const FileState&) const = default;
};

inline FileState StateOf(const QString& path)
{
    FileState state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    state.size = file.size();
    state.modified = QFileInfo(path).lastModified();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    state.digest = hash.result();
    return state;
}

// What differs between the file now and as it was, for a failure's message.
inline std::string Changes(const QString& path, const FileState& before)
{
    const FileState after = StateOf(path);
    return QFileInfo(path).fileName().toStdString() + ": size " + std::to_string(before.size) + " -> " +
           std::to_string(after.size) + ", modified " + before.modified.toString(Qt::ISODateWithMs).toStdString() +
           " -> " + after.modified.toString(Qt::ISODateWithMs).toStdString() +
           (before.digest == after.digest ? ", same bytes" : ", other bytes");
}
