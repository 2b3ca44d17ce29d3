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

class LorixImage;

// Makes every folder named before a "\" of the path (the first byte excepted, so a
// leading "\" is not a folder of its own). When the path exists, whether it is a folder.
// True when every folder the path names before its last "\" exists afterwards.
bool MakeDirectoryPath(std::string_view path);

// Whether both files can be read and hold the same bytes. (A file that is only the start
// of the other is not equal: a numbered copy must not be mistaken for its longer original.)
bool FilesEqual(std::string_view pathA, std::string_view pathB);

// Pixel size from a JPEG file's start-of-frame segment, without decoding the picture.
bool ReadJpegSize(std::string_view path, int* width, int* height);

// Decodes the JPEG `source` into *image and writes it, encoded again at `quality`, to
// `destination` (which may be the source itself). The destination is replaced whole,
// so a shorter encoding leaves no tail of the old file behind.
bool ReencodeJpegFile(std::string_view destination, std::string_view source, LorixImage* image, int quality);
