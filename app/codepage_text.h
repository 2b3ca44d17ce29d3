#pragma once
// Conversions of whole texts between CP932 and the encodings that come in from
// feeds and the network: UTF-8, UTF-16 and EUC-JP. Input is never trusted: a
// truncated or invalid sequence, and a character CP932 cannot hold, each become
// one blank, and nothing is read or written past the end.
#include <string>
#include <string_view>

// CP932 -> UTF-8 (for per-cent encoded queries). Empty for an empty text.
std::string AnsiToUtf8(std::string_view cp932);

// UTF-16 -> CP932. A leading byte-order mark (0xFEFF or 0xFFFE) is skipped.
std::string Utf16ToAnsi(std::u16string_view utf16);

// UTF-8 -> CP932. A leading UTF-8 byte-order mark is skipped.
std::string Utf8ToAnsi(std::string_view utf8);

// EUC-JP -> CP932, in place. JIS X 0208 pairs become double-byte characters,
// 0x8E pairs half-width katakana and 0x8F triples JIS X 0212 characters that CP932 holds.
void EucToSjis(std::string& text);
