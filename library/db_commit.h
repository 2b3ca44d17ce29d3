#pragma once
// Several files of the library replaced as one unit. Each new file is written and
// synced under its staging name; then a small commit record naming them all is put
// in place atomically, and only after that are the staged files renamed over their
// targets. A run killed before the record leaves the old files (the staged ones are
// thrown away at the next start); killed after it, the next start finishes the
// renames. Either way the index, the data file and the side files stay one library.
//
// Staging names are fixed, so a unit may only stage once no earlier record stands:
// its files would otherwise take the places of the ones that record lists. The record
// names each staged file with its size and checksum, and only a file that still has
// them is installed.
//
// Every unit also leaves the written record (kWrittenFileName), one of its own files:
// the size and checksum of each file a unit was given whole, carried over from unit to
// unit for the files a unit leaves alone. A start holds the files against it, since a
// file cut at a line end, with lines swapped or gone passes every check of its own.
// The data file is not in it: carriers are appended and rewritten in place, outside
// any unit, and the index's checks of its carriers stand for it.
#include "library/db_files.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DbCommit {
public:
    DbCommit(DbFiles& files, std::string folder) : m_files(files), m_folder(std::move(folder)) {}
    DbCommit(const DbCommit&) = delete;
    DbCommit& operator=(const DbCommit&) = delete;
    // Whatever was staged and not committed is thrown away.
    ~DbCommit();

    // A new version of the named file of the folder, to be written whole. Null when
    // the file cannot be created or an earlier unit could not be finished.
    std::unique_ptr<DbFile> Stage(const char* name);
    // Stages the bytes, checked and synced; false when any of that failed. A file
    // that already holds exactly these bytes is left alone.
    bool Stage(const char* name, std::string_view bytes);
    // Lists the file as it stands in the written record this unit leaves, without
    // rewriting it: a start that found no record vouches so for files that passed
    // their own checks. False when the file cannot be read.
    bool Vouch(const char* name);
    // A staged write failed for want of space.
    bool DiskFull() const { return m_diskFull; }
    // The staging path of a file, for the work that writes it through Stage.
    std::string StagedPath(const char* name) const;
    // Puts every staged file in place. False when the unit could not be committed;
    // then nothing was replaced. After the record is written, the unit counts as
    // committed even if a rename failed: the unit that follows, or the next start,
    // finishes it.
    bool Commit();

    // Every file a unit may replace: together they are the stored library.
    static std::span<const char* const> UnitFiles();

    // Run once at every start, before anything creates missing files: finishes a
    // committed unit, throws away the staging of an unfinished one.
    static void Recover(DbFiles& files, const std::string& folder);
    // The files the written record lists that are gone or no longer hold what the last
    // unit left in them. False when there is no record to go by (a library of an
    // earlier version, or a unit still to be finished): then nothing is known.
    static bool ChangedSinceWritten(DbFiles& files, const std::string& folder, std::vector<std::string>& changed);

    // Notes the CSV backup at backupPath as listing what the files the written record
    // vouches for hold: called once it was written after the last unit. Written only
    // when it would differ.
    static void NoteBackup(DbFiles& files, const std::string& folder, const std::string& backupPath);
    // The CSV backup is the one noted, and no unit has committed since: only then does
    // it hold what the library last committed, not an older state of it.
    static bool BackupInStep(DbFiles& files, const std::string& folder, const std::string& backupPath);

private:
    struct Staged {
        std::string name;
        // Known when the bytes were staged whole; a streamed file is measured at Commit.
        bool measured = false;
        int64_t size = 0;
        uint32_t checksum = 0;
    };

    bool Begin();
    bool Holds(const std::string& path, std::string_view bytes);
    bool Measure(Staged& staged);
    std::string RecordText();
    std::string WrittenText();

    DbFiles& m_files;
    std::string m_folder;
    std::vector<Staged> m_staged;
    // Every file this unit was given whole, staged or found holding its bytes already.
    std::vector<Staged> m_written;
    bool m_begun = false;
    bool m_mayStage = false;
    bool m_committed = false;
    bool m_diskFull = false;
};
