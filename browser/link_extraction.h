#pragma once
// The addresses a page refers to through "href=" and "src=": links, images, scripts and
// frames, made absolute against the address of the document they stand in. The scan is
// a plain text search over the HTML, not a parser.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class HtmlView;

// False for text beginning with "http://", "https://", "mailto:", "ftp://" or
// "file://" (case-sensitive) or holding ":\" anywhere; true otherwise, empty text too.
bool IsRelativeURL(std::string_view text);

// The reference resolved against the base: "/" with "./" and "../" for an address
// (slashStyle), "\" with ".\" and "..\" for a file path. A fragment replaces the base's
// fragment; "../" never climbs above the host of an address.
std::string ResolveURL(std::string base, std::string_view reference, bool slashStyle);

// One scan's state: the address the document's references are relative to and the
// links found so far, in the order found.
class LinkExtractor {
public:
    explicit LinkExtractor(std::string base) : m_base(std::move(base)) {}

    void SetBase(std::string base) { m_base = std::move(base); }
    // Appends the value of every occurrence of the attribute name (case-sensitive, as
    // "href=") in the HTML text, absolute.
    void ScanAttribute(std::string_view html, std::string_view name);
    // "href=" and then "src=".
    void ScanDocument(std::string_view html);

    // The links sorted by bytes without repeats.
    std::vector<std::string> SortedLinks() const;

private:
    std::string AbsoluteOf(std::string value) const;

    std::string m_base;
    std::vector<std::string> m_links;
};

// The tab's page as the scan sees it: the HTML of each readable document with the
// address its references are relative to. The top document's address is the tab's URL.
struct PageDocument {
    std::string url;
    std::string html;
};

// Gets the documents of the tab's page, the frames of a frame set each with its own
// address (a frame set nested in a frame adds nothing), and hands the sorted links to
// done once the engine has answered. A tab without a page gives an empty list.
void ExtractPageLinks(HtmlView* view, std::function<void(std::vector<std::string> links)> done);
std::vector<std::string> ExtractLinks(const std::vector<PageDocument>& documents);
