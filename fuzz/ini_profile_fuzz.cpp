// "Lorix.ini" as the input: every lookup the settings make, then a rewrite of one key,
// which must leave every other line of the file as it was read.
#include "fuzz/fuzz_support.h"
#include "platform/ini_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Environment::Get().Stored("Lorix.ini");
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    IniProfile ini;
    if (!ini.Open(NativePath(path)))
        return 0;
    for (std::string_view section : {"Settings", "settings", "", "\x83\x5c"}) {
        for (std::string_view key : {"Width", "a", "", "\x95\x5c"}) {
            ini.GetString(section, key, "def");
            ini.GetInt(section, key, 7);
            ini.GetReal(section, key, 0.5);
        }
    }
    ini.WriteString("Settings", "Width", "1\x83\x5c");
    ini.WriteInt("New", "Key", -5);
    IniProfile again;
    if (!again.Open(NativePath(path)) || again.GetString("Settings", "Width", "") != "1\x83\x5c" ||
        again.GetInt("New", "Key", 0) != -5)
        std::abort();
    return 0;
}
