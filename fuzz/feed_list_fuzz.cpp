// The feed list, read. Every entry read is trimmed and one line; written back and
// read again, the list is the same.
#include "browser_tools/feed_list.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("lorix_rdf.dat");
    const std::string copy = fuzz::Environment::Get().Stored("copy_rdf.dat");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    std::vector<std::string> urls;
    if (!ReadFeedList(path, &urls))
        std::abort();
    for (const std::string& url : urls) {
        if (url.empty() || url.find('\n') != std::string::npos || url.front() == ' ' || url.back() == ' ' ||
            url.back() == '\r')
            std::abort();
    }
    std::vector<std::string> written = urls;
    if (!WriteFeedList(copy, written) || written != urls)
        std::abort();
    std::vector<std::string> again;
    if (!ReadFeedList(copy, &again) || again != urls)
        std::abort();
    return 0;
}
