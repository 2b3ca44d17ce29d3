#include "picture_view/picture_wnd.h"

#include "common/globals.h"
#include "common/read_only_run.h"
#include "resources/command_ids.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "library/csv_transfer.h"
#include "picture_view/glyph_atlas.h"
#include "picture_view/item_texts.h"
#include "picture_view/offscreen_gl.h"
#include "picture_view/paint_prompt_guard.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "picture_view/status_text.h"
#include "picture_view/title_strip_dlg.h"
#include "picture_view/wox_bar.h"
#include "platform/codepage.h"
#include "platform/command_router.h"
#include "platform/ini_profile.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThread>

#include <ctime>
#include <memory>

PictureWnd* ThePictureWnd = nullptr;

namespace {

// Buttons of the picture bar: the pane modes of the web window, the two side panes,
// the view modes and the detail display.
enum BarButton {
    kBarPictureOnly = 0,
    kBarFolderPane = 1,
    kBarSplit = 2,
    kBarKeywordPane = 3,
    kBarBrowserOnly = 4,
    kBarFolderView = 5,
    kBarNewestView = 6,
    kBarOldestView = 7,
    kBarColorSimilarView = 8,
    kBarSearchView = 9,
    kBarDetail = 10,
    kBarBack = 11,
    kBarForward = 12,
    kBarNewTab = 13,
    kBarRefresh = 14,
    kBarQuickTab = 15,
    kBarAddBookmark = 16,
    kBarGraph = 17,
    kBarClosedPages = 18,
    kBarVisitedPages = 19,
    kBarButtonCount = 20,
};

// The toggle buttons draw no frame of their own: their checked look shows the state.
constexpr int kUnframedButtons[] = {17, 15, 1, 3, 5, 6, 7, 8, 9, 10, 4, 0, 2};

constexpr int kFolderPaneBit = 1;
constexpr int kKeywordPaneBit = 2;

QFont MakeFont(const char* family, int height, int weight)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(height);
    font.setWeight(QFont::Weight(weight));
    return font;
}

void MakeFolder(const std::string& folder)
{
    QDir().mkpath(NativePath(folder));
}

}  // namespace

PictureWnd* PictureWnd::Create(WebPane* webWindow, ShellServices& shell,
                               const std::function<void(PictureWnd&)>& addCommands)
{
    auto window = std::make_unique<PictureWnd>(webWindow->Widget(), webWindow, &shell);
    if (addCommands)
        addCommands(*window);
    if (window->OnCreate() != 0)
        return nullptr;
    return window.release();
}

PictureWnd::PictureWnd(QWidget* parent, WebPane* webWindow, ShellServices* shell)
    : QFrame(parent), m_webWindow(webWindow), m_shell(shell),
      m_view(ViewState{m_db, m_settings, m_selection, m_queryKeywords, m_searchMatchCount, m_picStartOffset,
                       m_freeCamera},
             *this)
{
    m_selection.reserve(256);
    m_drawnItems.reserve(4096);
    BindViewCommands();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setMouseTracking(true);
    m_menuRouter.SetTargets({this});
    CreateScrollBar();
    BindImportCommands();
    BindFreeViewCommands();
    m_commands.On(kCmdAddressInput, [this] { OnAddressInput(); });
}

PictureWnd::~PictureWnd()
{
    OnDestroy();
}

int PictureWnd::OnCreate()
{
    ThePictureWnd = this;
    WaitCursor wait;
    m_englishUi = m_shell && m_shell->EnglishResources();
    CreateFonts();
    CreateFolders();
    LoadSettings();
    ApplyPaneMargins();
    CreateTitleStrip();
    CreateSortSearchBar();
    m_barHost = new QWidget(this);
    if (!CreatePictureBar())
        return -1;
    const bool failed = !ConnectDatabase();
    ResetStartIndexBeyondLibrary();
    RestoreFreeCamera();
    FillFolderTree();
    StartPrefetchTimer();
    update();
    m_ready = true;
    UpdateBarStates();
    update();
    if (m_settings.m_colorPickDlg)
        m_actions.colorPickTool();
    if (UseOpenGL) {
        InitOpenGL();
        TheGlyphAtlas().Build(m_englishUi);
    }
    m_creationCompleted = !failed;
    return failed ? -1 : 0;
}

void PictureWnd::CreateFonts()
{
    if (m_englishUi) {
        m_fontNormal = MakeFont("Tahoma", 12, 400);
        m_fontBig = MakeFont("Tahoma", 20, 400);
        m_fontBold = MakeFont("Tahoma", 12, 700);
    } else {
        m_fontNormal = MakeFont("MS UI Gothic", 12, 400);
        m_fontBig = MakeFont("MS UI Gothic", 20, 900);
        m_fontBold = MakeFont("MS UI Gothic", 12, 700);
    }
}

void PictureWnd::CreateFolders()
{
    m_favoritesFolder = ProgramDir() + "Favorites\\";
    m_screenShotsFolder = ProgramDir() + "ScreenShots\\";
    MakeFolder(m_favoritesFolder);
    MakeFolder(m_screenShotsFolder);
}

bool PictureWnd::CreatePictureBar()
{
    const std::string background = m_englishUi ? "lorix_ui_1_bg_en.bmp" : "lorix_ui_1_bg_jp.bmp";
    m_pictureBar = new woxBar;
    m_pictureBar->setParent(m_barHost);
    int width = 0;
    int height = 0;
    if (!m_pictureBar->CreateWin(0, 0, ProgramDir() + "lorix_ui_1.bmp", ProgramDir() + background,
                                 [this](int index, int event) { return callback_picturebar(index, event); },
                                 m_barHost, &width, &height, false))
        return false;
    m_barHost->resize(width, height);
    m_pictureBar->show();
    for (int button : kUnframedButtons)
        m_pictureBar->SetFramed(button, false);
    std::vector<QString> tips;
    for (int button = 0; button < kBarButtonCount; ++button)
        tips.push_back(FromCp932(CurrentResources().String(kPictureBarTipStrings + button)));
    m_pictureBar->SetTipTexts(std::move(tips));
    m_pictureBar->update();
    return true;
}

// Both steps run whatever the first gave, so both messages can appear. A library
// that cannot be written is only read: nothing is made for it.
bool PictureWnd::ConnectDatabase()
{
    WaitCursor wait;
    m_db.SetDbFolder(ProgramDir());
    m_db.SetReadOnly(LibraryReadOnlyCause);
    const bool created = !LibraryReadOnlyCause.empty() || m_db.CreateDbFiles();
    if (!created)
        Prompter().MessageBox(UiString(62082), PromptButtons::kOk, PromptIcon::kError);
    m_db.HoldDamageMessage(true);
    m_dbConnected = m_db.Connect();
    m_db.HoldDamageMessage(false);
    if (!m_dbConnected)
        Prompter().MessageBox(UiString(62083), PromptButtons::kOk, PromptIcon::kError);
    TellOpeningDamage();
    return created && m_dbConnected;
}

// A library that shrank since the last run must not start its lists past its end.
void PictureWnd::ResetStartIndexBeyondLibrary()
{
    if (m_settings.PicStartIndex < m_db.Count())
        return;
    m_settings.PicStartIndex = 0;
    m_picStartOffset = 0.0;
}

void PictureWnd::RestoreFreeCamera()
{
    m_freeCamera.centerX = m_settings.LastExitX;
    m_freeCamera.centerY = m_settings.LastExitY;
    m_freeCamera.zoom = m_settings.LastExitZoom;
    m_drawCamera = m_freeCamera;
    SyncZoomSlider();
}

// A window whose creation failed leaves the library and the settings as the last
// good run wrote them: an unread library compacted or closed here would be written
// back empty, and a camera never restored would replace the saved one.
void PictureWnd::OnDestroy()
{
    WaitCursor wait;
    CloseLibrary();
    if (m_creationCompleted) {
        RememberFreeCamera();
        RememberReopenFolder();
        SaveSettings();
        m_creationCompleted = false;
    }
    m_ready = false;
    DestroyTitleStrip();
    DestroySortSearchBar();
    if (ThePictureWnd == this)
        ThePictureWnd = nullptr;
}

// Called by the frame while it is still on screen, so that a save that fails is
// reported where the user can read it; the destruction only catches what is left.
void PictureWnd::CloseLibrary()
{
    if (!m_dbConnected)
        return;
    WaitCursor wait;
    // Read only, the library and its backup stay as they are; the start said why.
    if (m_db.IsReadOnly()) {
        m_db.Close();
        m_dbConnected = false;
        return;
    }
    // The files keep the records in path order. Put in that order first, the
    // compaction and the close of a library nothing changed in find the files
    // already holding what they would write, and leave them untouched.
    m_db.SortByPath();
    // A damaged library was copied aside at its opening; its run still drops no
    // record, since the files it misses may be what the damage hid.
    m_db.HoldSaveFailures(true);
    if (m_db.MayCompact())
        m_db.Compaction(nullptr, !m_db.IsDamaged());
    m_db.HoldSaveFailures(false);
    // Taken after the compaction, so the backup lists what the next run finds. A
    // failed write keeps the last backup whole.
    WriteCsvBackup(m_db, ProgramDir() + kCsvBackupFileName);
    m_db.Close();
    m_dbConnected = false;
}

// Made hidden and left so: the strip exists for the writes the picture window makes
// to its caption box, not to be seen.
void PictureWnd::CreateTitleStrip()
{
    m_titleStrip = new TitleStripDlg(*this, BandParent());
    // Hidden explicitly: a child made before its parent is shown would appear with it.
    m_titleStrip->hide();
    m_titleStrip->ResetCaption();
}

void PictureWnd::DestroyTitleStrip()
{
    delete m_titleStrip.data();
}

TitleStripDlg* PictureWnd::TitleStrip() const
{
    return m_titleStrip.data();
}

void PictureWnd::RememberFreeCamera()
{
    m_settings.LastExitX = m_freeCamera.centerX;
    m_settings.LastExitY = m_freeCamera.centerY;
    m_settings.LastExitZoom = m_freeCamera.zoom;
}

// The next start reopens the folder the pane shows selected now.
void PictureWnd::RememberReopenFolder()
{
    FolderNode node;
    m_settings.ReopenTreeItemDirName = m_folders.GetNode(m_folderPaneNode, node) ? node.path : std::string();
}

// Every start, whatever the reopen option says: the pane shows the folder the user
// left selected, which is where Ctrl+D files the next bookmark. A folder gone since
// leaves the library folder selected.
bool PictureWnd::ReselectReopenFolder()
{
    if (m_settings.ReopenTreeItemDirName.empty())
        return false;
    const int node = m_folders.ExpandToPath(m_settings.ReopenTreeItemDirName);
    if (node < 0)
        return false;
    m_folderPaneNode = node;
    ScrollFolderRowIntoView(node);
    return true;
}

void PictureWnd::LoadSettings()
{
    m_settings.Load(Profile(), ProgramDir() + "Favorites\\", std::time(nullptr));
}

void PictureWnd::SaveSettings()
{
    if (m_searchBar)
        m_settings.m_CHECK_QUERY_INCREMENTAL = m_searchBar->IncrementalSearch() ? 1 : 0;
    m_settings.Save(Profile());
}

void PictureWnd::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FitCameraToClient();
    UpdateScrollBar();
    update();
}

void PictureWnd::SetClientEdge(bool edge)
{
    setFrameStyle(edge ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void PictureWnd::SetCaptionOfSelection(const std::string& text)
{
    m_actions.setCaptionOfSelection(text);
}

bool PictureWnd::SelectPictureByUrl(const std::string& url, bool countOpen, bool show)
{
    return m_actions.selectPictureByUrl(url, countOpen, show);
}

bool PictureWnd::CountOpenByUrl(const std::string& url, bool show)
{
    return m_actions.countOpenByUrl(url, show);
}

void PictureWnd::ShowItemTitle(int index)
{
    PictureRecord record;
    if (!m_db.GetRecord(index, record))
        return;
    std::string keywords;
    std::string title;
    m_db.GetKeywordText(index, keywords);
    m_db.GetTitle(index, title);
    m_titleItemPath = record.path.Str();
    if (m_shell)
        m_shell->MainWindow()->setWindowTitle(FromCp932(ItemCaption(record.Stars(), title, keywords, m_englishUi)));
}

void PictureWnd::RefreshItemTitle()
{
    if (m_titleItemPath.empty())
        return;
    const int index = m_db.FindPathLinear(m_titleItemPath);
    if (index >= 0)
        ShowItemTitle(index);
    else
        SetViewTitle(std::string());
}

void PictureWnd::SetViewTitle(const std::string& text)
{
    m_titleItemPath.clear();
    const std::string title = ViewTitle(text, ViewMode());
    if (m_shell)
        m_shell->MainWindow()->setWindowTitle(FromCp932(title));
    if (TitleStripDlg* strip = TitleStrip())
        strip->ResetCaption();
}

std::string PictureWnd::StarText(int stars) const
{
    return ::StarText(stars, m_englishUi);
}

bool PictureWnd::MatchesQueryKeywords(const std::string& text) const
{
    return MatchesAllTerms(text, m_queryKeywords);
}

int PictureWnd::NextPictureIndex(int index) const
{
    return m_view.NextPictureIndex(index);
}

// Refused at once, in the words that named the cause: made on disk but not in the
// library, or in the library and gone at the close, a change would leave the two apart.
bool PictureWnd::MayChangeLibrary()
{
    return !m_db.IsReadOnly() || MayChange(m_db.ReadOnlyCause());
}

void PictureWnd::BindLibraryChange(int id, CommandTable::Handler change)
{
    m_commands.On(id, [this, change = std::move(change)] {
        if (MayChangeLibrary())
            change();
    });
}

void PictureWnd::BindProgramFolderChange(int id, CommandTable::Handler change)
{
    m_commands.On(id, ProgramFolderChange(std::move(change)));
}

bool PictureWnd::SaveDatabase()
{
    const bool saved = m_db.FlushDb();
    update();
    return saved;
}

void PictureWnd::SetStatusText(const std::string& text)
{
    if (!m_ready)
        return;
    if (!m_shell)
        return;
    m_shell->SetStatusText(text, 0);
    m_shell->SetStatusText(ViewStatusText(ViewMode(), m_searchMatchCount, m_db.Count()), 1);
    m_shell->SetStatusText(CountStatusText(int(m_selection.size()), m_db.Count()), 2);
}

void PictureWnd::ShowCountStatus(bool withLoaded)
{
    if (!m_ready || !m_shell)
        return;
    const int selected = int(m_selection.size());
    m_shell->SetStatusText(withLoaded ? CountStatusTextWithLoaded(selected, m_db.Count(), m_db.LoadedThumbnailCount())
                                    : CountStatusText(selected, m_db.Count()),
                         2);
}

// A hidden pane keeps a zero-width column; the top and bottom margins stay 0.
void PictureWnd::ApplyPaneMargins()
{
    m_freeCamera.marginLeft = 0;
    m_freeCamera.marginTop = 0;
    m_freeCamera.Update();
    m_freeCamera.marginRight = 0;
    m_freeCamera.marginBottom = 0;
    m_freeCamera.Update();
    if (m_settings.m_PaneMode & kFolderPaneBit) {
        m_freeCamera.marginLeft = m_settings.windowPoint1_x;
        m_freeCamera.Update();
    }
    if (m_settings.m_PaneMode & kKeywordPaneBit) {
        m_freeCamera.marginRight = m_settings.windowPoint2_x;
        m_freeCamera.Update();
    }
}

void PictureWnd::UpdateBarStates()
{
    if (!m_pictureBar || !m_pictureBar->IsCreated())
        return;
    const int mode = ViewMode();
    m_pictureBar->SetCheck(kBarFolderPane, m_settings.m_PaneMode & kFolderPaneBit);
    m_pictureBar->SetCheck(kBarKeywordPane, m_settings.m_PaneMode & kKeywordPaneBit);
    m_pictureBar->SetCheck(kBarFolderView, mode == kViewFolder);
    m_pictureBar->SetCheck(kBarNewestView, mode == kViewNewest);
    m_pictureBar->SetCheck(kBarOldestView, mode == kViewOldest);
    m_pictureBar->SetCheck(kBarColorSimilarView, mode == kViewColorSimilar);
    m_pictureBar->SetCheck(kBarSearchView, mode == kViewSearch);
    m_pictureBar->SetCheck(kBarDetail, m_settings.m_DETAIL_REPORT != 0);
    if (m_webWindow) {
        const int paneMode = m_webWindow->PaneMode();
        m_pictureBar->SetCheck(kBarPictureOnly, paneMode == 0);
        m_pictureBar->SetCheck(kBarSplit, paneMode == 1);
        m_pictureBar->SetCheck(kBarBrowserOnly, paneMode == 2);
    }
    m_pictureBar->update();
}

void PictureWnd::TogglePane(int bit)
{
    m_settings.m_PaneMode ^= bit;
    ApplyPaneMargins();
    UpdateScrollBar();
    update();
}

// The browser buttons (11 and up) act on the web window, which answers them itself.
void PictureWnd::OnBarButton(int index)
{
    switch (index) {
    case kBarPictureOnly: m_webWindow->SetPaneMode(0); break;
    case kBarSplit: m_webWindow->SetPaneMode(1); break;
    case kBarBrowserOnly: m_webWindow->SetPaneMode(2); break;
    case kBarFolderPane: OnToggleFolderPane(); break;
    case kBarKeywordPane: OnToggleKeywordPane(); break;
    case kBarFolderView: ChangeViewMode(kViewFolder); break;
    case kBarNewestView: ChangeViewMode(kViewNewest); break;
    case kBarOldestView: ChangeViewMode(kViewOldest); break;
    case kBarColorSimilarView: m_actions.colorSimilarOfSelected(); break;
    case kBarSearchView: ChangeViewMode(kViewSearch); break;
    case kBarDetail: OnToggleDetail(); break;
    case kBarBack: m_webWindow->GoBack(); break;
    case kBarForward: m_webWindow->GoForward(); break;
    case kBarNewTab: m_webWindow->NewHomeTab(); break;
    case kBarRefresh: m_webWindow->RefreshTab(); break;
    case kBarAddBookmark: m_webWindow->Addbookmark(); break;
    case kBarQuickTab: m_webWindow->ToggleQuickTab(); break;
    // These windows belong to the browser tools: the commands reach them.
    case kBarGraph: RunFrameCommand(kCmdShowGraph); break;
    case kBarClosedPages: RunFrameCommand(kCmdShowClosedPages); break;
    case kBarVisitedPages: RunFrameCommand(kCmdShowVisitedPages); break;
    default: break;
    }
    UpdateBarStates();
}

// The flash blocks for its 120 ms, as short as it is meant to be seen.
void PictureWnd::RunFrameCommand(int command)
{
    if (m_shell)
        m_shell->Router().Execute(command);
}

QWidget* PictureWnd::BandParent()
{
    return m_shell ? m_shell->MainWindow() : this;
}

void PictureWnd::OnBarHotChange(int index)
{
    if (m_folderPaneFlash != 0 && index == -1) {
        m_folderPaneFlash = 0;
        repaint();
        return;
    }
    if (index != kBarAddBookmark)
        return;
    for (int blink = 0; blink < 2; ++blink) {
        m_folderPaneFlash = 1;
        repaint();
        QThread::msleep(40);
        m_folderPaneFlash = 0;
        repaint();
        QThread::msleep(20);
    }
}

void PictureWnd::SetFreeViewZoom(double zoom)
{
    m_freeCamera.zoom = zoom;
    m_freeCamera.Update();
    SyncZoomSlider();
    UpdateScrollBar();
    update();
}

void PictureWnd::SetBarButtonEnable(int index, bool enable)
{
    if (m_pictureBar && m_pictureBar->IsCreated())
        m_pictureBar->SetEnable(index, enable);
}

void PictureWnd::SetBarButtonCheck(int index, bool check)
{
    if (m_pictureBar && m_pictureBar->IsCreated())
        m_pictureBar->SetCheck(index, check);
}

void PictureWnd::RepaintBar()
{
    if (m_pictureBar)
        m_pictureBar->update();
}

void PictureWnd::OnAddressInput()
{
    if (m_webWindow)
        m_webWindow->FocusAddressBar();
}

void PictureWnd::paintEvent(QPaintEvent* event)
{
    // The credits scene owns the window while it plays.
    if (m_creditsPlaying)
        return;
    PaintPromptGuard deferPrompts;
    QPainter painter(this);
    PaintItems(painter);
    PaintFolderPane(painter);
    QFrame::paintEvent(event);
}

bool PictureWnd::callback_picturebar(int index, int event)
{
    if (!m_webWindow)
        return false;
    if (event == kBarClick)
        OnBarButton(index);
    else if (event == kBarHotChange)
        OnBarHotChange(index);
    return true;
}

HistogramProgressCallback PictureWnd::HistogramProgress()
{
    return [this](const ProgressInfo& info) {
        if (info.total == 0)
            return;
        SetStatusText(ProgressStatusText(info.done, info.total));
        PumpMessages();
    };
}

bool PictureWnd::ListGroupedBy(int separator) const
{
    const int mode = ViewMode();
    return (mode == kViewNewest || mode == kViewOldest || mode == kViewSearch) &&
           m_settings.ViewDivideMode == separator;
}

void PictureWnd::ResetStartIndex()
{
    m_settings.PicStartIndex = 0;
    m_picStartOffset = 0.0;
}

void PictureWnd::SetAnchor(double x, double y)
{
    m_anchorX = x;
    m_anchorY = y;
    m_anchorSet = true;
}
