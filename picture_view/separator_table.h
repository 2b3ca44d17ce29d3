#pragma once
// The grouping codes with the command that chooses each and its row in the sort and
// search bar's grouping box. The box lists only the first nine; the last four codes
// have rows but no items, so choosing one from a menu leaves the box unselected.
#include "picture_view/group_label.h"
#include "resources/command_ids.h"

#include <array>

struct SeparatorChoice {
    int code;
    int command;
};

inline constexpr std::array<SeparatorChoice, 13> kSeparatorChoices{{
    {kSeparatorFolder, kCmdGroupByFolder},
    {kSeparatorUrl, kCmdGroupByUrl},
    {kSeparatorOpenCount, kCmdGroupByOpenCount},
    {kSeparatorRating, kCmdGroupByRating},
    {kSeparatorYear, kCmdGroupByYear},
    {kSeparatorMonth, kCmdGroupByMonth},
    {kSeparatorWeek, kCmdGroupByWeek},
    {kSeparatorDay, kCmdGroupByDay},
    {kSeparatorHour, kCmdGroupByHour},
    {kSeparatorFileSize, kCmdGroupByFileSize},
    {kSeparatorPixelSize, kCmdGroupByPixelSize},
    {kSeparatorAspect, kCmdGroupByAspect},
    {kSeparatorFormat, kCmdGroupByFormat},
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
