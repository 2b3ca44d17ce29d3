/*
 * Collects the link addresses of a loaded page as a sorted list without duplicates.
 * ExtractPageLinks runs a script that returns the body HTML of the page or of its frames, and the
 * script's callback passes these documents to ExtractLinks. There one LinkExtractor takes each
 * document's address as its base, scans the HTML text for href and src values and resolves each
 * value as it is found, so the base must be set before the scan. The links gather in m_links until
 * SortedLinks copies them out.
 */
#include "browser/link_extraction.h"

#include "browser/html_view.h"
#include "platform/codepage.h"

#include <QVariantList>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

// Text with none of the listed prefixes and no ":\" counts as relative. That includes "//host/x"
// and "/x", which AbsoluteOf then completes from its base.
bool IsRelativeURL(std::string_view text)
{
    for (std::string_view scheme : {"http://", "https://", "mailto:", "ftp://", "file://"}) {
        if (text.starts_with(scheme))
            return false;
    }
    return text.find(":\\") == std::string_view::npos;
}

namespace {

// Where a base stops being climbable: just after the "/" that follows the host of an
// address, or, without one, the whole "scheme://host" part. 0 for a file path.
size_t ClimbFloor(const std::string& base, char separator)
{
    if (separator != '/')
        return 0;
    const size_t scheme = base.find("://");
    if (scheme == std::string::npos)
        return 0;
    const size_t slash = base.find('/', scheme + 3);
    return slash == std::string::npos ? base.size() : slash + 1;
}

// The result keeps its trailing separator, so a name can be appended directly; it is empty when
// base has no separator.
std::string FolderOf(const std::string& base, char separator)
{
    const size_t cut = base.rfind(separator);
    return cut == std::string::npos ? std::string() : base.substr(0, cut + 1);
}

// Built afresh rather than replaced in place: GCC 12 warns falsely (-Wrestrict) on
// std::string::replace inlined at -O3.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    // The search resumes behind each hit in the source text, so inserted text is not searched
    // again. An empty from would never advance and must not be passed.
    for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, at)) {
        result.append(text.substr(at, hit - at)).append(to);
        at = hit + from.size();
    }
    return result.append(text.substr(at));
}

}  // namespace

std::string ResolveURL(std::string base, std::string_view reference, bool slashStyle)
{
    const char s = slashStyle ? '/' : '\\';
    const std::string current = slashStyle ? "./" : ".\\";
    const std::string parent = slashStyle ? "../" : "..\\";
    if (reference.starts_with('#')) {
        std::string folder = FolderOf(base, s);
        std::string segment = base.substr(folder.size());
        if (const size_t hash = segment.rfind('#'); hash != std::string::npos)
            segment.erase(hash);
        return folder + segment + std::string(reference);
    }
    if (!base.ends_with(s))
        base = FolderOf(base, s);
    // Computed once, after the file name is cut off; the loop below changes base only behind this
    // point.
    const size_t floor = ClimbFloor(base, s);
    size_t at = 0;
    for (size_t end = reference.find(s); end != std::string_view::npos; end = reference.find(s, at)) {
        const std::string_view segment = reference.substr(at, end - at + 1);
        at = end + 1;
        if (segment == current)
            continue;
        if (segment == parent) {
            // A file path has floor 0 and can be climbed until nothing is left; one more step up
            // makes the whole result empty.
            if (base.empty())
                return {};
            if (base.size() > floor) {
                // Without removing the trailing separator first, FolderOf would find that one and
                // return base unchanged.
                base.pop_back();
                base = FolderOf(base, s);
            }
            continue;
        }
        base += segment;
    }
    base += reference.substr(at);
    return base;
}

std::string LinkExtractor::AbsoluteOf(std::string value) const
{
    if (!IsRelativeURL(value))
        return value;
    const size_t scheme = m_base.find("://");
    // Must come before the single-slash test, which would match too. Only the base's scheme with
    // its colon is put in front, such as "http:".
    if (value.starts_with("//"))
        return scheme == std::string::npos ? value : m_base.substr(0, scheme + 1) + value;
    if (value.starts_with('/')) {
        if (scheme == std::string::npos)
            return value;
        const size_t host = m_base.find('/', scheme + 3);
        return host == std::string::npos ? value : m_base.substr(0, host) + value;
    }
    // Whichever separator stands last in the base decides the style, so "C:\a\b.htm" resolves with
    // backslashes.
    const bool slashStyle = [&] {
        const size_t slash = m_base.rfind('/');
        const size_t backslash = m_base.rfind('\\');
        return slash != std::string::npos && (backslash == std::string::npos || slash > backslash);
    }();
    return ResolveURL(m_base, value, slashStyle);
}

void LinkExtractor::ScanAttribute(std::string_view html, std::string_view name)
{
    size_t from = 1;
    while (from < html.size()) {
        const size_t found = html.find(name, from);
        if (found == std::string_view::npos)
            return;
        // In <a href="p"> the name is found at 3, the quote stands at 8, and the value runs from 9
        // up to the closing quote at 10.
        const size_t valueAt = found + name.size();
        size_t start = valueAt;
        size_t end = std::string_view::npos;
        if (valueAt < html.size()) {
            const char first = html[valueAt];
            if (first == '"' || first == '\'') {
                start = valueAt + 1;
                end = html.find(first, start);
            } else {
                end = html.find_first_of(" >", start);
            }
        }
        std::string value = ReplaceAll(end == std::string_view::npos ? std::string_view() : html.substr(start, end - start),
                                       "&amp;", "&");
        std::erase_if(value, [](char c) { return c == '"' || c == '\''; });
        m_links.push_back(AbsoluteOf(std::move(value)));
        if (end == std::string_view::npos)
            return;
        // The end always lies behind the name just found, so the scan advances even over an empty
        // value.
        from = end;
    }
}

void LinkExtractor::ScanDocument(std::string_view html)
{
    ScanAttribute(html, "href=");
    ScanAttribute(html, "src=");
}

std::vector<std::string> LinkExtractor::SortedLinks() const
{
    std::vector<std::string> links = m_links;
    std::sort(links.begin(), links.end());
    // unique drops only neighbouring equals, so the sort has to come first.
    links.erase(std::unique(links.begin(), links.end()), links.end());
    return links;
}

std::vector<std::string> ExtractLinks(const std::vector<PageDocument>& documents)
{
    LinkExtractor extractor(documents.empty() ? std::string() : documents.front().url);
    for (const PageDocument& document : documents) {
        extractor.SetBase(document.url);
        extractor.ScanDocument(document.html);
    }
    return extractor.SortedLinks();
}

namespace {

// Runs in the program's own script world, so it reads the page with its scripts off.
// Frames of another origin cannot be read and are left out.
const char* const kDocumentsScript = R"((function() {
  var out = [];
  function bodyOf(doc) { return doc && doc.body && doc.body.tagName === 'BODY' ? doc.body : null; }
  function frames(doc) {
    var list = doc.defaultView ? doc.defaultView.frames : [];
    for (var i = 0; i < list.length; ++i) {
      try {
        var win = list[i], body = bodyOf(win.document);
        if (!body) continue;
        if (body.innerHTML) out.push({url: win.location.href, html: body.innerHTML});
        else frames(win.document);
      } catch (e) {}
    }
  }
  var body = bodyOf(document);
  if (body && body.innerHTML) out.push({url: '', html: body.innerHTML});
  else frames(document);
  return out;
})())";

}  // namespace

void ExtractPageLinks(HtmlView* view, std::function<void(std::vector<std::string> links)> done)
{
    if (!view || !view->page()) {
        done({});
        return;
    }
    // The script's result arrives later through a callback, so the address is copied now and the
    // callback does not touch the view.
    const std::string tabUrl = view->URL();
    view->page()->runJavaScript(QString::fromLatin1(kDocumentsScript), QWebEngineScript::ApplicationWorld,
                                [tabUrl, done](const QVariant& result) {
                                    std::vector<PageDocument> documents;
                                    for (const QVariant& item : result.toList()) {
                                        const QVariantMap map = item.toMap();
                                        std::string url = ToCp932(map.value(QStringLiteral("url")).toString());
                                        // The script leaves the address of the top document empty;
                                        // the tab's URL becomes its base, while frames bring their
                                        // own.
                                        documents.push_back({url.empty() ? tabUrl : url,
                                                             ToCp932(map.value(QStringLiteral("html")).toString())});
                                    }
                                    done(ExtractLinks(documents));
                                });
}
