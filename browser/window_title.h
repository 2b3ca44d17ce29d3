#pragma once
// The main window's title while the web window leads it.
#include <string>
#include <string_view>

class TabModel;

// "<text> - Lorix", or "WebView - Lorix" for an empty text.
std::string WindowTitleText(std::string_view text);

// The title TitleSet gives the main window: the current tab's title, its URL while
// the page has reported no title, "WebView - Lorix" when no tab is current.
std::string TitleSetText(const TabModel& tabs);
