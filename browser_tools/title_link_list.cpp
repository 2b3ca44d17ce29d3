#include "browser_tools/title_link_list.h"

#include "browser_tools/feed_charset.h"
#include "platform/codepage.h"
#include "platform/codepage_text.h"
#include "platform/download.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";
constexpr size_t kNone = std::string_view::npos;

// The entities feeds write in titles and links, each replaced once: "&amp;lt;" stays
// "&lt;", as the feed meant it.
struct NamedEntity {
    std::string_view name;
    std::string_view text;
};
constexpr NamedEntity kEntities[] = {
    {"quot", "\""}, {"amp", "&"},    {"nbsp", " "},   {"gt", ">"},
    {"lt", "<"},    {"copy", "(C)"}, {"reg", "(R)"}, {"apos", "'"},
};
constexpr size_t kLongestReference = 10;  // "#x10FFFF" and a little room

bool ParseCodePoint(std::string_view digits, int base, char32_t* c)
{
    if (digits.empty())
        return false;
    char32_t value = 0;
    for (char d : digits) {
        int digit;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (base == 16 && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (base == 16 && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        else
            return false;
        value = value * base + digit;
        if (value > 0x10FFFF)
            return false;
    }
    *c = value;
    return true;
}

// A character reference becomes CP932. Control characters become blanks, so that a
// title stays one line of plain text, and so does a no-break space, as "&nbsp;" does.
bool ResolveNumeric(std::string_view reference, std::string* text)
{
    char32_t c = 0;
    const bool hex = reference.starts_with("x") || reference.starts_with("X");
    if (!ParseCodePoint(reference.substr(hex ? 1 : 0), hex ? 16 : 10, &c))
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0) || (c >= 0xD800 && c <= 0xDFFF))
        *text = " ";
    else
        *text = CodePointToAnsi(c);
    return true;
}

bool ResolveEntity(std::string_view name, std::string* text)
{
    if (name.starts_with("#"))
        return ResolveNumeric(name.substr(1), text);
    for (const NamedEntity& entity : kEntities) {
        if (entity.name == name) {
            *text = entity.text;
            return true;
        }
    }
    return false;
}

std::string DecodeEntities(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '&') {
            const size_t semicolon = text.find(';', at + 1);
            std::string replacement;
            if (semicolon != kNone && semicolon - at <= kLongestReference &&
                ResolveEntity(text.substr(at + 1, semicolon - at - 1), &replacement)) {
                decoded += replacement;
                at = semicolon + 1;
                continue;
            }
        }
        const size_t length = SjisCharLength(text, at);
        decoded.append(text.substr(at, length));
        at += length;
    }
    return decoded;
}

// The text of a title or link element: from just after its start tag to the first
// "<" or line end, so an element that spans lines keeps its first line. A CDATA
// section is taken whole up to its end (or the first line end), as it stands.
struct ElementText {
    std::string text;
    size_t stop = 0;  // where the scan goes on
};

bool ReadElementText(std::string_view feed, size_t from, ElementText* element)
{
    if (feed.substr(from).starts_with(kCdataOpen)) {
        const size_t begin = from + kCdataOpen.size();
        const size_t close = feed.find(kCdataClose, begin);
        const size_t end = std::min(close, feed.find_first_of("\r\n", begin));
        if (end == kNone)
            return false;
        element->text = feed.substr(begin, end - begin);
        element->stop = end == close ? close + kCdataClose.size() : end;
        return true;
    }
    const size_t end = feed.find_first_of("<\r\n", from);
    if (end == kNone)
        return false;
    element->text = DecodeEntities(feed.substr(from, end - from));
    element->stop = end;
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The href attribute of a start tag such as Atom's <link href="..."/>, entities decoded.
std::string HrefOf(std::string_view tag)
{
    for (size_t at = tag.find("href"); at != kNone; at = tag.find("href", at + 1)) {
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        size_t p = at + 4;
        while (p < tag.size() && IsBlank(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            continue;
        ++p;
        while (p < tag.size() && IsBlank(tag[p]))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\''))
            continue;
        const size_t close = tag.find(tag[p], p + 1);
        if (close == kNone)
            return {};
        return DecodeEntities(tag.substr(p + 1, close - p - 1));
    }
    return {};
}

}  // namespace

// A plain forward scan, no XML parser: every element whose name begins with "title"
// starts a pair, and the first element beginning with "link" after it gives its link.
void TitleLinkList::ParseFeed(const std::string& feed)
{
    const std::string_view text(feed.data(), std::min(feed.size(), feed.find('\0')));
    for (size_t p = text.find("<title"); p != kNone;) {
        const size_t titleTagEnd = text.find('>', p);
        ElementText title;
        if (titleTagEnd == kNone || !ReadElementText(text, titleTagEnd + 1, &title))
            return;
        const size_t linkStart = text.find("<link", title.stop);
        if (linkStart == kNone)
            return;
        const size_t linkTagEnd = text.find('>', linkStart);
        ElementText link;
        if (linkTagEnd == kNone || !ReadElementText(text, linkTagEnd + 1, &link))
            return;
        if (link.text.empty())
            link.text = HrefOf(text.substr(linkStart, linkTagEnd - linkStart));
        Pairs.push_back({std::move(title.text), std::move(link.text)});
        p = text.find("<title", link.stop);
    }
}

bool TitleLinkList::ReceiveFeed(const std::string& url)
{
    if (url.empty() || url[0] == '#')
        return false;
    std::string raw;
    // One byte over the capacity is what tells a feed that fits from one that is cut.
    if (DownloadUrl(url, kFeedCapacity + 1, &raw) < 0)
        return false;
    ParseFeed(FeedTextToCp932(raw));
    return true;
}
