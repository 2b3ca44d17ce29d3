#pragma once
// Feeds come in Shift_JIS, EUC-JP or UTF-8; the program reads them as CP932.
#include <string>
#include <string_view>

enum class FeedCharset { kSjis, kEuc, kUtf8 };

// The character set a feed's bytes are in: a UTF-8 byte-order mark decides first;
// else the encoding its XML declaration names, matched without regard to case and in
// either quotes: the Shift_JIS names (Shift_JIS, x-sjis, windows-31j, cp932, ...) give
// kSjis, EUC-JP and x-euc-jp give kEuc; everything else, and a feed that names
// none, is taken as UTF-8.
FeedCharset DetectFeedCharset(std::string_view feed);

// The feed's text in CP932, converted from the character set it is in.
std::string FeedTextToCp932(std::string_view feed);
