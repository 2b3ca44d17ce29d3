/*
 * Decides from a feed's opening bytes and its XML declaration how to turn it into CP932.
 * FeedTextToCp932 asks DetectFeedCharset, which tries the byte-order mark and then looks up the
 * name that DeclaredEncoding cuts out. The text is then copied, or converted from EUC or UTF-8.
 */
#include "browser_tools/feed_charset.h"

#include "platform/codepage_text.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr std::string_view kSjisNames[] = {"shift_jis", "shift-jis", "x-sjis", "sjis", "windows-31j", "cp932"};
constexpr std::string_view kEucNames[] = {"euc-jp", "x-euc-jp"};

char Lower(char c)
{
    // tolower is undefined for negative values other than EOF, and bytes above 0x7F are negative
    // where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

size_t FindIgnoringCase(std::string_view text, std::string_view word)
{
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char x, char y) { return Lower(x) == Lower(y); });
    return it == text.end() ? std::string_view::npos : size_t(it - text.begin());
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    // May return text.size(), so callers check the bound before they read.
    return at;
}

// The value of the encoding pseudo-attribute of the XML declaration; empty when the
// feed has no declaration or the declaration names no encoding.
std::string_view DeclaredEncoding(std::string_view feed)
{
    const size_t open = feed.find("<?xml");
    if (open == std::string_view::npos)
        return {};
    const size_t close = feed.find("?>", open);
    // A declaration without its closing mark is taken to run to the end of the feed.
    const std::string_view declaration = feed.substr(open, close == std::string_view::npos ? close : close - open);
    const size_t name = FindIgnoringCase(declaration, "encoding");
    if (name == std::string_view::npos)
        return {};
    // 8 is the length of "encoding".
    size_t at = SkipBlanks(declaration, name + 8);
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    at = SkipBlanks(declaration, at + 1);
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The value ends at the same kind of quote that opened it: encoding='EUC-JP' gives EUC-JP. A
    // missing end quote counts as no encoding.
    const size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return {};
    return declaration.substr(at + 1, end - at - 1);
}

template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [name](std::string_view n) { return SameLetters(n, name); });
}

}  // namespace

FeedCharset DetectFeedCharset(std::string_view feed)
{
    if (feed.starts_with(kUtf8Bom))
        return FeedCharset::kUtf8;
    // The result is a view into feed, not a copy; an empty one matches neither table and ends as
    // UTF-8.
    const std::string_view encoding = DeclaredEncoding(feed);
    if (IsOneOf(encoding, kSjisNames))
        return FeedCharset::kSjis;
    if (IsOneOf(encoding, kEucNames))
        return FeedCharset::kEuc;
    return FeedCharset::kUtf8;
}

std::string FeedTextToCp932(std::string_view feed)
{
    switch (DetectFeedCharset(feed)) {
    case FeedCharset::kSjis:
        // Taken as CP932 already, so the bytes pass unchanged.
        return std::string(feed);
    case FeedCharset::kEuc: {
        std::string text(feed);
        EucToSjis(text);
        return text;
    }
    case FeedCharset::kUtf8:
        break;
    }
    return Utf8ToAnsi(feed);
}
