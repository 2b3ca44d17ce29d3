#pragma once
// A fresh, empty program folder for one test: LORIX_PROGRAM_DIR points at it
// while the object lives, so everything the program keeps beside its executable
// lands here instead.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    // Native path of the folder, without a trailing slash.
    QString Path() const { return m_dir.path(); }
    // Native path of a file inside the folder.
    QString File(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
