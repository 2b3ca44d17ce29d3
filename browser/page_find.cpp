/*
 * Turns a CP932 search query into words and runs finding and highlighting on a web page. Text for
 * the engine is decoded to a QString, and text for scripts is then also escaped as a JavaScript
 * literal. Highlighting unwraps the old spans of its id and wraps the new matches in one script
 * run; removal does the unwrapping alone. Nothing is kept between calls, so a span's id is all
 * that ties a later removal to it.
 */
#include "browser/page_find.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "platform/codepage.h"

#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <array>

namespace {

constexpr std::string_view kFullWidthBlank = "\x81\x40";

std::string FullWidthBlanksToBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Stepping by whole characters keeps a trail byte from being read as a lead byte: in 83 81 40,
    // a two-byte character and an @, the bytes 81 40 are no full-width blank.
    for (size_t i = 0; i < text.size();) {
        const size_t length = SjisCharLength(text, i);
        const std::string_view character = text.substr(i, length);
        out += character == kFullWidthBlank ? std::string_view(" ") : character;
        i += length;
    }
    return out;
}

// A JavaScript string literal of the text, whatever it holds.
QString JsString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            literal += u'\\';
        if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            literal += c;
    }
    return literal + u'"';
}

// Decoding comes before escaping because a CP932 trail byte can be 5C, the backslash, and escaping
// the bytes would split such a character.
QString JsString(const std::string& cp932)
{
    return JsString(FromCp932(cp932));
}

// Spans are matched by comparing ids, as many share one id and a lookup by id would give just the
// first. The filter makes a fixed array of the live collection, so removals do not make the loop
// skip spans. Normalizing rejoins the text that wrapping had split, so that a later search finds
// words across the pieces.
const char* const kRemoveScript = R"((function(id) {
  var spans = Array.prototype.filter.call(document.getElementsByTagName('span'), function(s) { return s.id === id; });
  spans.forEach(function(span) {
    var parent = span.parentNode;
    while (span.firstChild) parent.insertBefore(span.firstChild, span);
    parent.removeChild(span);
    parent.normalize();
  });
  return spans.length;
}))";

// Text nodes are collected first: wrapping while walking would walk into the new spans.
const char* const kHighlightScript = R"((function(word, style, id) {
  if (!word || !document.body) return 0;
  var needle = word.toLowerCase(), nodes = [], marked = 0;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: function(n) {
      var tag = n.parentNode && n.parentNode.nodeName;
      return (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'TEXTAREA') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
    }
  });
  while (walker.nextNode()) nodes.push(walker.currentNode);
  nodes.forEach(function(node) {
    var at;
    while ((at = node.data.toLowerCase().indexOf(needle)) >= 0) {
      var match = node.splitText(at);
      node = match.splitText(needle.length);
      var span = document.createElement('span');
      span.id = id;
      span.setAttribute('style', style);
      match.parentNode.insertBefore(span, match);
      span.appendChild(match);
      ++marked;
    }
  });
  return marked;
}))";

}  // namespace

std::vector<std::string> QueryWords(std::string_view query)
{
    const std::string blanks = FullWidthBlanksToBlanks(query);
    const std::string_view trimmed = TrimAsciiSpace(blanks);
    if (trimmed.empty())
        return {};
    return SplitString(trimmed, " ");
}

std::string FirstQueryWord(std::string_view query)
{
    for (const std::string& word : QueryWords(query)) {
        if (!word.empty())
            return word;
    }
    return {};
}

std::string HighlightId(int position)
{
    return "Lorix_search" + std::to_string(position);
}

std::string HighlightStyle(int position)
{
    static constexpr std::array<const char*, 4> kStyles = {
        "color: black; background-color: #ffff80",
        "color: black; background-color: #80ffff",
        "color: black; background-color: #ff80ff",
        "color: black; background-color: #80ff80",
    };
    // Position 5 gives 5 % 4 = 1, the second style. The position must not be negative: a negative
    // remainder would become a huge index.
    return kStyles[static_cast<size_t>(position % 4)];
}

void HighlightInPage(QWebEnginePage* page, const std::string& word, const std::string& style, const std::string& id,
                     std::function<void(int marked)> done)
{
    if (!page)
        return;
    // All the arguments go in with one call, so a "%1" in the word is not taken for a placeholder.
    // The script's value is that of its last statement, the count of new spans, which reaches
    // done.
    const QString script = QStringLiteral("%1(%4);%2(%3, %5, %4);")
                               .arg(QString::fromLatin1(kRemoveScript), QString::fromLatin1(kHighlightScript),
                                    JsString(word), JsString(id), JsString(style));
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done](const QVariant& result) {
        if (done)
            done(result.toInt());
    });
}

void RemoveHighlight(QWebEnginePage* page, const std::string& id, std::function<void()> done)
{
    if (!page)
        return;
    const QString script = QStringLiteral("%1(%2);").arg(QString::fromLatin1(kRemoveScript), JsString(id));
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done](const QVariant&) {
        if (done)
            done();
    });
}

void FindInPage(QWebEnginePage* page, const std::string& text, std::function<void()> notFound)
{
    if (!page || text.empty())
        return;
    page->findText(FromCp932(text), {}, [notFound](const QWebEngineFindTextResult& result) {
        if (result.numberOfMatches() == 0 && notFound)
            notFound();
    });
}

std::string NotFoundMessage(std::string_view text)
{
// GCC 12's known false positive on std::string inlined at -O3 (-Wrestrict).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    return "'" + std::string(text) + "' \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
#pragma GCC diagnostic pop
}
