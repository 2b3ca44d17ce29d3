#pragma once
// Texts the picture window forms from an item: its star rating, the main frame's
// caption for it, and whether its text answers the search view's query.
#include <string>
#include <string_view>
#include <vector>

// The rating shown for 1 to 5 stars; any other count reads as unrated.
std::string StarText(int stars, bool englishUi);

// Stars, "[title] " and keywords, each followed by one blank but the last. An item
// without stars has an empty star part (unlike its group label, which says unrated).
std::string ItemCaption(int stars, const std::string& title, const std::string& keywords, bool englishUi);

// True when every term occurs in the text, ignoring ASCII case. The terms are
// already upper case; no terms match every text.
bool MatchesAllTerms(std::string_view text, const std::vector<std::string>& upperTerms);
