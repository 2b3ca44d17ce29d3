#pragma once
// Code-page conversion at the edge between the model's CP932 bytes and Qt.
// Everything goes through glibc iconv with the names "CP932", "EUC-JP" and "UTF-8";
// the process locale is never touched.
#include <QString>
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

// CP932 bytes -> UTF-16. An invalid byte becomes U+FFFD; the rest still converts.
QString FromCp932(std::string_view bytes);

// UTF-16 -> CP932 bytes. A character CP932 cannot hold becomes "?".
std::string ToCp932(const QString& text);

// UTF-16 -> CP932 bytes, refusing text with a character CP932 cannot hold
// (for names of files and folders the program creates or imports).
bool ToCp932Strict(const QString& text, std::string* out);

// The same pair for UTF-8 bytes in std::string.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
