/*
 * Runs FolderTree over real folders in a temporary directory and checks the list of nodes it
 * keeps. A node's number is its place in that list, and the folders below an open node follow it
 * directly, so opening, closing or reloading a node shifts the numbers of those after it. Parent
 * and child links are such numbers too and have to move along, which is what the tests compare
 * through Paths(), Parents() and Marked(). The root must be added and opened before there are
 * other nodes to ask about, and a number used in a test holds only until the next such change.
 */
#include "library/folder_tree.h"

#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A library folder holding A (with x\deep and y), b and c, plus a file beside them.
class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"A/x/deep", "A/y", "b", "c"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        MakeFile("note.txt");
        // The final "\" belongs to the root: Paths() cuts this many characters off, so the root
        // shows as "" and the others start with their own name.
        root = StoredPath(m_dir.path()) + "\\";
    }

    void MakeFolder(const char* name) { ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromUtf8(name))); }
    void MakeFile(const char* name)
    {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value; for a bad
    // index the test goes on with a default node.
    FolderNode Node(int index) const
    {
        FolderNode node;
        EXPECT_TRUE(tree.GetNode(index, node)) << index;
        return node;
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < tree.NodeCount(); ++i)
            paths.push_back(Node(i).path.substr(root.size()));
        return paths;
    }
    std::vector<int> Parents() const
    {
        std::vector<int> parents;
        for (int i = 0; i < tree.NodeCount(); ++i)
            parents.push_back(Node(i).parent);
        return parents;
    }
    // The numbers of the marked nodes, in rising order.
    std::vector<int> Marked() const
    {
        std::vector<int> marked;
        for (int i = 0; i < tree.NodeCount(); ++i)
            if (Node(i).mark)
                marked.push_back(i);
        return marked;
    }
    // Adding the root gives one closed node; opening it lists the folders. Afterwards 0 is the
    // root, 1 is A, 2 is b and 3 is c, the numbers the tests start from.
    void OpenRoot()
    {
        ASSERT_TRUE(tree.AddRootNode(root));
        ASSERT_TRUE(tree.ExpandNode(0));
    }

    QTemporaryDir m_dir;
    std::string root;
    FolderTree tree;
};

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

TEST_F(FolderTreeTest, OpeningTheRootListsItsFoldersInCaseInsensitiveOrder)
{
    OpenRoot();

    EXPECT_EQ(Paths(), (Strings{"", "A\\", "b\\", "c\\"}));
    EXPECT_EQ(Parents(), (Ints{-1, 0, 0, 0}));
    EXPECT_EQ(Node(0).children, (Ints{1, 2, 3}));
    EXPECT_EQ(Node(0).hasSubFolders, 1);
    // Whether a folder has sub-folders is known before it is opened: A holds x and y, b holds
    // nothing.
    EXPECT_EQ(Node(1).hasSubFolders, 1);
    EXPECT_EQ(Node(2).hasSubFolders, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Node(i).kind, kRootFolderKind) << i;
}

TEST_F(FolderTreeTest, OpeningANodeInsertsItsChildrenAndRenumbersTheRest)
{
    OpenRoot();
    ASSERT_TRUE(tree.ExpandNode(1));

    // A's folders take places 2 and 3, so b moves from 2 to 4 and c from 3 to 5, and the root's
    // child list must name the new places.
    EXPECT_EQ(Paths(), (Strings{"", "A\\", "A\\x\\", "A\\y\\", "b\\", "c\\"}));
    EXPECT_EQ(Parents(), (Ints{-1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(Node(0).children, (Ints{1, 4, 5}));
    EXPECT_EQ(Node(1).children, (Ints{2, 3}));
    EXPECT_FALSE(tree.ExpandNode(1)) << "an open node stays as it is";
}

TEST_F(FolderTreeTest, ClosingANodeRestoresTheNumberingBeforeItWasOpened)
{
    OpenRoot();
    ASSERT_TRUE(tree.ExpandNode(1));
    ASSERT_TRUE(tree.ExpandNode(2));  // A\x, so the run below A is two levels deep

    // The list is now root, A, A\x, A\x\deep, A\y, b, c. Closing A has to remove nodes 2 to 4, not
    // just its two direct children, and bring b from 5 back to 2 and c from 6 back to 3.
    ASSERT_TRUE(tree.CollapseNode(1));

    EXPECT_EQ(Paths(), (Strings{"", "A\\", "b\\", "c\\"}));
    EXPECT_EQ(Parents(), (Ints{-1, 0, 0, 0}));
    EXPECT_EQ(Node(0).children, (Ints{1, 2, 3}));
    EXPECT_TRUE(Node(1).children.empty());
    EXPECT_FALSE(tree.CollapseNode(1)) << "a closed node";
    EXPECT_FALSE(tree.CollapseNode(3)) << "the last node";
}

// Folders made and removed behind the tree's back: the open ones stay open with what
// the disk holds now, and the selected and marked folder keep their place.
TEST_F(FolderTreeTest, ReloadingListsTheDiskAsItIsNowAndKeepsWhatWasOpen)
{
    OpenRoot();
    ASSERT_TRUE(tree.ExpandNode(1));     // A
    ASSERT_TRUE(tree.ExpandNode(2));     // A\x
    // With A and A\x open, b is node 5. This marks b and the root, but not A, which is not on its
    // way up.
    ASSERT_TRUE(tree.MarkAncestors(5));  // b
    MakeFolder("A/a0");
    MakeFolder("b/inner");
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("c"))).removeRecursively());

    // Reload takes the number of the selected node and returns its new one: a0 is inserted ahead
    // of b, which moves from 5 to 6.
    EXPECT_EQ(tree.Reload(5), 6);
    EXPECT_EQ(Paths(), (Strings{"", "A\\", "A\\a0\\", "A\\x\\", "A\\x\\deep\\", "A\\y\\", "b\\"}));
    EXPECT_EQ(Parents(), (Ints{-1, 0, 1, 1, 3, 1, 0}));
    EXPECT_EQ(Node(1).children, (Ints{2, 3, 5}));
    EXPECT_EQ(Node(2).hasSubFolders, 0);
    // b was closed and stays closed, so its new folder is not listed and shows only in this flag.
    EXPECT_EQ(Node(6).hasSubFolders, 1);
    EXPECT_EQ(Marked(), (Ints{0, 6}));

    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("A/y"))).removeRecursively());
    // Number 5 now means A\y, the folder just removed, so there is no node left to return.
    EXPECT_EQ(tree.Reload(5), -1);
    EXPECT_EQ(Paths(), (Strings{"", "A\\", "A\\a0\\", "A\\x\\", "A\\x\\deep\\", "b\\"}));
}

TEST_F(FolderTreeTest, AFolderOfFilesOnlyDoesNotOpen)
{
    OpenRoot();
    MakeFile("b/picture.url");

    // A folder without sub-folders refuses to open, and the file in it does not become a node.
    EXPECT_FALSE(tree.ExpandNode(2));
    EXPECT_EQ(tree.NodeCount(), 4);
    EXPECT_TRUE(Node(2).children.empty());
}

// Whether a folder shows the opening mark depends on what kind of entry it holds. The
// answers follow the folder listing: anything but a file (or a link to one) counts,
// even a link whose target is gone, a pipe, or a hidden folder.
TEST(FolderTreeHasSubFolders, AnswersForEachKindOfEntry)
{
    using Fill = std::function<bool(const QDir&)>;
    // Each helper returns an action that runs later, on the folder of its case. It copies only the
    // pointers, which is enough because the names are string literals.
    const auto folder = [](const char* name) { return Fill([=](const QDir& d) { return d.mkdir(QString::fromUtf8(name)); }); };
    const auto file = [](const char* name) {
        return Fill([=](const QDir& d) { return QFile(d.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly); });
    };
    // The link is made even if its target does not exist, which the broken link relies on. The
    // target is taken from the case's folder, so ".." leads to the folder that holds all the
    // cases.
    const auto link = [](const char* target, const char* name) {
        return Fill([=](const QDir& d) { return QFile::link(d.filePath(QString::fromUtf8(target)), d.filePath(QString::fromUtf8(name))); });
    };
    const auto fifo = [](const char* name) {
        return Fill([=](const QDir& d) { return mkfifo(QFile::encodeName(d.filePath(QString::fromUtf8(name))).constData(), 0600) == 0; });
    };
    const struct {
        const char* label;
        std::vector<Fill> fill;
        bool expected;
    } cases[] = {
        {"empty", {}, false},
        {"only files", {file("a.url"), file(".hidden.url"), file("b.jpg")}, false},
        {"a sub-folder among files", {file("a.url"), folder("sub"), file("z.url")}, true},
        {"a hidden sub-folder", {file("a.url"), folder(".sub")}, true},
        {"a link to a folder", {file("a.url"), link("..", "up")}, true},
        {"a link to a file", {file("a.url"), link("a.url", "again.url")}, false},
        {"a broken link", {link("gone", "dangling")}, true},
        {"a pipe", {file("a.url"), fifo("pipe")}, true},
        {"system folders only", {folder("RECYCLER"), folder("System Volume Information"), file("a.url")}, false},
        {"a system name in another case", {folder("Recycler")}, true},
        {"a Japanese folder name", {folder("\xe5\x86\x99\xe7\x9c\x9f")}, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int number = 0;
    for (const auto& each : cases) {
        // Each case gets a numbered folder of its own, so that no entry of one case can decide
        // another.
        const QString name = QString::number(++number);
        ASSERT_TRUE(QDir(dir.path()).mkdir(name)) << each.label;
        const QDir folder(dir.filePath(name));
        for (const Fill& fill : each.fill)
            ASSERT_TRUE(fill(folder)) << each.label;
        EXPECT_EQ(FolderTree::HasSubFolders(StoredPath(folder.path()) + "\\"), each.expected) << each.label;
    }
}

TEST_F(FolderTreeTest, OutOfRangeIndicesChangeNothing)
{
    OpenRoot();
    FolderNode node;
    // The two numbers just outside the list: after OpenRoot the nodes are 0 to 3.
    for (int index : {-1, 4}) {
        EXPECT_FALSE(tree.GetNode(index, node)) << index;
        EXPECT_FALSE(tree.SetNode(index, node)) << index;
        EXPECT_FALSE(tree.ExpandNode(index)) << index;
        EXPECT_FALSE(tree.CollapseNode(index)) << index;
        EXPECT_FALSE(tree.MarkAncestors(index)) << index;
    }
    EXPECT_EQ(tree.NodeCount(), 4);
}

TEST_F(FolderTreeTest, SystemFoldersAreHiddenOnlyUnderTheirExactNames)
{
    // RECYCLER and Recycler must be two folders side by side, so this needs a file system that
    // tells case apart.
    MakeFolder("RECYCLER");
    MakeFolder("System Volume Information");
    MakeFolder("Recycler");
    OpenRoot();

    EXPECT_EQ(Paths(), (Strings{"", "A\\", "b\\", "c\\", "Recycler\\"}));
}

TEST_F(FolderTreeTest, EveryNameIsListedWithReferencesWhereCp932Lacks)
{
    MakeFolder("caf\xc3\xa9");  // no CP932 character for e acute
    MakeFolder("back\\slash");
    MakeFolder("\xe5\x86\x99\xe7\x9c\x9f");  // CP932 has these
    OpenRoot();

    // The accented letter is U+00E9, which is 233, and "\" is 92; the latter is replaced because
    // it separates folders in a stored path. The Japanese name begins with byte 0x8E and so sorts
    // after the letters.
    EXPECT_EQ(Paths(), (Strings{"", "A\\", "b\\", "back&#92;slash\\", "c\\", "caf&#233;\\", "\x8e\xca\x90\x5e\\"}));
}

TEST_F(FolderTreeTest, ExpandToPathOpensEveryLevelAndMarksTheWayUp)
{
    ASSERT_TRUE(tree.AddRootNode(root));

    // Only the closed root exists at this point: the call itself has to open the root, A and A\x
    // to reach the last folder.
    const int node = tree.ExpandToPath(root + "A\\x\\deep\\");

    EXPECT_EQ(Paths(), (Strings{"", "A\\", "A\\x\\", "A\\x\\deep\\", "A\\y\\", "b\\", "c\\"}));
    ASSERT_EQ(node, 3);
    EXPECT_EQ(Marked(), (Ints{0, 1, 2, 3}));
    // What follows the last "\" is dropped, and item.url need not exist. The marks are set afresh,
    // so A\x and its folder lose theirs.
    EXPECT_EQ(tree.ExpandToPath(root + "A\\y\\item.url"), 4) << "a file gives its folder's node";
    EXPECT_EQ(Marked(), (Ints{0, 1, 4}));
}

TEST_F(FolderTreeTest, ExpandToPathWithoutAFolderFindsNothing)
{
    ASSERT_TRUE(tree.AddRootNode(root));
    tree.MarkAncestors(0);

    EXPECT_EQ(tree.ExpandToPath(""), -1);
    // A name without any "\" holds no folder to look for. The root is not even opened, as the node
    // count shows.
    EXPECT_EQ(tree.ExpandToPath("item.url"), -1);
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_EQ(Marked(), (Ints{0})) << "a failed search leaves the marks";
}

TEST_F(FolderTreeTest, AddingARootClearsTheMarksAndAFolderThatCannotBeListedHasNoChildren)
{
    OpenRoot();
    tree.MarkAncestors(2);

    // A root is accepted even if its folder does not exist. It goes to the end of the list as node
    // 4, with no parent, and only opening it fails.
    ASSERT_TRUE(tree.AddRootNode(root + "missing\\"));

    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Node(4).parent, -1);
    EXPECT_EQ(Node(4).hasSubFolders, 0);
    EXPECT_FALSE(tree.ExpandNode(4));
    // The vector starts with an entry to show that a failed listing also empties it and leaves no
    // old names behind.
    std::vector<std::string> folders{"left over"};
    EXPECT_FALSE(FolderTree::ListSubFolders(root + "missing\\", folders));
    EXPECT_TRUE(folders.empty());
}

TEST_F(FolderTreeTest, ABrokenParentLinkDoesNotTrapTheMarking)
{
    OpenRoot();
    FolderNode node = Node(0);
    node.parent = 2;  // a loop 2 -> 0 -> 2
    ASSERT_TRUE(tree.SetNode(0, node));

    // Going up from 2 leads to 0 and then back to 2, so the walk has to stop there by itself, with
    // both nodes marked.
    EXPECT_TRUE(tree.MarkAncestors(2));
    EXPECT_EQ(Marked(), (Ints{0, 2}));
}

}  // namespace
