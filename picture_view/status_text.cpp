/*
 * Builds short display strings from a view mode or from counts and keeps no state between calls.
 * Names come from the string table through ViewNameId, and both the title and the view status
 * start from ViewName; numbers are put in by the snprintf wrapper Format.
 */
#include "picture_view/status_text.h"

#include "common/program_settings.h"
#include "common/ui_strings.h"

#include <cstdio>

namespace {

// 0 marks a mode without a name; ViewName then returns an empty string without asking the string
// table.
int ViewNameId(int viewMode)
{
    switch (viewMode) {
    case kViewFree: return 62010;
    case kViewFolder: return 62012;
    case kViewNewest: return 62014;
    case kViewOldest: return 62015;
    case kViewSearch: return 62017;
    case kViewColorSimilar: return 62016;
    default: return 0;
    }
}

template <typename... Args>
std::string Format(const char* format, Args... args)
{
    // A longer result is cut to 255 characters, which leaves room for the terminating zero.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

std::string ViewName(int viewMode)
{
    const int id = ViewNameId(viewMode);
    return id == 0 ? std::string() : UiString(id);
}

std::string ViewTitle(const std::string& text, int viewMode)
{
    if (text == " ")
        return text;
    return (text.empty() ? ViewName(viewMode) : text) + " - Lorix";
}

std::string ViewStatusText(int viewMode, int matchCount, int recordCount)
{
    std::string text = ViewName(viewMode);
    if (viewMode == kViewSearch && matchCount != 0 && matchCount != recordCount)
        text += Format("(%d)", matchCount);
    return text;
}

std::string CountStatusText(int selected, int records)
{
    return Format("%d/%d", selected, records);
}

std::string CountStatusTextWithLoaded(int selected, int records, int loadedThumbnails)
{
    return Format("%d/%d TC%d", selected, records, loadedThumbnails + 1);
}

std::string ProgressStatusText(int done, int total)
{
    // Leaving early also keeps the division below from a zero total.
    if (total == 0)
        return {};
    // The table's format has to take two ints and then a double: 50 of 200 passes 50, 200 and
    // 25.0.
    return Format(UiString(62184).c_str(), done, total, done * 100.0 / total);
}
