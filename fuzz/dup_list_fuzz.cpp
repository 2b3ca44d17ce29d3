// The duplicate list "lorix_dup.dat", read against the small library.
#include "fuzz/fuzz_support.h"
#include "fuzz/small_library.h"
#include "library/similar_survey.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::Environment::Get().Folder();
    // Reading a list changes only the order and the similarity keys: one library serves all.
    static fuzz::MemoryDbFiles files;
    // Never closed: a close at exit would run after the conversion tables are gone.
    static PictureDb* db = [&] {
        if (!fuzz::BuildSmallLibrary(files, folder))
            std::abort();
        auto* opened = new PictureDb(files);
        opened->SetDbFolder(folder);
        if (!opened->Connect())
            std::abort();
        return opened;
    }();
    const std::string path = folder + kDupListFileName;
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    std::string header;
    ReadDupList(*db, path, &header);
    return 0;
}
