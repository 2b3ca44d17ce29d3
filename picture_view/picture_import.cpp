// The picture window's import entry points: the folder import and its start-up run,
// lists of paths (dropped files, a folder of the folder pane, the favourites), and
// the regeneration of web thumbnails. Each decides the list, the force flag and the
// capture switch, runs the import dialog and places the free view afterwards.
#include "picture_view/picture_wnd.h"

#include "common/sjis_text.h"
#include "common/url_shortcut.h"
#include "common/ui_strings.h"
#include "library/capture_file.h"
#include "library/file_scanner.h"
#include "library/import_engine.h"
#include "library/thumbnail_remake.h"
#include "picture_view/folder_pane.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/outside_files.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

#include <cstdio>
#include <map>
#include <numeric>

namespace {

constexpr int kLibraryNotOpenString = 63133;
// Set while the favourites a first start brings in are not all in the library.
constexpr char kFavoritesImportUnfinished[] = "FavoritesImportUnfinished";
// Set while a capture pass over every item has not come to its end: a kill, a crash or
// a full disk cut it short. A stop the user chose (Esc, a close) ends the pass.
constexpr char kWebCapturesUnfinished[] = "WebCapturesUnfinished";

// The capture size of the web window's settings; without a web window the capture
// program renders the smaller default.
constexpr int kDefaultCaptureSize = 512;


// The user's own favourites, the folder the favourites features read.
QString HomeFavoritesFolder()
{
    return QDir::homePath() + QStringLiteral("/Favorites");
}

// The questions and the warning about the user's favourites name the folder as this
// system writes it.
std::string WithHomeFavorites(const std::string& format)
{
    return FormatWithText(format, ToCp932(HomeFavoritesFolder()));
}

std::string ImportFormatsText()
{
    return UiString(62257) + ":\n" + "URL";
}

// Why a favourite was not copied, for the import's message.
int NotCopiedReason(OutsideFile::Kind kind)
{
    switch (kind) {
    case OutsideFile::Kind::kNoFile: return kNotCopiedNoFileString;
    case OutsideFile::Kind::kLinkToNothing: return kNotCopiedLinkToNothingString;
    case OutsideFile::Kind::kLinkToFolder: return kNotCopiedLinkToFolderString;
    case OutsideFile::Kind::kUnreadableFolder: return kNotCopiedUnreadableFolderString;
    default: return kNotCopiedFailedString;
    }
}

// Copies every file below source into target, keeping the tree and the files' times,
// replacing files of the same name. A name another system wrote in its code page is
// copied under the letters it reads as, so the library's stored path opens the copy.
// Returns what it could not copy, each with why.
std::vector<LeftOutFile> CopyTree(const QString& source, const QString& target)
{
    std::vector<OutsideFile> files;
    ListOutsideFiles(source, &files);
    std::vector<LeftOutFile> notCopied;
    // The copies by their stored path, in the library's order of paths, which takes names
    // that differ in upper and lower case alone for one.
    std::map<std::string, QString, SjisNoCaseLess> copies;
    for (const OutsideFile& file : files) {
        const QString copy = target + QLatin1Char('/') + file.relative;
        const std::string stored = StoredPath(source + QLatin1Char('/') + file.relative);
        const std::string copyStored = StoredPath(copy);
        const auto twin = copies.find(copyStored);
        // Two names that read alike (one in UTF-8, one in CP932 or Latin-1) would share
        // one copy; two that differ in case alone, one item. The one left out stays
        // with the user's favourites, where a new name brings it in.
        if (file.kind == OutsideFile::Kind::kFile && twin != copies.end())
            notCopied.push_back({stored, twin->second == copy ? kNotCopiedSameNameString : kNotCopiedCaseTwinString});
        else if (file.kind == OutsideFile::Kind::kFile && QDir().mkpath(QFileInfo(copy).path())
                 && CopyOutsideFile(file.path, copy))
            copies.emplace(copyStored, copy);
        else
            notCopied.push_back({stored, NotCopiedReason(file.kind)});
    }
    return notCopied;
}

}  // namespace

void PictureWnd::BindImportCommands()
{
    m_commands.On(kCmdImportUrl, [this] { OpenImportDialog(false); });
    // The folder import opens only at start-up; the menu entry stays grey.
    m_commands.OnUpdate(kCmdImportUrl, [](CommandUi& ui) { ui.Enable(false); });
    m_commands.On(kCmdImportSubfolderUrls, [this] { OnImportSubfolderUrls(); });
    m_commands.On(kCmdMakeWebThumbnails, [this] { MakeWebThumbnails(); });
    m_commands.On(kCmdImportIeFavorites, [this] { OnImportIeFavorites(); });
    m_commands.On(kCmdRegenerateAllWebThumbnails, [this] { OnRegenerateAllWebThumbnails(); });
}

// After a failed open the files on disk are all the user has: an import would
// write an empty index over them.
bool PictureWnd::MayImport()
{
    if (!m_db.IsOpen()) {
        Prompter().Error(UiString(kLibraryNotOpenString));
        return false;
    }
    return MayChangeLibrary();
}

void PictureWnd::PrepareImport(ImportEngine& engine, const LorixImage* handedCapture)
{
    m_itemThumbnails.bAutoKeyword = m_settings.bAutoKeyword;
    m_itemThumbnails.CaptureSize = m_webWindow ? Profile().GetInt("WebDlg", "CaptureSize", kDefaultCaptureSize)
                                             : ItemThumbnailMaker::kCaptureSizeWithoutWebWindow;
    m_itemThumbnails.HandedCapture = handedCapture;
    engine.options.jpegQuality = m_settings.m_JPEGQUALITY;
    engine.options.keepStoredTime = m_settings.m_TIMESTAMP_OK != 0;
    engine.options.timeStepDays = m_settings.TimeStepDays;
    engine.options.otherExtensions = m_settings.OtherExtensions;
    engine.options.webCapture = m_webCapture || handedCapture;
    engine.options.screenShotsFolder = m_screenShotsFolder;
    engine.statusText = [this](const std::string& text) { SetStatusText(text); };
    engine.busy = &m_busy;
}

void PictureWnd::TakeImportResult(const ImportResult& result)
{
    m_lastImportX = result.lastImportX;
    m_lastImportY = result.lastImportY;
    MoveCameraToLastImport();
    ReloadFolderTree();
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
}

void PictureWnd::MoveCameraToLastImport()
{
    if (m_lastImportX > 0) {
        m_freeCamera.centerX = m_lastImportX;
        m_freeCamera.centerY = m_lastImportY;
    }
}

void PictureWnd::OpenImportDialog(bool startAtOnce)
{
    ImportDlg dialog(this);
    dialog.SetFolderList(m_settings.i_PlaceDir);
    dialog.SetAutoImport(m_settings.m_NEXT_AUTORUN);
    dialog.SetFormats(ImportFormatsText());
    if (!MayImport())
        return;
    WaitCursor wait;
    ImportEngine engine(m_db, m_itemThumbnails, m_importZone, m_importClock);
    PrepareImport(engine, nullptr);
    m_lastImportX = -1.0;
    m_busy = true;
    if (dialog.RunFolders(engine, startAtOnce) == kIdOk) {
        m_settings.i_PlaceDir = dialog.FolderList();
        m_settings.m_NEXT_AUTORUN = dialog.AutoImport();
        SaveSettings();
    }
    m_busy = false;
    TakeImportResult(dialog.Result());
    update();
    UpdateScrollBar();
}

bool PictureWnd::ImportFileList(const std::vector<std::string>& paths, bool force, const LorixImage* handedCapture,
                               const std::vector<LeftOutFile>& notCopied)
{
    m_lastImportX = -1.0;
    m_lastImportDiskFull = false;
    m_lastImportStoppedByClose = false;
    if (!MayImport())
        return true;
    WaitCursor wait;
    ImportEngine engine(m_db, m_itemThumbnails, m_importZone, m_importClock);
    PrepareImport(engine, handedCapture);
    engine.options.notCopied = notCopied;
    ImportDlg dialog(this);
    dialog.SetFormats(ImportFormatsText());
    dialog.SetForce(force);
    dialog.RunFiles(engine, paths);
    m_lastImportDiskFull = dialog.Result().diskFull;
    m_lastImportStoppedByClose = dialog.Result().stoppedByClose;
    TakeImportResult(dialog.Result());
    m_selection.clear();
    update();
    UpdateScrollBar();
    return true;
}

void PictureWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PictureWnd::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths = DroppedFilePaths(event->mimeData()->urls());
    event->acceptProposedAction();
    if (!paths.empty())
        ImportFileList(paths, false);
}

void PictureWnd::OnImportSubfolderUrls()
{
    if (m_folderPaneMenuPath.empty())
        return;
    std::string folder = m_folderPaneMenuPath;
    if (FindLastBackslash(folder) == int(folder.size()) - 1)
        folder.pop_back();
    const ViewCamera kept = m_freeCamera;
    ImportFileList({folder}, false);
    RestoreCameraPlace(kept);
    ReloadView(true);
}

bool PictureWnd::ImportIeFavorites()
{
    m_webCapture = false;
    const QString source = HomeFavoritesFolder();
    if (!QFileInfo(source).isDir()) {
        Prompter().Warning(WithHomeFavorites(CurrentResources().String(kFavoritesMissingString)));
        return false;
    }
    const QString target = NativePath(ProgramDir() + "Favorites");
    std::vector<LeftOutFile> notCopied;
    // A program folder in the home folder would copy the favourites onto themselves.
    if (QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath())
        notCopied = CopyTree(source, target);
    std::string library = m_favoritesFolder;
    library.pop_back();
    ImportFileList({library}, false, nullptr, notCopied);
    return true;
}

void PictureWnd::OnImportIeFavorites()
{
    if (!MayChangeLibrary() || !Prompter().AskYesNo(WithHomeFavorites(UiString(62290))))
        return;
    ImportIeFavorites();
    // The pages' captures would find no room where the shortcuts found none.
    if (!m_lastImportDiskFull && Prompter().AskYesNo(UiString(62033))) {
        SelectAllItems();
        CaptureSelectedPagesRemembered();
    }
    m_selection.clear();
    update();
}

// A first start finds nothing to show; the user's own favourites are the likely
// first library. Asked only where there is such a folder to import from, once the
// main window shows: the captures take minutes, and their progress must be seen and
// stoppable over the window they fill. Never where the library cannot take them. A
// disk that fills on the way leaves the rest to the next start, which brings it in
// without asking again: the user said yes, and the library is no longer empty.
void PictureWnd::OfferFavoritesImportToEmptyLibrary()
{
    if (!m_db.IsOpen() || m_db.IsReadOnly() || !QFileInfo(HomeFavoritesFolder()).isDir())
        return;
    const bool unfinished = Profile().GetInt(kProgramDataSection, kFavoritesImportUnfinished, 0) != 0;
    if (!unfinished && (m_db.Count() != 0 || !Prompter().AskYesNo(WithHomeFavorites(UiString(62289)))))
        return;
    Profile().WriteInt(kProgramDataSection, kFavoritesImportUnfinished, 1);
    ImportIeFavorites();
    if (m_lastImportDiskFull)
        return;
    Profile().WriteInt(kProgramDataSection, kFavoritesImportUnfinished, 0);
    OnRegenerateAllWebThumbnails();
}

void PictureWnd::OnRegenerateAllWebThumbnails()
{
    if (!MayChangeLibrary() || !Prompter().AskYesNo(UiString(62033)))
        return;
    SelectAllItems();
    CaptureSelectedPagesRemembered();
}

// The pass is remembered until it has come to its end, so that a start after a kill, a
// crash, a full disk or a close that stopped it can offer the rest. Esc alone gives the
// rest up.
void PictureWnd::CaptureSelectedPagesRemembered()
{
    Profile().WriteInt(kProgramDataSection, kWebCapturesUnfinished, 1);
    MakeWebThumbnails();
    if (!m_lastImportDiskFull && !m_lastImportStoppedByClose)
        Profile().WriteInt(kProgramDataSection, kWebCapturesUnfinished, 0);
    m_selection.clear();
    update();
}

// A capture pass over every item that did not come to its end asks again, at the next
// start that can write, for the items it left without their page's capture.
void PictureWnd::OfferUnfinishedCaptures()
{
    if (!m_db.IsOpen() || m_db.IsReadOnly() || Profile().GetInt(kProgramDataSection, kWebCapturesUnfinished, 0) == 0)
        return;
    m_selection.clear();
    for (int index = 0; index < m_db.Count(); ++index) {
        if (LacksCapture(index))
            m_selection.push_back(index);
    }
    if (!m_selection.empty() &&
        Prompter().AskYesNo(FormatWithText(UiString(kUnfinishedCapturesString), std::to_string(m_selection.size())))) {
        CaptureSelectedPagesRemembered();
        return;
    }
    m_selection.clear();
    Profile().WriteInt(kProgramDataSection, kWebCapturesUnfinished, 0);
}

// Items that came back from damage without their carrier, or whose thumbnail showed
// damaged when it was drawn, get it again from their capture or picture file.
void PictureWnd::RemakeLostThumbnails()
{
    const ThumbnailRemake remake = ::RemakeLostThumbnails(m_db, m_screenShotsFolder, m_settings.m_JPEGQUALITY);
    if (remake.remade > 0)
        update();
    TellThumbnailRemake(remake);
}

// The thumbnails a damaged opening lost are made again before the user hears of the
// damage, so that its one message also says which came back and which could not.
void PictureWnd::TellOpeningDamage()
{
    const std::string damage = m_db.TakeDamageMessage();
    if (damage.empty())
        return;
    const ThumbnailRemake remake = ::RemakeLostThumbnails(m_db, m_screenShotsFolder, m_settings.m_JPEGQUALITY);
    Prompter().Warning(damage + ThumbnailRemakeText(remake));
}

// The captures folder holds a capture once its item's record is committed with it.
bool PictureWnd::LacksCapture(int index) const
{
    const PictureRecord& record = m_db.Record(index);
    std::string capture;
    return record.entry.kind == kKindFile && CaptureFileOf(record.path.Str(), m_screenShotsFolder, &capture) &&
           !QFileInfo(NativePath(capture)).isFile();
}

void PictureWnd::SelectAllItems()
{
    m_selection.resize(size_t(m_db.Count()));
    std::iota(m_selection.begin(), m_selection.end(), 0);
}

// The import re-sorts the library and replaces records; the select marks carry the
// selection across.
void PictureWnd::MakeWebThumbnails()
{
    if (!MayChangeLibrary())
        return;
    m_webCapture = true;
    m_db.Setselectmarkvector(m_selection);
    const ViewCamera kept = m_freeCamera;
    std::vector<std::string> paths;
    for (int index : m_selection) {
        std::string path;
        if (m_db.GetPath(index, path))
            paths.push_back(m_favoritesFolder + path);
    }
    LorixImage openPage;
    const bool pageCaptured = CaptureOpenPage(paths, &openPage);
    if (!paths.empty())
        ImportFileList(paths, true, pageCaptured ? &openPage : nullptr);
    RestoreCameraPlace(kept);
    m_selection.clear();
    // Replaced records may no longer match the search they were listed by.
    if (ViewMode() == kViewSearch)
        View().bSearchStale = true;
    update();
    m_db.GetSelectMarks(m_selection);
    update();
    m_webCapture = false;
}

// One item whose page the split pane shows already is taken from the tab as the user
// sees it, rather than loaded once more by the capture program.
bool PictureWnd::CaptureOpenPage(const std::vector<std::string>& paths, LorixImage* capture)
{
    if (paths.size() != 1 || !m_webWindow || m_webWindow->PaneMode() != 1)
        return false;
    std::string url;
    if (!ReadUrlShortcut(paths.front(), &url) || url != m_webWindow->Url())
        return false;
    m_webWindow->Widget()->repaint();
    QImage page;
    return m_webWindow->CapturePage(&page) && capture->FromQImage(page);
}

void PictureWnd::RestoreCameraPlace(const ViewCamera& kept)
{
    m_freeCamera.centerX = kept.centerX;
    m_freeCamera.centerY = kept.centerY;
    m_freeCamera.zoom = kept.zoom;
}

// The folder pane's last folder is selected again. With the reopen option it is also
// imported again, so shortcuts added there meanwhile show at once. A library that
// cannot be written is only shown: the start has said why.
void PictureWnd::ImportAtStartup()
{
    RemakeLostThumbnails();
    OfferUnfinishedCaptures();
    OfferFavoritesImportToEmptyLibrary();
    if (m_settings.m_NEXT_AUTORUN && !m_db.IsReadOnly())
        OpenImportDialog(true);
    m_drawCamera = m_freeCamera;
    if (!ReselectReopenFolder() || !m_settings.m_CHECK_REOPEN_TREE)
        return;
    std::vector<std::string> paths;
    if (m_db.IsReadOnly() || !ListFolderPictures(m_settings.ReopenTreeItemDirName, m_settings.OtherExtensions, &paths) ||
        paths.empty())
        return;
    const ViewCamera kept = m_freeCamera;
    ImportFileList(paths, false);
    RestoreCameraPlace(kept);
}
