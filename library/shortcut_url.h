#pragma once
// Reads the target of an Internet shortcut (".url" file): the text after "URL=" on
// the first line that begins with it, blanks trimmed.
#include <string>

bool ReadShortcutUrl(const std::string& storedPath, std::string& url);
