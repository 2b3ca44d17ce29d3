#pragma once
// The visited pages as the thumbnail cache "GraphCache\" lists them, and the full-text
// search over the text cache "TextCache\". No widgets here: the visited pages window
// shows what this finds.
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VisitedPage {
    std::string URL;
    std::string title;
    // Pieces of the text around the hits, each followed by "/"; empty outside a search.
    std::string snippet;
    int64_t visitTime = 0;
    QImage thumbnail;
    // -1 in the plain list; after a search the page's score, 0 for no match (not shown).
    int score = -1;
    QImage favicon;
    bool hasFavicon = false;
};

bool VisitedPageNewerFirst(const VisitedPage& a, const VisitedPage& b);
bool VisitedPageMoreHitsFirst(const VisitedPage& a, const VisitedPage& b);

struct VisitedQuery {
    // What the query box shows: the separators made blanks, trimmed, one blank after.
    std::string text;
    // Lower-cased (single-byte letters only); an empty word would match everywhere and
    // is never kept.
    std::vector<std::string> words;
};
// Blanks, ideographic spaces and commas and "," all separate words.
VisitedQuery ParseVisitedQuery(std::string_view typed);

// The score of one page's text-cache bytes: the total count of the words' occurrences
// when every word occurs, else 0 with an empty snippet. Words match only where a
// character starts, so "c" never matches inside a double-byte character that ends in
// its byte. The text must begin with the page URL (lower-cased) or it scores 0.
int ScoreCachedText(std::string_view text, std::string_view lowerUrl, const std::vector<std::string>& words,
                    std::string& outSnippet);

// 10 with an empty snippet when every word is in the URL or the title; else the score
// of the page's text cache file in textCacheFolder (0 when there is none).
int ReadTextCache(const std::string& textCacheFolder, const std::vector<std::string>& words, const std::string& url,
                  const std::string& title, std::string& outSnippet);

// The pages of the thumbnail cache with the visit histogram: 4096 counters of
// 900-second slots counted back from the opening time.
class VisitedPageList {
public:
    static constexpr int kSlots = 4096;
    static constexpr int kSlotSeconds = 900;
    static constexpr int kSlotCap = 39;
    static constexpr size_t kKeptPages = 1000;

    VisitedPageList(std::string programDir, int64_t openingTime);

    // Rebuilds the list from every cache file, newest first. goOn is asked after each
    // file that was not skipped, with its index and the file count; the load stops when
    // it answers false. Returns whether every file was read.
    bool Load(const std::function<bool(int index, int count)>& goOn);
    // Deletes the cache files of the pages past the newest kKeptPages; the pages stay
    // listed until the next load.
    void PruneOldest();
    // Scores every page, best first; returns how many matched.
    int Search(const std::vector<std::string>& words);

    std::vector<VisitedPage>& Pages() { return m_pages; }
    const std::vector<VisitedPage>& Pages() const { return m_pages; }
    const std::array<int, kSlots>& Histogram() const { return m_histogram; }
    int64_t OpeningTime() const { return m_openingTime; }
    // The histogram slot of a visit time; -1 outside the 4096 slots.
    int SlotOf(int64_t visitTime) const;
    void SortNewestFirst();

private:
    void CountVisit(int64_t visitTime);
    void CapHistogram();

    std::string m_programDir;
    int64_t m_openingTime;
    std::vector<VisitedPage> m_pages;
    std::array<int, kSlots> m_histogram{};
};
