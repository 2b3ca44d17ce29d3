#pragma once
// What the address bar and the search bar send: whether typed text is an address or
// a search, the search services' URLs, the query encoding and the bars' histories.
// Text is CP932 bytes throughout.
#include <string>
#include <string_view>
#include <vector>

// Row 13 of the engine list searches the pages already visited, not the web.
constexpr int kVisitedPagesEngine = 13;

enum class AddressInput {
    kSearch,
    kAddress,
    // Typed with a leading blank: the rest is an address whatever it looks like.
    kLiteralAddress,
};

// A word without a dot or a colon, or text that starts with a double-byte character,
// is searched; so is anything shorter than two bytes.
AddressInput ClassifyAddressInput(std::string_view text);

// Go modes of the address bar, which colour its URL box.
enum GoMode { kGoAddress = 0, kGoSearch = 1, kGoSecureAddress = 2 };

// UI strings of the go button's three labels.
constexpr int kGoLabelRefresh = 62024;
constexpr int kGoLabelSearch = 62025;
constexpr int kGoLabelGo = 62026;

struct GoButtonState {
    int labelId;  // UI string of the go button
    GoMode mode;
};

// The label says "search", "go" or, for the address the window already shows,
// "refresh".
GoButtonState GoButtonFor(std::string_view text, std::string_view currentUrl);

// Every byte, letters and digits included, as "%XX" with upper-case digits, so no
// service ever reads a plus sign or a raw byte.
std::string PercentEncodeAll(std::string_view bytes);

// The address bar's one-hit search; the service's Japanese site whatever the language.
std::string LuckySearchUrl(std::string_view encodedQuery);

// The URL prefix of a web search service by the engine row and the language; a row
// outside the thirteen services (none selected, or the visited pages) takes the first.
std::string EngineSearchPrefix(int engineIndex, bool english);

// The tab setting asks for a new tab; Shift held turns the wish around.
bool WantsNewTab(int newTabSetting, bool shiftHeld);

// Puts the line at the top unless an equal line is there already, letters compared
// without case as the list box compares them. Returns whether it was added.
bool AddHistoryLine(std::vector<std::string>& history, const std::string& line);

// Script addresses run in the page and are never offered again from the history.
bool IsScriptAddress(std::string_view url);

// The engine needs a scheme where a typed address may leave it out: an address
// without one is taken as a web address.
std::string CompleteTypedAddress(const std::string& address);
