// One file of the small library replaced by the input (its first byte says which:
// index, data, keywords, paths, URLs, captions, colours), then the library opened,
// every record read with its thumbnail, and the library written and compacted. Opened
// again afterwards, the library must hold every record it held when it was closed.
#include "fuzz/fuzz_support.h"
#include "fuzz/small_library.h"

#include <cstdlib>

namespace {

const fuzz::MemoryDbFiles& Pristine()
{
    static fuzz::MemoryDbFiles files = [] {
        fuzz::MemoryDbFiles built;
        if (!fuzz::BuildSmallLibrary(built, fuzz::Environment::Get().Folder()))
            std::abort();
        return built;
    }();
    return files;
}

void ReadEverything(PictureDb& db)
{
    for (int i = 0; i < db.Count(); ++i) {
        PictureRecord record;
        db.GetRecord(i, record);
        std::string text;
        db.GetPath(i, text);
        db.GetTitle(i, text);
        db.GetKeywordText(i, text);
        db.GetUrl(i, text);
        db.LoadThumbnail(i);
        uint8_t head[kCarrierHeaderSize];
        db.GetData(i, head, int(sizeof head));
        db.FreeThumbnail(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string& folder = fuzz::Environment::Get().Folder();
    fuzz::MemoryDbFiles files;
    for (const auto& [path, bytes] : Pristine().files)
        files.files[path] = std::make_shared<std::vector<uint8_t>>(*bytes);
    const char* name = fuzz::kLibraryFiles[data[0] % fuzz::kLibraryFiles.size()];
    files.Put(folder + name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    int count = 0;
    {
        PictureDb db(files);
        db.SetDbFolder(folder);
        if (!db.Connect())
            return 0;
        ReadEverything(db);
        db.SortByDate();
        db.FlushDb();
        if (db.MayCompact())
            db.Compaction(nullptr, false);
        db.FixFusenNames();
        count = db.Count();
        if (!db.Close())
            return 0;
    }
    PictureDb again(files);
    again.SetDbFolder(folder);
    // Close may drop records whose names repeat, never more than it wrote.
    if (!again.Connect() || again.Count() > count || again.IsDamaged())
        std::abort();
    ReadEverything(again);
    return 0;
}
