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

// What a reading of outside bytes gives, as far as telling the readings apart goes.
enum class Kind {
    kAscii,
    kHalfWidthKana,
    kHalfWidthPunctuation,  // ｡｢｣､･
    kWide,                  // kanji, kana, full-width forms, general punctuation
    kLetter,                // a letter of an alphabet, accented Latin ones included
    kOddLetter,             // a letter or mark of a block text seldom uses
    kSymbol,                // the Latin-1 signs: ° £ µ ± © ² ½ ¿ ¡ § × ÷
    kOther,
    kNoText,                // C1 controls, private use, U+FFFD
};

bool IsAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Blocks whose letters a two-byte UTF-8 reading of half-width kana lands in, and that
// ordinary text seldom holds: the last Latin letters before IPA (after the Romanian
// ones), IPA, modifier letters, Coptic in the Greek block, the historic Cyrillic
// letters, Syriac, Thaana, NKo and Samaritan.
bool IsOddBlock(char32_t c)
{
    return (c >= 0x220 && c <= 0x2FF) || (c >= 0x3E2 && c <= 0x3EF) || (c >= 0x460 && c <= 0x489)
           || (c >= 0x700 && c <= 0x74F) || (c >= 0x780 && c <= 0x83F);
}

Kind KindOf(char32_t c)
{
    if (c < 0x80)
        return Kind::kAscii;
    if (c < 0xA0 || c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFF))
        return Kind::kNoText;
    if (c >= 0xFF61 && c <= 0xFF65)
        return Kind::kHalfWidthPunctuation;
    if (c >= 0xFF66 && c <= 0xFF9F)
        return Kind::kHalfWidthKana;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7)
        return Kind::kSymbol;
    if (IsOddBlock(c))
        return Kind::kOddLetter;
    if (c >= 0x2000)
        return Kind::kWide;
    if (QChar::isLetter(c))
        return Kind::kLetter;
    return QChar::isMark(c) ? Kind::kOddLetter : Kind::kOther;
}

bool IsKana(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

// Whether a half-width kana may follow the one before it in a katakana word: small
// kana only after the kana they soften, the sound marks only after the kana they
// voice, the long mark and the small tsu after any kana.
bool KanaFollows(char32_t previous, char32_t c)
{
    const auto among = [previous](std::u32string_view set) { return set.find(previous) != std::u32string_view::npos; };
    switch (c) {
    case U'ｧ': return among(U"ﾌｳﾂ");
    case U'ｨ': return among(U"ﾃｳﾌｼﾁﾂｽｸﾞ");
    case U'ｩ': return among(U"ｳﾌﾄﾂﾞ");
    case U'ｪ': return among(U"ｼﾁｲｳﾌﾂﾞ");
    case U'ｫ': return among(U"ｳﾌﾂｸ");
    case U'ｬ': case U'ｭ': case U'ｮ': return among(U"ｷｼﾁﾆﾋﾐﾘﾃﾌﾞﾟ");
    case U'ｯ': case U'ｰ': return !among(U"ｦｧｨｩｪｫｬｭｮｯｰ");
    case U'ﾞ': return previous == U'ｳ' || IsKana(previous, U'ｶ', U'ﾄ') || IsKana(previous, U'ﾊ', U'ﾎ');
    case U'ﾟ': return IsKana(previous, U'ﾊ', U'ﾎ');
    default: return true;
    }
}

// A run of half-width kana: a katakana word where it has two kana or more that follow
// each other as katakana do; one alone, or one that cannot follow its neighbour, is
// what a reading of other bytes leaves.
int KanaRunScore(std::u32string_view run)
{
    if (run.size() == 1)
        return -2;
    int score = int(run.size());
    if (!KanaFollows(U'ｱ', run[0]) || run[0] == U'ｰ' || run[0] == U'ｯ')
        score -= 3;
    for (size_t at = 1; at < run.size(); ++at)
        score -= KanaFollows(run[at - 1], run[at]) ? 0 : 3;
    return score;
}

bool IsLatin1Capital(char32_t c)
{
    return c >= 0xC0 && c <= 0xDF;
}

// Whether the character at `at` has a Latin-1 sign at `beside` (which may lie outside).
bool BesideSymbol(std::u32string_view chars, size_t at, size_t beside)
{
    return beside < chars.size() && beside != at && KindOf(chars[beside]) == Kind::kSymbol;
}

// A word as one reading gives it, letters and marks together: letters of one alphabet,
// accented Latin ones among plain ones included, speak for the reading; a lone letter
// of another alphabet, two alphabets mixed, a letter of a block seldom used, a Latin
// run of capitals or one glued to a Latin-1 sign, against it.
int WordScore(std::u32string_view chars, size_t begin, size_t end)
{
    bool ascii = false;
    bool odd = false;
    bool glued = false;
    int letters = 0;
    int capitals = 0;
    QChar::Script script = QChar::Script_Unknown;
    bool scripts = false;
    for (size_t at = begin; at < end; ++at) {
        const char32_t c = chars[at];
        if (c < 0x80) {
            ascii = true;
            continue;
        }
        if (QChar::isMark(c) && (at == begin || !QChar::isLetter(chars[at - 1]))) {
            odd = true;  // a combining mark without a letter to sit on
            continue;
        }
        if (QChar::isMark(c))
            continue;
        odd = odd || KindOf(c) == Kind::kOddLetter;
        glued = glued || (IsLatin1Capital(c) && (BesideSymbol(chars, at, at - 1) || BesideSymbol(chars, at, at + 1)));
        ++letters;
        capitals += QChar::isUpper(c);
        const QChar::Script own = QChar::script(c);
        scripts = scripts || (script != QChar::Script_Unknown && own != script);
        script = own;
    }
    if (letters == 0)
        return odd ? -4 : 0;
    const bool latin = script == QChar::Script_Latin;
    if (odd || glued || scripts || (ascii && !latin))
        return -4 * letters;
    // A lone accented letter weighs no more than two kana that follow each other: "ø"
    // and "ﾃｸ" are the same bytes, and a word of two kana is the likelier text.
    if (latin && !ascii && letters == 1)
        return 2;
    if (latin)
        return ascii || capitals <= 1 ? 4 * letters : -2 * letters;
    return letters >= 2 ? 4 * letters : -4;
}

// A Latin-1 sign beside digits, blanks, plain or small letters ("25°C", "£3", "x²",
// "«élan»") speaks for its reading; beside another sign or a capital of the upper half
// of Latin-1 it is a piece of something else, as Latin-1 reads half-width kana.
int SymbolScore(std::u32string_view chars, size_t at)
{
    const auto fits = [&chars](size_t k) {
        if (k >= chars.size())
            return true;
        const Kind kind = KindOf(chars[k]);
        return kind == Kind::kAscii || (kind == Kind::kLetter && !IsLatin1Capital(chars[k]));
    };
    return (at == 0 || fits(at - 1)) && fits(at + 1) ? 4 : -2;
}

// A kanji or other wide character: in Japanese text wide characters stand together or
// beside kana and blanks; one inside a word of plain letters ("Fran軋is"), or between
// two single kana, is what a reading of other bytes leaves.
int WideScore(std::u32string_view chars, size_t at)
{
    const auto kind = [&chars](size_t k) { return k < chars.size() ? KindOf(chars[k]) : Kind::kOther; };
    const auto letter = [&chars](size_t k) { return k < chars.size() && IsAsciiLetter(chars[k]); };
    const bool before = at > 0 && letter(at - 1);
    const bool after = letter(at + 1);
    if (before && after)
        return -4;
    if (at > 0 && kind(at - 1) == Kind::kHalfWidthKana && kind(at + 1) == Kind::kHalfWidthKana)
        return -2;
    return before || after ? 1 : 3;
}

// How plausible the characters are as text someone wrote: the higher, the likelier
// the reading that gave them. Only what differs between readings is weighed; plain
// ASCII weighs nothing.
int TextPlausibility(std::u32string_view chars)
{
    const auto inWord = [](char32_t c) {
        const Kind kind = KindOf(c);
        return kind == Kind::kAscii ? IsAsciiLetter(c) : kind == Kind::kLetter || kind == Kind::kOddLetter;
    };
    int score = 0;
    for (size_t at = 0; at < chars.size();) {
        const Kind kind = KindOf(chars[at]);
        size_t end = at + 1;
        if (inWord(chars[at])) {
            while (end < chars.size() && inWord(chars[end]))
                ++end;
            score += WordScore(chars, at, end);
        } else if (kind == Kind::kHalfWidthKana) {
            while (end < chars.size() && KindOf(chars[end]) == Kind::kHalfWidthKana)
                ++end;
            score += KanaRunScore(chars.substr(at, end - at));
        } else if (kind == Kind::kSymbol) {
            score += SymbolScore(chars, at);
        } else if (kind == Kind::kWide) {
            score += WideScore(chars, at);
        } else if (kind == Kind::kNoText) {
            score -= 8;
        } else if (kind == Kind::kOther) {
            score -= 1;
        }
        at = end;
    }
    return score;
}

int TextPlausibility(std::string_view utf8)
{
    return TextPlausibility(Utf8ToChars(utf8, 0xFFFD));
}

std::u32string Latin1ToChars(std::string_view bytes)
{
    std::u32string chars;
    chars.reserve(bytes.size());
    for (const char byte : bytes)
        chars += char32_t(static_cast<unsigned char>(byte));
    return chars;
}

enum class Reading { kUtf8, kCp932, kLatin1 };

// The one decision for outside text and file names: UTF-8 where the bytes say so (a
// byte-order mark in a text) or leave no doubt (ASCII alone, a sequence of three or
// four bytes, pairs CP932 cannot read), else the likelier of the UTF-8 and the CP932
// reading, a tie going to CP932, the program's own. Bytes that are no UTF-8 are CP932;
// a name, which holds no references, may be Latin-1 as well (every byte a letter), and
// is Latin-1 where CP932 cannot read it or reads it less plausibly.
Reading OutsideReading(std::string_view bytes, bool name, std::string* cp932AsUtf8)
{
    if (!name && bytes.starts_with(kUtf8Signature))
        return Reading::kUtf8;
    const bool cp932 = ReadsAsCp932(bytes, cp932AsUtf8);
    if (IsUtf8(bytes)) {
        if (!cp932 || IsAscii(bytes) || HasLongUtf8Sequence(bytes))
            return Reading::kUtf8;
        return TextPlausibility(bytes) > TextPlausibility(*cp932AsUtf8) ? Reading::kUtf8 : Reading::kCp932;
    }
    if (!name)
        return Reading::kCp932;
    if (!cp932)
        return Reading::kLatin1;
    return TextPlausibility(Latin1ToChars(bytes)) > TextPlausibility(*cp932AsUtf8) ? Reading::kLatin1
                                                                                  : Reading::kCp932;
}

}  // namespace

bool OutsideTextIsUtf8(std::string_view bytes)
{
    std::string cp932AsUtf8;
    return OutsideReading(bytes, false, &cp932AsUtf8) == Reading::kUtf8;
}

QString OutsideFileName(std::string_view bytes)
{
    std::string cp932AsUtf8;
    switch (OutsideReading(bytes, true, &cp932AsUtf8)) {
    case Reading::kUtf8: return FromUtf8KeepingMark(bytes);
    case Reading::kCp932: return FromUtf8KeepingMark(cp932AsUtf8);
    default: return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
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
