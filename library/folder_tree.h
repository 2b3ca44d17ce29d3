#pragma once
// The folder pane's model: the library folder and the sub-folders the user has opened,
// one flat list of nodes in display order. Opening a node inserts its sub-folders right
// after it, closing it removes everything below it. Playlists are folders too; the
// pane tells them apart, the tree holds them like any other folder.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kRootFolderKind = 5;

struct FolderNode {
    std::string path;  // stored form, ending in "\"
    // The root's kind, or the kind of the node a sub-folder was opened from.
    int kind = 0;
    int parent = -1;
    // 1 when the folder holds a sub-folder the tree lists; always 1 once opened.
    int hasSubFolders = 0;
    // On the way from the current folder up to the root.
    uint8_t mark = 0;
    // Label width in pixels as the pane last measured it; 0 until then.
    int labelWidth = 0;
    // Direct children in display order; empty while the node is closed.
    std::vector<int> children;
};

class FolderTree {
public:
    FolderTree();
    virtual ~FolderTree() = default;

    int NodeCount() const { return int(m_nodes.size()); }
    bool GetNode(int index, FolderNode& node) const;
    bool SetNode(int index, const FolderNode& node);

    bool AddRootNode(const std::string& path);
    // False when the node is already open, out of range, or holds no sub-folder.
    bool ExpandNode(int index);
    bool CollapseNode(int index);
    // Opens every node on the way to the path and returns the node of its folder
    // (the parent folder when the path does not end in "\"); -1 when the tree holds none.
    int ExpandToPath(const std::string& path);
    bool MarkAncestors(int index);
    // Lists the folders again as the disk holds them now: every folder that was open and
    // is still there stays open, and the way to the marked folder stays marked. Returns
    // the node the folder of the node given has now; -1 when it is gone.
    int Reload(int keep);

    // Sub-folders as the tree lists them: sorted without regard to ASCII case, the
    // system folders "RECYCLER" and "System Volume Information" left out. A folder
    // that cannot be listed has none.
    static bool HasSubFolders(const std::string& path);
    static bool ListSubFolders(const std::string& path, std::vector<std::string>& folders);

private:
    bool InRange(int index) const { return index >= 0 && index < NodeCount(); }
    int FindNode(const std::string& path) const;
    int CountRunBelow(int index) const;
    void ShiftIndicesAbove(int index, int delta);

    std::vector<FolderNode> m_nodes;
};
