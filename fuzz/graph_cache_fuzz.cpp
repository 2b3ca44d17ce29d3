// A file of the graph cache, read by its page URL and by its file name. What was read
// and written again must give the file's bytes up to where the read stopped.
#include "browser_tools/page_cache.h"
#include "fuzz/fuzz_support.h"
#include "library/favicon_lookup.h"

namespace {

const std::string kUrl = "http://example.com/dir/page.html";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string stored = fuzz::Environment::Get().Stored("GraphCache\\");
        QDir().mkpath(NativePath(stored));
        QDir().mkpath(NativePath(stored + "again\\"));
        return stored;
    }();
    static const std::string name = MakeCacheFileName(kUrl);
    if (!fuzz::WriteBytes(folder + name, data, size))
        return 0;
    std::string url, title;
    LorixImage picture;
    int64_t time = 0;
    const bool byUrl = ReadGraphCache(folder, kUrl, url, title, picture, time, false);
    // Another URL of the same name is read by name alone.
    if (ReadGraphCache(folder, name, url, title, picture, time, true) != byUrl && url == kUrl)
        std::abort();
    if (!byUrl)
        return 0;
    const std::string again = folder + "again\\";
    if (!WritePageCache(again, url, title, picture, time))
        std::abort();
    const std::vector<uint8_t> written = fuzz::ReadBytes(NativePath(again + name));
    if (written.size() > size || !std::equal(written.begin(), written.end(), data))
        std::abort();
    return 0;
}
