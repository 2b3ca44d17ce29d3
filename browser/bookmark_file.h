#pragma once
// The Internet shortcut a bookmark writes for a page. Its name comes from the page's
// title, so two pages may well ask for one name: a shortcut is never written over one
// that points elsewhere, since the library item of that file would then lead to the
// other page.
#include <string>
#include <string_view>

// The host of the URL, between "://" and the next "/", ":" or "?"; empty when the URL
// has none.
std::string UrlHost(std::string_view url);

// The path for the page's shortcut in the folder (ending in "\"): the title made safe
// for a file name, the URL's host where that leaves nothing, then " (2)", " (3)", ...
// while the name is taken by a shortcut to another address. A shortcut to the same
// address is written again in place.
std::string BookmarkShortcutPath(std::string_view folder, std::string_view title, std::string_view url);

// Writes the shortcut and stores its path in *path; on failure shows "Add URL Error:"
// with the path and returns false.
bool WriteBookmarkShortcut(std::string_view folder, std::string_view title, std::string_view url,
                           std::string* path);
