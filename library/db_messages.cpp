/*
 * Formats the picture database's messages, cutting them to 511 bytes, and shows them through the
 * prompter.
 */
#include "library/db_messages.h"

#include <cstdarg>
#include <cstdio>

void ShowDbMessage(std::string_view text, PromptIcon icon)
{
    Prompter().MessageBox(text, PromptButtons::kOk, icon);
}

std::string FormatDbMessage(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string FormatCountMessage(int count, int oneId, int manyId)
{
    // The chosen UI string is itself the format, so its one conversion must take an int.
    return FormatDbMessage(UiString(count == 1 ? oneId : manyId).c_str(), count);
}
