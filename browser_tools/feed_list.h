#pragma once
// The feed list "lorix_rdf.dat" in the program folder: one feed address a line, CR LF
// on disk. A line that begins with "#" is kept but never fetched, so it serves as a
// comment or a feed switched off. Empty lines are not kept.
#include <string>
#include <vector>

// Stored path of the feed list in the program folder.
std::string FeedListPath();

// Replaces *urls by the file's entries, each trimmed of white space at both ends; the
// last line counts even without a line end. False when the file cannot be opened.
bool ReadFeedList(const std::string& path, std::vector<std::string>* urls);

// Trims every entry in place and writes the non-empty ones, replacing the file whole;
// false when it could not be written, and the old file then stays as it was.
bool WriteFeedList(const std::string& path, std::vector<std::string>& urls);
