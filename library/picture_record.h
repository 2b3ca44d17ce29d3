#pragma once
// One library item in memory: its 64-byte index entry and what the side files add.
//
// The texts of a record (path, URL, title, keywords) are RecordText handles rather than strings.
// A library of a hundred thousand items read as one heap block per text spent most of
// its opening in malloc and its memory in block headers. So the database reads each
// side file whole into its RecordTextStore, one block per file that never moves and
// is freed only when the database empties its list, and the records in its list
// point into them.
//
// Lifetime, the rule that keeps every handle valid:
// - Only the database points a record's text into its store (RecordTextStore::Point),
//   and only for records of its own list. Moving a record within the list keeps the
//   pointer; the list is emptied before the store is.
// - Any other way of giving a text a value makes the handle own a copy: assignment
//   from a string or a view, and copying a record. A PictureRecord handed out by
//   GetRecord, kept by a caller or handed back through SetRecord therefore never
//   points into a store, and survives the database growing its store or closing.
// - Assigning the text a handle already holds changes nothing, so a record read,
//   restarred and written back keeps its texts in the store.
// - No record is moved out of the database's list to outlive it: records leave it
//   only as copies.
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
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KeywordList;
class LorixImage;

// Kinds 1 and 3: 128 x 128 pixels, blue-green-red, bottom row first, 49 152 bytes.
// Kind 2: the note's text with its terminating zero.
using ThumbnailBuffer = std::vector<uint8_t>;

inline constexpr uint8_t kFaviconNotTried = 0;
inline constexpr uint8_t kFaviconLoaded = 1;
inline constexpr uint8_t kFaviconNotFound = 255;

// A record's text: a view of CP932 bytes that either owns its copy or points into
// the database's RecordTextStore (see the top of this file). It reads like a
// std::string_view; assigning a value gives it a copy of its own. The bytes are
// always followed by a zero, so c_str() needs no copy.
class RecordText {
public:
    RecordText() = default;
    RecordText(std::string_view text) { m_data = Copy(text); m_size = uint32_t(text.size()); m_owned = !text.empty(); }
    RecordText(const std::string& text) : RecordText(std::string_view(text)) {}
    RecordText(const char* text) : RecordText(std::string_view(text)) {}
    RecordText(const RecordText& other) : RecordText(other.View()) {}
    RecordText(RecordText&& other) noexcept
        : m_data(std::exchange(other.m_data, kEmpty)), m_size(std::exchange(other.m_size, 0)),
          m_owned(std::exchange(other.m_owned, false))
    {
    }
    ~RecordText() { Release(); }

    RecordText& operator=(std::string_view text);
    RecordText& operator=(const std::string& text) { return *this = std::string_view(text); }
    RecordText& operator=(const char* text) { return *this = std::string_view(text); }
    RecordText& operator=(const RecordText& other) { return *this = other.View(); }
    RecordText& operator=(RecordText&& other) noexcept;

    std::string_view View() const { return std::string_view(m_data, m_size); }
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    const char* data() const { return m_data; }
    const char* c_str() const { return m_data; }
    size_t size() const { return m_size; }
    size_t length() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char operator[](size_t at) const { return m_data[at]; }
    char front() const { return m_data[0]; }
    char back() const { return m_data[m_size - 1]; }
    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }
    std::string_view substr(size_t at, size_t count = std::string_view::npos) const { return View().substr(at, count); }
    size_t find(std::string_view what, size_t at = 0) const { return View().find(what, at); }
    size_t find(char what, size_t at = 0) const { return View().find(what, at); }
    size_t rfind(std::string_view what, size_t at = std::string_view::npos) const { return View().rfind(what, at); }
    size_t rfind(char what, size_t at = std::string_view::npos) const { return View().rfind(what, at); }
    bool starts_with(std::string_view prefix) const { return View().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return View().ends_with(suffix); }
    int compare(std::string_view other) const { return View().compare(other); }
    void clear() { *this = RecordText(); }

    friend bool operator==(const RecordText& a, std::string_view b) { return a.View() == b; }
    friend auto operator<=>(const RecordText& a, std::string_view b) { return a.View() <=> b; }
    friend std::string operator+(const RecordText& a, std::string_view b) { return std::string(a.View()).append(b); }
    friend std::string operator+(std::string_view a, const RecordText& b) { return std::string(a).append(b.View()); }
    friend std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.View(); }

private:
    friend class RecordTextStore;
    static constexpr const char* kEmpty = "";
    // A zero-terminated copy of its own; the empty text needs none.
    static const char* Copy(std::string_view text);
    void Release()
    {
        if (m_owned)
            delete[] m_data;
    }

    const char* m_data = kEmpty;
    uint32_t m_size = 0;
    bool m_owned = false;
};

// The texts a database read for the records of its list: the side files' bytes, each
// file read whole into a block of its own that never moves (see the top of this file).
class RecordTextStore {
public:
    // Keeps a block of texts until Clear; returns where it lies.
    char* Adopt(std::unique_ptr<char[]> block);
    // Points text at value, which lies in a block of the store and is followed by a zero.
    void Point(RecordText& text, std::string_view value);
    void Point(KeywordList& keywords, std::string_view words);
    // Only once no record points into the store any more.
    void Clear() { m_blocks.clear(); }

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

// An item's keywords, held as the blank-separated text the keywords file stores: one
// text per item, which the database points into its store as it does the path, where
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

    Iterator begin() const { return Iterator(m_text.View(), 0); }
    Iterator end() const { return Iterator(m_text.View(), m_text.size()); }
    bool empty() const { return m_text.empty(); }
    size_t size() const;
    void clear() { m_text.clear(); }
    void Add(std::string_view word);
    bool Contains(std::string_view word) const;
    // The blanks in words, and whether they are as Text() gives them: no word empty,
    // one blank between two and no other white space.
    static int64_t CountBlanks(std::string_view words, bool& written);
    // The keywords separated by single blanks, as the keywords file and the CSV
    // backup write them.
    std::string_view Text() const { return m_text.View(); }
    std::vector<std::string> Words() const;

    friend bool operator==(const KeywordList& a, const KeywordList& b) { return a.Text() == b.Text(); }
    friend bool operator==(const KeywordList& list, const std::vector<std::string>& words);

private:
    friend class RecordTextStore;
    RecordText m_text;
};

// What the database loaded for the views. Most items of a large library have neither
// a thumbnail nor a favicon in memory, so both sit behind one pointer that stays empty
// until the first is loaded.
struct RecordImages : QSharedData {
    std::shared_ptr<const ThumbnailBuffer> thumbnail;
    std::shared_ptr<const LorixImage> favicon;
};

struct PictureRecord {
    PictureRecord() : histogram(kAbsentHistogram) {}
    explicit PictureRecord(const DbIndexEntry& stored) : entry(stored), histogram(kAbsentHistogram) {}

    DbIndexEntry entry;
    RecordText path;  // relative to the library folder; a sticky note's note name
    KeywordList keywords;
    RecordText title;
    RecordText url;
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
    // The place of the folder and title among those of the library in the directory
    // order, equal folders and titles sharing one; it travels with the record, so a
    // later directory order is a count by it (see PictureDb::SortByFolderTitle).
    uint32_t folderTitleRank = 0;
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
    std::string_view FolderPart() const { return path.substr(0, SplitAt()); }
    std::string_view FilePart() const { return path.substr(SplitAt()); }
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
