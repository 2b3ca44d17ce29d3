#pragma once
// The hand-off file: a later started copy leaves its addresses here, one a line, and
// the running copy's web window picks the lines up and opens each in a tab of its own.
// Both processes go through this object, and both hold the file's lock around each
// whole read-modify-write, so that a line is neither lost nor opened twice when they
// meet.
#include <memory>
#include <string>
#include <vector>

class QLockFile;

class ExportList {
public:
    ExportList();
    virtual ~ExportList();

    // The file is folder + "lorix_exp_" + tag + ".dat"; the folder ends in "\".
    void SetFile(const std::string& folder, const std::string& tag);

    // Replaces the held lines by the file's lines. False, with the lines unchanged,
    // when the file cannot be read or does not begin with the magic line.
    bool Load();
    // Rewrites the file whole through a temporary file, so a reader sees either the
    // old or the new content; a failed save leaves the old file in place.
    bool Save();
    bool Delete();
    bool Exists() const;

    int GetCount() const { return static_cast<int>(m_lines.size()); }
    bool GetAt(int index, std::string* line) const;
    void Add(const std::string& line) { m_lines.push_back(line); }
    void Clear() { m_lines.clear(); }

    // Writer side: appends the lines, in order, to whatever is waiting in the file.
    bool HandOver(const std::vector<std::string>& lines);
    // Reader side: takes every waiting line and removes the file. False when there is
    // nothing to take (no file, or not a hand-off file).
    bool TakeAll();

    // Stored path of the file.
    std::string Path() const { return m_folder + m_fileName; }

private:
    std::unique_ptr<QLockFile> LockFile() const;

    std::vector<std::string> m_lines;
    std::string m_folder;
    std::string m_fileName;
};

// The command line as the running copy receives it: one line for each argument, in
// order, double quotes removed, trimmed at both ends, in CP932. An argument holding
// blanks stays one line; empty ones are left out.
std::vector<std::string> HandOverLines(const std::vector<std::string>& arguments);
