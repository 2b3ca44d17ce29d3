// A ".url" file, as other programs write them too.
#include "common/url_shortcut.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("fuzz.url");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    std::string url;
    if (!ReadUrlShortcut(path, &url) && !url.empty())
        std::abort();
    return 0;
}
