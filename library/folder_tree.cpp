#include "library/folder_tree.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr size_t kInitialNodeRoom = 1024;
constexpr size_t kInitialListRoom = 64;
constexpr QDir::Filters kFolderFilter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// The system's own folders on a library drive; other spellings are user folders.
bool IsSystemFolderName(const QString& name)
{
    return name == QLatin1String("RECYCLER") || name == QLatin1String("System Volume Information");
}

bool CanList(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable();
}

// Whether the listing with kFolderFilter shows the entry: everything but a file or a
// link to one. The entry's type from the folder itself settles it without a stat, so a
// folder of thousands of files costs one read of the folder.
bool ListedAsFolder(int folder, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return false;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return true;
    struct stat info;
    if (::fstatat(folder, entry.d_name, &info, 0) == 0)
        return !S_ISREG(info.st_mode);
    // A link whose target is gone is listed; a name removed since the read is not.
    return ::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Windows lists a folder in case-insensitive order; the tree keeps that order here.
bool ListsBefore(const std::string& a, const std::string& b)
{
    const int order = SjisCompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

FolderTree::FolderTree()
{
    m_nodes.reserve(kInitialNodeRoom);
}

bool FolderTree::GetNode(int index, FolderNode& node) const
{
    if (!InRange(index))
        return false;
    node = m_nodes[size_t(index)];
    return true;
}

bool FolderTree::SetNode(int index, const FolderNode& node)
{
    if (!InRange(index))
        return false;
    m_nodes[size_t(index)] = node;
    return true;
}

// Answers as ListSubFolders lists, but stops at the first folder and reads no entry's
// details the folder already tells: start-up asks this of every folder the pane shows.
bool FolderTree::HasSubFolders(const std::string& path)
{
    const QString folder = NativePath(path);
    if (!CanList(folder))
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!listing)
        return false;
    const int fd = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (ListedAsFolder(fd, *entry) && !IsSystemFolderName(QFile::decodeName(entry->d_name)))
            return true;
    }
    return false;
}

bool FolderTree::ListSubFolders(const std::string& path, std::vector<std::string>& folders)
{
    folders.clear();
    folders.reserve(kInitialListRoom);
    const QString folder = NativePath(path);
    if (!CanList(folder))
        return false;
    std::vector<std::string> names;
    for (QDirIterator it(folder, kFolderFilter); it.hasNext();) {
        it.next();
        if (!IsSystemFolderName(it.fileName()))
            names.push_back(FileNameToCp932(it.fileName()));
    }
    std::sort(names.begin(), names.end(), ListsBefore);
    for (const std::string& each : names)
        folders.push_back(path + each + "\\");
    return true;
}

bool FolderTree::AddRootNode(const std::string& path)
{
    FolderNode root;
    root.path = path;
    root.kind = kRootFolderKind;
    root.hasSubFolders = HasSubFolders(path) ? 1 : 0;
    m_nodes.push_back(std::move(root));
    for (FolderNode& node : m_nodes)
        node.mark = 0;
    return true;
}

bool FolderTree::ExpandNode(int index)
{
    if (!InRange(index) || !m_nodes[size_t(index)].children.empty())
        return false;
    std::vector<std::string> folders;
    if (!ListSubFolders(m_nodes[size_t(index)].path, folders) || folders.empty())
        return false;
    const int added = int(folders.size());
    ShiftIndicesAbove(index, added);
    const int kind = m_nodes[size_t(index)].kind;
    std::vector<FolderNode> opened(folders.size());
    std::vector<int> children;
    for (int k = 0; k < added; ++k) {
        opened[size_t(k)].path = std::move(folders[size_t(k)]);
        opened[size_t(k)].kind = kind;
        opened[size_t(k)].parent = index;
        opened[size_t(k)].hasSubFolders = HasSubFolders(opened[size_t(k)].path) ? 1 : 0;
        children.push_back(index + 1 + k);
    }
    m_nodes.insert(m_nodes.begin() + index + 1, std::make_move_iterator(opened.begin()),
                   std::make_move_iterator(opened.end()));
    m_nodes[size_t(index)].children = std::move(children);
    m_nodes[size_t(index)].hasSubFolders = 1;
    return true;
}

// The open descendants of a node follow it without a gap, and each of their paths
// begins with the node's own.
int FolderTree::CountRunBelow(int index) const
{
    const std::string& prefix = m_nodes[size_t(index)].path;
    int end = index + 1;
    while (end < NodeCount() && m_nodes[size_t(end)].path.compare(0, prefix.size(), prefix) == 0)
        ++end;
    return end - index - 1;
}

bool FolderTree::CollapseNode(int index)
{
    if (!InRange(index) || m_nodes[size_t(index)].children.empty() || index == NodeCount() - 1)
        return false;
    const int removed = CountRunBelow(index);
    if (removed == 0)
        return false;
    m_nodes.erase(m_nodes.begin() + index + 1, m_nodes.begin() + index + 1 + removed);
    m_nodes[size_t(index)].children.clear();
    ShiftIndicesAbove(index, -removed);
    return true;
}

// Renumbers the links that point past the node: delta nodes are inserted right after
// it (positive) or were removed from there (negative).
void FolderTree::ShiftIndicesAbove(int index, int delta)
{
    for (FolderNode& node : m_nodes) {
        if (node.parent > index)
            node.parent += delta;
        for (int& child : node.children)
            if (child > index)
                child += delta;
    }
}

int FolderTree::FindNode(const std::string& path) const
{
    for (int i = 0; i < NodeCount(); ++i)
        if (m_nodes[size_t(i)].path == path)
            return i;
    return -1;
}

int FolderTree::ExpandToPath(const std::string& path)
{
    const std::vector<std::string> parts = SplitString(path, "\\");
    if (parts.empty())
        return -1;
    std::string prefix;
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        prefix += parts[k] + "\\";
        const int node = FindNode(prefix);
        if (node >= 0)
            ExpandNode(node);
    }
    const int found = FindNode(prefix);
    if (found >= 0)
        MarkAncestors(found);
    return found;
}

bool FolderTree::MarkAncestors(int index)
{
    if (!InRange(index))
        return false;
    for (FolderNode& node : m_nodes)
        node.mark = 0;
    // SetNode takes any parent link; a broken one must neither loop nor leave the list.
    for (int i = index, steps = 0; InRange(i) && steps < NodeCount(); i = m_nodes[size_t(i)].parent, ++steps)
        m_nodes[size_t(i)].mark = 1;
    return true;
}

int FolderTree::Reload(int keep)
{
    const std::string kept = InRange(keep) ? m_nodes[size_t(keep)].path : std::string();
    std::vector<std::string> roots;
    std::set<std::string> open;
    std::string marked;
    for (const FolderNode& node : m_nodes) {
        if (node.parent < 0)
            roots.push_back(node.path);
        if (!node.children.empty())
            open.insert(node.path);
        // The marks run from the root down, so the longest marked path is where they end.
        if (node.mark && node.path.size() > marked.size())
            marked = node.path;
    }
    m_nodes.clear();
    for (const std::string& root : roots)
        AddRootNode(root);
    for (int i = 0; i < NodeCount(); ++i)
        if (open.count(m_nodes[size_t(i)].path))
            ExpandNode(i);
    if (!marked.empty())
        MarkAncestors(FindNode(marked));
    return kept.empty() ? -1 : FindNode(kept);
}
