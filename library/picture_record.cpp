/*
 * Carries out the operations that change a record's texts, keywords and images. A text either owns
 * a heap copy or points into a store block, and m_owned alone decides whether Release frees it, so
 * pointer, size and flag must change together. KeywordList builds on one such text: Add normalises
 * words on the way in, and the iterator relies on that when it looks for single blanks. Thumbnail
 * and favicon share one holder, replaced as a whole by SetImages.
 */
#include "library/picture_record.h"

#include <cstring>

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

RecordText& RecordText::operator=(std::string_view text)
{
    if (text == View())
        return *this;
    // Copied before the old text goes: the new one may be a part of it.
    const char* copy = Copy(text);
    Release();
    m_data = copy;
    m_size = uint32_t(text.size());
    // An empty text points at the literal kEmpty, which must never reach delete[].
    m_owned = !text.empty();
    return *this;
}

RecordText& RecordText::operator=(RecordText&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, kEmpty);
        m_size = std::exchange(other.m_size, 0);
        // Ownership moves with the pointer; a flag left set in other would free the buffer twice.
        m_owned = std::exchange(other.m_owned, false);
    }
    return *this;
}

const char* RecordText::Copy(std::string_view text)
{
    if (text.empty())
        return kEmpty;
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

char* RecordTextStore::Adopt(std::unique_ptr<char[]> block)
{
    m_blocks.push_back(std::move(block));
    return m_blocks.back().get();
}

void RecordTextStore::Point(RecordText& text, std::string_view value)
{
    // An empty view may have a null data pointer, so clear() supplies kEmpty and c_str() stays
    // valid.
    if (value.empty()) {
        text.clear();
        return;
    }
    // Frees an owned copy at once, so value must not lie inside it.
    text.Release();
    text.m_data = value.data();
    text.m_size = uint32_t(value.size());
    text.m_owned = false;
}

void RecordTextStore::Point(KeywordList& keywords, std::string_view words)
{
    Point(keywords.m_text, words);
}

KeywordList::Iterator::Iterator(std::string_view text, size_t at) : m_text(text), m_at(at)
{
    // With no blank left, find gives npos and the minimum turns it into the end: in "cat dog",
    // position 4 gives 7 - 4 = 3.
    m_length = std::min(m_text.find(' ', m_at), m_text.size()) - m_at;
}

// Steps past the word and its blank. In "cat dog" 0 + 3 + 1 gives 4, then 4 + 3 + 1 = 8 is capped
// to 7, the position end() compares against.
KeywordList::Iterator& KeywordList::Iterator::operator++()
{
    *this = Iterator(m_text, std::min(m_at + m_length + 1, m_text.size()));
    return *this;
}

KeywordList::KeywordList(const std::vector<std::string>& words)
{
    for (const std::string& word : words)
        Add(word);
}

KeywordList::KeywordList(std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words)
        Add(word);
}

size_t KeywordList::size() const
{
    // One blank stands between two words, so "cat dog" counts 1 + 1; empty text would wrongly
    // count as one word.
    return m_text.empty() ? 0 : size_t(std::count(m_text.begin(), m_text.end(), ' ')) + 1;
}

// Appends each run of other characters as a word: adding " red\tblue " to "sky" gives "sky red
// blue". Duplicates are kept.
void KeywordList::Add(std::string_view word)
{
    std::string text(m_text.View());
    size_t at = 0;
    while (at < word.size()) {
        while (at < word.size() && IsWhiteSpace(word[at]))
            ++at;
        size_t end = at;
        while (end < word.size() && !IsWhiteSpace(word[end]))
            ++end;
        if (end > at) {
            if (!text.empty())
                text += ' ';
            text.append(word, at, end - at);
        }
        at = end;
    }
    m_text = text;
}

int64_t KeywordList::CountBlanks(std::string_view words, bool& written)
{
    // Counted without a branch per byte: a large library's keywords file is read at
    // every start, and where its words end is not something to predict.
    int64_t blanks = 0;
    bool doubled = false;
    bool otherSpace = false;
    // Starts true so that a leading blank counts as doubled, as an empty first word would.
    bool afterBlank = true;
    for (char c : words) {
        const bool blank = c == ' ';
        blanks += blank;
        doubled |= blank & afterBlank;
        // Most bytes are letters or the bytes of double-byte characters, above every
        // white space.
        otherSpace |= static_cast<unsigned char>(c) < ' ' && IsWhiteSpace(c);
        afterBlank = blank;
    }
    written = !words.empty() && !afterBlank && !doubled && !otherSpace;
    return blanks;
}

bool KeywordList::Contains(std::string_view word) const
{
    return std::find(begin(), end(), word) != end();
}

std::vector<std::string> KeywordList::Words() const
{
    return std::vector<std::string>(begin(), end());
}

bool operator==(const KeywordList& list, const std::vector<std::string>& words)
{
    return std::equal(list.begin(), list.end(), words.begin(), words.end());
}

void PictureRecord::SetThumbnail(std::shared_ptr<const ThumbnailBuffer> thumbnail)
{
    if (thumbnail.get() == Thumbnail())
        return;
    SetImages(std::move(thumbnail), images ? images->favicon : nullptr);
}

void PictureRecord::SetFavicon(std::shared_ptr<const LorixImage> favicon)
{
    if (favicon.get() == Favicon())
        return;
    SetImages(images ? images->thumbnail : nullptr, std::move(favicon));
}

void PictureRecord::SetImages(std::shared_ptr<const ThumbnailBuffer> thumbnail,
                              std::shared_ptr<const LorixImage> favicon)
{
    // Dropping the last image drops the holder too, so a record without images keeps a null
    // pointer.
    if (!thumbnail && !favicon) {
        images.reset();
        return;
    }
    auto* held = new RecordImages;
    held->thumbnail = std::move(thumbnail);
    held->favicon = std::move(favicon);
    images.reset(held);
}

std::vector<std::string> SplitKeywordsAtWhiteSpace(const std::vector<std::string>& keywords)
{
    return KeywordList(keywords).Words();
}
