#include "platform/codepage_text.h"

#include "platform/codepage.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr char32_t kBlank = U' ';

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

bool InRange(unsigned char byte, ByteRange range)
{
    return byte >= range.low && byte <= range.high;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes the character at `at` and advances past it; a lone surrogate is a blank.
char32_t DecodeUtf16(std::u16string_view text, size_t& at)
{
    char16_t unit = text[at++];
    if (IsHighSurrogate(unit) && at < text.size() && IsLowSurrogate(text[at]))
        return 0x10000 + ((unit - 0xD800) << 10) + (text[at++] - 0xDC00);
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return kBlank;
    return unit;
}

constexpr ByteRange kEucByte{0xA1, 0xFE};
constexpr ByteRange kEucKana{0xA1, 0xDF};
constexpr unsigned char kSingleShift2 = 0x8E;  // half-width katakana follows
constexpr unsigned char kSingleShift3 = 0x8F;  // a JIS X 0212 pair follows

void AppendJis0208AsSjis(std::string& out, unsigned char c1, unsigned char c2)
{
    EucPairToSjis(c1, c2);
    out += static_cast<char>(c1);
    out += static_cast<char>(c2);
}

// JIS X 0212 has no arithmetic road to CP932; the few characters CP932 shares
// with it (IBM extensions) are found through the code-page tables, the others
// become references.
void AppendJis0212AsSjis(std::string& out, std::string_view triple)
{
    std::string utf8;
    out += ConvertEncoding(triple, "EUC-JP", "UTF-8", &utf8) ? Utf8ToCp932(utf8) : " ";
}

bool EucByteAt(std::string_view text, size_t at, ByteRange range)
{
    return at < text.size() && InRange(static_cast<unsigned char>(text[at]), range);
}

// Converts the EUC-JP character at `at`, returning its length in bytes. Bytes
// that start no valid character (0x80-0x9F other than the single shifts, 0xA0,
// 0xFF, a lead cut off by the end) each become one blank.
size_t AppendEucCharAsSjis(std::string& out, std::string_view text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        out += static_cast<char>(lead);
        return 1;
    }
    if (InRange(lead, kEucByte) && EucByteAt(text, at + 1, kEucByte)) {
        AppendJis0208AsSjis(out, lead, static_cast<unsigned char>(text[at + 1]));
        return 2;
    }
    if (lead == kSingleShift2 && EucByteAt(text, at + 1, kEucKana)) {
        out += text[at + 1];
        return 2;
    }
    if (lead == kSingleShift3 && EucByteAt(text, at + 1, kEucByte) && EucByteAt(text, at + 2, kEucByte)) {
        AppendJis0212AsSjis(out, text.substr(at, 3));
        return 3;
    }
    out += ' ';
    return 1;
}

// The bytes of one Utf8ToUtf16 sequence, counted from its first byte.
size_t LooseUtf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    return (lead & 0xE0) == 0xC0 ? 2 : 3;
}

char16_t DecodeLooseUtf8(std::string_view sequence)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(sequence[k]); };
    switch (sequence.size()) {
    case 1: return byte(0);
    case 2: return static_cast<char16_t>((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F));
    default: return static_cast<char16_t>(byte(0) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
    }
}

char16_t SwapBytes(char16_t unit)
{
    return static_cast<char16_t>((unit >> 8) | (unit << 8));
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view cp932)
{
    return FromCp932(cp932).toStdU16String();
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string utf8;
    utf8.reserve(utf16.size() * 3);
    for (char16_t unit : utf16)
        AppendUtf8(utf8, unit);
    return utf8;
}

std::u16string Utf8ToUtf16(std::string_view utf8, bool keepOrder)
{
    std::u16string utf16;
    utf16.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        size_t length = LooseUtf8Length(static_cast<unsigned char>(utf8[at]));
        char16_t unit = at + length <= utf8.size() ? DecodeLooseUtf8(utf8.substr(at, length)) : u' ';
        utf16 += keepOrder ? unit : SwapBytes(unit);
        at += length;
    }
    return utf16;
}

std::string Utf16ToAnsi(std::u16string_view utf16)
{
    if (!utf16.empty() && (utf16[0] == 0xFEFF || utf16[0] == 0xFFFE))
        utf16.remove_prefix(1);
    std::u32string chars;
    chars.reserve(utf16.size());
    for (size_t at = 0; at < utf16.size();)
        chars += DecodeUtf16(utf16, at);
    return CharsToCp932(chars);
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    return CharsToCp932(Utf8ToChars(utf8, kBlank));
}

std::string CodePointToAnsi(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return " ";
    return CharsToCp932(std::u32string_view(&c, 1));
}

void EucToSjis(std::string& text)
{
    std::string sjis;
    sjis.reserve(text.size());
    for (size_t at = 0; at < text.size();)
        at += AppendEucCharAsSjis(sjis, text, at);
    text = std::move(sjis);
}

std::uint16_t SjisCodeToEuc(std::uint16_t sjis)
{
    unsigned row = (sjis >> 8) - (sjis >> 8 <= 0x9F ? 0x71 : 0xB1);
    unsigned cell = sjis & 0xFF;
    row = row * 2 + 1;
    if (cell > 0x7F)
        --cell;
    if (cell >= 0x9E) {
        cell -= 0x7D;
        ++row;
    } else {
        cell -= 0x1F;
    }
    return static_cast<std::uint16_t>(((row | 0x80) & 0xFF) << 8 | ((cell | 0x80) & 0xFF));
}

void SjisToEuc(std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        size_t length = SjisCharLength(text, at);
        if (length == 2) {
            auto sjis = static_cast<std::uint16_t>(static_cast<unsigned char>(text[at]) << 8 |
                                                   static_cast<unsigned char>(text[at + 1]));
            std::uint16_t euc = SjisCodeToEuc(sjis);
            text[at] = static_cast<char>(euc >> 8);
            text[at + 1] = static_cast<char>(euc & 0xFF);
        }
        at += length;
    }
}

unsigned char EucPairToSjis(unsigned char& c1, unsigned char& c2)
{
    if (c1 % 2 == 1)
        c2 = (c2 - 0x61 > 0x7E) ? c2 - 0x60 : c2 - 0x61;
    else
        c2 = c2 - 2;
    c1 = (((c1 + 1) >> 1) & 0x7F) + (c1 < 0xDF ? 0x30 : 0x70);
    return c1;
}

namespace {

constexpr char32_t kIllFormed = 0x110000;  // no character: only an ill-formed sequence gives it
constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";
constexpr std::string_view kNoCharacterReference = "&#65533;";

bool IsStoredControl(char32_t c)
{
    return ((c >= 0x01 && c < 0x20) || c == 0x7F) && c != U'\t' && c != U'\r' && c != U'\n';
}

// The length of the UTF-8 sequence a byte begins; 0 for a byte that begins none.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (InRange(lead, {0xC2, 0xDF}))
        return 2;
    if (InRange(lead, {0xE0, 0xEF}))
        return 3;
    return InRange(lead, {0xF0, 0xF4}) ? 4 : 0;
}

// Text another program wrote may hold references of its own, so its "&" stays as it
// came: only the runs between them go through CharsToCp932, which would escape it.
std::string OutsideCharsToCp932(std::u32string_view chars)
{
    std::string text;
    std::u32string run;
    const auto flush = [&] {
        text += CharsToCp932(run);
        run.clear();
    };
    for (const char32_t c : chars) {
        if (c == U'&') {
            flush();
            text += '&';
        } else if (c == 0) {
            flush();
            text += kNoCharacterReference;
        } else {
            run += c;
        }
    }
    flush();
    return text;
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Whether CP932 has a character for every byte and pair, with what it reads as UTF-8.
bool ReadsAsCp932(std::string_view bytes, std::string* utf8)
{
    return ConvertEncoding(bytes, "CP932", "UTF-8", utf8);
}

// In well-formed UTF-8 every byte from 0xE0 on begins a sequence of three or four bytes.
bool HasLongUtf8Sequence(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0xE0; });
}

bool IsAccentedLatin(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing)
        return true;
    return QChar::script(c) == QChar::Script_Latin
           && (category == QChar::Letter_Lowercase || category == QChar::Letter_Uppercase
               || category == QChar::Letter_Titlecase);
}

bool IsAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Weighs the words of the text as UTF-8 reads it: one of plain letters with accented
// ones among them speaks for UTF-8; a word without plain letters or with letters of
// another script, and a character outside words, for CP932.
bool MostlyAccentedLatinWords(std::u32string_view chars)
{
    int latinWords = 0;
    int otherPieces = 0;
    const auto inWord = [](char32_t c) { return c >= 0x80 ? QChar::isLetter(c) || QChar::isMark(c) : IsAsciiLetter(c); };
    for (size_t at = 0; at < chars.size();) {
        if (!inWord(chars[at])) {
            otherPieces += chars[at] >= 0x80;
            ++at;
            continue;
        }
        bool plain = false;
        bool accented = false;
        bool foreign = false;
        for (; at < chars.size() && inWord(chars[at]); ++at) {
            const char32_t c = chars[at];
            if (c < 0x80)
                plain = true;
            else if (IsAccentedLatin(c))
                accented = true;
            else
                foreign = true;
        }
        if (plain && accented && !foreign)
            ++latinWords;
        else if (accented || foreign)
            ++otherPieces;
    }
    return latinWords > otherPieces;
}

}  // namespace

bool OutsideTextIsUtf8(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Signature))
        return true;
    if (!IsUtf8(bytes))
        return false;
    std::string cp932Read;
    if (IsAscii(bytes) || HasLongUtf8Sequence(bytes) || !ReadsAsCp932(bytes, &cp932Read))
        return true;
    return MostlyAccentedLatinWords(Utf8ToChars(bytes, kIllFormed));
}

QString OutsideFileName(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return FromUtf8KeepingMark(bytes);
    std::string utf8;
    if (ReadsAsCp932(bytes, &utf8))
        return FromUtf8KeepingMark(utf8);
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

bool IsUtf8(std::string_view bytes)
{
    return Utf8ToChars(bytes, kIllFormed).find(kIllFormed) == std::u32string::npos;
}

size_t Utf8CutLength(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return IsUtf8(text) ? text.size() : std::string_view::npos;
    // The character the limit falls in begins at the last byte at or before it that
    // is no continuation byte.
    size_t start = limit;
    while (start > 0 && limit - start < 3 && InRange(static_cast<unsigned char>(text[start]), {0x80, 0xBF}))
        --start;
    const size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[start]));
    const size_t cut = length > 0 && start + length > limit ? start : limit;
    return IsUtf8(text.substr(0, cut)) ? cut : std::string_view::npos;
}

std::string OutsideTextToCp932(std::string_view bytes)
{
    if (OutsideTextIsUtf8(bytes)) {
        if (bytes.starts_with(kUtf8Signature))
            bytes.remove_prefix(kUtf8Signature.size());
        return OutsideCharsToCp932(Utf8ToChars(bytes, 0xFFFD));
    }
    std::string text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = SjisCharLength(bytes, at);
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (length == 1 && (byte == 0 || byte == 0x80 || byte == 0xA0 || byte >= 0xFD || IsSjisLeadByte(byte)))
            text += kNoCharacterReference;
        else if (IsStoredControl(byte))
            text += "&#" + std::to_string(byte) + ';';
        else
            text.append(bytes.substr(at, length));
        at += length;
    }
    return text;
}

std::string OutsideUrlToCp932(std::string_view bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    const bool utf8 = OutsideTextIsUtf8(bytes);
    std::string url;
    url.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = utf8 ? 1 : SjisCharLength(bytes, at);
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const bool kept = length == 2 || byte == '\t' || (byte >= 0x20 && byte < 0x7F)
                          || (!utf8 && InRange(byte, {0xA1, 0xDF}));
        if (kept) {
            url.append(bytes.substr(at, length));
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0F];
        }
        at += length;
    }
    return url;
}
