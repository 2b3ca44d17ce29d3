#pragma once
// The headers that group the list views: the text of a record's header under the
// current separator kind. A group ends where the text changes, so the text is the
// grouping key as well as what the header shows.
#include "library/picture_record.h"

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

// The header text of a record in local time; empty for a kind outside the table.
// Japanese labels name the weekday from WeekdayNames, so the UI strings must be loaded.
std::string FormatGroupLabel(const PictureRecord& record, int separatorKind, bool englishUi);
