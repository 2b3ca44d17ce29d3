#pragma once
// In-page find and highlighting of the search bar's words. Finding is the engine's own
// (it keeps the place of the last match and wraps); the highlight spans are put in and
// taken out by scripts in the program's own script world, so they work whether or not
// the page may run scripts, and no page script sees them run.
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWebEnginePage;

// The query's words, CP932: full-width blanks become blanks, blanks at both ends go,
// and the rest is split at every blank, so two blanks in a row give an empty word.
std::vector<std::string> QueryWords(std::string_view query);
// The first word that is not empty; empty when there is none.
std::string FirstQueryWord(std::string_view query);

// The span of the word at that position of the query: "Lorix_search" + position, and
// one of four colours by position.
std::string HighlightId(int position);
std::string HighlightStyle(int position);

// Wraps every occurrence of the word (case-insensitive) in a span with that id and
// style, after taking away the spans of that id from an earlier highlighting, so the
// spans never nest. An empty word marks nothing.
void HighlightInPage(QWebEnginePage* page, const std::string& word, const std::string& style, const std::string& id,
                     std::function<void(int marked)> done = {});
// Puts the content of every span with exactly that id back in its place.
void RemoveHighlight(QWebEnginePage* page, const std::string& id, std::function<void()> done = {});

// Selects the next occurrence of the text after the last match, wrapping to the top
// once. notFound runs when the page holds the text nowhere.
void FindInPage(QWebEnginePage* page, const std::string& text, std::function<void()> notFound);

// "'%s' が見つかりません" with the text.
std::string NotFoundMessage(std::string_view text);
