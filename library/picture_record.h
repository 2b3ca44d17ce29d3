#pragma once
// One library item in memory: its 64-byte index entry and what the side files add.
#include "library/color_histogram.h"
#include "library/db_format.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LorixImage;

// Kinds 1 and 3: 128 x 128 pixels, blue-green-red, bottom row first, 49 152 bytes.
// Kind 2: the note's text with its terminating zero.
using ThumbnailBuffer = std::vector<uint8_t>;

inline constexpr uint8_t kFaviconNotTried = 0;
inline constexpr uint8_t kFaviconLoaded = 1;
inline constexpr uint8_t kFaviconNotFound = 255;

struct PictureRecord {
    PictureRecord() { histogram.MarkAbsent(); }
    explicit PictureRecord(const DbIndexEntry& stored) : entry(stored) { histogram.MarkAbsent(); }

    DbIndexEntry entry;
    std::string path;  // relative to the library folder; a sticky note's note name
    std::vector<std::string> keywords;
    std::string title;
    std::string url;
    ColorHistogram histogram;
    uint32_t similarityKey = 0;
    // The database owns what these point at. A copy shares them, so a buffer the
    // database frees while a copy is out stays alive until the copy is gone; the
    // database never takes them back from a copy (see PictureDb::SetRecord).
    std::shared_ptr<const ThumbnailBuffer> thumbnail;
    std::shared_ptr<const LorixImage> favicon;
    uint8_t fileExists = 0;
    uint8_t selectMark = 0;
    uint8_t searchMatch = 0;
    uint8_t faviconState = kFaviconNotTried;
    // Where the path's folder ends, as PictureDb::SplitRecordPath last found it: the
    // parts are views into the path rather than copies of it, which would double the
    // memory of a large library's paths.
    uint32_t folderLength = 0;

    // The path up to and including its last "\", and the rest.
    std::string_view FolderPart() const { return std::string_view(path).substr(0, SplitAt()); }
    std::string_view FilePart() const { return std::string_view(path).substr(SplitAt()); }
    bool IsLocked() const { return entry.flags & 1; }
    void SetLocked(bool locked) { entry.flags = uint8_t((entry.flags & 0xFE) | (locked ? 1 : 0)); }
    int Stars() const { return (entry.flags >> 1) & 7; }
    void SetStars(int stars) { entry.flags = uint8_t((entry.flags & 0xF1) | ((stars & 7) << 1)); }
    // Days since 1970 on the time axis: the key of the date order and date searches.
    double Date() const { return entry.time / 86400.0 + entry.dayOffset; }

private:
    size_t SplitAt() const { return std::min<size_t>(folderLength, path.size()); }
};

// Keywords are stored blank-separated, so one holding white space would not read
// back; it becomes several keywords instead, and empty ones are dropped.
std::vector<std::string> SplitKeywordsAtWhiteSpace(const std::vector<std::string>& keywords);
