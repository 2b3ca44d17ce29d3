#include "picture_view/keyword_search.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "picture_view/keyword_placement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Walks by characters, so the blank's bytes are never taken from the middle of one.
std::string ReplaceFullWidthBlanks(std::string_view text, std::string_view blank)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        if (!blank.empty() && text.substr(at).starts_with(blank)) {
            out += ' ';
            at += blank.size();
            continue;
        }
        const size_t length = SjisCharLength(text, at);
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

inline size_t CharLength(std::string_view text, size_t at)
{
    return at + 1 < text.size() && IsSjisLeadByte(static_cast<unsigned char>(text[at])) &&
                   IsSjisTrailByte(static_cast<unsigned char>(text[at + 1]))
               ? 2
               : 1;
}

inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether the upper-case term occurs at the character that starts at `at`, the
// text's single-byte letters upper-cased on the way and its double-byte characters
// compared as they are.
bool TermAt(std::string_view text, size_t at, std::string_view term)
{
    size_t j = 0;
    while (j < term.size()) {
        if (at >= text.size())
            return false;
        const size_t length = CharLength(text, at);
        if (length == 1) {
            if (UpperAscii(text[at]) != term[j])
                return false;
            ++j;
        } else {
            for (size_t b = 0; b < length && j < term.size(); ++b, ++j)
                if (text[at + b] != term[j])
                    return false;
        }
        at += length;
    }
    return true;
}

// Either case of a term's byte: a letter is found in the text as typed or upper-cased.
struct CasePair {
    char upper;
    char lower;
};

CasePair CasesOf(char c)
{
    return CasePair{c, c >= 'A' && c <= 'Z' ? char(c | 0x20) : c};
}

// One block of kBlockWidth places where a term might start, as bit masks (bit k for
// the place k): `high` marks the bytes of 0x80 and above, `candidates` the places
// holding the term's first byte with its last byte at the term's end (either case).
// A candidate is only a hint; the term is always checked in full.
struct BlockMasks {
    uint32_t high;
    uint32_t candidates;
};

#if defined(__SSE2__)
constexpr size_t kBlockWidth = 16;

BlockMasks ScanBlock(const char* starts, const char* ends, CasePair first, CasePair last)
{
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends));
    const __m128i firstHits =
        _mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(first.upper)), _mm_cmpeq_epi8(s, _mm_set1_epi8(first.lower)));
    const __m128i lastHits =
        _mm_or_si128(_mm_cmpeq_epi8(e, _mm_set1_epi8(last.upper)), _mm_cmpeq_epi8(e, _mm_set1_epi8(last.lower)));
    return BlockMasks{uint32_t(_mm_movemask_epi8(s)), uint32_t(_mm_movemask_epi8(_mm_and_si128(firstHits, lastHits)))};
}
#else
constexpr size_t kBlockWidth = 8;
constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// High bits marking the bytes equal to the byte repeated in `repeated`; the lowest
// mark is always exact (a higher one may be set by the borrow of a lower equal
// byte), which only adds candidates.
uint64_t EqualBytes(uint64_t bytes, char c)
{
    const uint64_t x = bytes ^ (kEveryByte * static_cast<unsigned char>(c));
    return (x - kEveryByte) & ~x & kHighBits;
}

// The high bit of each byte gathered into bit k for byte k.
uint32_t GatherHighBits(uint64_t marks)
{
    return uint32_t(((marks >> 7) * 0x0102040810204080ull) >> 56);
}

BlockMasks ScanBlock(const char* starts, const char* ends, CasePair first, CasePair last)
{
    uint64_t s;
    uint64_t e;
    std::memcpy(&s, starts, 8);
    std::memcpy(&e, ends, 8);
    const uint64_t firstHits = EqualBytes(s, first.upper) | EqualBytes(s, first.lower);
    const uint64_t lastHits = EqualBytes(e, last.upper) | EqualBytes(e, last.lower);
    return BlockMasks{GatherHighBits(s & kHighBits), GatherHighBits(firstHits & lastHits)};
}
#endif

// The same answer as finding the term in the upper-cased text, without making that
// copy: a search pass runs this over every text of the library at each key press.
// A block of places is looked at together; the places before the block's first
// byte of 0x80 or above are single-byte characters, so each starts a character and
// may start a match. From such a byte the walk goes a character at a time until the
// next block, so a trail byte never starts a match. The last block of a text is
// taken flush with its end, its places already looked at masked off.
bool ContainsUpper(std::string_view text, std::string_view term)
{
    if (term.empty())
        return true;
    if (text.size() < term.size())
        return false;
    const CasePair first = CasesOf(term.front());
    const CasePair last = CasesOf(term.back());
    const size_t tail = term.size() - 1;
    const size_t lastStart = text.size() - term.size();
    size_t i = 0;
    while (i <= lastStart) {
        if (text.size() >= tail + kBlockWidth) {
            const size_t block = std::min(i, text.size() - tail - kBlockWidth);
            const size_t seen = i - block;
            const BlockMasks masks = ScanBlock(text.data() + block, text.data() + block + tail, first, last);
            const uint32_t high = masks.high >> seen;
            const uint32_t single = high != 0 ? (high & (0u - high)) - 1 : (1u << (kBlockWidth - seen)) - 1;
            for (uint32_t hits = (masks.candidates >> seen) & single; hits != 0; hits &= hits - 1) {
                if (TermAt(text, i + size_t(std::countr_zero(hits)), term))
                    return true;
            }
            if (high == 0) {
                i = block + kBlockWidth;
                continue;
            }
            i += size_t(std::countr_zero(high));
        }
        if (static_cast<unsigned char>(UpperAscii(text[i])) == static_cast<unsigned char>(term.front()) &&
            TermAt(text, i, term))
            return true;
        i += CharLength(text, i);
    }
    return false;
}

bool HoldsAllTerms(std::string_view text, const std::vector<std::string>& upperTerms)
{
    return std::all_of(upperTerms.begin(), upperTerms.end(),
                       [text](const std::string& term) { return ContainsUpper(text, term); });
}

// Below this many records a slice costs more in starting its thread than it saves.
constexpr int kSliceRecords = 8192;
constexpr unsigned kMostSlices = 8;

// The records lie apart from their texts, and in the order of the view, while the
// texts lie in the order the side files were read: each read is a cache miss. A
// record a few places ahead is fetched, and the texts of the one behind it, so that
// the misses of several records overlap.
constexpr int kRecordAhead = 16;
constexpr int kTextsAhead = 8;

void PrefetchTexts(const PictureRecord& record)
{
    __builtin_prefetch(record.keywords.Text().data());
    __builtin_prefetch(record.path.data());
    __builtin_prefetch(record.url.data());
    __builtin_prefetch(record.title.data());
}

// One slice of the records. Each writes the marks of its own records only.
struct SearchSlice {
    int begin = 0;
    int end = 0;
    bool noKeywords = false;
    int matches = 0;

    void Mark(PictureDb& db, const std::vector<std::string>& upperTerms, bool onlyMarked)
    {
        for (int i = begin; i < end; ++i) {
            if (i + kRecordAhead < end) {
                __builtin_prefetch(&db.Record(i + kRecordAhead).path);
                __builtin_prefetch(&db.Record(i + kRecordAhead).searchMatch);
            }
            if (i + kTextsAhead < end && (!onlyMarked || db.Record(i + kTextsAhead).searchMatch))
                PrefetchTexts(db.Record(i + kTextsAhead));
            if (onlyMarked && !db.Record(i).searchMatch)
                continue;
            const bool match = PassesSearchFilter(db.Record(i), upperTerms, noKeywords);
            db.SetSearchMatch(i, match);
            matches += match;
        }
    }
};

}  // namespace

std::vector<std::string> SplitSearchTerms(std::string_view text, std::string_view fullWidthBlank)
{
    const std::string upper = ReplaceFullWidthBlanks(SjisToUpper(text), fullWidthBlank);
    std::vector<std::string> terms;
    for (const std::string& piece : SplitString(upper, " ")) {
        const std::string_view trimmed = TrimAsciiSpace(piece);
        if (!trimmed.empty())
            terms.emplace_back(trimmed);
    }
    return terms;
}

bool MatchSearchKeywords(const KeywordList& keywords, const std::vector<std::string>& upperTerms)
{
    if (upperTerms.empty())
        return true;
    if (keywords.empty())
        return false;
    for (const std::string& term : upperTerms) {
        if (term.empty())
            return false;
        const bool found = std::any_of(keywords.begin(), keywords.end(), [&term](std::string_view keyword) {
            return ContainsUpper(keyword, term);
        });
        if (!found)
            return false;
    }
    return true;
}

bool NarrowsSearch(const std::vector<std::string>& earlierTerms, const std::vector<std::string>& upperTerms)
{
    return std::all_of(earlierTerms.begin(), earlierTerms.end(), [&upperTerms](const std::string& earlier) {
        return !earlier.empty() && std::any_of(upperTerms.begin(), upperTerms.end(), [&earlier](const std::string& term) {
            return ContainsUpper(term, earlier);
        });
    });
}

bool PassesSearchFilter(const PictureRecord& record, const std::vector<std::string>& upperTerms, bool& noKeywords)
{
    const auto anyText = [&] {
        return HoldsAllTerms(record.path, upperTerms) || HoldsAllTerms(record.url, upperTerms) ||
               HoldsAllTerms(record.title, upperTerms);
    };
    if (!record.keywords.empty())
        return MatchSearchKeywords(record.keywords, upperTerms) || anyText();
    if (noKeywords) {
        if (upperTerms.size() == 1 && upperTerms.front() == kNoKeywordsTerm)
            return true;
        noKeywords = false;
    }
    return anyText();
}

// The "__NOKEYWORDS__" flag is forgotten by any record without keywords once the
// word is no longer the only term, whichever slice reads it; so it stays only where
// every slice kept it.
int MarkSearchMatches(PictureDb& db, const std::vector<std::string>& upperTerms, bool& noKeywords, bool onlyMarked)
{
    const int count = db.Count();
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostSlices);
    const int sliceCount = std::clamp(count / kSliceRecords, 1, int(cores));
    std::vector<SearchSlice> slices(static_cast<size_t>(sliceCount));
    for (int s = 0; s < sliceCount; ++s)
        slices[size_t(s)] = SearchSlice{int(int64_t(count) * s / sliceCount), int(int64_t(count) * (s + 1) / sliceCount),
                                        noKeywords, 0};
    {
        std::vector<std::jthread> workers;
        for (size_t s = 1; s < slices.size(); ++s)
            workers.emplace_back([&, s] { slices[s].Mark(db, upperTerms, onlyMarked); });
        slices.front().Mark(db, upperTerms, onlyMarked);
    }
    int matches = 0;
    for (const SearchSlice& slice : slices) {
        matches += slice.matches;
        noKeywords = noKeywords && slice.noKeywords;
    }
    return matches;
}

void MarkSelectionKeywords(KeywordPlacementSet& tags, const PictureDb& db, const std::vector<int>& selection)
{
    tags.SetAllMarks(false);
    for (int index : selection) {
        if (index < 0 || index >= db.Count())
            continue;
        for (std::string_view keyword : db.Record(index).keywords)
            tags.SetMarkByName(keyword, true);
    }
}
