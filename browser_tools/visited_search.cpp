#include "browser_tools/visited_search.h"

#include "app/csv.h"
#include "app/sjis_text.h"
#include "browser_tools/page_cache.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

// The occurrences of one word; the next look starts one byte after the end of a hit,
// so two hits with no byte between them count once.
int CountOccurrences(std::string_view text, std::string_view lower, std::string_view word, std::string& snippet)
{
    int count = 0;
    size_t from = 0;
    size_t known = 0;
    while (from + word.size() <= lower.size()) {
        const void* found = memmem(lower.data() + from, lower.size() - from, word.data(), word.size());
        if (!found)
            break;
        const size_t hit = size_t(static_cast<const char*>(found) - lower.data());
        if (!StartsCharacter(lower, hit, known)) {
            known = hit - 1;
            from = hit + 1;
            continue;
        }
        AppendSnippet(text, hit, word.size(), known, snippet);
        known = hit;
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
    std::FILE* file = std::fopen(QFile::encodeName(NativePath(storedPath)).constData(), "rb");
    if (!file)
        return false;
    out.clear();
    char buffer[65536];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, read);
    std::fclose(file);
    return true;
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
    if (words.empty())
        return 0;
    const std::string lower = SjisToLower(text);
    if (std::string_view(lower).substr(0, lowerUrl.size()) != lowerUrl)
        return 0;
    int total = 0;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        const int count = CountOccurrences(text, lower, word, outSnippet);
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
    std::string text;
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
