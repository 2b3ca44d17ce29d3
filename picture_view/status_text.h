#pragma once
// The picture window's texts for the three places of the main frame's status bar:
// the message, the view with its search matches, and the selection against the
// library with the thumbnails in memory.
#include <string>

// The view's name; empty for a mode without one.
std::string ViewName(int viewMode);

// The view's name; in the search view, the match count in brackets when it
// narrows the library (none while nothing matched or when everything did).
std::string ViewStatusText(int viewMode, int matchCount, int recordCount);

// The main frame's title for a view: text + " - Lorix"; a single blank stays alone;
// an empty text names the view instead.
std::string ViewTitle(const std::string& text, int viewMode);

// "selected/records".
std::string CountStatusText(int selected, int records);
// "selected/records TCn": n runs one above the thumbnails really loaded.
std::string CountStatusTextWithLoaded(int selected, int records, int loadedThumbnails);

// The histogram loops' progress line; empty when the loop has no total.
std::string ProgressStatusText(int done, int total);
