#include "library/file_scanner.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The walk calls back every this many folders, so a deep tree stays cancellable
// without a status update per folder.
constexpr int kCallbackFolderStep = 200;

bool NoCaseLess(const std::string& a, const std::string& b)
{
    return SjisCompareNoCase(a, b) < 0;
}

// Names that differ in upper and lower case alone come in the order of their bytes, so
// that every walk of a folder meets them in one order, whatever order the folder lists.
bool ListingLess(const std::string& a, const std::string& b)
{
    const int order = SjisCompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

// The part after the last "." of the name; false when it has none.
bool ExtensionOf(std::string_view name, std::string* extension)
{
    int dot = FindLastByteMbcs(name, '.');
    if (dot < 0)
        return false;
    *extension = std::string(name.substr(size_t(dot) + 1));
    return true;
}

bool IsInList(const std::string& upperExtension, std::string_view list)
{
    for (const std::string& entry : SplitString(list, ","))
        if (entry == upperExtension)
            return true;
    return false;
}

int64_t SecondsOf(const QFileInfo& info)
{
    return info.lastModified().toSecsSinceEpoch();
}

}  // namespace

int ImageTypeOfExtension(std::string_view name)
{
    std::string extension;
    if (!ExtensionOf(name, &extension))
        return 0;
    extension = SjisToUpper(extension);
    if (extension == "JPG" || extension == "JPEG")
        return 5;
    static const char* const kOthers[] = {"TIF", "TIFF", "BMP", "GIF", "ICO", "CUR", "PCX", "PNG", "TGA", "WBMP",
                                          "WMF", "JP2", "JPC", "J2K", "PGX", "PNM", "PPM", "PGM", "PBM", "RAS"};
    for (const char* other : kOthers)
        if (extension == other)
            return 7;
    return 0;
}

bool MatchExtensionList(std::string_view name, std::string_view list)
{
    std::string extension;
    if (name.empty() || list.empty() || !ExtensionOf(SjisToUpper(name), &extension))
        return false;
    return IsInList(extension, list);
}

bool ListFolderSorted(const std::string& folder, FolderListing* listing)
{
    *listing = FolderListing();
    QDir dir(NativePath(folder));
    if (folder.empty() || !dir.exists() || !dir.isReadable())
        return false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : entries) {
        std::string name = FileNameToCp932(info.fileName());
        if (info.isDir()) {
            // A linked folder can lead back into its own tree; the walk would never end.
            if (!info.isSymLink())
                listing->folders.push_back(std::move(name));
        } else if (info.isFile()) {
            // A FIFO, socket or device named like a shortcut would block the first read.
            listing->files.push_back({std::move(name), SecondsOf(info), info.size()});
        }
    }
    std::sort(listing->folders.begin(), listing->folders.end(), ListingLess);
    std::sort(listing->files.begin(), listing->files.end(),
              [](const ListedFile& a, const ListedFile& b) { return ListingLess(a.name, b.name); });
    return true;
}

bool ListFolderPictures(const std::string& folder, const std::vector<std::string>& otherExtensions,
                        std::vector<std::string>* paths)
{
    FolderListing listing;
    if (!ListFolderSorted(folder, &listing))
        return false;
    for (const ListedFile& file : listing.files) {
        std::string extension;
        bool other = ExtensionOf(file.name, &extension)
                     && std::find(otherExtensions.begin(), otherExtensions.end(), SjisToUpper(extension))
                            != otherExtensions.end();
        if (GetImageTypeFromExt(file.name) != 0 || other)
            paths->push_back(folder + file.name);
    }
    return true;
}

ImportScanner::ImportScanner() = default;
ImportScanner::~ImportScanner() = default;

// Scans never nest, so the count, the cancel flag and the total live with the
// scanner and start again with each scan.
void ImportScanner::Reset()
{
    m_entries.clear();
    m_seenPaths.clear();
    m_folderCount = 0;
    m_cancelled = false;
    m_total = 0;
}

int64_t ImportScanner::ScanFolderList(std::string_view text, const ScanCallback& callback)
{
    Reset();
    for (std::string folder : SplitString(TrimAsciiSpace(text), ",")) {
        // An empty part would list the current folder; a part without its final "\"
        // would list the names in its parent that begin with it.
        if (folder.empty())
            continue;
        AppendBackslash(folder);
        ScanFolder(folder, callback);
    }
    return m_total;
}

int64_t ImportScanner::ScanPaths(const std::vector<std::string>& paths, const ScanCallback& callback)
{
    Reset();
    for (const std::string& path : paths) {
        if (path.empty())
            continue;
        QFileInfo info(NativePath(path));
        if (!info.exists())
            continue;
        if (info.isDir()) {
            std::string folder = path;
            AppendBackslash(folder);
            ScanFolder(folder, callback);
            continue;
        }
        PathParts parts = SplitPath(path);
        std::string name = parts.name + parts.ext;
        if (info.isFile() && MatchExtensionList(name, m_extensions))
            AddFile(parts.folder, name, SecondsOf(info), info.size());
    }
    return m_total;
}

bool ImportScanner::ScanFolder(const std::string& folder, const ScanCallback& callback)
{
    if (m_cancelled)
        return false;
    if (m_folderCount % kCallbackFolderStep == 0 && callback && !callback(m_folderCount, 0, folder)) {
        m_cancelled = true;
        return false;
    }
    ++m_folderCount;
    FolderListing listing;
    if (!ListFolderSorted(folder, &listing))
        return false;
    // Windows lists a folder's files and sub-folders in one name order; the walk goes
    // down into each sub-folder where its name comes.
    auto file = listing.files.begin();
    auto takeFilesBefore = [&](const std::string* limit) {
        for (; file != listing.files.end() && (!limit || NoCaseLess(file->name, *limit)); ++file) {
            if (MatchExtensionList(file->name, m_extensions))
                AddFile(folder, file->name, file->time, file->size);
        }
    };
    for (const std::string& sub : listing.folders) {
        takeFilesBefore(&sub);
        if (sub != "PREVIEW")
            ScanFolder(folder + sub + "\\", callback);
    }
    takeFilesBefore(nullptr);
    return true;
}

// A file reached twice (listed on its own and inside its folder) is one item. Names
// that differ in upper and lower case alone are two files here, and both are found:
// the import decides which the library holds and names the other.
void ImportScanner::AddFile(const std::string& folder, const std::string& name, int64_t time, int64_t size)
{
    if (!m_seenPaths.insert(folder + name).second)
        return;
    ScanEntry entry;
    entry.folder = folder;
    entry.name = name;
    entry.time = time;
    entry.size = int32_t(uint32_t(uint64_t(size)));
    entry.type = ImageTypeOfExtension(name);
    m_total += uint32_t(entry.size);
    m_entries.push_back(std::move(entry));
}
