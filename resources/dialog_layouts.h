#pragma once
// Dialog templates as the languages share them: the geometry once, the texts per language.
#include "platform/resource_tables.h"

#include <map>
#include <string>
#include <vector>

// One language's texts of a dialog: its caption, its font and each control's text,
// in the order of the template's controls.
struct DialogTexts {
    std::string caption;
    std::string fontName;
    std::vector<std::string> controls;
};

// Every dialog of the program with the given language's texts; a dialog whose texts
// do not match its template is left out.
std::map<int, DialogTemplate> LocalizedDialogs(const std::map<int, DialogTexts>& texts);
// How many dialogs the program has; each language must give the texts of all of them.
size_t DialogLayoutCount();
