#pragma once
// Conversions of whole texts between CP932 and the encodings that come in from
// feeds and the network: UTF-8, UTF-16 and EUC-JP. Input is never trusted: a
// truncated or invalid sequence becomes one blank, and nothing is read or written
// past the end. A character CP932 cannot hold is a character reference, as
// everywhere (platform/codepage.h). The conversions at the
// edge to Qt, and ConvertEncoding under all of them, are in platform/codepage.h.
#include "platform/codepage.h"

#include <cstdint>
#include <string>
#include <string_view>

// CP932 -> UTF-8 (for per-cent encoded queries): Cp932ToUtf8 under the name the
// web window's queries use.
inline std::string AnsiToUtf8(std::string_view cp932) { return Cp932ToUtf8(cp932); }

// CP932 -> UTF-16. An invalid byte becomes U+FFFD.
std::u16string AnsiToUtf16(std::string_view cp932);

// The unit-for-sequence forms: every UTF-16 unit is one to three UTF-8 bytes on its
// own (a surrogate pair is not joined), and Utf8ToUtf16 reads sequences of at most
// three bytes back, one unit each: a byte below 0x80 alone, 110xxxxx with one more
// byte, any other byte from 0x80 on with two more. A sequence cut off by the end of
// the text becomes one blank.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Without keepOrder the two bytes of every unit are swapped, for writers that want
// big-endian units in memory.
std::u16string Utf8ToUtf16(std::string_view utf8, bool keepOrder);

// UTF-16 -> CP932. A leading byte-order mark (0xFEFF or 0xFFFE) is skipped.
std::string Utf16ToAnsi(std::u16string_view utf16);

// UTF-8 -> CP932. A leading UTF-8 byte-order mark is skipped.
std::string Utf8ToAnsi(std::string_view utf8);

// One Unicode character -> CP932; a surrogate and a value beyond U+10FFFF, which
// are no characters, become one blank.
std::string CodePointToAnsi(char32_t c);

// One Shift-JIS character (lead byte << 8 | trail byte) to its EUC-JP code by the
// JIS X 0208 arithmetic. Rows CP932 adds beyond JIS X 0208 (leads 0xF0-0xFC) have
// no EUC-JP form and come out as bytes outside it.
std::uint16_t SjisCodeToEuc(std::uint16_t sjis);

// Shift-JIS -> EUC-JP, in place: every double-byte character by SjisCodeToEuc, every
// other byte (a lead byte without its trail byte too) unchanged.
void SjisToEuc(std::string& text);

// One EUC-JP JIS X 0208 pair to Shift-JIS, in place; returns the new first byte.
unsigned char EucPairToSjis(unsigned char& c1, unsigned char& c2);

// EUC-JP -> CP932, in place. JIS X 0208 pairs become double-byte characters,
// 0x8E pairs half-width katakana and 0x8F triples JIS X 0212 characters.
void EucToSjis(std::string& text);

// Text that comes in from outside (a shortcut, a CSV file, a JPEG comment another
// program wrote) is converted once, where it comes in, so that the stored files hold
// only CP932 text the program's own readers accept.
//
// Whether the bytes are well-formed UTF-8 (ASCII alone is).
bool IsUtf8(std::string_view bytes);
// Where to cut text that may be UTF-8 to at most limit bytes: the end of the last
// whole character before the limit, or npos when the text is not well-formed UTF-8
// up to there (a character the limit cuts off is not looked into).
size_t Utf8CutLength(std::string_view text, size_t limit);
// Whether text from outside is read as UTF-8: where it says so (a byte-order mark) or
// CP932 cannot read it, else where its UTF-8 reading is the more plausible text of the
// two. ASCII alone reads the same either way. No byte length settles it: UTF-8 and
// CP932 read most byte pairs and many triples as something. "25°C" reads "25ﾂｰC" as
// CP932; the half-width kana "ﾊｲﾃｸ" and "ﾐｽ" read "ʲø" and "н" as UTF-8, and the
// kanji "苺大福" "䕑啟". Common kanji and words of one alphabet weigh more than rare
// ideographs and stray letters. A tie is CP932, the program's own, so that its
// comments read back as written.
bool OutsideTextIsUtf8(std::string_view bytes);
// Read as UTF-8 where OutsideTextIsUtf8 says so (a byte-order mark is dropped), as
// CP932 otherwise. UTF-8 converts as Utf8ToCp932, CP932 keeps
// its bytes. Either way a reference the text already holds ("&#233;") stays one, every
// control character but the tab, CR and LF becomes a reference (the stored files hold
// no other), and a byte that is no character becomes U+FFFD's, as FromCp932 shows it.
std::string OutsideTextToCp932(std::string_view bytes);
// The same choice for a URL, which must still open the same page: UTF-8 has every byte from
// 0x80 percent-encoded, as a browser sends it; CP932 keeps its characters. Either way a
// control character but the tab, and a byte that is no character, is percent-encoded.
std::string OutsideUrlToCp932(std::string_view bytes);

// A file name's bytes as another system wrote them, read by the same weighing as text:
// UTF-8 or CP932 where the bytes are both, and a name that is no UTF-8 as CP932 or
// Latin-1 (which reads every byte, so that each name comes in as letters), whichever
// reads the more plausibly: "Fran\xE7ais" is valid CP932 too, as "Fran軋is", and
// the CP932 "鮨.url" and "薔薇.url" are valid Latin-1, as "é½.url" and "åKåN.url".
QString OutsideFileName(std::string_view bytes);
