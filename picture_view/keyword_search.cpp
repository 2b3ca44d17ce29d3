#include "picture_view/keyword_search.h"

#include "app/csv.h"
#include "app/sjis_text.h"
#include "library/picture_db.h"
#include "picture_view/item_texts.h"
#include "picture_view/keyword_placement.h"

#include <algorithm>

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
    std::vector<std::string> upper;
    upper.reserve(keywords.size());
    for (const std::string& keyword : keywords)
        upper.push_back(SjisToUpper(keyword));
    for (const std::string& term : upperTerms) {
        if (term.empty())
            return false;
        const bool found = std::any_of(upper.begin(), upper.end(), [&term](const std::string& keyword) {
            return SjisFind(keyword, term) != std::string::npos;
        });
        if (!found)
            return false;
    }
    return true;
}

bool PassesSearchFilter(const PictureRecord& record, const std::vector<std::string>& upperTerms, bool& noKeywords)
{
    const auto anyText = [&] {
        return MatchesAllTerms(record.path, upperTerms) || MatchesAllTerms(record.url, upperTerms) ||
               MatchesAllTerms(record.title, upperTerms);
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
