#pragma once
// The files of a folder another system filled, such as favourites brought over from
// Windows. Their names may be in any code page, where Qt reads every native name as
// UTF-8: a name that is none loses its letters and no longer opens the file. These
// walk and read such files by the bytes of their names.
#include <QByteArray>
#include <QString>

#include <vector>

struct OutsideFile {
    // What stands at the path: only a regular file is copied; the others are listed so
    // that what is left out can be named.
    enum class Kind {
        kFile,
        kNoFile,            // a FIFO, socket or device, whose first read would block
        kLinkToNothing,
        kLinkToFolder,      // not followed: one may lead back into its own tree
        kUnreadableFolder,  // a folder below that cannot be listed
    };
    QByteArray path;   // the native path, byte for byte as the file system holds it
    QString relative;  // below the folder, each name as OutsideFileName reads it, "/" between
    Kind kind = Kind::kFile;
};

// Everything below the folder but the folders themselves, hidden entries too, in byte
// order of their paths. False when the folder itself cannot be listed.
bool ListOutsideFiles(const QString& folder, std::vector<OutsideFile>* files);

// Copies the file to target with its modification time. A file at target is replaced
// only by a whole copy; false leaves it as it was.
bool CopyOutsideFile(const QByteArray& source, const QString& target);
