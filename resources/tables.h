#pragma once
// The tables each language supplies; the English ones are compiled into the
// "lorix_en.dll" module only, the Japanese ones into the program.
#include "platform/resource_tables.h"

std::map<int, std::string> JapaneseStrings();
struct MenuTexts;
MenuTexts JapaneseMenuTexts();
std::map<int, Menu> JapaneseMenus();
std::map<int, DialogTemplate> JapaneseDialogs();

std::map<int, std::string> EnglishStrings();
MenuTexts EnglishMenuTexts();
std::map<int, Menu> EnglishMenus();
std::map<int, DialogTemplate> EnglishDialogs();

// Keys and toolbar pictures do not change with the language; both sets carry them.
std::map<int, AcceleratorTable> CommonAccelerators();
std::map<int, Toolbar> CommonToolbars();
