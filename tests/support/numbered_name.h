#pragma once
// Names of numbered test items ("u7.url"). Built by appending: a literal put before a
// std::string trips GCC 12's known false -Wrestrict at -O3.
#include <string>
#include <string_view>

inline std::string NumberedName(std::string_view prefix, long long number, std::string_view suffix = {})
{
    std::string name(prefix);
    name += std::to_string(number);
    name += suffix;
    return name;
}
