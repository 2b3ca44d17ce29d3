#pragma once
// The decisions behind the commands that change the user's folders and files: which
// names a folder may take, which items a delete may touch, and where each file of a
// copy or move may go. Plain logic on stored paths (CP932, "\" separated), so every
// rule can be tried without a window or a disk.
#include <set>
#include <string>
#include <vector>

// A folder or playlist name typed by the user, in CP932: not empty, not "." or "..",
// no separator, no control character, and only characters CP932 can hold.
bool IsAcceptableFolderName(const std::string& name);

// Whether path lies inside folder (a folder path ending in "\"), compared without regard
// to case; the folder itself is not inside itself, and ".." steps are never inside.
bool IsInsidePath(const std::string& path, const std::string& folder);

// The indices to erase, highest first, each once: erasing one never moves another.
std::vector<int> DeletionOrder(std::vector<int> selection);

// The longest library-relative path an item may have after a move.
inline constexpr size_t kMaxRelativePathBytes = 254;

// One run of a copy or move into one folder. Remembers the targets it has written so
// that two sources of one name never replace each other within the run.
class TransferRun {
public:
    enum class Step {
        Go,          // the target is free or may be replaced
        SameFolder,  // the source already lies in the destination: nothing to do
        Collision,   // an earlier item of this run wrote this target
        TooLong,     // the moved item's relative path would not fit
    };

    // destination and library end in "\"; library is the folder relative paths start from.
    TransferRun(std::string destination, std::string library);

    // The target of a source file and whether it may be written.
    Step Check(const std::string& source, std::string* target, bool move) const;
    void Written(const std::string& target);

private:
    std::string m_destination;
    std::string m_library;
    std::set<std::string> m_written;  // upper case
};
