#include "library/db_messages.h"

#include <cstdarg>
#include <cstdio>

std::string DbUiString(int id)
{
    switch (id) {
    case kUiSaveIndexFailedAtClose:
    case kUiSaveIndexFailed:
        return "SaveIndex \x8e\xb8\x94\x73";  // "SaveIndex 失敗"
    case kUiSorting:
        return "\x83\x5c\x81\x5b\x83\x67\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7...";  // "ソートしています..."
    case kUiSortDone:
        return "\x83\x5c\x81\x5b\x83\x67\x8f\x49\x97\xb9";  // "ソート終了"
    default:
        return {};
    }
}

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
