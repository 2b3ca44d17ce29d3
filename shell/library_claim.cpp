#include "shell/library_claim.h"

#include "common/export_list.h"
#include "platform/library_lock.h"
#include "platform/safe_file.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const int kLookPeriodMs = 50;

// The files the program rewrites whole in its folder carry its name. The hand-off
// file is left out: a later copy may be writing it while this one starts.
bool IsOwnFile(const QString& name)
{
    return name == QStringLiteral("Lorix.ini") ||
           (name.startsWith(QStringLiteral("lorix_")) && !name.startsWith(QStringLiteral("lorix_exp_")));
}

// Only the owner may clear what a killed run left half-written: no other copy
// writes those files while it owns the library.
LibraryClaimResult Owned(LibraryLock& lock, bool linesWaitInFile)
{
    RemoveStaleTemporaries(lock.Folder(), IsOwnFile);
    return {LibraryClaim::kOwner, linesWaitInFile};
}

}  // namespace

LibraryClaimResult ClaimLibrary(LibraryLock& lock, ExportList& handOff, const std::vector<std::string>& lines,
                                int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    bool handedOver = false;
    for (;;) {
        if (lock.TryOwn())
            return Owned(lock, handedOver);
        if (lock.WriteBlock() != LibraryWriteBlock::kNone)
            return {LibraryClaim::kReadOnly, false};
        if (!handedOver && lock.FolderWriteBlock() != LibraryWriteBlock::kNone)
            return {LibraryClaim::kUnreachable, false};
        const bool ownerTakes = lock.OwnerTakesHandOffs();
        if (ownerTakes && !handedOver) {
            if (lines.empty())
                return {LibraryClaim::kHandedOver, false};
            handedOver = handOff.HandOver(lines);
        }
        // Gone from the file means taken by the owner's window. Still there while the
        // owner no longer takes any means it closed first: this copy must become the
        // owner that opens them.
        if (handedOver && !handOff.Exists())
            return {LibraryClaim::kHandedOver, false};
        if (clock.elapsed() >= waitMs)
            return {ownerTakes && handedOver ? LibraryClaim::kHandedOver : LibraryClaim::kBusy, false};
        QThread::msleep(kLookPeriodMs);
    }
}
