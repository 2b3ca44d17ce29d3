#pragma once
// The headers that group the list views: the text of a record's header under the
// current separator kind. A group ends where the text changes, so the text is the
// grouping key as well as what the header shows.
#include "library/picture_record.h"

#include <cstdint>
#include <string>

// Separator kinds, stored as the setting "ViewDivideMode".
enum SeparatorKind {
    kSeparatorYear = 0,
    kSeparatorMonth = 1,
    kSeparatorDay = 2,
    kSeparatorWeek = 3,
    kSeparatorHour = 4,
    kSeparatorRating = 100,
    kSeparatorFileSize = 101,
    kSeparatorPixelSize = 102,
    kSeparatorFormat = 103,
    kSeparatorOpenCount = 104,
    kSeparatorAspect = 105,
    kSeparatorFolder = 200,
    kSeparatorUrl = 201,
};

inline bool IsTimeSeparator(int separatorKind)
{
    return separatorKind >= kSeparatorYear && separatorKind <= kSeparatorHour;
}

// The header text of a record in local time; empty for a kind outside the table.
// Japanese labels name the weekday from WeekdayNames, so the UI strings must be loaded.
std::string FormatGroupLabel(const PictureRecord& record, int separatorKind, bool englishUi);

// The stretch of time [begin, end) that shares one header under a time separator.
struct TimeGroupSpan {
    int64_t begin = 0;
    int64_t end = 0;
    bool Holds(int64_t time) const { return time >= begin && time < end; }
};

// The local-time year, month, day, week or hour around the time, so that a walk over
// records in time order formats a header only where one span ends. False for a
// separator not by time, and where a change of the clock at the span's edge leaves
// doubt that every time inside it has the same header.
bool TimeGroupSpanOf(int32_t time, int separatorKind, TimeGroupSpan& span);
