// A file of the text cache scored for a query. The input is the query, the part
// separator and the file; without a separator a fixed query is used. The score must
// equal a plain count that walks the lower-cased text character by character.
#include "common/sjis_text.h"
#include "browser_tools/visited_search.h"
#include "fuzz/fuzz_support.h"
#include "library/favicon_lookup.h"

#include <algorithm>

namespace {

// Whether a character ends exactly at byte end when walking from byte at.
bool EndsCharacter(std::string_view text, size_t at, size_t end)
{
    while (at < end)
        at += SjisCharLength(text, at);
    return at == end;
}

int PlainCount(std::string_view lower, const std::string& word)
{
    int count = 0;
    size_t from = 0;
    for (size_t at = 0; at + word.size() <= lower.size(); at += SjisCharLength(lower, at)) {
        if (at < from || lower.substr(at, word.size()) != word || !EndsCharacter(lower, at, at + word.size()))
            continue;
        ++count;
        if (at + word.size() + 1 >= lower.size())
            break;
        from = at + word.size() + 1;
    }
    return count;
}

int PlainScore(const std::string& text, const std::string& url, const std::vector<std::string>& words)
{
    if (words.empty())
        return 0;
    const std::string lower = SjisToLower(text);
    const std::string lowerUrl = SjisToLower(url);
    if (std::all_of(words.begin(), words.end(),
                    [&](const std::string& word) { return SjisFind(lowerUrl, word) != std::string::npos; }))
        return 10;
    if (lower.compare(0, lowerUrl.size(), lowerUrl) != 0)
        return 0;
    int total = 0;
    for (const std::string& word : words) {
        const int count = PlainCount(lower, word);
        if (count == 0)
            return 0;
        total += count;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string stored = fuzz::Environment::Get().Stored("TextCache\\");
        QDir().mkpath(NativePath(stored));
        return stored;
    }();
    const std::vector<std::string_view> parts = fuzz::SplitParts(data, size);
    const std::string query = parts.size() > 1 ? std::string(parts[0]) : "a c \x83\x41 ab";
    const std::string text(parts.back());
    const std::string url = text.substr(0, std::min(text.find('\n'), size_t(200)));
    const std::vector<std::string> words = ParseVisitedQuery(query).words;
    if (!fuzz::WriteBytes(folder + MakeCacheFileName(url), text.data(), text.size()))
        return 0;
    std::string snippet;
    const int score = ReadTextCache(folder, words, url, "", snippet);
    // A word that ends in half a character takes no part in the comparison.
    const bool wholeWords = std::all_of(words.begin(), words.end(), [](const std::string& word) {
        return EndsCharacter(word, 0, word.size());
    });
    if (score < 0 || (score == 0 && !snippet.empty()) || (wholeWords && score != PlainScore(text, url, words)))
        std::abort();
    return 0;
}
