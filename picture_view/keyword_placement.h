#pragma once
// The keyword pane's tags: the user's working set of keywords, each with a place in
// the pane, a colour and a mark. The set is independent of the library: a tag names
// a keyword without giving it to any item, and removing one takes it from none.
#include <string>
#include <string_view>
#include <vector>

struct KeywordNode {
    double x = 0.0;
    double y = 0.0;
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    std::string name;  // CP932
    bool marked = false;  // never stored
};

// CP932 order: a double-byte character weighs lead * 256 + trail, so a half-width
// katakana byte sorts before every double-byte character.
int CompareCp932(std::string_view a, std::string_view b);

// The layout file's line of one tag, with the line end; numbers in the "C" locale.
std::string FormatKeywordLine(const KeywordNode& node);
// The tag of one line; false for a line that names none (empty or blank).
bool ParseKeywordLine(std::string_view line, KeywordNode& node);

class KeywordPlacementSet {
public:
    // Loads "lorix_key.dat" of the program folder.
    KeywordPlacementSet();
    // Loads the layout file at that stored path.
    explicit KeywordPlacementSet(std::string storedPath);
    virtual ~KeywordPlacementSet();
    KeywordPlacementSet(const KeywordPlacementSet&) = delete;
    KeywordPlacementSet& operator=(const KeywordPlacementSet&) = delete;

    int Count() const { return int(Nodes.size()); }
    bool GetNode(int index, KeywordNode& node) const;
    bool SetNode(int index, const KeywordNode& node);
    void SetAllMarks(bool flag);
    bool SetMark(int index, bool flag);
    bool IsMarked(int index) const;
    bool AnyMarked() const;
    int FindNode(std::string_view name) const;
    bool SetMarkByName(std::string_view name, bool flag);
    // -1 when a tag of that name is there already; else the new tag's index.
    int AddKeyword(std::string_view name, double x, double y);
    void RemoveMarked();
    void ArrangeInColumn();
    void SortAndUnique();
    void ArrangeByName();

    // A file that is there but cannot be read fails the load and from then on is never
    // written over, so a damaged or unreadable layout is not replaced by an empty one.
    bool LoadLayout();
    bool SaveLayout();
    // The whole file as SaveLayout writes it.
    std::string LayoutText() const;

    std::vector<KeywordNode> Nodes;

private:
    std::string m_path;
    bool m_keepFile = false;
};
