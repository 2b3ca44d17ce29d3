#pragma once
// Whole-file rewrites that never leave a half-written file behind: the bytes go to a
// temporary file in the same folder, which replaces the old file only when every write
// and the close succeeded. A failure leaves the old file exactly as it was.
#include <QSaveFile>
#include <QString>
#include <functional>
#include <string_view>

enum class FolderSync { kNo, kYes };

// Streams a big file. Nothing reaches the target name until Commit() succeeds; an
// object destroyed without a successful Commit() throws its temporary file away.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& nativePath);
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool IsOpen() const { return m_ok; }
    // Returns false once any write has failed; later writes are skipped.
    bool Write(std::string_view bytes);
    // Renames the temporary file over the target. kYes also flushes the folder entry,
    // for files whose loss after a power cut would lose the user's library.
    bool Commit(FolderSync sync = FolderSync::kNo);

private:
    QSaveFile m_file;
    bool m_ok;
};

bool WriteFileAtomically(const QString& nativePath, std::string_view bytes,
                         FolderSync sync = FolderSync::kNo);

// A whole-file rewrite killed between writing and renaming leaves its temporary file
// beside the target, named after it with "." and six random letters. Removes those
// of the folder (not of its sub-folders) whose target isOwnFile accepts, and returns
// how many. A suffix of lower-case letters only is a word a person chose ("backup"),
// not Qt's random mix, and is kept; so is every link.
int RemoveStaleTemporaries(const QString& folder, const std::function<bool(const QString& target)>& isOwnFile);
