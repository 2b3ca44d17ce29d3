#pragma once

// Helpers for the PrintTo of table rows. ctest lists every row by what PrintTo
// writes, so a row's name must stay on one line, hold no raw bytes that change
// from build to build, and keep the ends that ctest would strip.

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace case_name {

inline void PrintHexByte(unsigned char c, std::ostream* os)
{
    static const char digits[] = "0123456789ABCDEF";
    *os << "\\x" << digits[c >> 4] << digits[c & 15];
}

// Printable ASCII as it stands; control bytes, bytes past 0x7E, spaces at
// either end and a backslash at the end or before ';' as \xNN (ctest's list
// would strip the spaces and read the backslash as escaping the separator).
inline void PrintText(std::string_view text, std::ostream* os)
{
    if (text.empty()) {
        *os << "(empty)";
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool last = i + 1 == text.size();
        const bool edgeSpace = c == ' ' && (i == 0 || last);
        const bool escapingBackslash = c == '\\' && (last || text[i + 1] == ';');
        if (c < 0x20 || c > 0x7E || edgeSpace || escapingBackslash)
            PrintHexByte(c, os);
        else
            *os << static_cast<char>(c);
    }
}

inline void PrintText(const char* text, std::ostream* os)
{
    if (text == nullptr)
        *os << "(null)";
    else
        PrintText(std::string_view(text), os);
}

inline void PrintText(const char16_t* text, std::ostream* os)
{
    if (text == nullptr || *text == 0) {
        *os << (text == nullptr ? "(null)" : "(empty)");
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    for (; *text != 0; ++text) {
        const char16_t c = *text;
        if (c > 0x20 && c < 0x7F) {
            *os << static_cast<char>(c);
        } else {
            *os << "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                *os << digits[(c >> shift) & 15];
        }
    }
}

template <typename Item>
void PrintList(const std::vector<Item>& items, std::ostream* os)
{
    *os << '{';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            *os << ',';
        if constexpr (std::is_arithmetic_v<Item>)
            *os << items[i];
        else
            PrintText(items[i], os);
    }
    *os << '}';
}

// A row's name as gtest takes it for a parameterised test's name: letters and
// digits as they stand, anything else "_".
inline std::string Identifier(std::string_view name)
{
    std::string identifier(name);
    for (char& c : identifier)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return identifier;
}

}  // namespace case_name
