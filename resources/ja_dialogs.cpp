#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

DialogTemplate AboutDialog()
{
    return {"Lorix について", "Tahoma", 10, 271, 137, {
        {ControlClass::Icon, kNoControlId, 7, 7, 20, 20, 0, ""},
        {ControlClass::Static, kNoControlId, 69, 47, 157, 8, 0, "Copyright (C) 2006 Lorix"},
        {ControlClass::PushButton, kIdOk, 207, 8, 50, 14, kDefaultButton, "OK"},
        {ControlClass::Edit, kAboutVersionEdit, 43, 6, 159, 26, kReadOnly | kMultiLine | kNoBorder, ""},
        {ControlClass::Edit, kAboutSystemEdit, 69, 59, 185, 68, kReadOnly | kMultiLine | kAutoVScroll | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 68, 35, 95, 8, 0, "日本語版　Japanese Edition"},
    }};
}

DialogTemplate SearchBarDialog()
{
    return {"", "ＭＳ Ｐゴシック", 9, 243, 13, {
        {ControlClass::ComboBox, kSearchQueryBox, 0, 0, 128, 223, 0, ""},
        {ControlClass::ComboBox, kSearchEngineList, 128, 0, 55, 146, kDropDownList,
         "Google\nGoogle日本語\nGoogleイメージ\nMSN\nYAHOO!\nAsk\nMooter\nClusty\nAltaVista\nAlltheWeb\nA9\nTechnorati\nWikipedia\n訪問履歴データ"},
        {ControlClass::PushButton, kSearchButton, 183, 0, 24, 13, kDefaultButton, "検索"},
        {ControlClass::PushButton, kSearchPageButton, 206, 0, 24, 13, 0, "頁検索"},
        {ControlClass::PushButton, kSearchHighlightToggle, 230, 0, 13, 13, 0, "H"},
    }};
}

DialogTemplate AddressBarDialog()
{
    return {"", "ＭＳ Ｐゴシック", 9, 183, 14, {
        {ControlClass::PushButton, kAddressUpButton, 0, 0, 10, 13, 0, "▲"},
        {ControlClass::ComboBox, kAddressUrlBox, 12, 0, 148, 250, 0, ""},
        {ControlClass::PushButton, kAddressGoButton, 160, 0, 22, 14, kDefaultButton, "移動"},
        {ControlClass::PushButton, kIdOk, 78, 0, 26, 6, kHidden, "OK"},
        {ControlClass::PushButton, kIdCancel, 73, 0, 27, 6, kHidden, "ｷｬﾝｾﾙ"},
    }};
}

}  // namespace

std::map<int, DialogTemplate> JapaneseDialogs()
{
    return {
        {kAboutDialog, AboutDialog()},
        {kSearchBarDialog, SearchBarDialog()},
        {kAddressBarDialog, AddressBarDialog()},
    };
}
