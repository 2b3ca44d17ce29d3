// The mouse-gesture table file, loaded. The dialog's text parser must read the same
// bytes to the same table, and a table written out must load back unchanged.
#include "browser_tools/gesture_recognizer.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("lorix_gesture.dat");
    const std::string copy = fuzz::Environment::Get().Stored("copy_gesture.dat");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    GestureRecognizer gestures;
    gestures.SetFilePath(path);
    const bool loaded = gestures.LoadFile();
    if (loaded == gestures.Table().empty())
        std::abort();
    GestureRecognizer parsed;
    parsed.ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.Table() != gestures.Table())
        std::abort();
    // The bytes as a stroke, two to a point, recognised against the table just read.
    for (size_t i = 0; i + 1 < size; i += 2)
        gestures.AddPoint(QPoint(int(data[i]) * 16, int(data[i + 1]) * 16));
    std::string command;
    std::string stroke;
    const int index = gestures.Recognize(&command, &stroke, 30);
    if (index >= int(gestures.Table().size()) || (index >= 0) == command.empty())
        std::abort();
    if (!loaded)
        return 0;
    gestures.SetFilePath(copy);
    if (!gestures.SaveFile())
        return 0;
    GestureRecognizer again;
    again.SetFilePath(copy);
    if (!again.LoadFile() || again.Table() != gestures.Table())
        std::abort();
    return 0;
}
