#pragma once
// How a starting copy comes to the library of its program folder. It owns the library,
// or hands its addresses to the owner whose window takes them, or, while the owner is
// still starting or already closing, waits for the library; it never opens a library
// another copy holds, and it never leaves its addresses where no window will open them.
// A folder no copy can write is no other copy's doing: the claim says so at once. Nor
// can such a folder carry addresses to a copy that holds the library: the claim says
// that at once too, rather than wait for a hand-off that cannot happen.
#include <string>
#include <vector>

class ExportList;
class LibraryLock;

enum class LibraryClaim {
    kOwner,       // this copy owns the library now
    kHandedOver,  // the owner takes the addresses (or there were none to give)
    kBusy,        // the library stayed taken for the whole wait
    kReadOnly,    // no other copy holds the library, but the folder cannot be written
    kUnreachable, // another copy holds the library, and the folder takes no hand-off file
};

struct LibraryClaimResult {
    LibraryClaim claim = LibraryClaim::kBusy;
    // kOwner: the addresses already wait in the hand-off file (an owner closed after
    // they were handed over), so this copy's window opens them from there.
    bool linesWaitInFile = false;
};

// lines are the addresses as HandOverLines makes them; waitMs bounds the wait for a
// closing owner.
LibraryClaimResult ClaimLibrary(LibraryLock& lock, ExportList& handOff, const std::vector<std::string>& lines,
                                int waitMs);
