#include "platform/codepage_text.h"

#include "platform/codepage.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

enum class Reading { kUtf8, kCp932, kLatin1 };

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

// Blocks whose letters a UTF-8 reading of CP932 lands in, and that ordinary text
// seldom holds. Half-width kana read two by two give the last Latin letters before IPA
// (after the Romanian ones), IPA, modifier letters, the Greek symbols and Coptic, the
// historic Cyrillic letters, Syriac, Thaana, NKo and Samaritan; a level-2 kanji read
// with the byte after it gives the Kangxi radicals, the enclosed and squared forms
// CP932 lacks, the rare ideographs of Extension A and the syllables of Yi, Vai and
// the scripts after them.
bool IsOddBlock(char32_t c)
{
    return (c >= 0x200 && c <= 0x217) || (c >= 0x220 && c <= 0x2FF) || (c >= 0x3CF && c <= 0x3FF)
           || (c >= 0x460 && c <= 0x489) || (c >= 0x700 && c <= 0x74F) || (c >= 0x780 && c <= 0x83F)
           || (c >= 0x2800 && c <= 0x28FF) || (c >= 0x2C00 && c <= 0x2DFF) || (c >= 0x2E80 && c <= 0x2FDF)
           || (c >= 0x3200 && c <= 0x33FF && Cp932Code(c) == kNoCp932Code) || (c >= 0x3400 && c <= 0x4DFF)
           || (c >= 0xA000 && c <= 0xABFF);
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

// The zero-width (non-)joiner, which Persian and the Indic scripts write inside words.
bool IsJoiner(char32_t c)
{
    return c == 0x200C || c == 0x200D;
}

bool IsLatin1Capital(char32_t c)
{
    return c >= 0xC0 && c <= 0xDF;
}

bool IsLatin1Letter(char32_t c)
{
    return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

// The letters Vietnamese has of its own: đ, ơ, ư and the vowels with two marks.
bool IsVietnameseLetter(char32_t c)
{
    return c == 0x110 || c == 0x111 || c == 0x1A0 || c == 0x1A1 || c == 0x1AF || c == 0x1B0
           || (c >= 0x1EA0 && c <= 0x1EF9);
}

// Whether a Latin word changes case where words do not, at a letter beyond ASCII: a
// capital after a small letter ("åK", "àÛ", "ýČ"), or a small accented letter after
// two capitals ("DVDķ"), which is how UTF-8 and Latin-1 read kanji and kana. Plain
// ASCII keeps its camel case ("iPhone"), Irish its small letter before a capital
// ("hÉireann"), and capitals their "ß", which has no capital of its own ("GRÖßE").
bool ChangesCaseOddly(std::u32string_view chars, size_t begin, size_t end)
{
    const auto latin = [](char32_t c) { return c < 0x80 || QChar::script(c) == QChar::Script_Latin; };
    for (size_t at = begin + 1; at < end; ++at) {
        const char32_t c = chars[at];
        const char32_t previous = chars[at - 1];
        if ((c < 0x80 && previous < 0x80) || !latin(c) || !latin(previous))
            continue;
        if (QChar::isUpper(c) && QChar::isLower(previous) && !(at == begin + 1 && previous < 0x80))
            return true;
        if (c >= 0x80 && c != U'ß' && QChar::isLower(c) && QChar::isUpper(previous) && at >= begin + 2
            && QChar::isUpper(chars[at - 2]))
            return true;
    }
    return false;
}

// Whether the character at `at` has a Latin-1 sign at `beside` (which may lie outside).
bool BesideSymbol(std::u32string_view chars, size_t at, size_t beside)
{
    return beside < chars.size() && beside != at && KindOf(chars[beside]) == Kind::kSymbol;
}

// Whether the word from begin to end stands free: blanks, ends or plain punctuation
// around it, not a sign or one of the bytes "@[\]^`{|}~" that end a CP932 kanji.
bool StandsFree(std::u32string_view chars, size_t begin, size_t end)
{
    const auto free = [&chars](size_t k) {
        return k >= chars.size()
               || (chars[k] < 0x80 && std::u32string_view(U"@[\\]^`{|}~").find(chars[k]) == std::u32string_view::npos);
    };
    return (begin == 0 || free(begin - 1)) && free(end);
}

// Whether a word is pairs of letters, each an accented one before a plain one.
bool IsPairedLikeKanji(std::u32string_view word)
{
    if (word.size() % 2 != 0)
        return false;
    for (size_t at = 0; at < word.size(); at += 2) {
        if (word[at] < 0x80 || word[at + 1] >= 0x80)
            return false;
    }
    return true;
}

// A Latin word with accented letters (`letters` of them, `capitals` capitals): accents
// inside words of plain letters speak for the reading. A lone accented letter weighs
// no more than two kana that follow each other ("ø" and "ﾃｸ" are the same bytes, and
// a word of two kana is the likelier text), and nothing where it does not stand free;
// a word of accented letters alone ("İç", but "ýď" too), but in Vietnamese, as much as
// a lone one; a run of capitals, less than nothing. In a Latin-1 reading a word of
// pairs of letters, each an accented one before a plain one ("èd", "épék"), is how
// Latin-1 reads kanji, and weighs nothing.
int LatinWordScore(std::u32string_view chars, size_t begin, size_t end, int letters, int capitals, bool vietnamese,
                   Reading reading)
{
    const bool plain = int(end - begin) > letters;
    if (!plain && letters == 1)
        return StandsFree(chars, begin, end) ? 2 : 0;
    if (!plain && !vietnamese)
        return 2;
    if (reading == Reading::kLatin1 && IsPairedLikeKanji(chars.substr(begin, end - begin)))
        return 0;
    return plain || capitals <= 1 ? 4 * letters : -2 * letters;
}

// A word as one reading gives it, letters and marks together: letters of one alphabet,
// accented Latin ones among plain ones included, speak for the reading; a lone letter
// of another alphabet, two alphabets mixed, a letter of a block seldom used, a mark
// without a letter, a Latin run of capitals, one glued to a Latin-1 sign or one that
// changes case oddly, against it.
int WordScore(std::u32string_view chars, size_t begin, size_t end, Reading reading)
{
    bool ascii = false;
    bool odd = ChangesCaseOddly(chars, begin, end);
    bool latin1Only = true;
    bool vietnamese = false;
    bool marked = false;
    int letters = 0;
    int capitals = 0;
    char32_t last = 0;
    QChar::Script script = QChar::Script_Unknown;
    for (size_t at = begin; at < end; ++at) {
        const char32_t c = chars[at];
        if (QChar::isMark(c) || IsJoiner(c)) {
            odd = odd || at == begin;  // with nothing to sit on
            marked = true;
            continue;
        }
        if (c < 0x80) {
            ascii = true;
            continue;
        }
        const QChar::Script own = QChar::script(c);
        odd = odd || KindOf(c) == Kind::kOddLetter || (script != QChar::Script_Unknown && own != script)
              || (IsLatin1Capital(c) && (BesideSymbol(chars, at, at - 1) || BesideSymbol(chars, at, at + 1)));
        latin1Only = latin1Only && IsLatin1Letter(c);
        vietnamese = vietnamese || IsVietnameseLetter(c);
        ++letters;
        capitals += QChar::isUpper(c);
        last = c;
        script = own;
    }
    if (letters == 0)
        return odd ? -4 : 0;
    const bool latin = script == QChar::Script_Latin;
    // A script UTF-8 writes in three bytes, whose letters CP932 reads as rare kanji.
    const bool threeBytes = last >= 0x800;
    // No language writes a word of the accented letters of Latin-1 alone ("àè"). Words
    // of Indic letters among ASCII ones ("URIগুলি") are written, of Cyrillic ones hardly.
    const bool accentsAlone = latin && !ascii && letters >= 2 && latin1Only;
    if (odd || accentsAlone || (ascii && !latin && !(threeBytes && letters >= 2)))
        return -4 * letters;
    if (latin)
        return LatinWordScore(chars, begin, end, letters, capitals, vietnamese, reading);
    // A lone letter with its marks in a script of three bytes is a syllable ("কি",
    // "มี"); one of two bytes is what UTF-8 makes of two half-width kana ("н" for "ﾐｽ").
    if (letters == 1)
        return threeBytes && marked ? 2 : -4;
    return 4 * letters;
}

// Whether a Latin-1 quotation mark stands with the mark it goes with: "«" opens what
// "»" closes, "¿" and "¡" open a question and an exclamation.
bool QuotesWithPartner(std::u32string_view chars, size_t at)
{
    constexpr auto npos = std::u32string_view::npos;
    switch (chars[at]) {
    case U'«': return chars.find(U'»', at + 1) != npos;
    case U'»': return chars.substr(0, at).find(U'«') != npos;
    case U'¿': return chars.find(U'?', at + 1) != npos;
    case U'¡': return chars.find(U'!', at + 1) != npos;
    default: return false;
    }
}

// A Latin-1 sign beside digits, blanks or plain letters ("25°C", "£3", "x²"), or a
// quotation mark with its partner beside a small letter ("«élan»", "¿qué?"), speaks
// for its reading; beside another sign or glued to another letter ("é½", "ê£") it is
// a piece of something else, as Latin-1 reads half-width kana and kanji.
int SymbolScore(std::u32string_view chars, size_t at)
{
    const bool quote = QuotesWithPartner(chars, at);
    const auto fits = [&chars, quote](size_t k) {
        if (k >= chars.size())
            return true;
        const Kind kind = KindOf(chars[k]);
        return kind == Kind::kAscii || (quote && kind == Kind::kLetter && !IsLatin1Capital(chars[k]));
    };
    return (at == 0 || fits(at - 1)) && fits(at + 1) ? 4 : -2;
}

bool IsIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The kanji of JIS level 1, the ones Japanese text is mostly made of.
bool IsJisLevel1(char32_t c)
{
    const std::uint16_t code = Cp932Code(c);
    return code >= 0x889F && code <= 0x9872;
}

// The ideographs Chinese text is mostly made of: level 1 of GB 2312 (rows 0xB0-0xD7)
// and the frequent characters of Big5 (0xA440-0xC67E).
std::vector<bool> BuildCommonChineseIdeographs()
{
    std::vector<bool> common(0x10000, false);
    const auto mark = [&common](const char* encoding, int lead, int trail) {
        std::string utf8;
        if (!ConvertEncoding(std::string{static_cast<char>(lead), static_cast<char>(trail)}, encoding, "UTF-8", &utf8))
            return;
        const std::u32string chars = Utf8ToChars(utf8, 0);
        if (chars.size() == 1 && IsIdeograph(chars[0]))
            common[chars[0]] = true;
    };
    for (int lead = 0xB0; lead <= 0xD7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            mark("GB2312", lead, trail);
    for (int lead = 0xA4; lead <= 0xC6; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if ((lead << 8 | trail) <= 0xC67E)
                mark("BIG5", lead, trail);
    return common;
}

bool IsCommonChineseIdeograph(char32_t c)
{
    static const std::vector<bool> common = BuildCommonChineseIdeographs();
    return c < common.size() && common[c];
}

// What a wide character is worth: kana, a full-width sign or a likely ideograph more
// than an unlikely one or a sign CP932 lacks. A CP932 reading of UTF-8 kanji gives
// kanji of JIS level 2 mostly, so a kanji of a CP932 reading is likely where level 1
// holds it; a UTF-8 reading of CP932 kanji gives ideographs outside JIS mostly, so an
// ideograph of a UTF-8 reading, which may be Japanese or Chinese, is likely where CP932
// holds it or GB 2312 or Big5 count it among their frequent ones. A CP932 character
// takes two bytes where UTF-8 takes three, and is worth as much less: a reading that
// cuts the same bytes into more characters gains nothing by it, as the CP932 reading
// of UTF-8 kanji, three for two, would.
int WideWorth(char32_t c, Reading reading)
{
    int worth = c >= 0x2100 && c <= 0x2BFF && Cp932Code(c) == kNoCp932Code ? 1 : 3;
    if (IsIdeograph(c)) {
        const bool likely = reading == Reading::kUtf8
                                ? Cp932Code(c) != kNoCp932Code || IsCommonChineseIdeograph(c)
                                : IsJisLevel1(c);
        worth = likely ? 3 : 1;
    }
    return reading == Reading::kUtf8 ? worth : worth * 2 / 3;
}

bool IsHangul(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

// A kanji or other wide character: in Japanese text wide characters stand together or
// beside kana and blanks, and kana between plain words ("sはsql"); a kanji inside a
// word of small letters ("Fran軋is"), a Hangul syllable glued to kanji or kana, or a
// wide character between two single kana, is what a reading of other bytes leaves,
// and one glued to a plain letter weighs less.
int WideScore(std::u32string_view chars, size_t at, Reading reading)
{
    const auto kind = [&chars](size_t k) { return k < chars.size() ? KindOf(chars[k]) : Kind::kOther; };
    const auto letter = [&chars](size_t k) { return k < chars.size() && IsAsciiLetter(chars[k]); };
    const auto small = [&chars](size_t k) { return k < chars.size() && chars[k] >= U'a' && chars[k] <= U'z'; };
    const auto japanese = [&chars](size_t k) {
        return k < chars.size() && (IsIdeograph(chars[k]) || (chars[k] >= 0x3041 && chars[k] <= 0x30FF));
    };
    const bool before = at > 0 && letter(at - 1);
    const bool after = letter(at + 1);
    if (IsIdeograph(chars[at]) && at > 0 && small(at - 1) && small(at + 1))
        return -4;
    if (IsHangul(chars[at]) && ((at > 0 && japanese(at - 1)) || japanese(at + 1)))
        return -4;
    if (at > 0 && kind(at - 1) == Kind::kHalfWidthKana && kind(at + 1) == Kind::kHalfWidthKana)
        return -2;
    const int worth = WideWorth(chars[at], reading);
    return before || after ? worth - 2 : worth;
}

// How plausible the characters are as text someone wrote: the higher, the likelier
// the reading that gave them. Only what differs between readings is weighed; plain
// ASCII weighs nothing.
int TextPlausibility(std::u32string_view chars, Reading reading)
{
    const auto inWord = [](char32_t c) {
        const Kind kind = KindOf(c);
        return kind == Kind::kAscii ? IsAsciiLetter(c)
                                    : kind == Kind::kLetter || kind == Kind::kOddLetter || IsJoiner(c);
    };
    int score = 0;
    for (size_t at = 0; at < chars.size();) {
        const Kind kind = KindOf(chars[at]);
        size_t end = at + 1;
        if (inWord(chars[at])) {
            while (end < chars.size() && inWord(chars[end]))
                ++end;
            score += WordScore(chars, at, end, reading);
        } else if (kind == Kind::kHalfWidthKana) {
            while (end < chars.size() && KindOf(chars[end]) == Kind::kHalfWidthKana)
                ++end;
            score += KanaRunScore(chars.substr(at, end - at));
        } else if (kind == Kind::kSymbol) {
            score += SymbolScore(chars, at);
        } else if (kind == Kind::kWide) {
            score += WideScore(chars, at, reading);
        } else if (kind == Kind::kNoText) {
            score -= 8;
        } else if (kind == Kind::kOther) {
            score -= 1;
        }
        at = end;
    }
    return score;
}

int TextPlausibility(std::string_view utf8, Reading reading)
{
    return TextPlausibility(Utf8ToChars(utf8, 0xFFFD), reading);
}

std::u32string Latin1ToChars(std::string_view bytes)
{
    std::u32string chars;
    chars.reserve(bytes.size());
    for (const char byte : bytes)
        chars += char32_t(static_cast<unsigned char>(byte));
    return chars;
}

// The one decision for outside text and file names: UTF-8 where the bytes say so (a
// byte-order mark in a text), are ASCII alone or hold pairs CP932 cannot read, else the
// likelier of the UTF-8 and the CP932 reading, a tie going to CP932, the program's own. Bytes that are no UTF-8 are CP932;
// a name, which holds no references, may be Latin-1 as well (every byte a letter), and
// is Latin-1 where CP932 cannot read it or reads it less plausibly.
Reading OutsideReading(std::string_view bytes, bool name, std::string* cp932AsUtf8)
{
    if (!name && bytes.starts_with(kUtf8Signature))
        return Reading::kUtf8;
    const bool cp932 = ReadsAsCp932(bytes, cp932AsUtf8);
    if (IsUtf8(bytes)) {
        if (!cp932 || IsAscii(bytes))
            return Reading::kUtf8;
        return TextPlausibility(bytes, Reading::kUtf8) > TextPlausibility(*cp932AsUtf8, Reading::kCp932)
                   ? Reading::kUtf8
                   : Reading::kCp932;
    }
    if (!name)
        return Reading::kCp932;
    if (!cp932)
        return Reading::kLatin1;
    return TextPlausibility(Latin1ToChars(bytes), Reading::kLatin1) > TextPlausibility(*cp932AsUtf8, Reading::kCp932)
               ? Reading::kLatin1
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
