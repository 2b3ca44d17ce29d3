#pragma once
// One owner for the library of a program folder, whatever temporary folder each copy
// runs with. Two lock files live in the program folder itself: the library lock, held
// from before the library opens until the owner's last save is done, and the hand-off
// lock, held only while the owner's window takes the addresses later copies hand over.
// A copy that finds the library lock taken and the hand-off lock free meets an owner
// that is still starting or already closing: it must wait, not hand over.
//
// A lock file can be deleted under its owner, and a later copy would then lock a new
// one. The library is therefore also held by an flock on the program folder itself,
// which no deletion inside it releases; only the process's end or Release does.
#include <QLockFile>
#include <QString>

// Why a library no other copy holds still cannot be written.
enum class LibraryWriteBlock {
    kNone,
    kFolderReadOnly,  // the program folder refuses new files
    kDiskFull,        // the disk of the program folder has no room left
};

class LibraryLock {
public:
    // folder is the native path of the program folder.
    explicit LibraryLock(const QString& folder);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // True when this object now owns the library. A lock left by a process that no
    // longer runs is taken over.
    bool TryOwn();
    // After TryOwn failed: kNone while another copy holds the library. Otherwise no
    // other copy holds it, and this object keeps it from them all the same, but the
    // folder takes no lock file: the library may be read, never written.
    LibraryWriteBlock WriteBlock() const { return m_writeBlock; }
    // Why the folder would refuse a file now, looked at without writing one. Beside
    // another copy that holds the library, anything but kNone means no hand-off file
    // can reach that copy, however long this one waits.
    LibraryWriteBlock FolderWriteBlock() const;
    bool Owns() const { return m_library.isLocked(); }
    const QString& Folder() const { return m_folder; }
    // Owner: from now on later copies may hand their addresses over. Waits a little
    // for a copy that is only looking whether the lock is taken.
    bool TakeHandOffs();
    // Owner: the window is gone; later copies must wait for the library instead.
    void StopTakingHandOffs();
    // Releases both locks: the library is saved and closed.
    void Release();

    // Another copy: true while the library's owner takes addresses.
    bool OwnerTakesHandOffs() const;

private:
    bool LockFolder();
    void UnlockFolder();
    LibraryWriteBlock WhyNoLockFile() const;

    QString m_folder;
    int m_folderFd = -1;
    QString m_handOffPath;
    QLockFile m_library;
    QLockFile m_handOffs;
    LibraryWriteBlock m_writeBlock = LibraryWriteBlock::kNone;
};
