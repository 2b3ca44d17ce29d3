#pragma once
// Every command id of the program, each named once. Menus, accelerators, the toolbars,
// the status-bar prompts (which share their command's number) and the handlers all use
// these names; a number that is not here is no command.

// Bringing items into the library and taking them out.
constexpr int kCmdImportUrl = 32772;
constexpr int kCmdImportSubfolderUrls = 32898;
constexpr int kCmdMakeWebThumbnails = 32950;
constexpr int kCmdImportXml = 33014;
constexpr int kCmdExportXml = 33015;
constexpr int kCmdImportCsv = 33016;
constexpr int kCmdExportCsv = 33017;
constexpr int kCmdExportText = 33018;
constexpr int kCmdImportIeFavorites = 33046;
constexpr int kCmdExportToFavorites = 33047;
constexpr int kCmdRegenerateAllWebThumbnails = 33112;

// Selecting and deleting items. Select-all has a second id for the context menu's item.
constexpr int kCmdDelete = 32775;
constexpr int kCmdSelectAll = 32776;
constexpr int kCmdInvertSelection = 32777;
constexpr int kCmdDeleteFiles = 32811;
constexpr int kCmdSelectAllFromMenu = 33077;

// The free view's tools and arrangements. Each has a menu id and a second id on the free
// view's button bar that runs the same handler; only the button shows the running tool.
constexpr int kCmdRotateMode = 32778;
constexpr int kCmdScaleMode = 32779;
constexpr int kCmdAlignToTime = 32780;
constexpr int kCmdAlignToTimeStaggered = 32781;
constexpr int kCmdAlignOnAxis = 32782;
constexpr int kCmdAlign = 32794;
constexpr int kCmdRandomPlace = 32796;
constexpr int kCmdRandomTilt = 32798;
constexpr int kCmdScatter = 32801;
constexpr int kCmdGather = 32802;
constexpr int kCmdLock = 32804;
constexpr int kCmdUnlock = 32805;
constexpr int kCmdDepthMode = 32844;
constexpr int kCmdStepBackButton = 32814;
constexpr int kCmdStepForwardButton = 32820;
constexpr int kCmdScaleModeButton = 32821;
constexpr int kCmdRotateModeButton = 32822;
constexpr int kCmdAlignButton = 32823;
constexpr int kCmdAlignOnAxisButton = 32824;
constexpr int kCmdRandomPlaceButton = 32825;
constexpr int kCmdRandomTiltButton = 32826;
constexpr int kCmdScatterButton = 32827;
constexpr int kCmdLockButton = 32832;
constexpr int kCmdUnlockButton = 32833;
constexpr int kCmdAlignToTimeButton = 32834;
constexpr int kCmdAlignToTimeStaggeredButton = 32835;
constexpr int kCmdGatherButton = 32836;
constexpr int kCmdDepthModeButton = 32848;

// Undoing what the free view's tools did to the selected items.
constexpr int kCmdResetScale = 32783;
constexpr int kCmdResetRotation = 32784;
constexpr int kCmdResetRotationAndScale = 32795;
constexpr int kCmdResetDepth = 32849;

// Moving along the free view's time axis.
constexpr int kCmdTimeBackYear = 32785;
constexpr int kCmdTimeBackMonth = 32786;
constexpr int kCmdStepBack = 32787;
constexpr int kCmdStepForward = 32788;
constexpr int kCmdTimeForwardMonth = 32789;
constexpr int kCmdTimeForwardYear = 32790;
constexpr int kCmdToday = 32791;
constexpr int kCmdTimeBackWeek = 32792;
constexpr int kCmdTimeForwardWeek = 32793;

// The picture window's views. The "2" ids switch to the same view as their namesakes:
// the frame still answers the older ones, the context menu carries the second search view.
constexpr int kCmdFreeView = 32862;
constexpr int kCmdFolderView = 32863;
constexpr int kCmdFolderView2 = 32866;
constexpr int kCmdFreeView2 = 32867;
constexpr int kCmdNewestView2 = 32908;
constexpr int kCmdOldestView2 = 32911;
constexpr int kCmdNewestView = 32914;
constexpr int kCmdOldestView = 32915;
constexpr int kCmdSearchView = 32917;
constexpr int kCmdSearchView2 = 32919;
constexpr int kCmdColorSimilarOfSelected = 32966;
constexpr int kCmdColorSimilarView = 32968;
constexpr int kCmdSearchViewByKeyword = 32982;

// Paging through a view, and zooming the list views.
constexpr int kCmdZoomIn = 32840;
constexpr int kCmdZoomOut = 32842;
constexpr int kCmdGoToStart = 32880;
constexpr int kCmdGoToEnd = 32881;
constexpr int kCmdNextPage = 32882;
constexpr int kCmdPreviousPage = 32883;

// What the list views group their items by.
constexpr int kCmdGroupByYear = 32987;
constexpr int kCmdGroupByMonth = 32988;
constexpr int kCmdGroupByDay = 32989;
constexpr int kCmdGroupByHour = 32990;
constexpr int kCmdGroupByRating = 32991;
constexpr int kCmdGroupByFileSize = 32992;
constexpr int kCmdGroupByPixelSize = 32993;
constexpr int kCmdGroupByFormat = 32994;
constexpr int kCmdGroupByOpenCount = 32995;
constexpr int kCmdGroupByAspect = 32996;
constexpr int kCmdGroupByWeek = 32997;
constexpr int kCmdGroupByFolder = 33005;
constexpr int kCmdGroupByUrl = 33080;

// The frame's bars and panes, and redrawing the picture window.
constexpr int kCmdToggleToolBar = 32858;
constexpr int kCmdStatusBar = 32860;
constexpr int kCmdToggleFolderPane = 32861;
constexpr int kCmdRedraw = 32877;
constexpr int kCmdToggleKeywordPane = 32916;
constexpr int kCmdRefreshView = 32925;
constexpr int kCmdNothingToDo = 32948;
constexpr int kCmdSyncFolderPane = 32949;
constexpr int kCmdToggleDetail = 32953;
// An item the frame keeps enabled and that does nothing.
constexpr int kCmdInert = 32959;
constexpr int kCmdFullScreen = 33011;

// Sticky notes. Finding and making one each have a second id, the Edit menu's, whose
// prompt also carries a tooltip; both run the same handler.
constexpr int kCmdFindFusen = 32851;
constexpr int kCmdNewFusen = 32852;
constexpr int kCmdFindNextFusen = 32855;
constexpr int kCmdFindPreviousFusen = 32856;
constexpr int kCmdNewFusenTip = 32857;
constexpr int kCmdFindFusenTip = 32859;
constexpr int kCmdNewFusenAtPoint = 32951;

// The folder pane's folders and playlists.
constexpr int kCmdNewFolder = 32884;
constexpr int kCmdRenameFolder = 32885;
constexpr int kCmdExploreFolder = 32899;
constexpr int kCmdCopyMoveMode = 32906;
constexpr int kCmdDeletePlaylist = 33006;
constexpr int kCmdNewPlaylist = 33007;
constexpr int kCmdRenamePlaylist = 33008;
constexpr int kCmdExplorePlaylist = 33009;
constexpr int kCmdDeleteFolder = 33072;
constexpr int kCmdOpenFolderUrls = 33076;

// Opening items.
constexpr int kCmdOpen = 32945;
constexpr int kCmdOpenWithAssociatedApp = 32946;
constexpr int kCmdOpenWithChosenApp = 32947;
constexpr int kCmdOpenInNewTab = 33075;

// Ratings, captions and the other tools on selected items.
constexpr int kCmdResetOpenCounts = 32875;
constexpr int kCmdEditCaption = 32957;
constexpr int kCmdBatchRename = 32960;
constexpr int kCmdSetStars1 = 32998;
constexpr int kCmdSetStars4 = 32999;
constexpr int kCmdSetStars5 = 33000;
constexpr int kCmdSetStars3 = 33001;
constexpr int kCmdSetStars2 = 33002;
// "No rating".
constexpr int kCmdSetStars0 = 33003;
constexpr int kCmdProperties = 33051;
constexpr int kCmdFindActiveTabUrl = 33111;

// Keywords and the keyword pane.
constexpr int kCmdNewKeyword = 32920;
constexpr int kCmdDeleteKeyword = 32921;
constexpr int kCmdArrangeKeywords = 32927;
constexpr int kCmdArrangeKeywordsByName = 33021;
constexpr int kCmdKeywordColour = 33022;

// Searching by colour and likeness.
constexpr int kCmdColorPickTool = 32971;
constexpr int kCmdSimilarSurvey = 32973;
constexpr int kCmdPreciseColorSearch = 33012;

// Looking after the library.
constexpr int kCmdCompaction = 32773;
constexpr int kCmdKeywordReplace = 32930;
constexpr int kCmdJpegCommentTool = 32931;
constexpr int kCmdManualFlush = 32933;
constexpr int kCmdKeywordDelete = 32934;

// Settings, help and the program's own pages.
constexpr int kCmdPreferences = 32803;
constexpr int kCmdOnlineHelp = 32837;
constexpr int kCmdReadMe = 32838;
constexpr int kCmdDistributionPage = 32839;
constexpr int kCmdVideoCardSettings = 32976;
constexpr int kCmdViewCredits = 33013;
constexpr int kCmdAbout = 57664;

// The web window's tabs and their navigation.
constexpr int kCmdNewTab = 33027;
constexpr int kCmdCloseTab = 33028;
constexpr int kCmdBack = 33031;
constexpr int kCmdForward = 33032;
constexpr int kCmdUp = 33033;
constexpr int kCmdRefresh = 33034;
constexpr int kCmdStop = 33035;
constexpr int kCmdCloseRight = 33037;
constexpr int kCmdAddBookmark = 33038;
constexpr int kCmdLeftTab = 33049;
constexpr int kCmdRightTab = 33050;
constexpr int kCmdDuplicateTab = 33055;
constexpr int kCmdNewTabAtEnd = 33071;
constexpr int kCmdCloseAll = 33074;
constexpr int kCmdCloseOthers = 33078;
constexpr int kCmdRefreshAll = 33079;
constexpr int kCmdLockTab = 33095;
constexpr int kCmdQuickTab = 33117;
constexpr int kCmdAddressInput = 33121;

// Printing and saving the page.
constexpr int kCmdPrint = 33056;
constexpr int kCmdPageSetup = 33057;
constexpr int kCmdPrintPreview = 33058;
constexpr int kCmdSaveAs = 33059;

// Where the tab strip stands.
constexpr int kCmdTabsTop = 33084;
constexpr int kCmdTabsBottom = 33085;
constexpr int kCmdTabsLeft = 33086;
constexpr int kCmdTabsRight = 33087;

// A tab's automatic refresh, in rising periods: the handlers count from the first.
constexpr int kCmdAutoRefreshOff = 33088;
constexpr int kCmdAutoRefresh15Seconds = 33089;
constexpr int kCmdAutoRefresh30Seconds = 33090;
constexpr int kCmdAutoRefresh1Minute = 33091;
constexpr int kCmdAutoRefresh2Minutes = 33092;
constexpr int kCmdAutoRefresh4Minutes = 33093;
constexpr int kCmdAutoRefresh8Minutes = 33094;

// The quick-link pane's chips.
constexpr int kCmdDeleteChip = 33040;
constexpr int kCmdChipProperties = 33041;
constexpr int kCmdAddCurrentPage = 33042;
constexpr int kCmdSelectAllChips = 33043;
constexpr int kCmdChipColour = 33044;
constexpr int kCmdOpenChip = 33045;
constexpr int kCmdOpenChipInNewTab = 33073;
constexpr int kCmdArrangeChips = 33082;

// The Internet zone's switches, and the cookie levels from strictest to laxest: the
// handlers count the level from the first.
constexpr int kCmdInternetOptions = 33052;
constexpr int kCmdToggleScript = 33061;
constexpr int kCmdToggleJava = 33062;
constexpr int kCmdToggleActiveXDownload = 33063;
constexpr int kCmdToggleActiveX = 33064;
constexpr int kCmdCookieBlockAll = 33065;
constexpr int kCmdCookieHigh = 33066;
constexpr int kCmdCookieMediumHigh = 33067;
constexpr int kCmdCookieMedium = 33068;
constexpr int kCmdCookieLow = 33069;
constexpr int kCmdCookieAcceptAll = 33070;

// The browser's tools: graph, history, closed pages, feeds, gestures, favicons.
constexpr int kCmdShowGraph = 33054;
constexpr int kCmdShowClosedPages = 33083;
constexpr int kCmdGestureSettings = 33096;
// The main menu's headline slot: the newest feed title, opened in a new tab.
constexpr int kCmdOpenHeadline = 33097;
constexpr int kCmdRssSettings = 33098;
constexpr int kCmdReceiveFeedsNow = 33099;
constexpr int kCmdExpandHtmlLinks = 33109;
constexpr int kCmdClearGraph = 33110;
constexpr int kCmdExpandImageLinks = 33113;
constexpr int kCmdShowVisitedPages = 33114;
constexpr int kCmdDeleteHistory = 33115;
constexpr int kCmdAddToFullTextSearch = 33116;
constexpr int kCmdTabSettings = 33118;
constexpr int kCmdFaviconViewer = 33119;
constexpr int kCmdReopenLastClosed = 33120;
