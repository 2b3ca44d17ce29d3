// The English resource module "lorix_en.dll": its one export hands the English
// tables to the program, which installs them in place of the built-in ones.
#include "resources/tables.h"

extern "C" __attribute__((visibility("default"))) bool LorixResourceTables(int schemaVersion, ResourceSet* out)
{
    if (schemaVersion != kResourceSchemaVersion)
        return false;
    *out = {EnglishStrings(), EnglishMenus(), CommonAccelerators(), CommonToolbars(), EnglishDialogs()};
    return true;
}

static_assert(std::is_same_v<decltype(&LorixResourceTables), ResourceEntryFunction>);
