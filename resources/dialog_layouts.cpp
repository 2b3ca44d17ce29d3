// The dialogs' geometry, given once: each language fills in the caption, the font
// and the controls' texts (resources/ja_dialogs.cpp, resources/en_dialogs.cpp).
#include "resources/dialog_layouts.h"

#include "resources/resource_ids.h"

#include <utility>

namespace {

// A control lists its class, id, x, y, width, height, flags and text. The texts stay empty here
// and are filled by position in LocalizedDialogs, so adding, removing or moving a control means
// changing every language's list in the same way.
DialogTemplate AboutDialog()
{
    // The version field runs from 43 to 43 + 159 = 202 and so stops just short of the OK button at
    // 207. The icon and the edits need a place in the language's list too, even if their text is
    // empty.
    return {"", "", 10, 271, 137, {
        {ControlClass::Icon, kNoControlId, 7, 7, 20, 20, 0, ""},
        {ControlClass::Static, kNoControlId, 69, 47, 157, 8, 0, ""},
        {ControlClass::PushButton, kIdOk, 207, 8, 50, 14, kDefaultButton, ""},
        {ControlClass::Edit, kAboutVersionEdit, 43, 6, 159, 26, kReadOnly | kMultiLine | kNoBorder, ""},
        {ControlClass::Edit, kAboutSystemEdit, 69, 59, 185, 68, kReadOnly | kMultiLine | kAutoVScroll | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 68, 35, 95, 8, 0, ""},
    }};
}

// The controls stand edge to edge: 128, 128 + 55 = 183, 183 + 24 = 207, 207 + 23 = 230, and 230 +
// 13 = 243 is the bar's full width. Widening one means shifting those after it and the total.
DialogTemplate SearchBarDialog()
{
    // The combo boxes' heights of 223 and 146 go far beyond the bar's 13, because, as in Windows
    // dialog templates, they include the dropped list.
    return {"", "", 9, 243, 13, {
        {ControlClass::ComboBox, kSearchQueryBox, 0, 0, 128, 223, 0, ""},
        {ControlClass::ComboBox, kSearchEngineList, 128, 0, 55, 146, kDropDownList, ""},
        {ControlClass::PushButton, kSearchButton, 183, 0, 24, 13, kDefaultButton, ""},
        {ControlClass::PushButton, kSearchPageButton, 207, 0, 23, 13, 0, ""},
        {ControlClass::PushButton, kSearchHighlightToggle, 230, 0, 13, 13, 0, ""},
    }};
}

// The band's host of the quick links: a child dialog without controls of its own.
DialogTemplate ToolbarHostDialog()
{
    // The empty control list still needs an entry with no control texts in the language's table,
    // or LocalizedDialogs leaves the dialog out.
    return {"", "", 9, 343, 22, {}};
}

// The labels end at 28 and 29, before the edits start at 35. The address field and the Cancel
// button share the right edge 235, from 35 + 200 and 185 + 50.
DialogTemplate LinkChipDialog()
{
    return {"", "", 9, 243, 65, {
        {ControlClass::Static, kNoControlId, 5, 10, 23, 8, 0, ""},
        {ControlClass::Edit, kLinkChipTitleEdit, 35, 5, 175, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 15, 25, 14, 8, 0, ""},
        {ControlClass::Edit, kLinkChipUrlEdit, 35, 25, 200, 14, 0, ""},
        {ControlClass::PushButton, kLinkChipColourButton, 35, 45, 25, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 130, 45, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 185, 45, 50, 14, 0, ""},
    }};
}

// The cookie list's template text holds its rows, one a line.
DialogTemplate PageSettingsDialog()
{
    // The check boxes stand one unit apart: 88 + 43 = 131 with the next at 132, then 159 and 160,
    // 195 and 196. The widths are common to all languages, so a longer translation gets no more
    // room. However many rows the cookie list has, its text counts as one.
    return {"", "", 9, 254, 18, {
        {ControlClass::Static, kPageZoomLabel, 3, 2, 35, 9, 0, ""},
        {ControlClass::Slider, kPageZoomSlider, 38, 0, 47, 13, 0, ""},
        {ControlClass::CheckBox, kPageJavaScriptCheck, 88, 0, 43, 12, 0, ""},
        {ControlClass::CheckBox, kPageJavaCheck, 132, 0, 27, 12, 0, ""},
        {ControlClass::CheckBox, kPageActiveXCheck, 160, 0, 35, 12, 0, ""},
        {ControlClass::CheckBox, kPageActiveXDownloadCheck, 196, 0, 27, 12, 0, ""},
        {ControlClass::ComboBox, kPageCookieList, 226, 0, 28, 104, kDropDownList, ""},
    }};
}

// Without controls, this template gives little more than the size, 463 by 358. Its language entry
// must have an empty control list to pass the count check.
DialogTemplate ClosedPagesDialog()
{
    return {"", "", 9, 463, 358, {}};
}

// The top band's height gives where the list starts; the progress bar and the status
// stand where the query and the buttons are while the list loads.
DialogTemplate VisitedPagesDialog()
{
    // The progress bar covers exactly the query field, 4 to 204, and the status, 210 to 498, runs
    // across both buttons. The two sets therefore must not be visible together; the loading set
    // starts hidden.
    return {"", "", 9, 502, 358, {
        {ControlClass::GroupBox, kVisitedTopBand, 0, 0, 502, 18, kHidden, ""},
        {ControlClass::Edit, kVisitedQueryEdit, 4, 3, 200, 12, 0, ""},
        {ControlClass::PushButton, kVisitedSearchButton, 208, 2, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kVisitedCloseButton, 262, 2, 50, 14, 0, ""},
        {ControlClass::Progress, kVisitedProgress, 4, 4, 200, 10, kHidden, ""},
        {ControlClass::Static, kVisitedStatusText, 210, 5, 288, 9, kHidden, ""},
    }};
}

// The list is built in a loop, so the order of the texts follows the pushes: the introduction,
// then for each group its box and two check boxes, then three lines, OK and Cancel. That makes 1 +
// 4 * 3 + 3 + 2 = 18 texts.
DialogTemplate TabSettingsDialog()
{
    std::vector<DialogControl> controls{{ControlClass::Static, kNoControlId, 7, 7, 189, 18, kMultiLine, ""}};
    // One row per group: the first id goes to the left check box, the second to the right one. The
    // row order decides which group stands higher and which texts it takes.
    const int checks[][2] = {{kTabFavoritesNewCheck, kTabFavoritesActiveCheck},
                             {kTabQuickLinkNewCheck, kTabQuickLinkActiveCheck},
                             {kTabAddressNewCheck, kTabAddressActiveCheck},
                             {kTabSearchNewCheck, kTabSearchActiveCheck}};
    // The bound repeats the number of rows in checks, so a new row needs a higher bound here, room
    // below and three more texts in each language.
    for (int group = 0; group < 4; ++group) {
        // The groups start at 30, 70, 110 and 150. With a height of 34 they leave a gap of 6, and
        // the last one ends at 184, above the lines that start at 192.
        const int y = 30 + group * 40;
        controls.push_back({ControlClass::GroupBox, kNoControlId, 7, y, 189, 34, 0, ""});
        controls.push_back({ControlClass::CheckBox, checks[group][0], 15, y + 14, 85, 10, 0, ""});
        // The right check box starts disabled, so it takes no input until code elsewhere enables
        // it.
        controls.push_back({ControlClass::CheckBox, checks[group][1], 105, y + 14, 85, 10, kDisabled, ""});
    }
    // The lines stand at 192, 206 and 220. The last ends at 232, which leaves 8 units before the
    // buttons at 240.
    for (int line = 0; line < 3; ++line)
        controls.push_back({ControlClass::Static, kNoControlId, 7, 192 + line * 14, 189, 12, 0, ""});
    controls.push_back({ControlClass::PushButton, kIdOk, 91, 240, 50, 14, kDefaultButton, ""});
    controls.push_back({ControlClass::PushButton, kIdCancel, 146, 240, 50, 14, 0, ""});
    // The height 262 is fixed and not worked out from the loops: the buttons end at 254, so
    // another group or line calls for moving them and raising this number.
    return {"", "", 9, 203, 262, controls};
}

// The hidden box spans 7 to 232 across and 7 to 227 down. Cancel ends at the same right edge, 182
// + 50 = 232, and is the sole button, so there is nothing here to confirm.
DialogTemplate FaviconViewerDialog()
{
    return {"", "", 9, 239, 257, {
        {ControlClass::GroupBox, kNoControlId, 7, 7, 225, 220, kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 182, 236, 50, 14, 0, ""},
    }};
}

// The 25 controls need 25 texts, in this order. The up-down controls have places in it as well, so
// leaving out an empty text for one of them makes the counts differ and drops the whole dialog.
DialogTemplate RssSettingsDialog()
{
    // The four up-down controls overlap the right end of their edits by 5 units: the first edit
    // ends at 225 + 25 = 250 and its spin starts at 245. Move an edit and its spin together.
    return {"", "", 9, 274, 255, {
        {ControlClass::GroupBox, kNoControlId, 5, 10, 265, 140, 0, ""},
        {ControlClass::CheckBox, kRssShowCheck, 15, 30, 146, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 194, 31, 28, 8, 0, ""},
        {ControlClass::Edit, kRssDisplaySeconds, 225, 25, 25, 14, 0, ""},
        {ControlClass::UpDown, kRssDisplaySpin, 245, 29, 10, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 254, 31, 8, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 10, 49, 104, 8, 0, ""},
        {ControlClass::Edit, kRssFeedText, 10, 59, 255, 70, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 10, 134, 100, 8, 0, ""},
        {ControlClass::GroupBox, kNoControlId, 5, 155, 265, 65, 0, ""},
        {ControlClass::Static, kNoControlId, 15, 180, 67, 8, 0, ""},
        {ControlClass::Edit, kRssTickerSpan, 85, 175, 40, 14, 0, ""},
        {ControlClass::UpDown, kRssTickerSpanSpin, 120, 175, 10, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 135, 180, 18, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 40, 200, 39, 8, 0, ""},
        {ControlClass::Edit, kRssTickerStep, 85, 195, 40, 14, 0, ""},
        {ControlClass::UpDown, kRssTickerStepSpin, 120, 195, 10, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 135, 200, 26, 8, 0, ""},
        {ControlClass::CheckBox, kRssAutoLoadCheck, 5, 230, 50, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 70, 231, 42, 8, 0, ""},
        {ControlClass::Edit, kRssIntervalMinutes, 115, 225, 25, 14, 0, ""},
        {ControlClass::UpDown, kRssIntervalSpin, 135, 225, 10, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 145, 231, 8, 8, 0, ""},
        {ControlClass::PushButton, kIdOk, 160, 230, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 215, 230, 50, 14, 0, ""},
    }};
}

// The address box fills 12 to 160 and the go button follows at once. The hidden OK and Cancel
// buttons lie over the box, so showing them would cover it; the default flag belongs to the go
// button, not to OK.
DialogTemplate AddressBarDialog()
{
    return {"", "", 9, 183, 14, {
        {ControlClass::PushButton, kAddressUpButton, 0, 0, 10, 13, 0, ""},
        {ControlClass::ComboBox, kAddressUrlBox, 12, 0, 148, 250, 0, ""},
        {ControlClass::PushButton, kAddressGoButton, 160, 0, 22, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdOk, 78, 0, 26, 6, kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 73, 0, 27, 6, kHidden, ""},
    }};
}

// Most ids here are plain numbers rather than named constants, so code that looks up a control
// must use the same number, and the compiler can't catch a mismatch.
DialogTemplate ImportDialog()
{
    // Button 1013 starts disabled beside the default button 1012. The three buttons stand 5 units
    // apart: 110 + 50 = 160, 165 + 50 = 215, then 220.
    return {"", "", 9, 279, 164, {
        {ControlClass::GroupBox, kNoControlId, 3, 3, 270, 29, 0, ""},
        {ControlClass::Edit, 1000, 9, 13, 123, 13, 0, ""},
        {ControlClass::PushButton, 1001, 137, 12, 27, 15, 0, ""},
        {ControlClass::CheckBox, 1037, 174, 14, 92, 10, 0, ""},
        {ControlClass::Static, 1010, 9, 40, 168, 17, 0, ""},
        {ControlClass::Progress, 1009, 6, 61, 51, 10, 0, ""},
        {ControlClass::Static, 1016, 60, 62, 118, 10, 0, ""},
        {ControlClass::Progress, 1008, 6, 76, 170, 10, 0, ""},
        {ControlClass::Static, 1017, 8, 91, 167, 10, 0, ""},
        {ControlClass::Static, 1030, 8, 104, 169, 38, 0, ""},
        {ControlClass::Static, 1031, 182, 35, 90, 108, kStaticEdge, ""},
        {ControlClass::Edit, 1178, 5, 146, 99, 12, kReadOnly | kMultiLine, ""},
        {ControlClass::PushButton, 1012, 110, 146, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, 1013, 165, 146, 50, 14, kDisabled, ""},
        {ControlClass::PushButton, kIdCancel, 220, 146, 50, 14, 0, ""},
    }};
}

// The one button, 1048, is hidden, and there is no OK or Cancel, so the user sees just the texts
// and the progress bar.
DialogTemplate DirFetchDialog()
{
    return {"", "", 9, 223, 92, {
        {ControlClass::Static, kNoControlId, 5, 5, 210, 15, 0, ""},
        {ControlClass::Progress, 1046, 5, 30, 210, 10, 0, ""},
        {ControlClass::Static, 1047, 5, 45, 210, 35, 0, ""},
        {ControlClass::PushButton, 1048, 195, 85, 25, 6, kHidden, ""},
    }};
}

// Only the slider carries the visible style; the strip itself has none either.
DialogTemplate TitleStripDialog()
{
    // The caption box ends at 100 and the update button at 118, the strip's width. The hidden OK
    // and Cancel lie over the static text from 52 to 72. Hidden controls count like visible ones,
    // so a language gives six texts.
    return {"", "", 9, 118, 12, {
        {ControlClass::Slider, kTitleStripZoomSlider, 0, 0, 50, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 52, 2, 18, 8, kHidden, ""},
        {ControlClass::Edit, kTitleStripCaptionBox, 70, 0, 30, 12, kHidden, ""},
        {ControlClass::PushButton, kTitleStripUpdateButton, 100, 0, 18, 12, kHidden, ""},
        {ControlClass::PushButton, kIdOk, 52, 0, 10, 6, kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 62, 0, 10, 6, kHidden, ""},
    }};
}

// The field and the Cancel button both end at 379, which leaves the same margin of 6 on the right
// of the 385 units as on the left.
DialogTemplate TitleInputDialog()
{
    return {"", "", 9, 385, 44, {
        {ControlClass::Edit, kTitleInputCaptionBox, 6, 6, 373, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 274, 25, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 329, 25, 50, 14, 0, ""},
    }};
}

// Its layout is the program's own: the direction group above the progress and the buttons.
DialogTemplate JpegCommentDialog()
{
    // Only the first radio button carries kGroupStart, so the second has to follow it directly to
    // share its group. Start and close have ids of their own instead of kIdOk and kIdCancel, so
    // code that handles those two ids doesn't cover them.
    return {"", "", 9, 220, 100, {
        {ControlClass::GroupBox, kNoControlId, 5, 3, 210, 38, 0, ""},
        {ControlClass::RadioButton, kJpegCommentFirstDirection, 11, 14, 198, 10, kGroupStart, ""},
        {ControlClass::RadioButton, kJpegCommentSecondDirection, 11, 27, 198, 10, 0, ""},
        {ControlClass::Progress, kJpegCommentProgress, 5, 46, 210, 10, 0, ""},
        {ControlClass::Static, kJpegCommentText, 5, 59, 210, 20, 0, ""},
        {ControlClass::PushButton, kJpegCommentStartButton, 110, 82, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kJpegCommentCloseButton, 165, 82, 50, 14, 0, ""},
    }};
}

// The hidden OK and Cancel buttons lie within the swatch, which spans 36 to 88 and 39 to 55. OK
// keeps the default flag although it is hidden.
DialogTemplate ColorPickDialog()
{
    return {"", "", 9, 87, 55, {
        {ControlClass::Static, kColorPickField, 0, 0, 88, 38, 0, ""},
        {ControlClass::Slider, kColorPickSaturation, 0, 41, 35, 14, 0, ""},
        {ControlClass::Static, kColorPickSwatch, 36, 39, 52, 16, 0, ""},
        {ControlClass::Edit, kColorPickRgbText, 79, 34, 8, 14, kReadOnly | kHidden, ""},
        {ControlClass::PushButton, kIdOk, 72, 43, 11, 6, kDefaultButton | kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 55, 41, 14, 6, kHidden, ""},
    }};
}

// The swatches and their labels lack the visible style: only the text and the button show.
DialogTemplate FusenDialog()
{
    // OK is the sole button, and no control has kIdCancel. The hidden swatches keep their ids and
    // places, so they can be found by id and keep their slots in the text list.
    return {"", "", 9, 239, 46, {
        {ControlClass::Edit, kFusenTextBox, 0, 0, 239, 28, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 0, 34, 24, 8, kHidden, ""},
        {ControlClass::Static, kFusenTextColorSwatch, 25, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 65, 34, 24, 8, kHidden, ""},
        {ControlClass::Static, kFusenBackColorSwatch, 90, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::PushButton, kIdOk, 204, 30, 34, 16, kDefaultButton, ""},
    }};
}

// The field's 142 units, a gap of 1 and the button's 27 make up the full width of 170.
DialogTemplate FusenSearchDialog()
{
    return {"", "", 9, 170, 15, {
        {ControlClass::Edit, kFusenSearchBox, 0, 0, 142, 15, 0, ""},
        {ControlClass::PushButton, kIdOk, 143, 0, 27, 15, kDefaultButton, ""},
    }};
}

// The list doesn't follow the screen from top to bottom: the controls with ids come first, and the
// label at the top, y = 7, is sixth. Translators' texts must follow the list, not the picture.
DialogTemplate VideoCardDialog()
{
    // The shift field is read-only, so the user can't type into it; its spin starts where the
    // field ends, 100 + 28 = 128.
    return {"", "", 9, 259, 205, {
        {ControlClass::CheckBox, kVideoSmallerTextures, 14, 33, 232, 10, 0, ""},
        {ControlClass::Edit, kVideoShiftEdit, 100, 48, 28, 13, kReadOnly | kNumber, ""},
        {ControlClass::UpDown, kVideoShiftSpin, 128, 48, 10, 13, 0, ""},
        {ControlClass::CheckBox, kVideoSyncDrawing, 14, 84, 232, 10, 0, ""},
        {ControlClass::Edit, kVideoInfoText, 7, 128, 245, 50, kReadOnly | kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 7, 245, 8, 0, ""},
        {ControlClass::GroupBox, kNoControlId, 7, 20, 245, 102, 0, ""},
        {ControlClass::Static, kNoControlId, 24, 50, 74, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 24, 66, 222, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 14, 98, 232, 20, kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 148, 184, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 202, 184, 50, 14, 0, ""},
    }};
}

// The library's maintenance dialogs.
DialogTemplate CompactionDialog()
{
    // The run button has its own id and the default flag, and there is no kIdOk here. The label at
    // the bottom ends at 7 + 135 = 142, clear of that button at 148.
    return {"", "", 9, 259, 217, {
        {ControlClass::Static, kNoControlId, 7, 7, 245, 52, kMultiLine, ""},
        {ControlClass::CheckBox, kCompactionDropVanished, 7, 62, 245, 10, 0, ""},
        {ControlClass::CheckBox, kCompactionRebuildColors, 7, 76, 245, 10, 0, ""},
        {ControlClass::Progress, kCompactionProgress, 7, 92, 245, 10, 0, ""},
        {ControlClass::Static, kCompactionStatus, 7, 106, 245, 10, 0, ""},
        {ControlClass::Static, kCompactionDetail, 7, 118, 245, 70, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 199, 135, 10, 0, ""},
        {ControlClass::PushButton, kCompactionRunButton, 148, 196, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 202, 196, 50, 14, 0, ""},
    }};
}

// The visible buttons have ids of their own, while OK and Cancel exist as small hidden buttons in
// the bottom corner. The default flag sits on the replace button, so it must not be given to the
// hidden OK as well.
DialogTemplate KeywordReplaceDialog()
{
    return {"", "", 9, 254, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 240, 30, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 42, 30, 10, 0, ""},
        {ControlClass::Edit, kKeywordReplaceFrom, 40, 40, 207, 13, 0, ""},
        {ControlClass::Static, kNoControlId, 120, 56, 10, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 7, 70, 30, 10, 0, ""},
        {ControlClass::Edit, kKeywordReplaceTo, 40, 68, 207, 13, 0, ""},
        {ControlClass::Progress, kKeywordReplaceProgress, 7, 88, 240, 10, 0, ""},
        {ControlClass::Static, kKeywordReplaceText, 7, 101, 240, 34, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 143, 125, 10, 0, ""},
        {ControlClass::PushButton, kKeywordReplaceButton, 142, 140, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kKeywordReplaceCloseButton, 197, 140, 50, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 226, 157, 10, 6, kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 238, 157, 10, 6, kHidden, ""},
    }};
}

// No button here has the default flag, unlike in the other maintenance dialogs. The hidden OK and
// Cancel stand beside visible start and close buttons with separate ids, so both pairs need their
// places in the text list.
DialogTemplate SimilarSurveyDialog()
{
    return {"", "", 9, 235, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 221, 52, kMultiLine, ""},
        {ControlClass::Progress, kSimilarSurveyProgress, 7, 62, 221, 10, 0, ""},
        {ControlClass::Static, kSimilarSurveyText, 7, 76, 221, 40, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 120, 221, 10, 0, ""},
        {ControlClass::PushButton, kSimilarSurveyStartButton, 122, 140, 50, 14, 0, ""},
        {ControlClass::PushButton, kSimilarSurveyCloseButton, 178, 140, 50, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 207, 157, 10, 6, kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 219, 157, 10, 6, kHidden, ""},
    }};
}

// The Cancel button is 90 wide against 60 for OK, which gives its text more room in every
// language. The buttons fill 58 to 118 and 123 to 213.
DialogTemplate SimilarResultPromptDialog()
{
    return {"", "", 9, 240, 66, {
        {ControlClass::Static, kNoControlId, 7, 7, 226, 30, kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 58, 45, 60, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 123, 45, 90, 14, 0, ""},
    }};
}

// The bar stands in the frame's top band beside the button bar.
DialogTemplate SortSearchBarDialog()
{
    // The controls run along the bar with gaps of 1 or 2 units and end at 156 + 23 = 179, the full
    // width. The height 150 of both combo boxes covers their dropped lists, not the bar's 14
    // units.
    return {"", "", 9, 179, 14, {
        {ControlClass::ComboBox, kSortBarSortBox, 0, 0, 40, 150, kDropDownList, ""},
        {ControlClass::ComboBox, kSortBarKeywordBox, 41, 0, 80, 150, 0, ""},
        {ControlClass::CheckBox, kSortBarIncremental, 123, 2, 9, 10, 0, ""},
        {ControlClass::PushButton, kSortBarSearchButton, 133, 0, 22, 14, kDefaultButton, ""},
        {ControlClass::Slider, kSortBarZoomSlider, 156, 0, 23, 14, 0, ""},
    }};
}

// The text field takes the full width of 291 and comes first in the list. The note below ends at 6
// + 180 = 186, just before OK at 190.
DialogTemplate NewKeywordDialog()
{
    return {"", "", 9, 291, 55, {
        {ControlClass::Edit, kNewKeywordText, 0, 0, 291, 16, 0, ""},
        {ControlClass::Static, kNoControlId, 6, 20, 180, 30, kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 190, 22, 46, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 240, 22, 46, 14, 0, ""},
    }};
}

// The name field comes before the prompt in the list although it stands below it, at 35 against 5.
// The first text of a language therefore belongs to the field and the second to the prompt.
DialogTemplate NewFolderDialog()
{
    return {"", "", 9, 187, 57, {
        {ControlClass::Edit, kNewFolderName, 5, 35, 125, 15, 0, ""},
        {ControlClass::Static, kNewFolderPrompt, 5, 5, 175, 25, kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 135, 35, 50, 14, kDefaultButton, ""},
    }};
}

// This follows the new folder dialog's order, with the field and button 5 units lower. The prompt
// has an id, unlike a plain label, so code can find it and change its text at run time.
DialogTemplate RenameFolderDialog()
{
    return {"", "", 9, 189, 61, {
        {ControlClass::Edit, kRenameFolderName, 5, 40, 125, 15, 0, ""},
        {ControlClass::Static, kRenameFolderPrompt, 5, 5, 175, 25, kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 135, 40, 50, 14, kDefaultButton, ""},
    }};
}

// All three buttons are hidden, so the user sees only the two texts and the bar. The status text
// begins at 40, exactly where the bar ends, 30 + 10, so a taller bar would run into it.
DialogTemplate FolderRenameProgressDialog()
{
    return {"", "", 9, 211, 76, {
        {ControlClass::Static, kNoControlId, 5, 5, 200, 20, kMultiLine, ""},
        {ControlClass::Progress, kFolderRenameProgressBar, 5, 30, 200, 10, 0, ""},
        {ControlClass::Static, kFolderRenameProgressText, 5, 40, 200, 25, 0, ""},
        {ControlClass::PushButton, kFolderRenameRunButton, 25, 65, 20, 8, kHidden, ""},
        {ControlClass::PushButton, kIdOk, 0, 70, 10, 6, kDefaultButton | kHidden, ""},
        {ControlClass::PushButton, kIdCancel, 15, 70, 6, 6, kHidden, ""},
    }};
}

// Hidden controls keep their values moving although the user never sees them.
DialogTemplate PrefsDialog()
{
    // Seven of the 38 controls are hidden, and all 38 need a text. Two hidden check boxes share
    // the place at 224 and the visible one at 226 overlaps them, so showing either calls for a new
    // layout. The spins begin where their edits end, as in 75 + 40 = 115.
    return {"", "", 9, 262, 342, {
        {ControlClass::GroupBox, kNoControlId, 5, 5, 252, 128, 0, ""},
        {ControlClass::Static, kNoControlId, 12, 18, 60, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 75, 18, 12, 8, 0, ""},
        {ControlClass::Slider, kPrefsQuality, 88, 15, 120, 14, 0, ""},
        {ControlClass::Static, kNoControlId, 210, 18, 12, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 12, 36, 60, 8, 0, ""},
        {ControlClass::Edit, kPrefsCacheCount, 75, 34, 40, 12, kNumber, ""},
        {ControlClass::UpDown, kPrefsCacheSpin, 115, 34, 10, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 128, 36, 20, 8, 0, ""},
        {ControlClass::CheckBox, kPrefsLastPlacement, 12, 52, 240, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 12, 66, 70, 18, kMultiLine, ""},
        {ControlClass::Edit, kPrefsApplication, 85, 68, 145, 12, 0, ""},
        {ControlClass::PushButton, kPrefsBrowseApplication, 233, 68, 18, 12, 0, ""},
        {ControlClass::CheckBox, kPrefsAutoKeyword, 12, 88, 240, 10, 0, ""},
        {ControlClass::CheckBox, kPrefsFade, 12, 102, 80, 10, kHidden, ""},
        {ControlClass::Edit, kPrefsFadeTime, 95, 100, 40, 12, kNumber | kHidden, ""},
        {ControlClass::UpDown, kPrefsFadeSpin, 135, 100, 10, 12, kHidden, ""},
        {ControlClass::Static, kNoControlId, 148, 102, 30, 8, kHidden, ""},
        {ControlClass::CheckBox, kPrefsOpenGl, 12, 116, 240, 10, kHidden, ""},
        {ControlClass::Static, kNoControlId, 5, 138, 250, 8, 0, ""},
        {ControlClass::Edit, kPrefsPopupBlock, 5, 148, 252, 30, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 5, 180, 252, 16, kMultiLine, ""},
        {ControlClass::CheckBox, kPrefsFavicon, 5, 198, 250, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 5, 212, 170, 8, 0, ""},
        {ControlClass::Edit, kPrefsCaptureSize, 178, 210, 35, 12, kNumber, ""},
        {ControlClass::UpDown, kPrefsCaptureSpin, 213, 210, 10, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 226, 212, 30, 8, 0, ""},
        {ControlClass::CheckBox, kPrefsCapture, 5, 224, 250, 10, kHidden, ""},
        {ControlClass::CheckBox, kPrefsGraphCenter, 5, 224, 250, 10, kHidden, ""},
        {ControlClass::CheckBox, kPrefsBigImage, 5, 226, 250, 10, 0, ""},
        {ControlClass::GroupBox, kNoControlId, 5, 240, 252, 62, 0, ""},
        {ControlClass::CheckBox, kPrefsCloseTabs, 12, 252, 200, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 12, 268, 40, 8, 0, ""},
        {ControlClass::ComboBox, kPrefsDeleteHistory, 55, 266, 80, 40, kDropDownList, ""},
        {ControlClass::CheckBox, kPrefsDeleteQueries, 12, 282, 200, 10, 0, ""},
        {ControlClass::CheckBox, kPrefsHtmlText, 5, 306, 250, 10, 0, ""},
        {ControlClass::PushButton, kIdOk, 150, 322, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 205, 322, 50, 14, 0, ""},
    }};
}

// The labels sit 2 units below the tops of their fields, 9 against 7, 25 against 23 and 41 against
// 39, to bring the texts level. Fields and buttons share the right edge 264.
DialogTemplate UrlPropertiesDialog()
{
    return {"", "", 9, 271, 141, {
        {ControlClass::Static, kNoControlId, 7, 9, 40, 8, 0, ""},
        {ControlClass::Edit, kUrlPropertiesTitle, 50, 7, 214, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 7, 25, 40, 8, 0, ""},
        {ControlClass::Edit, kUrlPropertiesUrl, 50, 23, 214, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 7, 41, 40, 8, 0, ""},
        {ControlClass::Edit, kUrlPropertiesKeywords, 50, 39, 214, 30, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Edit, kUrlPropertiesInfo, 7, 74, 257, 40, kReadOnly | kMultiLine, ""},
        {ControlClass::PushButton, kIdOk, 159, 120, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 214, 120, 50, 14, 0, ""},
    }};
}

// There are two columns: the enabling box, sense value and gesture table from 7 to 147, the pad
// and its result from 155 to 342. The pad is a plain static control with an edge, found through
// its id. The table ends at 202, so the note at 205 has little room above it.
DialogTemplate GestureSettingsDialog()
{
    return {"", "", 9, 349, 238, {
        {ControlClass::CheckBox, kGestureEnableCheck, 7, 7, 145, 10, 0, ""},
        {ControlClass::Static, kNoControlId, 7, 24, 26, 8, 0, ""},
        {ControlClass::Edit, kGestureSenseEdit, 35, 22, 30, 12, kNumber, ""},
        {ControlClass::UpDown, kGestureSenseSpin, 65, 22, 10, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 78, 24, 40, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 7, 42, 140, 8, 0, ""},
        {ControlClass::Edit, kGestureTableEdit, 7, 52, 140, 150, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 7, 205, 140, 8, 0, ""},
        {ControlClass::Static, kNoControlId, 155, 7, 187, 18, kMultiLine, ""},
        {ControlClass::Static, kGesturePad, 155, 28, 187, 150, kStaticEdge, ""},
        {ControlClass::Edit, kGestureResultEdit, 155, 183, 187, 12, kReadOnly, ""},
        {ControlClass::PushButton, kGestureDefaultsButton, 7, 217, 50, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 237, 217, 50, 14, kDefaultButton, ""},
        {ControlClass::PushButton, kIdCancel, 292, 217, 50, 14, 0, ""},
    }};
}

// The template has a size but no controls, so its language entry needs an empty list of control
// texts.
DialogTemplate PlacementToolDialog()
{
    return {"", "", 9, 187, 90, {}};
}

}  // namespace

namespace {

// This table ties the layouts to their resource ids, and both public functions read it. A new
// layout function has no effect until it has a row here. The list is built anew at each call, so
// callers share no state.
std::vector<std::pair<int, DialogTemplate>> Layouts()
{
    return {
        {kAboutDialog, AboutDialog()},
        {kSearchBarDialog, SearchBarDialog()},
        {kAddressBarDialog, AddressBarDialog()},
        {kToolbarHostDialog, ToolbarHostDialog()},
        {kLinkChipDialog, LinkChipDialog()},
        {kClosedPagesDialog, ClosedPagesDialog()},
        {kPageSettingsDialog, PageSettingsDialog()},
        {kVisitedPagesDialog, VisitedPagesDialog()},
        {kTabSettingsDialog, TabSettingsDialog()},
        {kFaviconViewerDialog, FaviconViewerDialog()},
        {kRssSettingsDialog, RssSettingsDialog()},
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
        {kSortSearchBarDialog, SortSearchBarDialog()},
        {kNewKeywordDialog, NewKeywordDialog()},
        {kVideoCardDialog, VideoCardDialog()},
        {kNewFolderDialog, NewFolderDialog()},
        {kRenameFolderDialog, RenameFolderDialog()},
        {kFolderRenameProgressDialog, FolderRenameProgressDialog()},
        {kPrefsDialog, PrefsDialog()},
        {kUrlPropertiesDialog, UrlPropertiesDialog()},
        {kPlacementToolDialog, PlacementToolDialog()},
        {kGestureSettingsDialog, GestureSettingsDialog()},
    };
}

}  // namespace

// The count covers the layouts before any language is applied. Comparing it with the size of the
// map from LocalizedDialogs shows whether a language lacks a dialog or has the wrong number of
// texts for one.
size_t DialogLayoutCount()
{
    return Layouts().size();
}

// Joins the shared geometry with one language's texts. A dialog appears in the result only if the
// language has an entry for its id with as many texts as the layout has controls; texts for an id
// without a layout are ignored.
std::map<int, DialogTemplate> LocalizedDialogs(const std::map<int, DialogTexts>& texts)
{
    std::map<int, DialogTemplate> dialogs;
    for (const auto& [id, layout] : Layouts()) {
        const auto language = texts.find(id);
        // Texts are matched by position, so with unequal counts some would land on the wrong
        // control or the loop below would read past the end. The dialog is skipped instead,
        // without a message: 17 texts for the 18 controls of the tab settings leave that dialog
        // out.
        if (language == texts.end() || language->second.controls.size() != layout.controls.size())
            continue;
        // The layout is bound as const, so the texts go into a copy.
        DialogTemplate dialog = layout;
        dialog.caption = language->second.caption;
        dialog.fontName = language->second.fontName;
        // The index is used for both lists; the count check above keeps it within the language's
        // list. Text i goes to control i, hidden or not.
        for (size_t i = 0; i < dialog.controls.size(); ++i)
            dialog.controls[i].text = language->second.controls[i];
        // If an id stood twice in the table, emplace would keep the first dialog and drop the
        // second, while DialogLayoutCount would count both. The dialog is moved, so it must not be
        // used after this line.
        dialogs.emplace(id, std::move(dialog));
    }
    // An empty table of texts gives an empty map, so a caller has to be ready for an id that isn't
    // there.
    return dialogs;
}
