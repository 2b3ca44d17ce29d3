#pragma once
// Menus as the languages share them: the structure once, the texts per language.
#include "platform/resource_tables.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// One language's menu texts: each command's text wherever it stands, and under names of
// their own the popups' texts and a command's text where one place words it differently
// ("<command>.<place>").
struct MenuTexts {
    std::map<int, std::string> commands;
    std::map<std::string, std::string> named;
};

// What building the menus asked of a language's texts: the keys it lacked and those it
// used, so that a language with a missing or a stray text shows up in the tests.
struct MenuTextUse {
    std::vector<std::string> missing;
    std::set<std::string> used;
};

// The key of a command's text in one place that words it differently.
std::string PlaceKey(int command, const char* place);

// Every menu of the program with the given language's texts; a missing text is left empty.
std::map<int, Menu> LocalizedMenus(const MenuTexts& texts, MenuTextUse* use = nullptr);
