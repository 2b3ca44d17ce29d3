// The keyword pane's layout file, loaded. A layout that loads is written to another
// file, which must load back to the same layout.
#include "fuzz/fuzz_support.h"
#include "picture_view/keyword_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("lorix_key.dat");
    const std::string copy = fuzz::Environment::Get().Stored("copy_key.dat");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    KeywordPlacementSet layout(path);
    const std::string text = layout.LayoutText();
    if (!fuzz::WriteBytes(copy, text.data(), text.size()))
        return 0;
    KeywordPlacementSet again(copy);
    if (again.LayoutText() != text)
        std::abort();
    return 0;
}
