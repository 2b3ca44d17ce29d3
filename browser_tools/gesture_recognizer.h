#pragma once
// The mouse-gesture table and the stroke recogniser. A stroke is a trail of points in
// the page's client coordinates; it becomes a string of numeric-keypad digits (8 up,
// 2 down, 4 left, 6 right, 7 9 1 3 the diagonals), looked up in the table of
// command and pattern pairs that "lorix_gesture.dat" keeps.
#include <QPoint>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

struct GesturePair {
    std::string command;
    std::string pattern;
    bool operator==(const GesturePair&) const = default;
};

class GestureRecognizer {
public:
    GestureRecognizer();
    virtual ~GestureRecognizer() = default;

    // Stored path of the table file.
    void SetFilePath(std::string path) { m_path = std::move(path); }
    const std::string& FilePath() const { return m_path; }

    void Clear() { m_trail.clear(); }
    void AddPoint(const QPoint& point) { m_trail.push_back(point); }
    const std::vector<QPoint>& Trail() const { return m_trail; }

    // Index of the table entry the trail matches, or -1; command gets its command and
    // stroke the trail's 4-way string either way. Moves shorter than sensitivity
    // pixels do not count.
    int Recognize(std::string* command, std::string* stroke, int sensitivity) const;
    // The trail, 6 pixels wide: green when recognised, red when not.
    void DrawTrail(QPainter& painter, bool recognised) const;

    // Replaces the table by the file's pairs; true when at least one was read. The
    // table is emptied even when the file cannot be read.
    bool LoadFile();
    // Writes the table; false when the file could not be written.
    bool SaveFile() const;
    // The built-in table, then written to the file.
    void LoadDefaults();
    // The built-in table alone.
    void UseDefaults();
    // Replaces the table by the text's lines, each a command, a comma and a pattern.
    void ParseText(std::string_view text);
    // The table as the settings dialog shows it: "command,pattern" lines ending CR LF.
    std::string TableText() const;

    const std::vector<GesturePair>& Table() const { return m_table; }

private:
    std::string m_path;
    std::vector<QPoint> m_trail;
    std::vector<GesturePair> m_table;
};

// The table at the web window's start: the file's, else the built-in one. The file is
// written only when it is missing: a file that reads as nothing stays for its owner
// to mend.
void LoadGestureTable(GestureRecognizer& gestures);
