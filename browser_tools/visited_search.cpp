#include "browser_tools/visited_search.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "browser_tools/page_cache.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kIdeographicSpace = "\x81\x40";
constexpr std::string_view kIdeographicComma = "\x81\x41";
constexpr size_t kSnippetLead = 10;
constexpr int kSnippetExtraChars = 20;
constexpr int kTitleOrUrlScore = 10;

bool IsLead(char byte) { return IsSjisLeadByte(static_cast<unsigned char>(byte)); }

// Whether a character starts at byte pos of the text, given one that starts at known
// (known <= pos). Every lead byte is also a valid trail byte, so a run of lead bytes
// pairs off from its start: pos is a second byte exactly when an odd number of lead
// bytes stands right before it. Looking back never passes known, so the walks of one
// search stay linear in the text.
bool StartsCharacter(std::string_view text, size_t pos, size_t known)
{
    if (pos == known || !IsSjisTrailByte(static_cast<unsigned char>(text[pos])))
        return true;
    size_t run = 0;
    for (size_t at = pos; at > known && IsLead(text[at - 1]); --at)
        ++run;
    return run % 2 == 0;
}

// The text in its own case from ten bytes before the hit, never half a character at
// either end, of up to 20 characters more than the word.
void AppendSnippet(std::string_view text, size_t hit, size_t wordLength, size_t known, std::string& snippet)
{
    size_t start = hit >= kSnippetLead ? hit - kSnippetLead : 0;
    if (start + 1 < text.size()) {
        if (!StartsCharacter(text, start, known <= start ? known : 0))
            ++start;
        size_t end = start;
        const int chars = std::max(int(wordLength) + kSnippetExtraChars, 1);
        for (int counted = 0; counted < chars && end < text.size(); ++counted)
            end += SjisCharLength(text, end);
        snippet.append(text.substr(start, end - start));
    }
    snippet += '/';
}

// Every ASCII capital lowered, eight bytes at a time, second bytes of double-byte
// characters included: this copy only finds candidates quickly. A candidate counts
// when it starts a character and matches the word by the real folding rule.
void LowerEveryAsciiLetter(std::string_view text, std::string& out)
{
    out.resize(text.size());
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t block;
        std::memcpy(&block, text.data() + i, 8);
        const uint64_t low7 = block & ~kHighBits;
        const uint64_t fromA = low7 + 0x3F3F3F3F3F3F3F3FULL;  // high bit set from 'A' up
        const uint64_t pastZ = low7 + 0x2525252525252525ULL;  // high bit set past 'Z'
        const uint64_t capitals = fromA & ~pastZ & ~block & kHighBits;
        block |= capitals >> 2;
        std::memcpy(out.data() + i, &block, 8);
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
}

char FoldLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The word (lower-cased by the rule) against the text from a character start: single
// bytes fold, double-byte characters compare as they are.
bool MatchesAt(std::string_view text, size_t at, std::string_view word)
{
    for (size_t i = 0; i < word.size();) {
        if (at + i >= text.size())
            return false;
        const size_t length = SjisCharLength(text, at + i);
        if (length == 2) {
            if (i + 1 >= word.size() || text[at + i] != word[i] || text[at + i + 1] != word[i + 1])
                return false;
        } else if (FoldLowerAscii(text[at + i]) != word[i]) {
            return false;
        }
        i += length;
    }
    return true;
}

// The occurrences of one word; the next look starts one byte after the end of a hit,
// so two hits with no byte between them count once.
int CountOccurrences(std::string_view text, std::string_view candidates, std::string_view word,
                     std::string& snippet)
{
    std::string pattern;
    LowerEveryAsciiLetter(word, pattern);
    int count = 0;
    size_t from = 0;
    size_t known = 0;
    while (from + pattern.size() <= candidates.size()) {
        const void* found =
            memmem(candidates.data() + from, candidates.size() - from, pattern.data(), pattern.size());
        if (!found)
            break;
        const size_t hit = size_t(static_cast<const char*>(found) - candidates.data());
        if (!StartsCharacter(text, hit, known)) {
            known = hit - 1;
            from = hit + 1;
            continue;
        }
        const size_t before = std::exchange(known, hit);
        if (!MatchesAt(text, hit, word)) {
            from = hit + 1;
            continue;
        }
        AppendSnippet(text, hit, word.size(), before, snippet);
        ++count;
        if (hit + word.size() + 1 >= text.size())
            break;
        from = hit + word.size() + 1;
    }
    return count;
}

bool InUrlOrTitle(const std::vector<std::string>& words, const std::string& lowerUrl, const std::string& lowerTitle)
{
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return SjisFind(lowerUrl, word) != std::string::npos || SjisFind(lowerTitle, word) != std::string::npos;
    });
}

bool ReadWholeFile(const std::string& storedPath, std::string& out)
{
    const int file = ::open(QFile::encodeName(NativePath(storedPath)).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info {};
    const size_t expected = ::fstat(file, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
    out.resize(expected + 4096);
    size_t got = 0;
    ssize_t read = 0;
    for (;;) {
        if (got == out.size())
            out.resize(out.size() * 2);
        read = ::read(file, out.data() + got, out.size() - got);
        if (read <= 0)
            break;
        got += size_t(read);
    }
    ::close(file);
    out.resize(got);
    return read == 0;
}

// Line ends would break the one-line info text of a row.
void FlattenSnippet(std::string& snippet)
{
    std::replace(snippet.begin(), snippet.end(), '\n', ' ');
    snippet.erase(std::remove(snippet.begin(), snippet.end(), '\r'), snippet.end());
}

}  // namespace

bool VisitedPageNewerFirst(const VisitedPage& a, const VisitedPage& b) { return a.visitTime > b.visitTime; }

bool VisitedPageMoreHitsFirst(const VisitedPage& a, const VisitedPage& b) { return a.score > b.score; }

VisitedQuery ParseVisitedQuery(std::string_view typed)
{
    std::string blanked;
    blanked.reserve(typed.size());
    for (size_t i = 0; i < typed.size();) {
        const size_t length = SjisCharLength(typed, i);
        const std::string_view character = typed.substr(i, length);
        if (character == kIdeographicSpace || character == kIdeographicComma || character == ",")
            blanked += ' ';
        else
            blanked.append(character);
        i += length;
    }
    const std::string_view trimmed = TrimAsciiSpace(blanked);
    VisitedQuery query;
    query.text = std::string(trimmed) + ' ';
    for (const std::string& word : SplitString(trimmed, " ")) {
        if (!word.empty())
            query.words.push_back(SjisToLower(word));
    }
    return query;
}

int ScoreCachedText(std::string_view text, std::string_view lowerUrl, const std::vector<std::string>& words,
                    std::string& outSnippet)
{
    outSnippet.clear();
    if (words.empty() || SjisToLower(text.substr(0, lowerUrl.size())) != lowerUrl)
        return 0;
    thread_local std::string candidates;
    LowerEveryAsciiLetter(text, candidates);
    int total = 0;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        const int count = CountOccurrences(text, candidates, word, outSnippet);
        if (count == 0) {
            outSnippet.clear();
            return 0;
        }
        total += count;
    }
    return total;
}

int ReadTextCache(const std::string& textCacheFolder, const std::vector<std::string>& words, const std::string& url,
                  const std::string& title, std::string& outSnippet)
{
    outSnippet.clear();
    if (words.empty())
        return 0;
    const std::string lowerUrl = SjisToLower(url);
    if (InUrlOrTitle(words, lowerUrl, SjisToLower(title)))
        return kTitleOrUrlScore;
    thread_local std::string text;
    if (!ReadWholeFile(textCacheFolder + MakeCacheFileName(url), text))
        return 0;
    return ScoreCachedText(text, lowerUrl, words, outSnippet);
}

VisitedPageList::VisitedPageList(std::string programDir, int64_t openingTime)
    : m_programDir(std::move(programDir)), m_openingTime(openingTime)
{
}

int VisitedPageList::SlotOf(int64_t visitTime) const
{
    const int64_t slot = (m_openingTime - visitTime) / kSlotSeconds;
    return slot >= 0 && slot < kSlots ? int(slot) : -1;
}

void VisitedPageList::CountVisit(int64_t visitTime)
{
    if (const int slot = SlotOf(visitTime); slot >= 0)
        ++m_histogram[size_t(slot)];
}

void VisitedPageList::CapHistogram()
{
    for (int& count : m_histogram)
        count = std::min(count, kSlotCap);
}

void VisitedPageList::SortNewestFirst() { std::stable_sort(m_pages.begin(), m_pages.end(), VisitedPageNewerFirst); }

bool VisitedPageList::Load(const std::function<bool(int index, int count)>& goOn)
{
    m_histogram.fill(0);
    m_pages.clear();
    const std::string folder = m_programDir + "GraphCache\\";
    const QStringList names = QDir(NativePath(folder))
                                  .entryList({QStringLiteral("002_????????.dat")}, QDir::Files,
                                             QDir::Name | QDir::IgnoreCase);
    const int count = int(names.size());
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        VisitedPage page;
        LorixImage thumbnail;
        const bool read = ReadGraphCache(folder, ToCp932(names[i]), page.URL, page.title, thumbnail,
                                         page.visitTime, true);
        // A page never really visited (a blank tab) takes no place and no progress step.
        if (read && (page.visitTime == 0 || page.URL == "about:blank"))
            continue;
        if (read) {
            CountVisit(page.visitTime);
            page.thumbnail = thumbnail.ToQImage();
            std::string faviconKey;
            LorixImage favicon;
            page.hasFavicon = FindCachedFavicon(m_programDir, page.URL, faviconKey, favicon);
            if (page.hasFavicon)
                page.favicon = favicon.ToQImage();
            m_pages.push_back(std::move(page));
        }
        if (i % 100 == 0)
            SortNewestFirst();
        if (goOn && !goOn(i, count)) {
            complete = false;
            break;
        }
    }
    SortNewestFirst();
    CapHistogram();
    return complete;
}

void VisitedPageList::PruneOldest()
{
    const std::string folder = m_programDir + "GraphCache\\";
    for (size_t i = kKeptPages; i < m_pages.size(); ++i)
        QFile::remove(NativePath(folder + MakeCacheFileName(m_pages[i].URL)));
}

int VisitedPageList::Search(const std::vector<std::string>& words)
{
    m_histogram.fill(0);
    const std::string folder = m_programDir + "TextCache\\";
    int matches = 0;
    for (VisitedPage& page : m_pages) {
        page.score = ReadTextCache(folder, words, page.URL, page.title, page.snippet);
        FlattenSnippet(page.snippet);
        if (page.score != 0) {
            ++matches;
            CountVisit(page.visitTime);
        }
    }
    std::stable_sort(m_pages.begin(), m_pages.end(), VisitedPageMoreHitsFirst);
    CapHistogram();
    return matches;
}
