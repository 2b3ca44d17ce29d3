#pragma once
// Code-page conversion at the edge between the model's CP932 bytes and Qt.
// Everything goes through glibc iconv with the names "CP932", "EUC-JP" and "UTF-8";
// the process locale is never touched.
//
// A character CP932 cannot hold is written into the CP932 text as a decimal numeric
// character reference ("&#233;", "&#128512;") and read back as that character, so no
// letter is lost and stored files stay valid CP932. So is a control character other
// than the tab, CR and LF, which the stored files' readers take for damage. Other text
// CP932 can hold converts byte for byte as it always has.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// CP932 lead bytes: 0x81-0x9F and 0xE0-0xFC. The user-defined rows 0xF0-0xF9 and
// the IBM extensions 0xFA-0xFC are included, so their 0x5C trail bytes never split paths.
inline bool IsSjisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// CP932 trail bytes: 0x40-0x7E and 0x80-0xFC.
inline bool IsSjisTrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Byte length (1 or 2) of the character that starts at byte index `at`.
inline size_t SjisCharLength(std::string_view text, size_t at)
{
    if (at + 1 < text.size() && IsSjisLeadByte(static_cast<unsigned char>(text[at])) &&
        IsSjisTrailByte(static_cast<unsigned char>(text[at + 1])))
        return 2;
    return 1;
}

// Converts between two iconv encodings. Returns false (and leaves *out with what was
// converted so far) on an invalid or truncated sequence, or a character the target
// cannot hold.
bool ConvertEncoding(std::string_view in, const char* from, const char* to, std::string* out);

// Byte length of the character reference that starts at `at` and that the
// conversions read back as one character; 0 where none starts there. Code that cuts
// CP932 text keeps such a reference whole.
size_t CharacterReferenceLength(std::string_view text, size_t at);

// CP932 bytes -> UTF-16. An invalid byte becomes U+FFFD; the rest still converts.
QString FromCp932(std::string_view bytes);

// UTF-8 -> UTF-16 keeping a leading U+FEFF, which QString::fromUtf8 drops as a
// byte-order mark: in a name it is a letter like any other.
QString FromUtf8KeepingMark(std::string_view utf8);

// UTF-16 -> CP932 bytes. A lone surrogate, which is no character, becomes "?".
std::string ToCp932(const QString& text);

// One name of a native path -> CP932, as ToCp932, except that "\", the tab, CR and
// LF are references too: in a stored path "\" would split the name, and a line end
// would split a list of paths.
std::string FileNameToCp932(const QString& name);

// The code CP932 holds a character of the BMP as, its byte or its lead byte << 8 | its
// trail byte (one that reads back as the same character); kNoCp932Code where it holds
// none.
inline constexpr std::uint16_t kNoCp932Code = 0xFFFF;
std::uint16_t Cp932Code(char32_t c);

// Unicode characters -> CP932 bytes; a value that is no character becomes "?".
std::string CharsToCp932(std::u32string_view chars);

// UTF-8 -> Unicode characters; a sequence that is invalid or cut off by the end of
// the text becomes one `invalid` for its longest valid head.
std::u32string Utf8ToChars(std::string_view utf8, char32_t invalid);
void AppendUtf8(std::string& out, char32_t c);

// The same pair for UTF-8 bytes in std::string. Invalid CP932 becomes U+FFFD,
// invalid UTF-8 "?".
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
