// The hand-off file a later copy leaves for the running one.
#include "common/export_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::Environment::Get().Folder();
    ExportList list;
    list.SetFile(folder, "fuzz");
    if (!fuzz::WriteBytes(list.Path(), data, size))
        return 0;
    if (list.Load()) {
        std::string line;
        for (int i = 0; i < list.GetCount(); ++i)
            list.GetAt(i, &line);
    }
    // The writer appends to whatever is there; the reader must then find that line last.
    if (list.HandOver({"http://example.com/ \x83\x5c"}) && list.TakeAll()) {
        std::string line;
        if (!list.GetAt(list.GetCount() - 1, &line) || line != "http://example.com/ \x83\x5c")
            std::abort();
    }
    return 0;
}
