#pragma once
// The pop-up block list: a pop-up tab whose first real page address contains an
// entry of the list is closed.
#include <string>
#include <string_view>
#include <vector>

// The list as saved ("PopupBlockURLs"): entries separated by commas, kept as they
// stand; an empty text gives no entries.
std::vector<std::string> SplitPopupBlockURLs(std::string_view popupBlockURLs);

// True when the URL contains an entry, byte for byte. Empty entries are ignored:
// every URL contains the empty text, so a stray comma would block every pop-up.
bool IsPopupBlocked(std::string_view url, const std::vector<std::string>& popupBlockList);
