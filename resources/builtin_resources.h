#pragma once
// The program's own resources and the start-up steps that make them current.
#include "platform/resource_tables.h"

// The built-in Japanese tables, texts in UTF-8 as the sources write them.
ResourceSet JapaneseResources();

// Makes the built-in tables current. Start-up does this before anything looks a
// resource up: the version check shows string 62065 before English can load.
void InstallBuiltInResources();

// Makes the tables of "lorix_en.dll" in the program folder current when that file
// loads; otherwise the built-in tables stay, silently. Returns the English flag.
int InstallEnglishResources();

// Qt's own texts (the buttons of a message box, the file, colour and font dialogs) in
// the language of the tables in force: Japanese unless the English module is. Qt's
// Japanese translation comes with a package of its own; where it is missing those
// texts stay English and the program runs on.
void InstallToolkitTranslations();
