#pragma once
// What an import considers: the files below a list of folders, or a list of files
// and folders, whose extension is in the scanner's list. Listings are walked in the
// case-insensitive order Windows gives, so imports number and place items the same
// way on every system.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// States the import engine gives each entry.
inline constexpr int kScanSkip = 0;
inline constexpr int kScanNew = 1;
inline constexpr int kScanReplace = 2;

struct ScanEntry {
    std::string folder;  // ends in "\"
    std::string name;    // with its extension
    int64_t time = 0;    // last write, seconds since 1970
    int32_t size = 0;    // low 32 bits of the file size
    int state = kScanSkip;
    int type = 0;        // ImageTypeOfExtension of the name
    int recordIndex = -1;
};

// Called for the 1st, 201st, 401st ... folder visited with the count so far, 0 and
// the folder; false cancels the scan.
using ScanCallback = std::function<bool(int folderCount, int zero, const std::string& folder)>;

class ImportScanner {
public:
    ImportScanner();
    virtual ~ImportScanner();

    // Comma-separated, upper-case extensions without dots.
    void SetExtensionList(std::string list) { m_extensions = std::move(list); }
    const std::string& ExtensionList() const { return m_extensions; }

    // Both return the total size of what was found. Every folder part is scanned as
    // the folder it names, with or without its final "\".
    int64_t ScanFolderList(std::string_view text, const ScanCallback& callback);
    int64_t ScanPaths(const std::vector<std::string>& paths, const ScanCallback& callback);

    // Recursive; the folder ends in "\". False when cancelled or the folder cannot be listed.
    bool ScanFolder(const std::string& folder, const ScanCallback& callback);

    int Count() const { return int(m_entries.size()); }
    ScanEntry Entry(int index) const { return m_entries[size_t(index)]; }
    void SetEntry(int index, const ScanEntry& entry) { m_entries[size_t(index)] = entry; }

private:
    void Reset();
    void AddFile(const std::string& folder, const std::string& name, int64_t time, int64_t size);

    std::vector<ScanEntry> m_entries;
    std::unordered_set<std::string> m_seenPaths;  // one entry per file
    std::string m_extensions = "JPG";
    int m_folderCount = 0;
    bool m_cancelled = false;
    int64_t m_total = 0;
};

// 5 for ".JPG" and ".JPEG", 7 for the other picture extensions, else 0.
int ImageTypeOfExtension(std::string_view name);
// Whether the upper-cased extension of the name is one of the comma-separated
// entries of the list, compared exactly (entries are not trimmed).
bool MatchExtensionList(std::string_view name, std::string_view list);

struct ListedFile {
    std::string name;
    int64_t time = 0;  // last write, seconds since 1970
    int64_t size = 0;
};
struct FolderListing {
    std::vector<ListedFile> files;
    std::vector<std::string> folders;  // names only
};
// The files and sub-folders of a folder (stored form, ending in "\"), each sorted
// case-insensitively; false when the folder cannot be listed.
bool ListFolderSorted(const std::string& folder, FolderListing* listing);

// The files of one folder (no recursion) that are pictures or carry one of the other
// extensions (upper case, without dots), as folder + name; false when the folder
// cannot be listed.
bool ListFolderPictures(const std::string& folder, const std::vector<std::string>& otherExtensions,
                        std::vector<std::string>* paths);
