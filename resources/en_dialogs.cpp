#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

DialogTemplate AboutDialog()
{
    return {"About Lorix", "Tahoma", 10, 271, 137, {
        {ControlClass::Icon, kNoControlId, 7, 7, 20, 20, 0, ""},
        {ControlClass::Static, kNoControlId, 69, 47, 157, 8, 0, "Copyright (C) 2006 Lorix"},
        {ControlClass::PushButton, kIdOk, 207, 8, 50, 14, kDefaultButton, "OK"},
        {ControlClass::Edit, kAboutVersionEdit, 43, 6, 159, 26, kReadOnly | kMultiLine | kNoBorder, ""},
        {ControlClass::Edit, kAboutSystemEdit, 69, 59, 185, 68, kReadOnly | kMultiLine | kAutoVScroll | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 68, 35, 95, 8, 0, "English Edition"},
    }};
}

}  // namespace

std::map<int, DialogTemplate> EnglishDialogs()
{
    return {{kAboutDialog, AboutDialog()}};
}
