#include "resources/builtin_resources.h"

#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/tables.h"

ResourceSet JapaneseResources()
{
    return {JapaneseStrings(), JapaneseMenus(), CommonAccelerators(), CommonToolbars(), JapaneseDialogs()};
}

void InstallBuiltInResources()
{
    CurrentResources().Install(JapaneseResources(), false);
}

int InstallEnglishResources()
{
    CurrentResources().LoadModule(ProgramFile("lorix_en.dll"));
    return CurrentResources().EnglishFlag();
}
