/*
 * Does the text work behind two library tools: replacing a piece of text in a keyword list, and
 * wording the progress of a compaction. The replacement builds a second list and hands it over
 * only when a keyword differs. For compaction, one function decides whether a step is reported and
 * another words it. Nothing here keeps state between calls.
 */
#include "library/maintenance_tools.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <cstdio>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A match must begin on a character, never on the trail byte of a double-byte one.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    size_t at = 0;
    // Inserted text is not searched again, so replacing "a" by "aa" ends.
    while (at < text.size()) {
        if (text.compare(at, from.size(), from) == 0) {
            result += to;
            at += from.size();
            continue;
        }
        const size_t width = IsSjisLeadByte(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
        result.append(text, at, width);
        at += width;
    }
    return result;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool ReplaceInKeywords(std::vector<std::string>& keywords, const std::string& from, const std::string& to)
{
    // An empty pattern would match everywhere without advancing, and ReplaceAll would never end.
    if (from.empty())
        return false;
    std::vector<std::string> replaced;
    bool changed = false;
    for (const std::string& keyword : keywords) {
        replaced.push_back(ReplaceAll(keyword, from, to));
        changed = changed || replaced.back() != keyword;
    }
    if (!changed)
        return false;
    keywords = SplitKeywordsAtWhiteSpace(replaced);
    return true;
}

bool CompactionReportDue(const CompactionProgress& progress)
{
    if (progress.phase == 2)
        return true;
    // With a total of 100, steps 0 and 50 are reported but 100 is not: the last record is left to
    // phase 2.
    return progress.done % 50 == 0 && uint32_t(progress.done) != progress.total;
}

CompactionReport MakeCompactionReport(const CompactionProgress& progress, bool dropVanished)
{
    CompactionReport report;
    const int done = progress.done;
    const int total = int(progress.total);
    // An empty library shows 0 percent instead of dividing by zero.
    report.percent = total == 0 ? 0.0 : done * 100.0 / total;
    if (progress.phase != 2) {
        report.text = FormatUiString(62191, done, total, report.percent, int(progress.written));
        return report;
    }
    // Lack of room takes precedence over the size comparison in the final report.
    if (progress.lackingRoom > 0) {
        report.text = CompactionNoRoomText(progress.lackingRoom, true);
        return report;
    }
    // A missing old data file has no size to compare with.
    const int oldSize = progress.oldSize == ~uint64_t(0) ? 0 : int(progress.oldSize);
    const int newSize = int(progress.written);
    if (dropVanished)
        report.text =
            FormatUiString(62189, done, total, report.percent, progress.dropped, oldSize, newSize, oldSize - newSize);
    else
        report.text = FormatUiString(62190, done, total, report.percent, oldSize, newSize, oldSize - newSize);
    return report;
}

std::string CompactionNoRoomText(int64_t lackingRoom, bool saved)
{
    // Bytes are rounded up to whole units of 1024: 1 gives 1, 1025 gives 2.
    return FormatUiString(saved ? kCompactionNoRoomString : kCompactionNoRoomUnsavedString,
                          int((lackingRoom + 1023) / 1024));
}
