#include "library/picture_record.h"

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

KeywordList::Iterator::Iterator(std::string_view text, size_t at) : m_text(text), m_at(at)
{
    m_length = std::min(m_text.find(' ', m_at), m_text.size()) - m_at;
}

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
    return m_text.empty() ? 0 : size_t(std::count(m_text.begin(), m_text.end(), ' ')) + 1;
}

void KeywordList::Add(std::string_view word)
{
    size_t at = 0;
    while (at < word.size()) {
        while (at < word.size() && IsWhiteSpace(word[at]))
            ++at;
        size_t end = at;
        while (end < word.size() && !IsWhiteSpace(word[end]))
            ++end;
        if (end > at) {
            if (!m_text.empty())
                m_text += ' ';
            m_text.append(word, at, end - at);
        }
        at = end;
    }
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
