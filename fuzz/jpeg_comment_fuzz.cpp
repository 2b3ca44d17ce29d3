// A JPEG file's comment segment: read, replaced, and inserted where there is none.
// After a successful write the comment must read back as written.
#include "fuzz/fuzz_support.h"
#include "library/jpeg_comment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("fuzz.jpg");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    std::string text;
    ReadJpegComment(path, text);
    const std::string written = JpegCommentText("caption \x83\x5c", {"a", "b"});
    if (SetJpegCommentIfDifferent(path, written)) {
        std::string back;
        if (!ReadJpegComment(path, back) || back != written)
            std::abort();
    }
    return 0;
}
