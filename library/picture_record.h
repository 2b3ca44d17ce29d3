#pragma once
// One library item in memory: its 64-byte index entry and what the side files add.
#include "library/color_histogram.h"
#include "library/db_format.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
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

// An item's keywords, held as the blank-separated text the keywords file stores: the
// one or two short keywords most items carry then fit the string's own buffer, where
// a list of strings cost every item of a large library a block of its own. Keywords
// never hold white space (the file could not read them back), so a word given with
// some becomes several, and empty words are dropped.
class KeywordList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        std::string_view operator*() const { return m_text.substr(m_at, m_length); }
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }

    private:
        friend class KeywordList;
        Iterator(std::string_view text, size_t at);

        std::string_view m_text;
        size_t m_at = 0;
        size_t m_length = 0;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = std::string_view;

    KeywordList() = default;
    KeywordList(const std::vector<std::string>& words);
    KeywordList(std::initializer_list<std::string_view> words);

    Iterator begin() const { return Iterator(m_text, 0); }
    Iterator end() const { return Iterator(m_text, m_text.size()); }
    bool empty() const { return m_text.empty(); }
    size_t size() const;
    void clear() { m_text.clear(); }
    void Add(std::string_view word);
    bool Contains(std::string_view word) const;
    // The keywords separated by single blanks, as the keywords file and the CSV
    // backup write them.
    const std::string& Text() const { return m_text; }
    std::vector<std::string> Words() const;

    friend bool operator==(const KeywordList&, const KeywordList&) = default;
    friend bool operator==(const KeywordList& list, const std::vector<std::string>& words);

private:
    std::string m_text;
};

// What the database loaded for the views. Most items of a large library have neither
// a thumbnail nor a favicon in memory, so both sit behind one pointer that stays empty
// until the first is loaded.
struct RecordImages : QSharedData {
    std::shared_ptr<const ThumbnailBuffer> thumbnail;
    std::shared_ptr<const LorixImage> favicon;
};

struct PictureRecord {
    PictureRecord() { histogram.MarkAbsent(); }
    explicit PictureRecord(const DbIndexEntry& stored) : entry(stored) { histogram.MarkAbsent(); }

    DbIndexEntry entry;
    std::string path;  // relative to the library folder; a sticky note's note name
    KeywordList keywords;
    std::string title;
    std::string url;
    ColorHistogram histogram;
    uint32_t similarityKey = 0;
    uint8_t fileExists = 0;
    uint8_t selectMark = 0;
    uint8_t searchMatch = 0;
    uint8_t faviconState = kFaviconNotTried;
    // Where the path's folder ends, as PictureDb::SplitRecordPath last found it: the
    // parts are views into the path rather than copies of it, which would double the
    // memory of a large library's paths.
    uint32_t folderLength = 0;
    // The database owns what these point at. A copy shares them, so a buffer the
    // database frees while a copy is out stays alive until the copy is gone; the
    // database never takes them back from a copy (see PictureDb::SetRecord). Shared
    // images are never changed in place: setting one makes a new holder.
    QExplicitlySharedDataPointer<const RecordImages> images;

    // The thumbnail or favicon in memory; null when none is loaded.
    const ThumbnailBuffer* Thumbnail() const { return images ? images->thumbnail.get() : nullptr; }
    const LorixImage* Favicon() const { return images ? images->favicon.get() : nullptr; }
    void SetThumbnail(std::shared_ptr<const ThumbnailBuffer> thumbnail);
    void SetFavicon(std::shared_ptr<const LorixImage> favicon);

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
    void SetImages(std::shared_ptr<const ThumbnailBuffer> thumbnail, std::shared_ptr<const LorixImage> favicon);
};

// Keywords are stored blank-separated, so one holding white space would not read
// back; it becomes several keywords instead, and empty ones are dropped.
std::vector<std::string> SplitKeywordsAtWhiteSpace(const std::vector<std::string>& keywords);
