#include "platform/codepage.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// iconv_open is costly next to a short conversion, so each thread keeps its
// descriptors for the few encoding pairs the program uses.
iconv_t Descriptor(const char* from, const char* to)
{
    struct Closer {
        void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
    };
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<void, Closer>> cache;
    auto key = std::make_pair(std::string(from), std::string(to));
    auto it = cache.find(key);
    if (it == cache.end()) {
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return cd;
        it = cache.emplace(key, std::unique_ptr<void, Closer>(cd)).first;
    }
    iconv_t cd = static_cast<iconv_t>(it->second.get());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

enum class OnError { Stop, Replace };

// Converts in to out. On a sequence the source cannot decode or the target
// cannot hold, either stops (returning false) or writes `replacement` and skips
// one byte of the input. Returns false whenever anything was replaced.
bool Convert(std::string_view in, const char* from, const char* to, std::string* out, OnError onError,
             std::string_view replacement)
{
    out->clear();
    iconv_t cd = Descriptor(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out->append(buffer, dst - buffer);
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        clean = false;
        if (onError == OnError::Stop)
            return false;
        out->append(replacement);
        ++src;
        --srcLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out->append(buffer, dst - buffer);
    return clean;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr char32_t kNoCharacter = U'?';

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

bool InRange(unsigned char byte, ByteRange range)
{
    return byte >= range.low && byte <= range.high;
}

// The well-formed UTF-8 sequences: their length and the range of the second byte
// (the later bytes are always 0x80-0xBF). Overlong forms and surrogates fall outside.
struct Utf8Lead {
    size_t length;
    ByteRange second;
};

bool ClassifyUtf8Lead(unsigned char lead, Utf8Lead* form)
{
    if (InRange(lead, {0xC2, 0xDF})) *form = {2, {0x80, 0xBF}};
    else if (lead == 0xE0) *form = {3, {0xA0, 0xBF}};
    else if (lead == 0xED) *form = {3, {0x80, 0x9F}};
    else if (InRange(lead, {0xE1, 0xEF})) *form = {3, {0x80, 0xBF}};
    else if (lead == 0xF0) *form = {4, {0x90, 0xBF}};
    else if (lead == 0xF4) *form = {4, {0x80, 0x8F}};
    else if (InRange(lead, {0xF1, 0xF3})) *form = {4, {0x80, 0xBF}};
    else return false;
    return true;
}

char32_t DecodeUtf8(std::string_view text, size_t& at, char32_t invalid)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    Utf8Lead form;
    if (!ClassifyUtf8Lead(lead, &form))
        return invalid;
    char32_t c = lead & (0xFF >> (form.length + 1));
    for (size_t k = 1; k < form.length; ++k) {
        ByteRange range = k == 1 ? form.second : ByteRange{0x80, 0xBF};
        if (at >= text.size() || !InRange(static_cast<unsigned char>(text[at]), range))
            return invalid;
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The CP932 code of each character of the BMP: those it writes and reads back as the
// same character. A character iconv writes as the bytes of another (there are a
// few many-to-one mappings) would come back changed, so it counts as not held.
std::vector<std::uint16_t> BuildCodeTable()
{
    std::vector<std::uint16_t> codes(0x10000, kNoCp932Code);
    auto mark = [&codes](std::string code) {
        std::string utf8, back;
        if (!ConvertEncoding(code, "CP932", "UTF-8", &utf8) || utf8.empty())
            return;
        size_t at = 0;
        char32_t c = DecodeUtf8(utf8, at, 0x110000);
        if (at == utf8.size() && c < codes.size() && ConvertEncoding(utf8, "UTF-8", "CP932", &back) && back == code) {
            codes[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(code[0]));
            if (code.size() == 2)
                codes[c] = static_cast<std::uint16_t>(codes[c] << 8 | static_cast<unsigned char>(code[1]));
        }
    };
    for (int byte = 0; byte < 0x100; ++byte)
        mark(std::string(1, static_cast<char>(byte)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (IsSjisTrailByte(static_cast<unsigned char>(trail)))
                mark({static_cast<char>(lead), static_cast<char>(trail)});
    }
    return codes;
}

bool HeldByCp932(char32_t c)
{
    return Cp932Code(c) != kNoCp932Code;
}

bool IsControl(char32_t c)
{
    return (c >= 0x01 && c < 0x20) || c == 0x7F;
}

// The values a reference stands for: what CP932 cannot hold, what a file name writes
// as a reference ("\" and the controls), and "&" itself, the escape for a literal
// "&" that would otherwise start a reference. Every other value, "&#65;" for
// instance, is not a reference at all but the text it spells, so text a user typed
// keeps its bytes unless it spells exactly a reference.
bool IsReferencedValue(char32_t c)
{
    return IsScalarValue(c) && c != 0 && (c == U'&' || c == U'\\' || IsControl(c) || !HeldByCp932(c));
}

// A reference is "&#", one to seven decimal digits without a leading zero, and ";".
// Scanning CP932 bytes for it is safe: "&", "#", the digits and ";" (0x23-0x3B) are
// never trail bytes, so each of them found is a character of its own. The encoder
// writes a literal "&" as "&#38;" exactly where the text after it would read as a
// reference, so what a user typed always reads back as typed.
template <typename Char>
size_t ReferenceAt(std::basic_string_view<Char> text, size_t at, char32_t* value)
{
    constexpr size_t kMostDigits = 7;
    if (at + 1 >= text.size() || text[at] != Char('&') || text[at + 1] != Char('#'))
        return 0;
    size_t end = at + 2;
    char32_t number = 0;
    while (end < text.size() && end - at - 2 <= kMostDigits && text[end] >= Char('0') && text[end] <= Char('9'))
        number = number * 10 + static_cast<char32_t>(text[end++] - Char('0'));
    size_t digits = end - at - 2;
    if (digits == 0 || digits > kMostDigits || text[at + 2] == Char('0') || end >= text.size()
        || text[end] != Char(';') || !IsReferencedValue(number))
        return 0;
    *value = number;
    return end + 1 - at;
}

std::string DecodeReferences(std::string utf8)
{
    if (utf8.find("&#") == std::string::npos)
        return utf8;
    std::string decoded;
    decoded.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char32_t value = 0;
        size_t length = ReferenceAt(std::string_view(utf8), at, &value);
        if (length == 0) {
            decoded += utf8[at++];
            continue;
        }
        AppendUtf8(decoded, value);
        at += length;
    }
    return decoded;
}

// The controls a text keeps as bytes: a pasted caption may bring a tab, a sticky note
// holds its lines. Every other control is a reference, since the stored files hold none.
bool IsLineSpace(char32_t c)
{
    return c == U'\t' || c == U'\r' || c == U'\n';
}

enum class Form { Text, FileName };

std::string EncodeChars(std::u32string_view chars, Form form)
{
    std::string out;
    std::string run;  // UTF-8 of the characters CP932 holds, converted together
    auto flush = [&] {
        if (run.empty())
            return;
        std::string bytes;
        ConvertEncoding(run, "UTF-8", "CP932", &bytes);
        out += bytes;
        run.clear();
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = IsScalarValue(chars[i]) ? chars[i] : kNoCharacter;
        char32_t unused = 0;
        bool asReference = !HeldByCp932(c) || (IsControl(c) && (form == Form::FileName || !IsLineSpace(c)))
                           || (form == Form::FileName && c == U'\\')
                           || (c == U'&' && ReferenceAt(chars, i, &unused) > 0);
        if (!asReference) {
            AppendUtf8(run, c);
            continue;
        }
        flush();
        out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ';';
    }
    flush();
    return out;
}

std::u32string CharsOf(const QString& text)
{
    std::u32string chars;
    chars.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            chars += QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        } else {
            chars += unit.isSurrogate() ? kNoCharacter : char32_t(unit.unicode());
        }
    }
    return chars;
}

}  // namespace

std::uint16_t Cp932Code(char32_t c)
{
    static const std::vector<std::uint16_t> codes = BuildCodeTable();
    return c < codes.size() ? codes[c] : kNoCp932Code;
}

bool ConvertEncoding(std::string_view in, const char* from, const char* to, std::string* out)
{
    return Convert(in, from, to, out, OnError::Stop, {});
}

size_t CharacterReferenceLength(std::string_view text, size_t at)
{
    char32_t unused = 0;
    return ReferenceAt(text, at, &unused);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string Utf8ToChars(std::string_view utf8, char32_t invalid)
{
    std::u32string chars;
    chars.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();)
        chars += DecodeUtf8(utf8, at, invalid);
    return chars;
}

std::string CharsToCp932(std::u32string_view chars)
{
    return EncodeChars(chars, Form::Text);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string utf8;
    Convert(cp932, "CP932", "UTF-8", &utf8, OnError::Replace, kReplacementUtf8);
    return DecodeReferences(std::move(utf8));
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return EncodeChars(Utf8ToChars(utf8, kNoCharacter), Form::Text);
}

QString FromUtf8KeepingMark(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// A name may begin with U+FEFF (held as a reference).
QString FromCp932(std::string_view bytes)
{
    return FromUtf8KeepingMark(Cp932ToUtf8(bytes));
}

std::string ToCp932(const QString& text)
{
    return EncodeChars(CharsOf(text), Form::Text);
}

std::string FileNameToCp932(const QString& name)
{
    return EncodeChars(CharsOf(name), Form::FileName);
}
