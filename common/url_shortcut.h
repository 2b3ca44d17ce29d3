#pragma once
// Internet shortcut (".url") files: the line "[InternetShortcut]" and the line "URL="
// with the URL, CR LF. Reading takes the first "URL=" line of any section, so files
// that other programs wrote, with more lines around it, are read too.
#include <cstddef>
#include <string>
#include <string_view>

// Writes folder + the title made a safe file name + ".url" and stores that path in
// *path. On failure shows "Add URL Error:" with the path and returns false.
bool WriteUrlShortcutFromTitle(std::string_view title, std::string_view folder, std::string_view url,
                               std::string* path);
// On failure shows "Add URL Error2:" with the path and returns false.
bool WriteUrlShortcut(std::string_view url, std::string_view path);

// The text of a shortcut file with only the "URL=" line of its "[InternetShortcut]"
// section set to url; the section or the line is added when missing, and every other
// line stays as it was, since other programs keep their own keys in the same file.
std::string RewriteUrlLine(std::string_view content, std::string_view url);
// Rewrites the "URL=" line of the file at path (creating the file when it is missing).
// An empty url leaves the file alone: an address that could not be read is never
// written back as a blank one. On failure shows "Add URL Error2:" with the path.
bool UpdateUrlShortcut(std::string_view url, std::string_view path);

// The longest URL a shortcut gives: a longer "URL=" line is cut there, so that a
// damaged or hostile file cannot carry megabytes into the library's side files.
inline constexpr std::size_t kMaxShortcutUrlBytes = 64 * 1024;

// The URL without the blanks around it, in stored form (OutsideUrlToCp932: other
// programs write UTF-8 as often as CP932); false (and an empty URL) when the file is no
// regular file, cannot be read or has no "URL=" line. *cut (when given) tells whether
// the line was longer than kMaxShortcutUrlBytes and the URL was cut to that length
// before its conversion.
bool ReadUrlShortcut(std::string_view path, std::string* url, bool* cut = nullptr);
