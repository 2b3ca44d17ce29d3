#pragma once
// Which records the selection commands choose, apart from any window.
#include <string>
#include <vector>

// A page belongs to an item when the item's URL is the page's, or when the item keeps
// a site's address and the page lies under it. An item without a URL never matches:
// otherwise every page would select the first sticky note.
bool UrlMatches(const std::string& itemUrl, const std::string& pageUrl);

// Every index of a library of `count` records that the selection does not hold, in
// ascending order; indices outside the library are ignored.
std::vector<int> InvertedSelection(const std::vector<int>& selection, int count);
