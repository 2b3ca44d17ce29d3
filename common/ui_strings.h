#pragma once
// The program's messages, labels and formats: string ids 62000 to 62299, and the
// program's own further messages from 63000 to 63999, loaded once at start-up from the
// current resources (the English module's when it loaded). Until then every text is
// empty.
#include <string>

inline constexpr int kFirstUiString = 62000;
inline constexpr int kLastUiString = 62299;
inline constexpr int kFirstOwnString = 63000;
inline constexpr int kLastOwnString = 63999;

// CP932 text of a UI string; empty for an id without a text or outside the table.
const std::string& UiString(int id);

// Weekday labels indexed by the weekday number (0 Sunday) + 1; entry 0, a blank,
// stands where there is no time.
extern std::string WeekdayNames[8];

// A message whose one "%s" stands for the given CP932 text (a folder, a name).
std::string FormatWithText(const std::string& format, const std::string& text);

void LoadUiStrings();
void InitWeekdayNames();
