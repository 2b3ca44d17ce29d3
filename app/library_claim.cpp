#include "app/library_claim.h"

#include "app/export_list.h"
#include "platform/library_lock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const int kLookPeriodMs = 50;

}  // namespace

LibraryClaimResult ClaimLibrary(LibraryLock& lock, ExportList& handOff, const std::vector<std::string>& lines,
                                int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    bool handedOver = false;
    for (;;) {
        if (lock.TryOwn())
            return {LibraryClaim::kOwner, handedOver};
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
