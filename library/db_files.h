#pragma once
// The file layer under the picture database. Every file operation of the database
// goes through one DbFiles object, so a test can put a failing one in its place and
// check that a failed write, rename or commit leaves the library whole.
// Paths are stored paths (CP932, "\"); the layer turns them into native ones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The piece the database reads its large files in, through one buffer per file. Small
// enough that the buffer stays in the cache and comes from memory the process already
// has: a fresh buffer of a megabyte per file cost a large library's opening more in
// page faults than the reading itself.
inline constexpr size_t kDbReadPiece = size_t(64) << 10;

// An open file. Reads and writes report the bytes they moved, so callers can
// tell a short transfer from a whole one.
class DbFile {
public:
    virtual ~DbFile() = default;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Size() const = 0;
    virtual int64_t Read(void* buffer, int64_t length) = 0;
    virtual int64_t Write(const void* buffer, int64_t length) = 0;
    // Pushes buffered bytes to the operating system; false on a write error.
    virtual bool Flush() = 0;
    // Flushes and makes the bytes durable without closing the file.
    virtual bool Sync() = 0;
    // Cuts the file to the given size: gives back what a failed append left.
    virtual bool Truncate(int64_t size) = 0;
    // The last failed write or flush failed for want of space.
    virtual bool DiskFull() const = 0;
    // Finishes the file: a whole-file replacement is synced and renamed over its
    // target; a plain file is flushed, synced and closed. False when any of that failed.
    virtual bool Commit() = 0;
};

// Answers a run of existence checks, each as DbFiles::Exists would.
class DbExistenceProbe {
public:
    virtual ~DbExistenceProbe() = default;
    virtual bool Exists(const std::string& path) = 0;
};

// What a folder's file system still gives this process, and the unit it allocates in.
struct DbSpace {
    int64_t free = -1;  // unknown
    int64_t block = 4096;
};

class DbFiles {
public:
    virtual ~DbFiles() = default;
    virtual std::unique_ptr<DbFile> OpenForReading(const std::string& path);
    // An existing file, for reading and writing in place.
    virtual std::unique_ptr<DbFile> OpenForUpdate(const std::string& path);
    // A new or truncated file written in place (the compaction's new data file).
    virtual std::unique_ptr<DbFile> CreateFile(const std::string& path);
    // A whole-file rewrite: the bytes go to a temporary file beside the target,
    // which replaces the target only at a successful Commit. Dropping the object
    // without Commit leaves the old file as it was.
    virtual std::unique_ptr<DbFile> BeginReplace(const std::string& path);
    virtual bool Exists(const std::string& path);
    // For the check for vanished files, which asks about every item of the library,
    // mostly several in a row from one folder. expectedChecks is how many questions
    // the run will ask at most (0 when unknown): a large run may read a folder's
    // listing at its first question instead of looking each name up.
    virtual std::unique_ptr<DbExistenceProbe> BeginExistenceChecks(int64_t expectedChecks = 0);
    // The same questions asked all at once: whether folder + names[i] exists, one
    // byte each (1 when it does), as Exists would answer. The names of a large library
    // are mostly grouped by folder; the native layer shares such a run among a few
    // threads, so a close on a busy machine waits less for its turn on a processor.
    virtual std::vector<uint8_t> ExistenceOf(const std::string& folder, const std::vector<std::string_view>& names);
    virtual int64_t FileSize(const std::string& path);  // -1 when missing
    virtual bool Remove(const std::string& path);
    // Fails when the target exists.
    virtual bool Rename(const std::string& from, const std::string& to);
    // Puts the file in the target's place in one step, whether or not the target exists.
    virtual bool Replace(const std::string& from, const std::string& to);
    virtual DbSpace SpaceOf(const std::string& folder);
    // Makes the renames and replacements inside a folder durable.
    virtual bool SyncFolder(const std::string& folder);
};

// The layer every database uses unless a test has installed another.
DbFiles& DefaultDbFiles();
