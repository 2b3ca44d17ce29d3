// A received feed: its character set detected, converted to CP932 and parsed. Every
// title and link is one line without a zero byte, and parsing again appends the same pairs.
#include "browser_tools/feed_charset.h"
#include "browser_tools/title_link_list.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

namespace {

bool OneLine(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Environment::Get();
    const std::string text = FeedTextToCp932(std::string_view(reinterpret_cast<const char*>(data), size));
    TitleLinkList list;
    list.ParseFeed(text);
    for (const TitleLink& pair : list.Pairs) {
        if (!OneLine(pair.Title) || !OneLine(pair.Link))
            std::abort();
    }
    const size_t count = list.Pairs.size();
    list.ParseFeed(text);
    if (list.Pairs.size() != 2 * count)
        std::abort();
    for (size_t i = 0; i < count; ++i) {
        if (!(list.Pairs[i] == list.Pairs[count + i]))
            std::abort();
    }
    return 0;
}
