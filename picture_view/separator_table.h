#pragma once
// The grouping codes with the command that chooses each and its row in the sort and
// search bar's grouping box. The box lists only the first nine; the last four codes
// have rows but no items, so choosing one from a menu leaves the box unselected.
#include "picture_view/group_label.h"

#include <array>

struct SeparatorChoice {
    int code;
    int command;
};

inline constexpr std::array<SeparatorChoice, 13> kSeparatorChoices{{
    {kSeparatorFolder, 33005},
    {kSeparatorUrl, 33080},
    {kSeparatorOpenCount, 32995},
    {kSeparatorRating, 32991},
    {kSeparatorYear, 32987},
    {kSeparatorMonth, 32988},
    {kSeparatorWeek, 32997},
    {kSeparatorDay, 32989},
    {kSeparatorHour, 32990},
    {kSeparatorFileSize, 32992},
    {kSeparatorPixelSize, 32993},
    {kSeparatorAspect, 32996},
    {kSeparatorFormat, 32994},
}};

inline constexpr int kSeparatorBoxItems = 9;

// -1 for an index outside the table.
inline constexpr int SeparatorCodeOfBoxIndex(int index)
{
    return index >= 0 && index < int(kSeparatorChoices.size()) ? kSeparatorChoices[size_t(index)].code : -1;
}

// -1 for a code outside the table.
inline constexpr int BoxIndexOfSeparatorCode(int code)
{
    for (size_t i = 0; i < kSeparatorChoices.size(); ++i)
        if (kSeparatorChoices[i].code == code)
            return int(i);
    return -1;
}
