/*
 * Selects the resource tables in force and matches Qt's own texts to them. The built-in set goes
 * in first, English is tried over it, and InstallToolkitTranslations() comes last because it
 * decides by the resulting English flag.
 */
#include "resources/builtin_resources.h"

#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/tables.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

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

void InstallToolkitTranslations()
{
    // Static because the application keeps only a pointer to an installed translator.
    static QTranslator japanese;
    QCoreApplication::removeTranslator(&japanese);
    if (CurrentResources().EnglishFlag() == 0 &&
        japanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&japanese);
}
