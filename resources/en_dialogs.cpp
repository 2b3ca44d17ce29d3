/*
 * Builds the English dialog templates, each a caption, a font, an overall size and a flat list of
 * controls with id, position, size, style flags and text. One builder function returns each
 * template by value, and EnglishDialogs calls all sixteen of them and keys the results by dialog
 * id. No state is shared and nothing here runs until that call, so the order of the builders does
 * not matter. The Japanese tables spell out the same ids, geometry and flags again, so a control
 * that is moved or added here has to be changed there as well.
 */
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

DialogTemplate AboutDialog()
{
    // The two edits start empty and are read-only, so their text has to be set through their ids
    // once the dialog exists. The version edit ends at 43 + 159 = 202, just before the OK button
    // at 207, so widening it would run under the button.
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
    // The parts form one row without a caption, and the last one closes it at 230 + 13 = 243, the
    // width of the dialog. The combo boxes are far taller than the 13 of the bar because, as in
    // Win32, their height includes the opened list. The engine names are a single string split by
    // newlines, fourteen entries in all. Keep their order the same in both languages, since a
    // choice read by position would otherwise mean a different engine.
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
    // The empty braces are the control list, so only the size of 343 by 22 and the font matter
    // here.
    return {"", "Tahoma", 9, 343, 22, {}};
}

DialogTemplate AddressBarDialog()
{
    // OK and Cancel lie across the address box, which spans 12 to 160, and do not cover it only
    // because they carry kHidden. They keep the two standard ids present in the bar, while Go is
    // the default button. The box's height of 250 includes its opened list.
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
    // The group box ends at 3 + 29 = 32 and frames the folder edit, the browse button and the
    // check box. The four "Waiting" texts are starting values for controls that have ids. Import
    // starts enabled and Abort disabled, so the code that starts or ends a run has to switch them.
    // The ids here are plain numbers, so search for the number itself when looking for the code
    // that uses a control.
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
    // The first label has no id of its own and stays fixed, while the progress bar and the empty
    // text below it can be updated through 1046 and 1047. The button ends at 85 + 6 = 91, within
    // the height of 92.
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
    // The hidden label, edit and button still hold places that end at 100 + 18 = 118, the full
    // width. OK and Cancel overlap the label and the edit, so showing the whole set at once would
    // stack them.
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
    // The edit and the Cancel button both end at 379, which leaves a margin of 6 in the width of
    // 385. Write is the default button, so Enter in this single-line edit confirms it.
    return {"Title Input (several thumbnails at once too)", "Tahoma", 9, 385, 44, {
        {ControlClass::Edit, kTitleInputCaptionBox, 6, 6, 373, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 274, 25, 50, 14, kDefaultButton, "Write"},
        {ControlClass::PushButton, kIdCancel, 329, 25, 50, 14, 0, "Cancel"},
    }};
}

// Its layout is the program's own: the direction group above the progress and the buttons.
DialogTemplate JpegCommentDialog()
{
    // Only the first radio button has kGroupStart, which puts the second into the same group, so
    // that choosing one clears the other. Giving the second the flag too would split them. Neither
    // is checked by the template, so the initial direction has to be set in code.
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
    // The color field fills the rows down to 38, and below it the slider, at 41 + 14, and the
    // swatch, at 39 + 16, both end at the height of 55.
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
    // The lower row runs from 30 to 46, the height of the dialog, and the hidden swatches keep
    // their ids and places in it. The ampersand makes W the mnemonic of the OK button.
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
    // The edit and the button fill the whole width: 142, a gap of 1, then 27 gives 170. There is
    // no Cancel button, so closing without a search has to come from elsewhere.
    return {"Find sticky note", "Tahoma", 9, 170, 15, {
        {ControlClass::Edit, kFusenSearchBox, 0, 0, 142, 15, 0, ""},
        {ControlClass::PushButton, kIdOk, 143, 0, 27, 15, kDefaultButton, "Find"},
    }};
}

}  // namespace

// The library's maintenance dialogs.
DialogTemplate CompactionDialog()
{
    // The warning appears twice on purpose of the layout: the upper one has an id and can be
    // overwritten by status messages, while the lower one has none and stays readable during the
    // run. Both check boxes start unchecked here, and Close uses the standard cancel id.
    return {"Compaction Tool", "MS UI Gothic", 9, 259, 217, {
        {ControlClass::Static, kNoControlId, 7, 7, 245, 52, kMultiLine, "Let's maintain the Lorix database\n\n - The Lorix database consists of the files that keep the thumbnail information\n - They are the files lorix_*.dat in the folder of Lorix.exe\n - Frees the unused blocks of lorix_dat.dat\n"},
        {ControlClass::CheckBox, kCompactionDropVanished, 7, 62, 245, 10, 0, "Remove from the database the files other applications moved away or deleted"},
        {ControlClass::CheckBox, kCompactionRebuildColors, 7, 76, 245, 10, 0, "Rebuild the color information"},
        {ControlClass::Progress, kCompactionProgress, 7, 92, 245, 10, 0, ""},
        {ControlClass::Static, kCompactionStatus, 7, 106, 245, 10, 0, "Warning: once started, it cannot be stopped"},
        {ControlClass::Static, kCompactionDetail, 7, 118, 245, 70, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 199, 135, 10, 0, "Warning: once started, it cannot be stopped"},
        {ControlClass::PushButton, kCompactionRunButton, 148, 196, 50, 14, kDefaultButton, "Run"},
        {ControlClass::PushButton, kIdCancel, 202, 196, 50, 14, 0, "Close"},
    }};
}

DialogTemplate KeywordReplaceDialog()
{
    // The visible Replace and Close buttons have ids of their own, apart from the small OK and
    // Cancel buttons at the bottom edge. That lets the code tell the standard dialog commands,
    // such as the one Escape sends in Win32, from a click on Close, which matters because Escape
    // is announced as the way to stop a run.
    return {"Keyword Bulk Replace Tool", "MS UI Gothic", 9, 254, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 240, 30, kMultiLine, "Let's replace the keywords of the selected pictures at once\n - Upper and lower case are distinguished\n - An empty replacement deletes the keyword"},
        {ControlClass::Static, kNoControlId, 7, 42, 30, 10, 0, "Find"},
        {ControlClass::Edit, kKeywordReplaceFrom, 40, 40, 207, 13, 0, ""},
        {ControlClass::Static, kNoControlId, 120, 56, 10, 10, 0, "↓"},
        {ControlClass::Static, kNoControlId, 7, 70, 30, 10, 0, "Replace"},
        {ControlClass::Edit, kKeywordReplaceTo, 40, 68, 207, 13, 0, ""},
        {ControlClass::Progress, kKeywordReplaceProgress, 7, 88, 240, 10, 0, ""},
        {ControlClass::Static, kKeywordReplaceText, 7, 101, 240, 34, kMultiLine, "Waiting"},
        {ControlClass::Static, kNoControlId, 7, 143, 125, 10, 0, "Press ESC to stop"},
        {ControlClass::PushButton, kKeywordReplaceButton, 142, 140, 50, 14, kDefaultButton, "Replace"},
        {ControlClass::PushButton, kKeywordReplaceCloseButton, 197, 140, 50, 14, 0, "Close"},
        {ControlClass::PushButton, kIdOk, 226, 157, 10, 6, 0, "OK"},
        {ControlClass::PushButton, kIdCancel, 238, 157, 10, 6, 0, "Close"},
    }};
}

DialogTemplate SimilarSurveyDialog()
{
    // Here no button is marked as the default, unlike in the replace dialog. Start and Close again
    // have ids separate from the standard pair. The last line of the introduction states a rule of
    // the tool, so it must change together with the selection logic.
    return {"Similar Picture Survey Tool", "MS UI Gothic", 9, 235, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 221, 52, kMultiLine, "Looking for similar (duplicate) pictures among the selected pictures...\n\n - This can take a long time, depending on the number of pictures\n - The CPU load is considerable too\n - With one picture or none selected, all pictures are surveyed"},
        {ControlClass::Progress, kSimilarSurveyProgress, 7, 62, 221, 10, 0, ""},
        {ControlClass::Static, kSimilarSurveyText, 7, 76, 221, 40, kMultiLine, "Waiting"},
        {ControlClass::Static, kNoControlId, 7, 120, 221, 10, 0, "- Hold down the ESC key to stop"},
        {ControlClass::PushButton, kSimilarSurveyStartButton, 122, 140, 50, 14, 0, "Start"},
        {ControlClass::PushButton, kSimilarSurveyCloseButton, 178, 140, 50, 14, 0, "Close"},
        {ControlClass::PushButton, kIdOk, 207, 157, 10, 6, 0, "OK"},
        {ControlClass::PushButton, kIdCancel, 219, 157, 10, 6, 0, "Cancel"},
    }};
}

DialogTemplate SimilarResultPromptDialog()
{
    // The two standard ids carry unusual meanings: OK starts a new survey and Cancel shows the old
    // result. Whatever ends the dialog with the cancel id therefore counts as a wish to view that
    // result, not as doing nothing.
    return {"Similar Picture Survey Tool", "MS UI Gothic", 9, 240, 66, {
        {ControlClass::Static, kNoControlId, 7, 7, 226, 30, kMultiLine, "The result of the previous similar picture survey is still there.\nA new run takes time. What would you like to do?"},
        {ControlClass::PushButton, kIdOk, 58, 45, 60, 14, kDefaultButton, "Run"},
        {ControlClass::PushButton, kIdCancel, 123, 45, 90, 14, 0, "View the Previous Result"},
    }};
}

std::map<int, DialogTemplate> EnglishDialogs()
{
    // A new dialog needs an entry here as well as a builder, or nobody can look it up. Each key
    // may appear once: std::map keeps the first of two equal keys and drops the second without an
    // error. The order of the lines has no effect, as the map sorts by id.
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
        {kCompactionDialog, CompactionDialog()},
        {kKeywordReplaceDialog, KeywordReplaceDialog()},
        {kSimilarSurveyDialog, SimilarSurveyDialog()},
        {kSimilarResultPromptDialog, SimilarResultPromptDialog()},
        {kColorPickDialog, ColorPickDialog()},
        {kFusenDialog, FusenDialog()},
        {kFusenSearchDialog, FusenSearchDialog()},
    };
}
