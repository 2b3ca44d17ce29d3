#pragma once
// Resource ids the program looks its tables up by.

// The main frame's menu, accelerator table, toolbar and title string.
constexpr int kMainFrameResource = 128;
constexpr int kAboutDialog = 100;

// Controls of the About box.
constexpr int kAboutVersionEdit = 1185;
constexpr int kAboutSystemEdit = 1186;

// The web window's search bar and address bar.
constexpr int kSearchBarDialog = 207;
constexpr int kAddressBarDialog = 208;
// The host of the web window's part of the frame's top band (it holds the quick links).
constexpr int kToolbarHostDialog = 196;
// The quick-link pane's context menus (popup 0 on a chip, popup 1 on the pane) and the
// chip properties dialog with its controls.
constexpr int kQuickLinkMenu = 213;
constexpr int kLinkChipDialog = 214;
constexpr int kLinkChipTitleEdit = 1233;
constexpr int kLinkChipColourButton = 1234;
constexpr int kLinkChipUrlEdit = 1235;
// The window of the recently closed tabs.
constexpr int kClosedPagesDialog = 218;
// The visited pages window and its controls.
constexpr int kVisitedPagesDialog = 229;
constexpr int kVisitedSearchButton = 1281;
constexpr int kVisitedTopBand = 1282;
constexpr int kVisitedCloseButton = 1283;
constexpr int kVisitedProgress = 1086;
constexpr int kVisitedStatusText = 1287;
constexpr int kVisitedQueryEdit = 1288;
// The new-tab settings of the four places that open pages, and the favicon viewer.
constexpr int kTabSettingsDialog = 232;
constexpr int kFaviconViewerDialog = 233;
constexpr int kTabFavoritesNewCheck = 1291;
constexpr int kTabFavoritesActiveCheck = 1292;
constexpr int kTabQuickLinkNewCheck = 1293;
constexpr int kTabQuickLinkActiveCheck = 1294;
constexpr int kTabAddressNewCheck = 1295;
constexpr int kTabAddressActiveCheck = 1296;
constexpr int kTabSearchNewCheck = 1297;
constexpr int kTabSearchActiveCheck = 1298;
// The mouse-gesture settings with their test pad.
constexpr int kGestureSettingsDialog = 219;
constexpr int kGestureEnableCheck = 1248;
constexpr int kGestureSenseEdit = 1249;
constexpr int kGestureSenseSpin = 1079;
constexpr int kGestureTableEdit = 1105;
constexpr int kGesturePad = 1250;
constexpr int kGestureResultEdit = 1252;
constexpr int kGestureDefaultsButton = 1253;

// The RSS settings: the headline switch and display period, the feed list, the
// quick-link ticker's period and step, the periodic receipt with its interval.
constexpr int kRssSettingsDialog = 220;
constexpr int kRssShowCheck = 1254;
constexpr int kRssFeedText = 1255;
constexpr int kRssDisplaySeconds = 1256;
constexpr int kRssDisplaySpin = 1257;
constexpr int kRssAutoLoadCheck = 1258;
constexpr int kRssTickerSpan = 1259;
constexpr int kRssTickerSpanSpin = 1260;
constexpr int kRssTickerStepSpin = 1261;
constexpr int kRssTickerStep = 1106;
constexpr int kRssIntervalMinutes = 1105;
constexpr int kRssIntervalSpin = 1079;

// The page settings bar in the status bar: page zoom, the zone's switches, the cookie level.
constexpr int kPageSettingsDialog = 226;
constexpr int kPageZoomSlider = 1272;
constexpr int kPageJavaScriptCheck = 1273;
constexpr int kPageJavaCheck = 1274;
constexpr int kPageActiveXCheck = 1275;
constexpr int kPageActiveXDownloadCheck = 1276;
constexpr int kPageZoomLabel = 1278;
constexpr int kPageCookieList = 1279;

// Controls of the two bars. The engine list's template text holds its items, one a line.
constexpr int kAddressUrlBox = 1228;
constexpr int kAddressGoButton = 1229;
constexpr int kSearchEngineList = 1230;
constexpr int kSearchQueryBox = 1231;
constexpr int kSearchButton = 1232;
constexpr int kSearchHighlightToggle = 1265;
constexpr int kSearchPageButton = 1266;
constexpr int kAddressUpButton = 1289;

// The import dialog and the directory-structure fetch dialog.
constexpr int kImportDialog = 130;
constexpr int kDirFetchDialog = 150;

// The notes of an import count files: each has a text for one (the "...One" id)
// beside the text for more, as English says "1 file" but "2 files".
// The notes on shortcuts an import left out because their path is longer than the
// library keeps (told at its end, and on the status line), and on those whose URL it cut.
constexpr int kImportTooLongPathsString = 63180;
constexpr int kImportTooLongPathsOneString = 63517;
constexpr int kImportCutUrlsString = 63181;
constexpr int kImportCutUrlsOneString = 63518;
// Told with a full disk: the entries of an import it could not save, and the
// captures of items already in the library.
constexpr int kImportUnsavedString = 63186;
constexpr int kImportUnsavedOneString = 63519;
constexpr int kCapturesUnsavedString = 63187;
constexpr int kCapturesUnsavedOneString = 63520;
// Told at the end of an import: the files of the library folder it left out because
// the library takes their names for those of others, in upper and lower case alone.
constexpr int kImportCaseTwinsString = 63521;
constexpr int kImportCaseTwinsOneString = 63522;
// Asked at a start after a pass of page captures that was cut short: the pages left.
constexpr int kUnfinishedCapturesString = 63211;
// The end of a compaction the disk had no room for, in place of the sizes it reclaimed.
constexpr int kCompactionNoRoomString = 63212;
// The same where the saves that follow found no room either, added to the full disk's
// message: the changes wait.
constexpr int kCompactionNoRoomUnsavedString = 63511;
// What a start that found the library damaged tells, in the form for one item where
// the count is 1 (the forms for many keep their older ids): values unlike the CSV
// backup's without the written record (63184) and beside a backup not in step with it,
// the items affected (63194), the texts taken back from the backup (63195) and those
// it does not list, the thumbnails made again (63185) and those that could not be.
constexpr int kUnlikeBackupOneString = 63500;
constexpr int kUnlikeOlderBackupString = 63501;
constexpr int kUnlikeOlderBackupOneString = 63502;
constexpr int kSideFilesDamagedOneString = 63503;
// Side files not as written, where every item kept its values.
constexpr int kSideFilesNothingLostString = 63504;
constexpr int kTextsFromBackupOneString = 63505;
constexpr int kTextsNotInBackupString = 63506;
constexpr int kTextsNotInBackupOneString = 63507;
constexpr int kThumbnailRemadeOneString = 63508;
constexpr int kThumbnailsNotRemadeString = 63509;
constexpr int kThumbnailNotRemadeOneString = 63510;
// A damaged file the disk had no room to copy, where the save that followed found no
// room either: "%s" is its path; the message then says what becomes of the save (63214).
constexpr int kNoRoomForCopyString = 63512;
// The headlines of a damaged start and the values taken back, for one item: the forms
// for many are 63132, 63190 and 63198.
constexpr int kLibraryDamagedOneString = 63513;
constexpr int kIndexUnreadableOneString = 63514;
constexpr int kValuesCorrectedOneString = 63523;
// Told at the end of an import: the files it could not copy into the library folder.
constexpr int kImportNotCopiedString = 63189;
constexpr int kImportNotCopiedOneString = 63516;
// Why one of them was not copied ("%s" is its path): its name reads as the same letters
// as another file's, or differs from that of one copied in upper and lower case alone,
// it is no file, a link to nothing or to a folder, a folder that cannot be listed, or
// its copy failed.
constexpr int kNotCopiedSameNameString = 63271;
constexpr int kNotCopiedCaseTwinString = 63515;
constexpr int kNotCopiedNoFileString = 63272;
constexpr int kNotCopiedLinkToNothingString = 63273;
constexpr int kNotCopiedLinkToFolderString = 63274;
constexpr int kNotCopiedUnreadableFolderString = 63275;
constexpr int kNotCopiedFailedString = 63276;
// The application chosen to open items with is no file that can be run.
constexpr int kNotExecutableString = 63182;
// The favourites import finds no favourites folder to copy.
constexpr int kFavoritesMissingString = 63131;
// The help command's answer: there is no online help to open.
constexpr int kNoOnlineHelpString = 63160;
// A start that waited in vain for another copy to let the library go; the program
// folder follows the text.
constexpr int kLibraryBusyString = 63170;
// A start on a library no other copy holds, in a folder that cannot be written: read
// only for the whole run. The folder stands for the "%s".
constexpr int kLibraryReadOnlyFolderString = 63176;
constexpr int kLibraryDiskFullString = 63177;
// The read-me command finds no read-me; its path follows the text.
constexpr int kReadMeMissingString = 63171;
// A start with nothing to hand over that cannot bring the running copy to the front.
constexpr int kAlreadyRunningString = 63172;
// A start whose addresses cannot reach the running copy: the program folder takes no
// hand-off file. The folder stands for the "%s".
constexpr int kNotHandedOverReadOnlyString = 63173;
constexpr int kNotHandedOverDiskFullString = 63169;
// Start-up could not make the main window, or read the settings file.
constexpr int kFrameNotMadeString = 63191;
constexpr int kSettingsUnreadableString = 63192;

// The picture window's context menus: its item area and its folder pane.
constexpr int kPictureContextMenu = 165;
constexpr int kFolderPaneMenu = 158;
// Tips of the picture window's button bar: this id plus the button's index.
constexpr int kPictureBarTipStrings = 63140;
// The tab strip's context menus: popup 0 on a tab, popup 1 on the empty strip.
constexpr int kTabMenu = 209;
// The graph window: its context menu (popups on a node, on empty space) and caption.
constexpr int kGraphMenu = 228;
constexpr int kGraphCaptionString = 63260;

// The title strip (hidden for the whole run) and the caption dialog, with their controls.
constexpr int kTitleStripDialog = 172;
constexpr int kTitleInputDialog = 175;
constexpr int kTitleStripCaptionBox = 1147;
constexpr int kTitleInputCaptionBox = 1148;
constexpr int kTitleStripUpdateButton = 1149;
constexpr int kTitleStripZoomSlider = 1165;

// The JPEG comment tool and its controls.
constexpr int kJpegCommentDialog = 170;
constexpr int kJpegCommentStartButton = 1134;
constexpr int kJpegCommentProgress = 1135;
constexpr int kJpegCommentText = 1136;
constexpr int kJpegCommentCloseButton = 1137;
constexpr int kJpegCommentFirstDirection = 1139;
constexpr int kJpegCommentSecondDirection = 1140;

// The single-colour search tool and its controls.
constexpr int kColorPickDialog = 184;
constexpr int kColorPickField = 1166;
constexpr int kColorPickSaturation = 1167;
constexpr int kColorPickSwatch = 1168;
constexpr int kColorPickRgbText = 1169;

// The sticky-note editor and the note search prompt, with their controls. The search
// box shares its id with the editor's background swatch; each dialog has its own.
constexpr int kFusenDialog = 147;
constexpr int kFusenSearchDialog = 148;
constexpr int kFusenTextBox = 1041;
constexpr int kFusenTextColorSwatch = 1042;
constexpr int kFusenBackColorSwatch = 1043;
constexpr int kFusenSearchBox = 1043;
// The note editor's refusal of text over its byte limit.
constexpr int kFusenTooLongString = 63136;
// A file chosen in a file dialog that could not be written or read; the path follows.
constexpr int kFileNotWrittenString = 63137;
constexpr int kFileNotReadString = 63138;

// The library's maintenance dialogs and their controls: the compaction tool, the
// keyword bulk replace, the similar-thumbnail survey and its prompt on a previous result.
constexpr int kCompactionDialog = 145;
constexpr int kCompactionRunButton = 3;
constexpr int kCompactionProgress = 1033;
constexpr int kCompactionStatus = 1034;
constexpr int kCompactionDetail = 1035;
constexpr int kCompactionDropVanished = 1161;
constexpr int kCompactionRebuildColors = 1173;
constexpr int kKeywordReplaceDialog = 169;
constexpr int kKeywordReplaceButton = 1129;
constexpr int kKeywordReplaceFrom = 1130;
constexpr int kKeywordReplaceTo = 1131;
constexpr int kKeywordReplaceProgress = 1132;
constexpr int kKeywordReplaceText = 1133;
constexpr int kKeywordReplaceCloseButton = 1138;
constexpr int kSimilarSurveyDialog = 185;
constexpr int kSimilarSurveyProgress = 1170;
constexpr int kSimilarSurveyText = 1171;
constexpr int kSimilarSurveyStartButton = 1172;
constexpr int kSimilarSurveyCloseButton = 1177;
constexpr int kSimilarResultPromptDialog = 198;

// The keyword pane: its context menu (popup 0 on tags, popup 1 on the pane), the
// new-keyword dialog with its text box, and the sort and search bar with its controls.
constexpr int kKeywordPaneMenu = 164;
constexpr int kNewKeywordDialog = 166;
constexpr int kNewKeywordText = 1122;
constexpr int kSortSearchBarDialog = 168;
constexpr int kSortBarSortBox = 1202;
constexpr int kSortBarKeywordBox = 1241;
constexpr int kSortBarIncremental = 1128;
constexpr int kSortBarSearchButton = 1127;
constexpr int kSortBarZoomSlider = 1236;
constexpr int kVideoCardDialog = 187;
constexpr int kVideoSmallerTextures = 1187;
constexpr int kVideoInfoText = 1189;
constexpr int kVideoShiftEdit = 1190;
constexpr int kVideoShiftSpin = 1192;
constexpr int kVideoSyncDrawing = 1201;

// The folder pane's name dialogs: new folder or playlist, and rename.
constexpr int kNewFolderDialog = 159;
constexpr int kNewFolderName = 1107;
constexpr int kNewFolderPrompt = 1108;
constexpr int kRenameFolderDialog = 160;
constexpr int kRenameFolderName = 1109;
constexpr int kRenameFolderPrompt = 1110;
// The progress of a folder rename carried into the library.
constexpr int kFolderRenameProgressDialog = 161;
constexpr int kFolderRenameProgressBar = 1112;
constexpr int kFolderRenameProgressText = 1113;
constexpr int kFolderRenameRunButton = 1114;

// The preferences dialog and its controls.
constexpr int kPrefsDialog = 137;
constexpr int kPrefsQuality = 1020;
constexpr int kPrefsCacheCount = 1023;
constexpr int kPrefsCacheSpin = 1024;
constexpr int kPrefsLastPlacement = 1044;
constexpr int kPrefsApplication = 1144;
constexpr int kPrefsBrowseApplication = 1143;
constexpr int kPrefsAutoKeyword = 1246;
constexpr int kPrefsFade = 1203;
constexpr int kPrefsFadeTime = 1204;
constexpr int kPrefsFadeSpin = 1206;
constexpr int kPrefsOpenGl = 1263;
constexpr int kPrefsPopupBlock = 1240;
constexpr int kPrefsFavicon = 1242;
constexpr int kPrefsCaptureSize = 1243;
constexpr int kPrefsCaptureSpin = 1079;
constexpr int kPrefsCapture = 1244;
constexpr int kPrefsGraphCenter = 1245;
constexpr int kPrefsBigImage = 1267;
constexpr int kPrefsCloseTabs = 1284;
constexpr int kPrefsDeleteHistory = 1285;
constexpr int kPrefsDeleteQueries = 1290;
constexpr int kPrefsHtmlText = 1286;
// The properties dialog of a shortcut item.
constexpr int kUrlPropertiesDialog = 215;
constexpr int kUrlPropertiesTitle = 1237;
constexpr int kUrlPropertiesUrl = 1238;
constexpr int kUrlPropertiesInfo = 1239;
constexpr int kUrlPropertiesKeywords = 1247;
// The placement tool: a dialog that is never shown.
constexpr int kPlacementToolDialog = 197;
