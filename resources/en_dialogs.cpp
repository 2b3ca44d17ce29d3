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

DialogTemplate SearchBarDialog()
{
    return {"", "Tahoma", 9, 243, 13, {
        {ControlClass::ComboBox, kSearchQueryBox, 0, 0, 128, 223, 0, ""},
        {ControlClass::ComboBox, kSearchEngineList, 128, 0, 55, 146, kDropDownList,
         "Google\nGoogle News\nGoogle Images\nMSN\nYAHOO!\nAsk\nMooter\nClusty\nAltaVista\nAlltheWeb\nA9\nTechnorati\nWikipedia\nVisited pages"},
        {ControlClass::PushButton, kSearchButton, 183, 0, 24, 13, kDefaultButton, "Search"},
        {ControlClass::PushButton, kSearchPageButton, 206, 0, 24, 13, 0, "Page"},
        {ControlClass::PushButton, kSearchHighlightToggle, 230, 0, 13, 13, 0, "H"},
    }};
}

// The band's host of the quick links: a child dialog without controls of its own.
DialogTemplate ToolbarHostDialog()
{
    return {"", "Tahoma", 9, 343, 22, {}};
}

DialogTemplate AddressBarDialog()
{
    return {"", "Tahoma", 9, 183, 14, {
        {ControlClass::PushButton, kAddressUpButton, 0, 0, 10, 13, 0, "▲"},
        {ControlClass::ComboBox, kAddressUrlBox, 12, 0, 148, 250, 0, ""},
        {ControlClass::PushButton, kAddressGoButton, 160, 0, 22, 14, kDefaultButton, "Go"},
        {ControlClass::PushButton, kIdOk, 78, 0, 26, 6, kHidden, "OK"},
        {ControlClass::PushButton, kIdCancel, 73, 0, 27, 6, kHidden, "Cancel"},
    }};
}

DialogTemplate ImportDialog()
{
    return {"Import", "Tahoma", 9, 279, 164, {
        {ControlClass::GroupBox, kNoControlId, 3, 3, 270, 29, 0, "Top folders (separate several with \",\")"},
        {ControlClass::Edit, 1000, 9, 13, 123, 13, 0, ""},
        {ControlClass::PushButton, 1001, 137, 12, 27, 15, 0, "Browse..."},
        {ControlClass::CheckBox, 1037, 174, 14, 92, 10, 0, "Import at start-up"},
        {ControlClass::Static, 1010, 9, 40, 168, 17, 0, "Waiting"},
        {ControlClass::Progress, 1009, 6, 61, 51, 10, 0, ""},
        {ControlClass::Static, 1016, 60, 62, 118, 10, 0, "Waiting"},
        {ControlClass::Progress, 1008, 6, 76, 170, 10, 0, ""},
        {ControlClass::Static, 1017, 8, 91, 167, 10, 0, "Waiting"},
        {ControlClass::Static, 1030, 8, 104, 169, 38, 0, "Waiting"},
        {ControlClass::Static, 1031, 182, 35, 90, 108, kStaticEdge, ""},
        {ControlClass::Edit, 1178, 5, 146, 99, 12, kReadOnly | kMultiLine, ""},
        {ControlClass::PushButton, 1012, 110, 146, 50, 14, kDefaultButton, "Import"},
        {ControlClass::PushButton, 1013, 165, 146, 50, 14, kDisabled, "Abort"},
        {ControlClass::PushButton, kIdCancel, 220, 146, 50, 14, 0, "Cancel"},
    }};
}

DialogTemplate DirFetchDialog()
{
    return {"Lorix - Fetching the folder structure...", "Tahoma", 9, 223, 92, {
        {ControlClass::Static, kNoControlId, 5, 5, 210, 15, 0,
         "Fetching the full path of every thumbnail for the directory view\nPlease wait..."},
        {ControlClass::Progress, 1046, 5, 30, 210, 10, 0, ""},
        {ControlClass::Static, 1047, 5, 45, 210, 35, 0, ""},
        {ControlClass::PushButton, 1048, 195, 85, 25, 6, 0, "Fetch"},
    }};
}

// Only the slider carries the visible style; the strip itself has none either.
DialogTemplate TitleStripDialog()
{
    return {"", "Tahoma", 9, 118, 12, {
        {ControlClass::Slider, kTitleStripZoomSlider, 0, 0, 50, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 52, 2, 18, 8, kHidden, "Title"},
        {ControlClass::Edit, kTitleStripCaptionBox, 70, 0, 30, 12, kHidden, ""},
        {ControlClass::PushButton, kTitleStripUpdateButton, 100, 0, 18, 12, kHidden, "Update"},
        {ControlClass::PushButton, kIdOk, 52, 0, 10, 6, kHidden, "OK"},
        {ControlClass::PushButton, kIdCancel, 62, 0, 10, 6, kHidden, "Cancel"},
    }};
}

DialogTemplate TitleInputDialog()
{
    return {"Title Input (several thumbnails at once too)", "Tahoma", 9, 385, 44, {
        {ControlClass::Edit, kTitleInputCaptionBox, 6, 6, 373, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 274, 25, 50, 14, kDefaultButton, "Write"},
        {ControlClass::PushButton, kIdCancel, 329, 25, 50, 14, 0, "Cancel"},
    }};
}

// Its layout is the program's own: the direction group above the progress and the buttons.
DialogTemplate JpegCommentDialog()
{
    return {"JPEG Comment Marker Tool", "Tahoma", 9, 220, 100, {
        {ControlClass::GroupBox, kNoControlId, 5, 3, 210, 38, 0, "Direction"},
        {ControlClass::RadioButton, kJpegCommentFirstDirection, 11, 14, 198, 10, kGroupStart, "Read titles and keywords from the JPEG comments"},
        {ControlClass::RadioButton, kJpegCommentSecondDirection, 11, 27, 198, 10, 0, "Write titles and keywords into the JPEG comments"},
        {ControlClass::Progress, kJpegCommentProgress, 5, 46, 210, 10, 0, ""},
        {ControlClass::Static, kJpegCommentText, 5, 59, 210, 20, 0, ""},
        {ControlClass::PushButton, kJpegCommentStartButton, 110, 82, 50, 14, kDefaultButton, "Start"},
        {ControlClass::PushButton, kJpegCommentCloseButton, 165, 82, 50, 14, 0, "Close"},
    }};
}

DialogTemplate ColorPickDialog()
{
    return {"Single Color Search Tool", "Tahoma", 9, 87, 55, {
        {ControlClass::Static, kColorPickField, 0, 0, 88, 38, 0, ""},
        {ControlClass::Slider, kColorPickSaturation, 0, 41, 35, 14, 0, ""},
        {ControlClass::Static, kColorPickSwatch, 36, 39, 52, 16, 0, ""},
        {ControlClass::Edit, kColorPickRgbText, 79, 34, 8, 14, kReadOnly, ""},
        {ControlClass::PushButton, kIdOk, 72, 43, 11, 6, kDefaultButton, "OK"},
        {ControlClass::PushButton, kIdCancel, 55, 41, 14, 6, 0, "Cancel"},
    }};
}

// The swatches and their labels lack the visible style: only the text and the button show.
DialogTemplate FusenDialog()
{
    return {"Sticky note", "Tahoma", 9, 239, 46, {
        {ControlClass::Edit, kFusenTextBox, 0, 0, 239, 28, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 0, 34, 24, 8, kHidden, "Text"},
        {ControlClass::Static, kFusenTextColorSwatch, 25, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 65, 34, 24, 8, kHidden, "Back"},
        {ControlClass::Static, kFusenBackColorSwatch, 90, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::PushButton, kIdOk, 204, 30, 34, 16, kDefaultButton, "OK(&W)"},
    }};
}

DialogTemplate FusenSearchDialog()
{
    return {"Find sticky note", "Tahoma", 9, 170, 15, {
        {ControlClass::Edit, kFusenSearchBox, 0, 0, 142, 15, 0, ""},
        {ControlClass::PushButton, kIdOk, 143, 0, 27, 15, kDefaultButton, "Find"},
    }};
}

}  // namespace

std::map<int, DialogTemplate> EnglishDialogs()
{
    return {
        {kAboutDialog, AboutDialog()},
        {kSearchBarDialog, SearchBarDialog()},
        {kAddressBarDialog, AddressBarDialog()},
        {kToolbarHostDialog, ToolbarHostDialog()},
        {kImportDialog, ImportDialog()},
        {kDirFetchDialog, DirFetchDialog()},
        {kTitleStripDialog, TitleStripDialog()},
        {kTitleInputDialog, TitleInputDialog()},
        {kJpegCommentDialog, JpegCommentDialog()},
        {kColorPickDialog, ColorPickDialog()},
        {kFusenDialog, FusenDialog()},
        {kFusenSearchDialog, FusenSearchDialog()},
    };
}
