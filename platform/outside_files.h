#pragma once
// The files of a folder another system filled, such as favourites brought over from
// Windows. Their names may be in any code page, where Qt reads every native name as
// UTF-8: a name that is none loses its letters and no longer opens the file. These
// walk and read such files by the bytes of their names.
#include <QByteArray>
#include <QString>

#include <vector>

struct OutsideFile {
    QByteArray path;   // the native path, byte for byte as the file system holds it
    QString relative;  // below the folder, each name as OutsideFileName reads it, "/" between
};

// Every regular file below the folder, hidden ones too, in byte order of their paths.
// Links to folders are not followed (one may lead back into its own tree), and FIFOs,
// sockets and devices are left out (their first read would block). False when the
// folder cannot be listed.
bool ListOutsideFiles(const QString& folder, std::vector<OutsideFile>* files);

// Copies the file to target with its modification time. A file at target is replaced
// only by a whole copy; false leaves it as it was.
bool CopyOutsideFile(const QByteArray& source, const QString& target);
