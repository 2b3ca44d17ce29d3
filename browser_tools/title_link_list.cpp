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

// Whether "&" followed by the text would read back as a character reference, so that
// a "&" standing for itself must be written as one.
bool StartsReferenceAfterAmpersand(std::string_view rest)
{
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    return CharacterReferenceLength("&" + std::string(rest.substr(0, kLongestReference)), 0) > 0;
#pragma GCC diagnostic pop
}

// The feed is CP932 by now, where the conversion wrote what CP932 lacks as character
// references and the source's own "&" as "&#38;" wherever a reference followed it. So
// "&#38;" is the feed's "&" and may start one of its entities, and a reference to a
// letter CP932 lacks stays as it is. A "\" or a control character is never written
// so by the conversion: such a reference is the feed's own.
std::string DecodeEntities(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t reference = CharacterReferenceLength(text, at);
        char32_t value = 0;
        if (reference > 0)
            ParseCodePoint(text.substr(at + 2, reference - 3), 10, &value);
        if (reference > 0 && value != U'&' && value != U'\\' && value >= 0x20 && value != 0x7F) {
            decoded.append(text.substr(at, reference));
            at += reference;
            continue;
        }
        if (text[at] == '&') {
            const size_t converted = value == U'&' ? reference : 0;
            const size_t start = at + (converted > 0 ? converted : 1);
            const size_t semicolon = text.find(';', start);
            std::string replacement;
            if (semicolon != kNone && semicolon - start < kLongestReference &&
                ResolveEntity(text.substr(start, semicolon - start), &replacement)) {
                if (replacement == "&" && StartsReferenceAfterAmpersand(text.substr(semicolon + 1)))
                    replacement = "&#38;";
                decoded += replacement;
                at = semicolon + 1;
                continue;
            }
            if (converted > 0) {
                decoded.append(text.substr(at, converted));
                at += converted;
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

// An attribute value may run over lines; as XML reads it, each line end or tab is a
// blank, and those at the ends go, so that a link stays one line.
std::string OneLineValue(std::string value)
{
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    const size_t begin = value.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return value.substr(begin, value.find_last_not_of(' ') + 1 - begin);
}

// An attribute of a start tag such as Atom's <link rel="alternate" href="..."/>,
// entities decoded; empty when the tag has none.
std::string AttributeOf(std::string_view tag, std::string_view name)
{
    for (size_t at = tag.find(name); at != kNone; at = tag.find(name, at + 1)) {
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        size_t p = at + name.size();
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
        return OneLineValue(DecodeEntities(tag.substr(p + 1, close - p - 1)));
    }
    return {};
}

bool IsElementAt(std::string_view text, size_t at, std::string_view open)
{
    const size_t next = at + open.size();
    return next < text.size() && (IsBlank(text[next]) || text[next] == '>' || text[next] == '/');
}

size_t FindElement(std::string_view text, std::string_view open, size_t from)
{
    for (size_t at = text.find(open, from); at != kNone; at = text.find(open, at + 1)) {
        if (IsElementAt(text, at, open))
            return at;
    }
    return kNone;
}

// In an Atom feed an entry's links may stand before its title, and several links
// (the entry's own page, its edit address, its feed) may follow one another. The
// page is the link whose rel is "alternate" or missing, within the title's own entry
// (or the feed's head, before the first entry). Walks forward only, so a feed with
// many titles is still read in one pass.
class AtomEntries {
public:
    explicit AtomEntries(std::string_view feed) : m_feed(feed)
    {
        const size_t root = FindElement(feed, "<feed", 0);
        m_atom = root != kNone && root < feed.find("<title");
        m_next = m_atom ? FindElement(feed, "<entry", 0) : kNone;
    }

    bool IsAtom() const { return m_atom; }

    // The alternate link of the entry (or head) that holds the title at `title`;
    // false when it has none.
    bool AlternateLink(size_t title, std::string* link)
    {
        while (m_next != kNone && m_next < title) {
            m_start = m_next;
            m_next = FindElement(m_feed, "<entry", m_next + 1);
            m_searched = false;
        }
        // Titles of one entry (a source's title, say) share its link, found once.
        if (!m_searched) {
            m_link = FindAlternate(m_start, m_next == kNone ? m_feed.size() : m_next);
            m_searched = true;
        }
        *link = m_link;
        return !m_link.empty();
    }

private:
    std::string FindAlternate(size_t start, size_t end) const
    {
        for (size_t at = FindElement(m_feed, "<link", start); at != kNone && at < end;
             at = FindElement(m_feed, "<link", at + 1)) {
            const size_t tagEnd = m_feed.find('>', at);
            if (tagEnd == kNone)
                return {};
            const std::string_view tag = m_feed.substr(at, tagEnd - at);
            const std::string rel = AttributeOf(tag, "rel");
            if (rel.empty() || rel == "alternate")
                return AttributeOf(tag, "href");
        }
        return {};
    }

    std::string_view m_feed;
    bool m_atom = false;
    size_t m_start = 0;  // where the current entry (or the head) begins
    size_t m_next = kNone;
    bool m_searched = false;
    std::string m_link;
};

}  // namespace

// A plain forward scan, no XML parser: every element whose name begins with "title"
// starts a pair, and the first element beginning with "link" after it gives its link
// (its href when it has no text), except in Atom feeds (AtomEntries).
void TitleLinkList::ParseFeed(const std::string& feed)
{
    const std::string_view text(feed.data(), std::min(feed.size(), feed.find('\0')));
    AtomEntries atom(text);
    for (size_t p = text.find("<title"); p != kNone;) {
        const size_t titleTagEnd = text.find('>', p);
        ElementText title;
        if (titleTagEnd == kNone || !ReadElementText(text, titleTagEnd + 1, &title))
            return;
        std::string alternate;
        if (atom.IsAtom() && atom.AlternateLink(p, &alternate)) {
            Pairs.push_back({std::move(title.text), std::move(alternate)});
            p = text.find("<title", title.stop);
            continue;
        }
        const size_t linkStart = text.find("<link", title.stop);
        if (linkStart == kNone)
            return;
        const size_t linkTagEnd = text.find('>', linkStart);
        ElementText link;
        if (linkTagEnd == kNone || !ReadElementText(text, linkTagEnd + 1, &link))
            return;
        if (link.text.empty())
            link.text = AttributeOf(text.substr(linkStart, linkTagEnd - linkStart), "href");
        Pairs.push_back({std::move(title.text), std::move(link.text)});
        p = text.find("<title", link.stop);
    }
}

void TitleLinkList::AddReceivedFeed(const std::string& raw) { ParseFeed(FeedTextToCp932(raw)); }

void ReceiveFeedLater(const std::string& url, QObject* context, FeedReceived done)
{
    if (url.empty() || url[0] == '#') {
        done(false, std::string());
        return;
    }
    // One byte over the capacity is what tells a feed that fits from one that is cut.
    DownloadUrlLater(url, kFeedCapacity + 1, context,
                     [done = std::move(done)](int size, const std::string& raw) { done(size >= 0, raw); });
}
