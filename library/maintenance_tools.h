#pragma once
// The rules of the library's maintenance tools that work on data alone: the keyword
// bulk replace and the compaction tool's progress reports.
#include "common/ui_strings.h"
#include "library/picture_db.h"

#include <cstdio>

#include <string>
#include <string_view>
#include <vector>

// A UI string of the tools used as its printf format.
template <typename... Values> std::string FormatUiString(int id, Values... values)
{
    const std::string& format = UiString(id);
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), values...);
    return text;
}

// Blanks, tabs and line ends at both ends cut off.
std::string TrimWhiteSpace(std::string_view text);

// Replaces every occurrence of `from` (letter case significant, whole CP932 characters)
// by `to` inside each keyword. When one changed, the keywords are trimmed, split where a
// replacement put white space inside (the keyword file could not read such a keyword
// back) and emptied ones dropped; true then. False, with the list untouched, otherwise.
bool ReplaceInKeywords(std::vector<std::string>& keywords, const std::string& from, const std::string& to);

// What the compaction tool shows of one progress step.
struct CompactionReport {
    double percent = 0.0;
    std::string text;
};

// The compaction reports every 50th record and its end (once the new file is complete,
// so the final sizes are known); every other step is left alone.
bool CompactionReportDue(const CompactionProgress& progress);
CompactionReport MakeCompactionReport(const CompactionProgress& progress, bool dropVanished);
// The end of a compaction the disk lacked this many bytes for, where the records were
// saved or where they could not be.
std::string CompactionNoRoomText(int64_t lackingRoom, bool saved);
