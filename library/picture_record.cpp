#include "library/picture_record.h"

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<std::string> SplitKeywordsAtWhiteSpace(const std::vector<std::string>& keywords)
{
    std::vector<std::string> words;
    words.reserve(keywords.size());
    for (const std::string& keyword : keywords) {
        size_t at = 0;
        while (at < keyword.size()) {
            while (at < keyword.size() && IsWhiteSpace(keyword[at]))
                ++at;
            size_t end = at;
            while (end < keyword.size() && !IsWhiteSpace(keyword[end]))
                ++end;
            if (end > at)
                words.emplace_back(keyword, at, end - at);
            at = end;
        }
    }
    return words;
}
