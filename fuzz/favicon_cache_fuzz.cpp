// A file of the favicon cache, under the name the lookup asks for first.
#include "fuzz/fuzz_support.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"

#include <QDir>

#include <zlib.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::Environment::Get().Folder();
    // The path is built once per process; only the file's bytes change from run to run. The name
    // carries the CRC-32 of an icon URL in the page's own directory, so this key and the page URL
    // given to FindCachedFavicon must change together.
    static const std::string cacheFile = [&] {
        QDir().mkpath(NativePath(folder + "FaviconCache"));
        const std::string key = "http://example.com/dir/favicon.ico";
        char name[32];
        std::snprintf(name, sizeof name, "002_%08X.dat",
                      unsigned(crc32(0L, reinterpret_cast<const Bytef*>(key.data()), uInt(key.size()))));
        return folder + "FaviconCache\\" + name;
    }();
    if (!fuzz::WriteBytes(cacheFile, data, size))
        return 0;
    std::string key;
    LorixImage image;
    FindCachedFavicon(folder, "http://example.com/dir/page.html", key, image);
    return 0;
}
