#include "picture_view/group_label.h"

#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "picture_view/item_texts.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

std::tm LocalTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// A calendar date moved by whole days and set to a time of day, normalised again in
// local time so that a change to or from summer time cannot shift the date.
std::tm ShiftedDate(std::tm date, int days, int hour, int minute, int second)
{
    date.tm_mday += days;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    date.tm_isdst = -1;
    std::mktime(&date);
    return date;
}

template <typename... Args> std::string Printf(const char* format, Args... args)
{
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

const std::string& WeekdayName(const std::tm& date)
{
    return WeekdayNames[date.tm_wday + 1];
}

std::string JapaneseDate(const std::tm& date)
{
    return Printf("%d.%d.%d(%s)", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, WeekdayName(date).c_str());
}

// "MM.DD.YYYY" in English, with the separator given between month and day.
std::string EnglishDate(const std::tm& date, const char* monthDaySeparator, const char* daySeparator)
{
    return Printf("%02d%s%02d%s%04d", date.tm_mon + 1, monthDaySeparator, date.tm_mday, daySeparator,
                  date.tm_year + 1900);
}

// The week runs from Sunday 00:00:00 to Saturday 23:59:59 local time.
std::string WeekLabel(const std::tm& date, bool englishUi)
{
    const std::tm start = ShiftedDate(date, -date.tm_wday, 0, 0, 0);
    const std::tm end = ShiftedDate(start, 6, 23, 59, 59);
    if (englishUi)
        return EnglishDate(start, " ", " ") + " - " + EnglishDate(end, ".", ".");
    return JapaneseDate(start) + "-" + JapaneseDate(end);
}

std::string HourLabel(const std::tm& date, bool englishUi)
{
    if (englishUi)
        return Printf("%02d ", date.tm_hour) + EnglishDate(date, ".", ".");
    return JapaneseDate(date) + Printf(" %d:00-%d:59", date.tm_hour, date.tm_hour);
}

std::string TimeLabel(std::time_t time, int separatorKind, bool englishUi)
{
    const std::tm date = LocalTime(time);
    switch (separatorKind) {
    case kSeparatorYear: return Printf("%d", date.tm_year + 1900);
    case kSeparatorMonth:
        return englishUi ? Printf("%02d.%04d", date.tm_mon + 1, date.tm_year + 1900)
                         : Printf("%d.%d", date.tm_year + 1900, date.tm_mon + 1);
    case kSeparatorDay: return englishUi ? EnglishDate(date, ".", ".") : JapaneseDate(date);
    case kSeparatorWeek: return WeekLabel(date, englishUi);
    default: return HourLabel(date, englishUi);
    }
}

// The local time at which the span holding the date starts, steps later spans on.
std::time_t SpanStart(const std::tm& date, int separatorKind, int steps)
{
    std::tm start = date;
    start.tm_sec = 0;
    start.tm_min = 0;
    switch (separatorKind) {
    case kSeparatorYear:
        start.tm_year += steps;
        start.tm_mon = 0;
        start.tm_mday = 1;
        start.tm_hour = 0;
        break;
    case kSeparatorMonth:
        start.tm_mon += steps;
        start.tm_mday = 1;
        start.tm_hour = 0;
        break;
    case kSeparatorDay:
        start.tm_mday += steps;
        start.tm_hour = 0;
        break;
    case kSeparatorWeek:
        start.tm_mday += 7 * steps - date.tm_wday;
        start.tm_hour = 0;
        break;
    default: start.tm_hour += steps; break;
    }
    start.tm_isdst = -1;
    return std::mktime(&start);
}

// Numbers in labels use a point whatever the process locale says.
std::string Fixed(double value, int precision, int width)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    std::string number(text, result.ptr);
    if (int(number.size()) < width)
        number.insert(0, size_t(width) - number.size(), ' ');
    return number;
}

// Sizes fall into coarse steps so that a group gathers files of about the same size:
// tens of bytes, hundreds of bytes up to 1 KB, tens of KB up to 1 MB, then tenths of MB.
std::string FileSizeLabel(uint32_t size)
{
    if (size < 100)
        return Printf("%3d Bytes", int(size / 10 * 10));
    if (size <= 1024)
        return Printf("%3d Bytes", int(size / 100 * 100));
    if (size <= 1024 * 1024)
        return Printf("%d KBytes", int(size / 1024 / 10 * 10));
    return Fixed(size / 1048576.0, 1, 3) + " MBytes";
}

std::string PixelSizeLabel(const DbIndexEntry& entry)
{
    return Fixed(double(entry.sourceWidth) * entry.sourceHeight / 1000 / 1000, 1, 3) + " MPixel";
}

// A record without a source size has no ratio; it reads 0 as in the aspect order.
std::string AspectLabel(const DbIndexEntry& entry)
{
    const double ratio = entry.sourceHeight == 0 ? 0.0 : double(entry.sourceWidth) / entry.sourceHeight;
    return "Aspect Ratio: " + Fixed(ratio, 6, 0);
}

// The last three bytes of the path, moved on to the next character start so that no
// half of a double-byte character shows.
std::string FormatLabel(std::string_view path)
{
    const size_t tail = path.size() < 3 ? 0 : path.size() - 3;
    size_t at = 0;
    while (at < tail)
        at += SjisCharLength(path, at);
    return SjisToUpper(path.substr(at));
}

std::string HostLabel(std::string_view url)
{
    const size_t slashes = url.find("//");
    if (slashes == std::string_view::npos)
        return std::string(url);
    const size_t start = slashes + 2;
    const size_t end = url.find('/', start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

std::string FormatGroupLabel(const PictureRecord& record, int separatorKind, bool englishUi)
{
    switch (separatorKind) {
    case kSeparatorYear:
    case kSeparatorMonth:
    case kSeparatorDay:
    case kSeparatorWeek:
    case kSeparatorHour: return TimeLabel(record.entry.time, separatorKind, englishUi);
    case kSeparatorRating: return StarText(record.Stars(), englishUi);
    case kSeparatorFileSize: return FileSizeLabel(record.entry.fileSize);
    case kSeparatorPixelSize: return PixelSizeLabel(record.entry);
    case kSeparatorFormat: return FormatLabel(record.path);
    case kSeparatorOpenCount: return Printf("Counts: %d", int(record.entry.openCount));
    case kSeparatorAspect: return AspectLabel(record.entry);
    case kSeparatorFolder: return GetFolderLabel(record.path);
    case kSeparatorUrl: return HostLabel(record.url);
    default: return std::string();
    }
}

// A start the clock skips or passes twice can put the computed edge an hour off;
// the labels at both edges tell, and then the caller formats every record's label.
bool TimeGroupSpanOf(int32_t time, int separatorKind, TimeGroupSpan& span)
{
    if (!IsTimeSeparator(separatorKind))
        return false;
    const std::tm date = LocalTime(std::time_t(time));
    const std::time_t begin = SpanStart(date, separatorKind, 0);
    const std::time_t end = SpanStart(date, separatorKind, 1);
    if (!(begin <= time && time < end))
        return false;
    const std::string label = TimeLabel(time, separatorKind, true);
    if (TimeLabel(begin, separatorKind, true) != label || TimeLabel(end - 1, separatorKind, true) != label)
        return false;
    span = TimeGroupSpan{int64_t(begin), int64_t(end)};
    return true;
}
