/*
 * Expands a format in one pass: FormatTime copies plain characters and hands each code to
 * FormatTimeCode with the time it applies to. FormatCurrentTime only supplies the clock. The "W"
 * code reads the shared WeekdayNames, so InitWeekdayNames must have run before it gives a label.
 */
#include "common/time_format.h"

#include "common/ui_strings.h"

#include <array>
#include <cstdio>

namespace {

std::string TwoDigits(int value)
{
    // The width is a minimum, not a limit; 16 bytes hold any int with its sign and terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

}  // namespace

std::string FormatTimeCode(char code, const std::tm& time, std::string_view extra)
{
    static constexpr std::array<const char*, 7> kEnglishDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // A weekday outside 0..6 is no time: the first entry of the table, a blank,
    // stands for it.
    bool knownDay = time.tm_wday >= 0 && time.tm_wday <= 6;
    switch (code) {
    case '%': return "%";
    case 'H': return TwoDigits(time.tm_hour);
    case 'M': return TwoDigits(time.tm_min);
    case 'S': return TwoDigits(time.tm_sec);
    // Entry 0 is the blank, so Sunday (0) reads entry 1.
    case 'W': return WeekdayNames[knownDay ? time.tm_wday + 1 : 0];
    case 'Y': {
        char year[16];
        std::snprintf(year, sizeof year, "%04d", time.tm_year + 1900);
        return year;
    }
    case 'd': return TwoDigits(time.tm_mday);
    case 'm': return TwoDigits(time.tm_mon + 1);
    case 'o': return std::string(extra);
    case 'w': return knownDay ? kEnglishDays[static_cast<size_t>(time.tm_wday)] : " ";
    // tm_year counts from 1900: 105 gives 2005 and then "05".
    case 'y': return TwoDigits((time.tm_year + 1900) % 100);
    default: return std::string("%") + code;
    }
}

std::string FormatTime(std::string_view format, const std::tm& time, const std::tm& secondTime,
                       std::string_view extra)
{
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no code after it and is kept as text.
        if (format[i] != '%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        char code = format[++i];
        // "%aH" takes the hour of secondTime and uses up three characters. An "a" that ends the
        // format falls to the other branch and stays "%a".
        if (code == 'a' && i + 1 < format.size())
            text += FormatTimeCode(format[++i], secondTime, {});
        else
            text += FormatTimeCode(code, time, extra);
    }
    text += extra;
    return text;
}

std::string FormatCurrentTime(std::string_view format, std::string_view extra)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatTime(format, local, local, extra);
}
