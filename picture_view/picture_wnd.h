#pragma once
// The picture window: it owns the picture library for the whole run, holds the
// "ProgramData" settings, the view state and the free-view cameras, and hosts the
// skinned button bar. Its creation opens the library; its destruction compacts and
// closes it and saves the settings last.
#include "common/frame_panes.h"
#include "common/program_settings.h"
#include "library/import_dlg.h"
#include "library/item_thumbnail.h"
#include "library/picture_db.h"
#include "picture_view/picture_actions.h"
#include "picture_view/list_layout.h"
#include "picture_view/list_painter.h"
#include "picture_view/folder_pane.h"
#include "picture_view/keyword_placement.h"
#include "picture_view/gl_setup.h"
#include "picture_view/thumbnail_prefetch.h"
#include "picture_view/view_camera.h"
#include "picture_view/view_list.h"

#include "picture_view/zoom_scroll.h"
#include "platform/command_router.h"

#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OffscreenGl;
class woxBar;
class QPainter;
class QScrollBar;
class ShellServices;
class SortSearchBarDlg;
class TitleStripDlg;
class WindowTimers;

class PictureWnd : public QFrame, public PicturePane, private ViewListHost {
    Q_OBJECT
public:
    // The window beside the web window's tabs; null when its creation failed, in
    // which case nothing of the library was touched.
    // `addCommands` wires the command classes to the window between its construction
    // and its creation, which may already run some of them.
    static PictureWnd* Create(WebPane* webWindow, ShellServices& shell,
                              const std::function<void(PictureWnd&)>& addCommands);

    PictureWnd(QWidget* parent, WebPane* webWindow, ShellServices* shell = nullptr);
    ~PictureWnd() override;

    // 0, or -1 when the creation failed.
    int OnCreate();
    void OnDestroy();
    // Compacts, backs up and closes the library (once).
    void CloseLibrary() override;

    QWidget* Widget() override { return this; }
    ProgramSettings& Settings() override { return m_settings; }
    void LoadSettings();
    void SaveSettings() override;

    int ViewMode() const override { return m_settings.PictureDrawMode; }
    void ChangeViewMode(int mode) override;

    bool IsCreditsPlaying() const override { return m_creditsPlaying; }
    void RequestCreditsStop() override { m_creditsStop = true; }
    bool IsColorPickToolOpen() const override { return m_actions.colorPickToolOpen(); }
    QWidget* SearchBar() const override;
    QWidget* BarHost() const override { return m_barHost; }
    void SetClientEdge(bool edge) override;

    // Switches to the search view and lists the items matching the words of the text.
    void SearchByKeywordText(const std::string& text);
    // The same for a key typed into the search bar: one that changes no term (a blank
    // after a word, a blank taken back) leaves the list, its scroll position and the
    // selection as they are.
    void SearchEditedText(const std::string& text);
    // From the search or colour-similar view back to the directory view.
    void LeaveSearchView() override;
    void SetCaptionOfSelection(const std::string& text);
    bool SelectPictureByUrl(const std::string& url, bool countOpen, bool show) override;
    bool CountOpenByUrl(const std::string& url, bool show) override;
    // The slider's 0..100 onto the zoom 0.9..10; its lowest position is the compact list.
    void SetZoomFromSlider(int position);
    double FreeViewZoom() const override { return m_freeCamera.zoom; }
    void SetFreeViewZoom(double zoom) override;
    void SetBarButtonEnable(int index, bool enable) override;
    void SetBarButtonCheck(int index, bool check) override;
    void RepaintBar() override;
    // The grouping of the list views; in them the list is re-sorted at once, keeping
    // the first selected (else the first listed) item first and alone selected.
    void SetSeparatorKind(int code);
    void ImportAtStartup() override;
    std::string CurrentFolderPath() const override;
    bool ImportBookmark(const std::string& shortcutPath, const std::string& title, const LorixImage& capture) override;
    bool MayChangeLibrary() override;

    const CommandTable& Commands() const override { return m_commands; }
    // The command classes bind their commands and update handlers here.
    CommandTable& CommandBindings() { return m_commands; }
    // A command that changes the library: in a run that cannot save the change it is
    // refused at once, as MayChangeLibrary says, before it asks or shows anything.
    void BindLibraryChange(int id, CommandTable::Handler change);
    // A change kept in the program folder apart from the library (the keyword pane's
    // tags, the preferences): refused at once only in a run that cannot write that folder.
    void BindProgramFolderChange(int id, CommandTable::Handler change);
    PictureActions& Actions() { return m_actions; }

    TitleStripDlg* TitleStrip() const;

    // The web window's preview popup for the thumbnail under the client point.
    void ShowHoverPreview(const QPoint& point);
    void HideHoverPreview();

    // The main frame's caption for the item: its rating, title and keywords.
    void ShowItemTitle(int index);
    // After the library changed: the caption of the item it names is shown as the item
    // now is, and once the item is gone the caption names the view.
    void RefreshItemTitle();
    // The main frame's caption: an empty text names the view, " " stands alone, any
    // other text comes with the program's name. The title strip's caption is emptied.
    void SetViewTitle(const std::string& text);
    std::string StarText(int stars) const;
    bool MatchesQueryKeywords(const std::string& text) const;
    // The first record at or after index (clamped into the library) that is not a
    // sticky note; 0 when none follows.
    int NextPictureIndex(int index) const;
    bool SaveDatabase();
    // Views 4, 5 and 6 re-sort by the grouping key at every paint; only there must a
    // change to that key mark the order stale.
    bool ListGroupedBy(int separator) const;

    // The keyword search and the keyword pane. The selection becomes the items the
    // search view would list, or the drawn items carrying a marked tag; with gather the
    // marked tags become the search terms and the search box shows them.
    void SelectByKeywordFilter();
    void SelectPicturesByMarkedKeywords(bool gather);
    void GatherMarkedKeywords();
    void MarkSelectionKeywords();
    void EnterSearchView();
    void OnKeywordPaneMouseDown(Qt::KeyboardModifiers keys, const QPoint& point);
    SortSearchBarDlg* SortSearchBar() const;
    void EnableSearchBarSort(int mode);

    // The list views: the mode switch, the order and the start index live in the
    // view model; these add what the window must do around them.
    ViewList& View() { return m_view; }
    void SetViewMode(int mode);
    bool ShowFolderInDirectoryView(const std::string& path);
    // Shows the folder in the directory view, importing its new pictures first;
    // false when it had none to take.
    bool OpenFolderView(const std::string& path);
    void ComputeSimilarityToSelection();
    void PaintItems(QPainter& target);
    // Client coordinates; the record under the point, -1 when none.
    int HitTestItem(int x, int y);
    void CollectBandItems(std::vector<int>& out, int centerX, int centerY, int width, int height);

    // The import entry points: each prepares the import engine, runs the import dialog
    // with it over a list of its own and places the free view afterwards.
    void OpenImportDialog(bool startAtOnce);
    // A handed capture stands in for the capture program's, for the one shortcut the
    // import takes; with it the shortcut gets a page capture whatever the window's switch.
    // notCopied: files the caller could not bring into the library folder for this
    // import, which its message names.
    bool ImportFileList(const std::vector<std::string>& paths, bool force, const LorixImage* handedCapture = nullptr,
                        const std::vector<LeftOutFile>& notCopied = {});
    bool ImportIeFavorites();
    void MakeWebThumbnails();

    void SetStatusText(const std::string& text);
    void ShowCountStatus(bool withLoaded);
    // Progress of the histogram loops in the status line; the loop is never asked to stop.
    HistogramProgressCallback HistogramProgress();

    // The free view. The visible set follows every change of the camera; the drags
    // and the arrangement commands change the placement of the selected records.
    void UpdateVisibleItems();
    void RotateSelection(int dx, int dy, Qt::KeyboardModifiers keys);
    void ScaleSelection(int dx, int dy, Qt::KeyboardModifiers keys);
    void DragTilt(int dx, int dy, Qt::KeyboardModifiers keys);
    void OnRotateMode();
    void OnScaleMode();
    void OnDepthMode();
    void OnMButtonDown(const QPoint& point);
    void OnResetRotation();
    void OnResetScale();
    void OnResetRotationAndScale();
    void OnResetDepth();
    void OnAlign();
    void OnAlignOnAxis();
    void OnRandomPlace();
    void OnRandomTilt();
    void OnScatter();
    void OnGather();
    void OnAlignToTime();
    void OnAlignToTimeStaggered();
    void OnLock();
    void OnUnlock();
    // Time navigation: the free view moves its camera, the lists page.
    bool TimeScrollBySeconds(int seconds);
    void StepToNeighbour(int seconds);
    void OnToday();

    // Timer 126: the thumbnail prefetch.
    void OnTimer(int id);
    // The folder pane, drawn while its pane bit is on; hit codes as FolderPaneHitCode gives them.
    void PaintFolderPane(QPainter& painter);
    int HitTestFolderPane(int x, int y) const;

    void ApplyPaneMargins();
    void UpdateBarStates();
    void OnBarButton(int index);
    // The button bar's reports: a click (event 0) or the hot button changing (event 1);
    // false without a web window.
    bool callback_picturebar(int index, int event);
    // The bar's hover report: the pointer over the bookmark button flashes the folder
    // that would receive the bookmark.
    void OnBarHotChange(int index);

    // Pane and view toggles, and the refresh after the library changed under the view.
    void OnToggleToolBar();
    void OnToggleFolderPane();
    void OnToggleKeywordPane();
    void OnToggleDetail();
    // Shows the folder pane with the current item's folder selected and in sight.
    void SyncFolderPane();
    void ReloadView(bool clearSelection);
    void RelayoutPanes();

    // Mouse input. A press chooses the mouse mode, the moves carry it out, the release ends it.
    void HandleLButtonDown(Qt::KeyboardModifiers keys, const QPoint& point);
    void EndMouseMode(Qt::KeyboardModifiers keys, const QPoint& point);
    // Remembers the world point under the client point; the zoom pulls towards it.
    void SetMouseAnchor(bool set, const QPoint& point);
    void TrackHotItem(const QPoint& point);
    void DropOnFolderPane(Qt::KeyboardModifiers keys, const QPoint& point);
    void FolderPaneButtonDown(const QPoint& point, bool left);
    void FolderPaneDoubleClick(const QPoint& point);
    // The cursor of the current mouse mode.
    void OnSetCursor();

    // Scrolling and zoom. ZoomBy takes wheel units (120 a notch) and is true when the
    // zoom slider went to 0, the compact list.
    bool ZoomBy(int delta);
    bool SyncZoomSlider();
    void WheelInView(Qt::KeyboardModifiers keys, int delta, const QPoint& point);
    void UpdateScrollBar();
    // code is a ScrollCode; position counts only for the thumb codes.
    void OnVScroll(int code, int position);
    QScrollBar* VerticalScrollBar() const { return m_scrollBar; }
    // The address-input command: the typing goes to the web window's address bar.
    void OnAddressInput();
    woxBar* PictureBar() const { return m_pictureBar; }
    // Where the list and the folder pane begin: below the button bar while it shows.
    int ClientTop() const;
    WebPane* WebWindow() const { return m_webWindow; }
    // Null for a window made without the frame.
    ShellServices* Shell() const { return m_shell; }

    // The model the command classes work on: the library, the selection (record
    // indices) and the current item, the one the item menus act on (-1 none).
    PictureDb& Db() { return m_db; }
    const PictureDb& Db() const { return m_db; }
    std::vector<int>& Selection() { return m_selection; }
    const std::vector<int>& Selection() const override { return m_selection; }
    int CurrentItem() const { return m_currentItem; }
    void SetCurrentItem(int index) { m_currentItem = index; }
    // The free view's camera; the commands that place items move it.
    ViewCamera& FreeCamera() { return m_freeCamera; }
    const ViewCamera& FreeCamera() const { return m_freeCamera; }
    // The camera of the last paint.
    const ViewCamera& DrawCamera() const { return m_drawCamera; }
    // Back to the first item of the list.
    void ResetStartIndex();
    // The keyword search's terms, upper case; every term must match.
    const std::vector<std::string>& QueryKeywords() const { return m_queryKeywords; }
    void SetQueryKeywords(std::vector<std::string> keywords) { m_queryKeywords = std::move(keywords); }
    // The list's background after a lookup: white when it found its item.
    bool WhiteBackground() const { return m_whiteBackground; }
    void SetWhiteBackground(bool white) { m_whiteBackground = white; }
    bool IsCompactList() const { return m_compactList; }
    int HotItem() const { return m_hotItem; }
    int MouseMode() const { return m_mouseMode; }
    // Where the last context menu was opened, in client coordinates.
    QPoint MenuPoint() const { return m_menuPoint; }
    // The marked world point a new note goes to; unset until a click or a note marks it.
    bool AnchorSet() const { return m_anchorSet; }
    double AnchorX() const { return m_anchorX; }
    double AnchorY() const { return m_anchorY; }
    void SetAnchor(double x, double y);
    void ClearAnchor() { m_anchorSet = false; }
    // Seconds the last similar-thumbnail survey took; -1 before any.
    double SurveySeconds() const { return m_surveySeconds; }
    void SetSurveySeconds(double seconds) { m_surveySeconds = seconds; }
    const std::vector<int>& DrawnItems() const { return m_drawnItems; }
    const std::vector<HitRect>& HitRects() const { return m_hitRects; }
    bool IsReady() const { return m_ready; }
    // Set while a long tool runs over the library.
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    double LastImportX() const { return m_lastImportX; }
    // The keyword pane's tags and where the next new tag goes (pane y).
    KeywordPlacementSet& KeywordTags() { return m_keywordTags; }
    int NextKeywordY() const { return m_nextKeywordY; }
    void SetNextKeywordY(int y) { m_nextKeywordY = y; }
    // The folder the folder pane's menu was opened on, ending in "\".
    const std::string& FolderPaneMenuPath() const { return m_folderPaneMenuPath; }
    // The colour-similar view orders by spectra instead of histograms.
    bool PreciseSearch() const { return m_preciseSearch; }
    void SetPreciseSearch(bool precise) { m_preciseSearch = precise; }
    const std::string& FavoritesFolder() const { return m_favoritesFolder; }
    const std::string& ScreenShotsFolder() const { return m_screenShotsFolder; }
    const FolderTree& Folders() const { return m_folders; }
    FolderTree& Folders() { return m_folders; }
    int FolderPaneNode() const { return m_folderPaneNode; }
    void SetFolderPaneNode(int node) { m_folderPaneNode = node; }
    void SetFolderPaneMenuPath(std::string path) { m_folderPaneMenuPath = std::move(path); }
    // Drops on the free view copy or move the files instead of placing the items.
    bool CopyMoveMode() const { return m_copyMoveMode; }
    void SetCopyMoveMode(bool on) { m_copyMoveMode = on; }
    // Whether the running import takes web captures for its bookmarks.
    bool IsWebCapture() const { return m_webCapture; }
    void SetWebCapture(bool on) { m_webCapture = on; }
    bool IsEnglishUi() const { return m_englishUi; }

    // The OpenGL renderer, set up only when UseOpenGL is on, which start-up never
    // allows. A failed set-up is reported and leaves the window drawing as always.
    bool InitOpenGL();
    // Plays the credits scene until its text has passed or a key or click stops it.
    bool RunCredits();
    bool IsGlReady() const { return m_glReady; }
    // The renderer's context; null while the renderer is off.
    OffscreenGl* GlContext() const { return m_glContext.get(); }
    int TextureSize() const { return m_textureSize; }
    // Raised by the credits command around the scene's run.
    void SetCreditsPlaying(bool playing) { m_creditsPlaying = playing; }
    bool CreditsStopRequested() const { return m_creditsStop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class PictureWndProbe;

    void CreateFonts();
    void FlashFolderPaneForBookmark();
    void CreateFolders();
    bool CreatePictureBar();
    bool ConnectDatabase();
    void ResetStartIndexBeyondLibrary();
    void RestoreFreeCamera();
    void SaveDatabaseAtExit();
    void RememberFreeCamera();
    void RememberReopenFolder();
    bool ReselectReopenFolder();
    void TogglePane(int bit);
    void FillFolderTree();
    void ReloadFolderTree();
    void StartPrefetchTimer();
    FolderPaneView FolderPane() const;
    void ScrollFolderRowIntoView(int node);
    void BindImportCommands();
    bool MayImport();
    void PrepareImport(ImportEngine& engine, const LorixImage* handedCapture);
    void TakeImportResult(const ImportResult& result);
    void MoveCameraToLastImport();
    bool CaptureOpenPage(const std::vector<std::string>& paths, LorixImage* capture);
    void RestoreCameraPlace(const ViewCamera& kept);
    void OnImportSubfolderUrls();
    void OnImportIeFavorites();
    void OfferFavoritesImportToEmptyLibrary();
    void OnRegenerateAllWebThumbnails();
    void CaptureSelectedPagesRemembered();
    void OfferUnfinishedCaptures();
    void RemakeLostThumbnails();
    void TellOpeningDamage();
    bool LacksCapture(int index) const;
    void SelectAllItems();
    void CreateTitleStrip();
    // The frame's band holds the bars and the title strip; a window without a frame keeps them.
    QWidget* BandParent();
    void RunFrameCommand(int command);
    void CreateSortSearchBar();
    void DestroySortSearchBar();
    void DestroyTitleStrip();
    void BindViewCommands();
    void BindToggleCommands();
    void BindZoomCommands();
    void RunPageCommand(int command);
    void CreateScrollBar();
    void OnScrollBarAction(int action);
    // The camera's client is the window less the scroll bar while that shows.
    void FitCameraToClient();
    void PullCentreBeforeZoom();
    void OnRButtonDown(const QPoint& point);
    void OnLButtonUp(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, const QPoint& point);
    // The pointer is further from the press than a click's wobble (kDragThreshold).
    bool LeftThePress(const QPoint& point) const;
    void MoveByMode(Qt::KeyboardModifiers keys, const QPoint& point);
    void MoveSelectedItems(int dx, int dy, bool dominantOnly);
    void DragItemsOver(const QPoint& point, int dx, int dy);
    void EndBand(Qt::KeyboardModifiers keys);
    void BindFreeViewCommands();
    bool CanArrange() const;
    bool RequireSelection();
    void OnToolMode(int mode);
    void ArrangeSelection(bool includeLocked, bool rebuildVisible, const std::function<void(PictureRecord&)>& change);
    void FinishArrangement(bool rebuildVisible);
    void MoveSelectionByTool(int dx, int dy, Qt::KeyboardModifiers keys);
    void KeepDateOrder();
    QRect FreeItemArea() const;
    void PaintFreeView(QPainter& painter);
    int HitTestFreeView(int x, int y);
    void CollectFreeItemsInRect(std::vector<int>& out, int centerX, int centerY, int width, int height);
    void ShowEmptySpaceMenu(const QPoint& point);
    void ShowItemMenu(int item, const QPoint& point);
    void TrackPopup(int resource, int popup, const QPoint& screenPoint);
    bool IsFolderColumn(const QPoint& point) const;
    bool IsKeywordColumn(const QPoint& point) const;
    void HideHoverPreviewIfOn();
    void RepaintNowIfVideoSync();
    int ItemAreaWidth() const;
    ListLayout LayOutItems(bool drawing);
    void CollectItemsInRect(std::vector<int>& out, int centerX, int centerY, int width, int height);
    std::string GroupLabel(const PictureRecord& record) const override;
    bool GroupSpan(const PictureRecord& record, TimeGroupSpan& span) const override;
    void ShowStatus(const std::string& text) override;

    PictureDb m_db;
    bool m_glReady = false;
    std::unique_ptr<OffscreenGl> m_glContext;
    int m_textureSize = 1024;  // until the renderer's set-up asks the card
    TextureSet m_textures;     // after the context: its names go while the context lives
    bool m_creditsPlaying = false;
    bool m_creditsStop = false;
    std::vector<int> m_selection;
    std::vector<std::string> m_queryKeywords;  // upper case
    int m_searchMatchCount = 0;
    KeywordPlacementSet m_keywordTags;
    int m_nextKeywordY = 0;  // pane y of the next new tag
    BandCorners m_keywordBand;  // pane corners of the rubber band in the keyword pane
    double m_picStartOffset = 0.0;  // cleared together with the start index
    int m_currentItem = -1;
    bool m_whiteBackground = false;  // the last lookup found its item: white, else light grey
    bool m_compactList = false;
    int m_hotItem = -1;
    int m_lastHotItem = -2;  // -2 forces the next tracking step to repaint
    int m_mouseMode = 0;  // a MouseModeCode
    bool m_dragged = false;  // the pointer went more than 7 pixels from the press
    QPoint m_lastPoint{-1, -1};
    QPoint m_pressPoint;
    QPoint m_menuPoint;
    double m_anchorX = 0.0;  // world point the zoom pulls towards and a new note goes to
    double m_anchorY = 0.0;
    bool m_anchorSet = false;
    double m_bandStartX = 0.0;  // world corners of the rubber band
    double m_bandStartY = 0.0;
    double m_bandEndX = 0.0;
    double m_bandEndY = 0.0;
    BandCorners m_bandRect;  // client corners of the rubber band
    double m_dragOffsetX = 0.0;  // world distance of a drag of items
    double m_dragOffsetY = 0.0;
    bool m_copyMoveMode = false;
    double m_surveySeconds = -1.0;
    std::vector<int> m_drawnItems;  // records given a cell by the last paint or layout, in order
    std::vector<HitRect> m_hitRects;  // of the last layout pass, item-area coordinates
    ViewCamera m_freeCamera;
    ViewCamera m_drawCamera;
    bool m_ready = false;
    bool m_busy = false;
    bool m_webCapture = false;
    // Day position of the last item an import placed (-1 when none), and its height.
    double m_lastImportX = -1.0;
    double m_lastImportY = 0.0;
    // The last file-list import stopped on a full disk, or for a close of the program.
    bool m_lastImportDiskFull = false;
    bool m_lastImportStoppedByClose = false;
    // The folder the folder pane's menu was opened on, ending in "\".
    std::string m_folderPaneMenuPath;
    // The stored path of the item the main frame's caption shows; empty while it shows
    // anything else. A path, since deleting and sorting move the items' indices.
    std::string m_titleItemPath;
    ItemThumbnailMaker m_itemThumbnails;
    bool m_preciseSearch = false;
    bool m_englishUi = false;
    std::string m_favoritesFolder;
    std::string m_screenShotsFolder;
    FolderTree m_folders;
    int m_folderPaneNode = 0;   // the selected row
    int m_folderPaneFlash = 0;  // 0 none, 1 the button bar's flash, 2 the bookmark's
    QFont m_fontNormal;
    QFont m_fontBig;
    QFont m_fontBold;
    WebPane* m_webWindow;
    ShellServices* m_shell;
    ProgramSettings m_settings;
    CommandTable m_commands;
    // Runs the context menus' commands: they go to this window alone.
    CommandRouter m_menuRouter;
    QScrollBar* m_scrollBar = nullptr;
    WheelNotches m_wheelNotches;
    // The item the last click's release opened, so that the double click of that
    // click does not open it a second time.
    int m_openedAtRelease = -1;
    QWidget* m_barHost = nullptr;
    woxBar* m_pictureBar = nullptr;
    // What the end of the run may write back: a library that never opened, or a
    // window that never finished its creation, must leave the files as they were.
    bool m_dbConnected = false;
    bool m_creationCompleted = false;
    WindowTimers* m_timers = nullptr;
    PictureDbThumbnails m_thumbnails{m_db};
    ThumbnailPrefetch m_prefetch{m_thumbnails, std::chrono::steady_clock::now, [this] { ShowCountStatus(true); }};
    ViewList m_view;
    ImportZoneSwitch m_importZone;
    ImportClock m_importClock;
    PictureActions m_actions;
    // A child of the main frame, which may destroy it first at the end of the run.
    QPointer<TitleStripDlg> m_titleStrip;
    QPointer<SortSearchBarDlg> m_searchBar;
};

// The one picture window, from the start of its creation to its destruction.
extern PictureWnd* ThePictureWnd;

