#include "picture_view/keyword_search.h"

#include "app/csv.h"
#include "app/sjis_text.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "picture_view/keyword_placement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// High bits marking the bytes equal to the byte repeated in `repeated`; the lowest
// mark is always exact (a higher one may be set by the borrow of a lower equal byte).
inline uint64_t EqualBytes(uint64_t bytes, uint64_t repeated)
{
    const uint64_t x = bytes ^ repeated;
    return (x - kEveryByte) & ~x & kHighBits;
}

// Marks of the bytes equal to either of two bytes: a letter's two cases.
struct EqualsEither {
    uint64_t upper;
    uint64_t lower;
    uint64_t In(uint64_t bytes) const { return EqualBytes(bytes, upper) | EqualBytes(bytes, lower); }
};

// The same answer as finding the term in the upper-cased text, without making that
// copy: a search pass runs this over every text of the library at each key press.
// Eight single-byte characters are looked at together: every one of them starts a
// character, so the walk goes straight to the first that holds either case of the
// term's first byte followed by its second, or past all eight. Only text with double-byte characters is
// walked a character at a time, so a trail byte never starts a match.
bool ContainsUpper(std::string_view text, std::string_view term)
{
    if (term.empty())
        return true;
    if (text.size() < term.size())
        return false;
    const unsigned char first = static_cast<unsigned char>(term.front());
    const auto caseMask = [](unsigned char c) {
        return EqualsEither{kEveryByte * c, kEveryByte * (c >= 'A' && c <= 'Z' ? c | 0x20u : c)};
    };
    const EqualsEither firstBytes = caseMask(first);
    // The term's second byte, checked at the same time, rules out most of the places
    // where only the first matches; single-letter terms have none.
    const EqualsEither secondBytes = caseMask(term.size() > 1 ? static_cast<unsigned char>(term[1]) : 0);
    const size_t lastStart = text.size() - term.size();
    size_t i = 0;
    while (i <= lastStart) {
        if (i + 8 <= text.size()) {
            uint64_t bytes;
            std::memcpy(&bytes, text.data() + i, 8);
            if ((bytes & kHighBits) == 0) {
                uint64_t hits = firstBytes.In(bytes);
                // Marks that are not exact only add places; none that matches is lost.
                if (hits != 0 && term.size() > 1 && i + 9 <= text.size()) {
                    uint64_t following;
                    std::memcpy(&following, text.data() + i + 1, 8);
                    hits &= secondBytes.In(following);
                }
                if (hits == 0) {
                    i += 8;
                    continue;
                }
                i += size_t(std::countr_zero(hits) / 8);
                if (i > lastStart)
                    return false;
                if (TermAt(text, i, term))
                    return true;
                ++i;
                continue;
            }
        }
        if (static_cast<unsigned char>(UpperAscii(text[i])) == first && TermAt(text, i, term))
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

bool MatchSearchKeywords(const std::vector<std::string>& keywords, const std::vector<std::string>& upperTerms)
{
    if (upperTerms.empty())
        return true;
    if (keywords.empty())
        return false;
    for (const std::string& term : upperTerms) {
        if (term.empty())
            return false;
        const bool found = std::any_of(keywords.begin(), keywords.end(), [&term](const std::string& keyword) {
            return ContainsUpper(keyword, term);
        });
        if (!found)
            return false;
    }
    return true;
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

void MarkSelectionKeywords(KeywordPlacementSet& tags, const PictureDb& db, const std::vector<int>& selection)
{
    tags.SetAllMarks(false);
    for (int index : selection) {
        if (index < 0 || index >= db.Count())
            continue;
        for (const std::string& keyword : db.Record(index).keywords)
            tags.SetMarkByName(keyword, true);
    }
}
