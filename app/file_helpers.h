#pragma once
// Sizes and times of files by stored path, and the settings file of the program folder.
#include <cstdint>
#include <string_view>

// Opens ProgramDir() + name as the program's profile (Profile()); false when the file
// exists but cannot be read.
bool SetIniFileName(std::string_view name);

// -1 when the file cannot be examined.
std::int64_t GetFileLength(std::string_view path);
// Seconds since 1970-01-01 UTC; 0 when the file cannot be examined.
std::int64_t GetFileModifiedTime(std::string_view path);

// Sets the modification time (the access time stays) and makes the file writable for
// its owner, as an import does before it rewrites a file's comments. Linux keeps no
// settable creation time, so only the modification time carries the date.
bool SetFileTimes(std::string_view path, std::int64_t time);
