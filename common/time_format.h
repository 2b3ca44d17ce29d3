#pragma once
// Times formatted by the program's own "%" codes.
#include <ctime>
#include <string>
#include <string_view>

// Times are broken-down local times (std::tm as localtime_r fills it).
//
// One format code: "%" a percent sign; H M S hour, minute, second; Y four-digit and
// y two-digit year; m d month and day (all but Y two digits); W the weekday from
// WeekdayNames; w "Sun".."Sat"; o the extra text. Any other code stays "%" + code.
std::string FormatTimeCode(char code, const std::tm& time, std::string_view extra);

// Expands "%c" codes on `time` and "%ac" codes on `secondTime` (where "o" gives
// nothing), then appends the extra text.
std::string FormatTime(std::string_view format, const std::tm& time, const std::tm& secondTime,
                       std::string_view extra);
// FormatTime with the current local time as both times.
std::string FormatCurrentTime(std::string_view format, std::string_view extra);
