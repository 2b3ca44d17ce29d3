#pragma once
// What the picture database tells the user: UI strings by their id, and the
// literal texts of its low-level errors.
#include "common/ui_strings.h"
#include "platform/prompter.h"

#include <string>
#include <string_view>

inline constexpr int kUiSaveIndexFailedAtClose = 62243;
inline constexpr int kUiSorting = 62244;
inline constexpr int kUiSortDone = 62245;
inline constexpr int kUiSaveIndexFailed = 62246;

// A message box with the OK button only, as every database message is.
void ShowDbMessage(std::string_view text, PromptIcon icon = PromptIcon::kNone);
// printf-style formatting for the messages that carry numbers.
std::string FormatDbMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A message whose one "%d" counts things, in the form that fits the count: the one for
// a single thing where it is 1, the other otherwise. Japanese counts one as it counts
// many, and gives both forms alike.
std::string FormatCountMessage(int count, int oneId, int manyId);
