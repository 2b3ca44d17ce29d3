/*
 * Creates, renames and deletes the folders and playlists clicked in the folder pane, deletes
 * selected items, and copies or moves the selection into a folder. The folder commands take their
 * target from the window's FolderPaneMenuPath and change the disk first; the tree, the records and
 * the view follow only when that succeeded. Copy and move share TransferSelection, which walks the
 * selection and leaves the work on one item to the function in its TransferKind. Record indices
 * are the shared currency, so work that renumbers records waits until a run is over and the
 * selection is cleared after it.
 */
#include "picture_commands/folder_commands.h"

#include "common/program_settings.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "picture_commands/folder_dlgs.h"
#include "picture_commands/folder_plan.h"
#include "picture_commands/shell_open.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/trash.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>

namespace {

constexpr int kUiNothingSelected = 62136;
constexpr int kUiNewFolderPrompt = 62156;
constexpr int kUiCreateBelow = 62157;
constexpr int kUiFolderCreateFailed = 62158;
constexpr int kUiCannotRename = 62159;
constexpr int kUiRenamePrompt1 = 62160;
constexpr int kUiRenamePrompt2 = 62161;
constexpr int kUiRenamePrompt3 = 62162;
constexpr int kUiRenameFailed = 62163;
constexpr int kUiNewPlaylistPrompt = 62273;
constexpr int kUiPlaylistCreateFailed = 62274;
constexpr int kUiAskDeletePlaylist = 62275;
constexpr int kUiDeleteFailed = 62276;

constexpr int kUiCopyStopping = 62123;
constexpr int kUiCopyStopped = 62124;
constexpr int kUiCopyProgress = 62125;
constexpr int kUiCopyAskOverwrite = 62126;
constexpr int kUiCopyErrors = 62127;
constexpr int kUiCopySummary = 62128;
constexpr int kUiMoveStopping = 62129;
constexpr int kUiMoveStopped = 62130;
constexpr int kUiMoveProgress = 62131;
constexpr int kUiMoveAskOverwrite = 62132;
constexpr int kUiMoveDeleteFailed = 62133;
constexpr int kUiMoveErrors = 62134;

constexpr int kStrBadName = 63310;
constexpr int kStrRootNotDeleted = 63311;
constexpr int kStrAskTrash = 63312;
constexpr int kStrTrashFailed = 63313;
constexpr int kStrNotDeleted = 63314;
constexpr int kStrRenameTaken = 63315;
constexpr int kStrPathTooLong = 63316;

constexpr int kFolderPaneBit = 1;

// One lookup for both string tables: numbers up to kLastUiString come from UiString, higher ones
// from the current resources.
std::string Text(int id)
{
    return id <= kLastUiString ? UiString(id) : CurrentResources().String(id);
}

void Show(const std::string& text, PromptIcon icon = PromptIcon::kNone)
{
    Prompter().MessageBox(text, PromptButtons::kOk, icon);
}

// printf over a format of the string tables, sized to what it makes.
template <typename... Args>
std::string Format(const std::string& format, Args... args)
{
    // The first call only measures. "%d" with 42 gives 2, so the buffer gets 3 bytes for the
    // closing null, and the resize drops that byte again. The arguments must fit the placeholders
    // of the loaded text, which the compiler cannot check here.
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0)
        return std::string();
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(size_t(size));
    return out;
}

// Removes one backslash at most, so "pics\cats\" becomes "pics\cats" and a path without one comes
// back unchanged.
std::string WithoutFinalBackslash(std::string path)
{
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// System calls need the path as bytes in the file system's encoding, not as the library stores it.
QByteArray DiskName(const std::string& stored)
{
    return QFile::encodeName(NativePath(stored));
}

// A rename that fails rather than replace what is there.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    const QByteArray source = DiskName(from);
    const QByteArray target = DiskName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the flag or the call is not supported. Anything else, such as a
    // target that already exists, is a final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: look first; the window is small and
    // the user's own.
    if (QFileInfo::exists(QString::fromLocal8Bit(target)))
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
}

bool IsRegularFile(const std::string& stored)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a regular file gives false. A missing
    // or unreadable path also gives false rather than an exception.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(DiskName(stored).toStdString(), error));
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Compares the files on disk, not their names, so two spellings of one path match. If either
    // file is missing the answer is false.
    return std::filesystem::equivalent(DiskName(a).toStdString(), DiskName(b).toStdString(), error);
}

// Copies under a name of its own beside the target, then renames over the target, so a
// failed copy never leaves the target half written or gone.
bool CopyReplacing(const std::string& source, const std::string& target)
{
    const QString native = NativePath(target);
    QString temporary;
    for (int n = 0; n < 1000; ++n) {
        temporary = native + QStringLiteral(".lorix-copy-%1").arg(n);
        if (!QFileInfo::exists(temporary))
            break;
    }
    // QFile::copy does not overwrite, so if all 1000 names were taken this fails and the target
    // stays untouched.
    if (!QFile::copy(NativePath(source), temporary))
        return false;
    // Both names lie in the same folder, so the rename swaps the whole file in at once.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(native).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool Exists(const std::string& stored)
{
    return QFileInfo::exists(NativePath(stored));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Folders and playlists

FolderCommands::FolderCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void FolderCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdExploreFolder, [this] { OnExploreFolder(); });
    commands.On(kCmdExplorePlaylist, [this] { OnExplorePlaylist(); });
    commands.On(kCmdNewFolder, [this] { OnNewFolder(); });
    commands.On(kCmdNewPlaylist, [this] { OnNewPlaylist(); });
    commands.On(kCmdRenameFolder, [this] { RenameFolder(); });
    commands.On(kCmdRenamePlaylist, [this] { RenamePlaylist(); });
    commands.On(kCmdDeleteFolder, [this] { OnDeleteFolder(); });
    commands.On(kCmdDeletePlaylist, [this] { OnDeletePlaylist(); });
    // The library folder itself is neither renamed nor deleted.
    for (int id : {kCmdRenameFolder, kCmdDeleteFolder, kCmdRenamePlaylist, kCmdDeletePlaylist})
        commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(ClickedIsBelowLibrary()); });
}

// Asked twice for one command: by the update handlers that enable the menu items, and again by the
// rename and delete methods before they act.
bool FolderCommands::ClickedIsBelowLibrary() const
{
    const std::string folder = m_window.FolderPaneMenuPath();
    return IsInsidePath(folder, m_window.FavoritesFolder());
}

void FolderCommands::Explore()
{
    const std::string folder = m_window.FolderPaneMenuPath();
    if (folder.empty())
        return;
    WaitCursor wait;
    OpenOnDesktopOrTell(WithoutFinalBackslash(folder));
}

void FolderCommands::OnExploreFolder()
{
    Explore();
}

void FolderCommands::OnExplorePlaylist()
{
    Explore();
}

void FolderCommands::OnNewFolder()
{
    CreateFolder(false);
}

void FolderCommands::OnNewPlaylist()
{
    CreateFolder(true);
}

// A playlist is a folder on disk like any other; only the texts and the suggested name differ.
void FolderCommands::CreateFolder(bool playlist)
{
    const std::string folder = m_window.FolderPaneMenuPath();
    if (folder.empty() || !m_window.MayChangeLibrary())
        return;
    const std::string prompt = UiString(playlist ? kUiNewPlaylistPrompt : kUiNewFolderPrompt) + folder +
                               UiString(kUiCreateBelow);
    FolderNameDlg dialog(kNewFolderDialog, playlist ? "NewList" : "NewDir", prompt, &m_window);
    if (dialog.RunModal() != kIdOk)
        return;
    if (!IsAcceptableFolderName(dialog.Name())) {
        Show(Text(kStrBadName), PromptIcon::kError);
        return;
    }
    // The clicked path ends with a backslash, so the name is simply appended. mkdir makes one
    // level and fails if the name is already there.
    if (!QDir().mkdir(NativePath(folder + dialog.Name()))) {
        Show(UiString(playlist ? kUiPlaylistCreateFailed : kUiFolderCreateFailed));
        return;
    }
    const int node = m_window.FolderPaneNode();
    // Closing and reopening the node rebuilds its list of children, which brings the new folder
    // into the tree.
    m_window.Folders().CollapseNode(node);
    m_window.Folders().ExpandNode(node);
    m_window.Folders().MarkAncestors(node);
    m_window.update();
}

// Renames the clicked folder and brings the tree in line with it. Returns the new path with its
// final backslash, or an empty string when nothing was renamed, whether by refusal, cancel or
// failure; the callers go no further then. Messages to the user are shown here, not by the
// callers.
std::string FolderCommands::RenameOnDisk()
{
    const std::string folder = m_window.FolderPaneMenuPath();
    std::string parent;
    std::string name;
    if (!ClickedIsBelowLibrary() || !SplitParentAndName(folder, &parent, &name)) {
        Show(UiString(kUiCannotRename));
        return std::string();
    }
    if (!m_window.MayChangeLibrary())
        return std::string();
    const std::string prompt = UiString(kUiRenamePrompt1) + parent + UiString(kUiRenamePrompt2) + name +
                               UiString(kUiRenamePrompt3);
    FolderNameDlg dialog(kRenameFolderDialog, name, prompt, &m_window);
    if (dialog.RunModal() != kIdOk || dialog.Name().empty())
        return std::string();
    if (!IsAcceptableFolderName(dialog.Name())) {
        Show(Text(kStrBadName), PromptIcon::kError);
        return std::string();
    }
    const std::string target = parent + "\\" + dialog.Name();
    if (!RenameNoReplace(parent + "\\" + name, target)) {
        // The rename has already failed; looking for the target now only chooses between "name
        // taken" and the general message.
        Show(Exists(target) ? Text(kStrRenameTaken) : UiString(kUiRenameFailed));
        return std::string();
    }
    const std::string newPath = target + "\\";
    FolderTree& tree = m_window.Folders();
    FolderNode node;
    int index = m_window.FolderPaneNode();
    // The pane's node is changed only if it still stands for the clicked folder; the comparison
    // ignores case.
    if (tree.GetNode(index, node) && SjisCompareNoCase(node.path, folder) == 0) {
        const bool wasOpen = !node.children.empty();
        node.path = newPath;
        tree.SetNode(index, node);
        // Collapsing the parent discards the nodes below it, so the old index is no longer valid.
        // The node is found again by its new path and reopened if it was open before.
        if (node.parent >= 0) {
            tree.CollapseNode(node.parent);
            tree.ExpandNode(node.parent);
            tree.MarkAncestors(node.parent);
            index = tree.ExpandToPath(newPath);
            if (index >= 0) {
                if (wasOpen)
                    tree.ExpandNode(index);
                m_window.SetFolderPaneNode(index);
                tree.MarkAncestors(index);
            }
        }
    }
    // Done even when the tree had no matching node, so the next command on the clicked folder uses
    // the name now on disk.
    m_window.SetFolderPaneMenuPath(newPath);
    return newPath;
}

void FolderCommands::RenameFolder()
{
    // Must be read first, because RenameOnDisk replaces the clicked path with the new one.
    const std::string oldPath = m_window.FolderPaneMenuPath();
    const std::string newPath = RenameOnDisk();
    if (newPath.empty())
        return;
    m_window.update();
    {
        // Nothing may sort or page the library while its names change under the pump.
        WaitCursor wait;
        BusyState busy;
        // The earlier state is put back afterwards, so a rename inside other busy work does not
        // end that work's busy mark.
        const bool wasBusy = m_window.IsBusy();
        m_window.SetBusy(true);
        FolderRenameProgressDlg progress(&m_window);
        progress.RunModal(oldPath, newPath, &m_db);
        m_window.SetBusy(wasBusy);
    }
    m_window.ReloadView(false);
}

// Unlike RenameFolder, this makes no pass over the records; only the view is loaded again.
void FolderCommands::RenamePlaylist()
{
    if (RenameOnDisk().empty())
        return;
    m_window.ReloadView(false);
}

// Moves the clicked folder to the trash, then repairs the tree, then drops the records below that
// folder. A refusal or a failed move returns before the tree or the library has changed.
void FolderCommands::OnDeleteFolder()
{
    const std::string folder = m_window.FolderPaneMenuPath();
    if (folder.empty())
        return;
    if (!ClickedIsBelowLibrary()) {
        Show(Text(kStrRootNotDeleted), PromptIcon::kError);
        return;
    }
    if (!m_window.MayChangeLibrary())
        return;
    const std::string path = WithoutFinalBackslash(folder);
    if (!Prompter().AskYesNo(Text(kStrAskTrash) + ShownPath(path))) {
        m_window.update();
        return;
    }
    // Looked up while the tree still holds the folder, because its parent is the node to refresh
    // later. If the pane's node is not the clicked folder, node 0 is refreshed instead.
    FolderNode node;
    const bool known = m_window.Folders().GetNode(m_window.FolderPaneNode(), node) &&
                       SjisCompareNoCase(node.path, folder) == 0;
    QString why;
    if (!MoveToTrash(NativePath(path), &why)) {
        Show(Text(kStrTrashFailed) + "\n" + ToCp932(why), PromptIcon::kError);
        m_window.update();
        return;
    }
    // Makes the library folder again if it is gone, before the tree is read; an existing one is
    // left as it is.
    QDir().mkpath(NativePath(m_window.FavoritesFolder()));
    const int parent = known && node.parent >= 0 ? node.parent : 0;
    m_window.Folders().CollapseNode(parent);
    m_window.Folders().ExpandNode(parent);
    m_window.Folders().MarkAncestors(parent);
    m_window.SetFolderPaneNode(parent);
    // The clicked folder no longer exists, and with an empty path the folder commands have nothing
    // to act on.
    m_window.SetFolderPaneMenuPath({});
    m_window.repaint();
    {
        // Only the items of the folder leave the library: a file missing elsewhere,
        // perhaps on a drive not mounted just now, keeps its item.
        WaitCursor wait;
        std::string relative = folder;
        // The folder keeps its final backslash here, so the prefix "CATS\" matches "cats\a.jpg"
        // but not "cats2\a.jpg". An empty prefix would match every record, hence the second test.
        if (m_db.MakeFavoritesRelative(relative) && !relative.empty()) {
            const std::string prefix = SjisToUpper(relative);
            // Counting down means that a deletion cannot shift an index still to be visited.
            for (int index = m_db.Count() - 1; index >= 0; --index) {
                const PictureRecord& record = m_db.Record(index);
                if (record.entry.kind != kKindFusen && SjisToUpper(record.path).compare(0, prefix.size(), prefix) == 0)
                    m_db.DeleteRecord(index);
            }
        }
        if (m_db.MayCompact())
            m_db.Compaction({}, false);
    }
    // The records were renumbered.
    m_window.Selection().clear();
    m_window.ReloadView(true);
    m_window.update();
}

void FolderCommands::OnDeletePlaylist()
{
    const std::string folder = m_window.FolderPaneMenuPath();
    if (folder.empty())
        return;
    if (!ClickedIsBelowLibrary()) {
        Show(Text(kStrRootNotDeleted), PromptIcon::kError);
        return;
    }
    if (!m_window.MayChangeLibrary() || !Prompter().AskYesNo(UiString(kUiAskDeletePlaylist)))
        return;
    // rmdir removes only an empty folder, so a playlist that still holds files stays and the
    // failure message appears.
    if (!QDir().rmdir(NativePath(WithoutFinalBackslash(folder))))
        Show(UiString(kUiDeleteFailed));
}

// ---------------------------------------------------------------------------------------
// Deleting items

namespace {

// The views in which DeleteSelectedItems deletes; in any other mode it only clears the selection
// and redraws.
bool IsItemView(int mode)
{
    return mode == kViewFree || mode == kViewFolder || mode == kViewNewest || mode == kViewOldest ||
           mode == kViewSearch || mode == kViewColorSimilar;
}

}  // namespace

DeleteCommands::DeleteCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void DeleteCommands::Register()
{
    m_window.CommandBindings().On(kCmdDelete, [this] { DeleteSelectedItems(true); });
}

// With deleteFiles false only the records go and the files stay on disk. Locked items are passed
// over without a message.
void DeleteCommands::DeleteSelectedItems(bool deleteFiles)
{
    if (IsItemView(m_window.ViewMode())) {
        if (m_window.Selection().empty()) {
            Show(UiString(kUiNothingSelected), PromptIcon::kError);
            return;
        }
        if (!m_window.MayChangeLibrary())
            return;
        std::string notDeleted;
        {
            // The block ends the wait cursor before the message box below opens.
            WaitCursor wait;
            const std::string& library = m_db.LibraryFolder();
            for (int index : DeletionOrder(m_window.Selection())) {
                PictureRecord record;
                if (!m_db.GetRecord(index, record) || record.IsLocked())
                    continue;
                std::string path;
                // A fusen or an item without a path has no file to remove, so its record is
                // deleted directly. The same happens to an item whose file is already missing.
                if (deleteFiles && record.entry.kind != kKindFusen && m_db.GetPath(index, path) && !path.empty()) {
                    const std::string file = library + path;
                    // Only the library's own files, and never a folder or a link's target.
                    if (!IsInsidePath(file, library) || (Exists(file) && !IsRegularFile(file))) {
                        // The file is listed for the user and left on disk, but its record is
                        // still deleted below.
                        notDeleted += ShownPath(file) + "\n";
                    } else if (QString why; IsRegularFile(file) && !MoveToTrash(NativePath(file), &why)) {
                        // The trash is what makes a slip undoable: without it the file and
                        // its record stay, rather than the file going for good.
                        notDeleted += ShownPath(file) + "\n    " + ToCp932(why) + "\n";
                        continue;
                    }
                }
                m_db.DeleteRecord(index);
            }
        }
        if (!notDeleted.empty())
            Show(Text(kStrNotDeleted) + notDeleted, PromptIcon::kWarning);
        m_window.RefreshItemTitle();
    }
    // Indices kept from before the deletions could now name other records.
    m_window.Selection().clear();
    if (m_window.ViewMode() == kViewFree)
        m_window.UpdateVisibleItems();
    m_window.update();
    m_window.UpdateScrollBar();
}

// ---------------------------------------------------------------------------------------
// Copying and moving into a folder

FolderTransferCommands::FolderTransferCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void FolderTransferCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdCopyMoveMode, [this] { OnCopyMoveMode(); });
    // Outside the free view every drag of items goes to a folder.
    commands.OnUpdate(kCmdCopyMoveMode, [this](CommandUi& ui) {
        const bool free = m_window.ViewMode() == kViewFree;
        ui.SetCheck(free ? m_window.CopyMoveMode() : true);
        ui.Enable(free);
    });
    m_window.Actions().transferToFolder = [this](const std::string& folder, bool copy) {
        if (copy)
            CopySelectionToFolder(folder);
        else
            MoveSelectionToFolder(folder);
    };
}

void FolderTransferCommands::OnCopyMoveMode()
{
    if (m_window.CopyMoveMode()) {
        m_window.SetCopyMoveMode(false);
        return;
    }
    // Toggled only when the pane is closed, as a toggle would otherwise close it: a pane mode of 2
    // has the bit clear and is toggled, 3 is left alone.
    if (!(m_window.Settings().m_PaneMode & kFolderPaneBit))
        m_window.OnToggleFolderPane();
    m_window.SetCopyMoveMode(true);
    m_window.ApplyPaneMargins();
    m_window.update();
}

namespace {

// The user answers the overwrite question once a run; the answer holds for every later item.
class OverwriteAnswer {
public:
    explicit OverwriteAnswer(int question) : m_question(question) {}
    // The question appears only when the first existing target is met, so a run without conflicts
    // asks nothing.
    bool Granted()
    {
        if (m_answer < 0)
            m_answer = Prompter().AskYesNo(UiString(m_question)) ? 1 : 0;
        return m_answer == 1;
    }

private:
    int m_question;
    int m_answer = -1;  // not asked yet
};

// Done counts the item and records its target, Failed counts an error, and Skipped counts as
// neither.
enum class ItemOutcome { Done, Skipped, Failed };

// What sets a copy and a move apart: their texts, and the work on one item once its
// target is known to be free of the run's own earlier targets.
struct TransferKind {
    bool move;
    int progress, askOverwrite, stopping, stopped, errors;
    std::function<ItemOutcome(int index, const std::string& source, const std::string& target,
                              OverwriteAnswer& overwrite)>
        transferItem;
};

struct TransferTally {
    int done = 0;
    int errors = 0;
    bool stopped = false;
    // These targets are counted in errors as well.
    std::string tooLong;  // the targets too long for the library, one a line
};

// Walks the selection once for either kind of transfer. Each item is checked for a stop request,
// for having a file, and for its target, before the kind's own function touches the disk. Changes
// to the library as a whole are left to the caller.
TransferTally TransferSelection(PictureWnd& window, PictureDb& db, const std::string& destination,
                                const TransferKind& kind)
{
    TransferTally tally;
    OverwriteAnswer overwrite(kind.askOverwrite);
    TransferRun run(destination, db.LibraryFolder());
    // A copy, because messages handled during the run could change the window's own selection.
    const std::vector<int> selection = window.Selection();
    BusyState busy;
    for (size_t i = 0; i < selection.size(); ++i) {
        // The keys pressed while the previous item was worked on decide before this one.
        if (i > 0)
            PumpMessages();
        if (AbortRequested()) {
            tally.stopped = true;
            break;
        }
        const int index = selection[i];
        PictureRecord record;
        std::string path;
        // Items without a file to transfer are passed over and not counted as errors.
        if (!db.GetRecord(index, record) || record.entry.kind == kKindFusen || !db.GetPath(index, path) ||
            path.empty())
            continue;
        const std::string source = db.LibraryFolder() + path;
        // For the fourth of 8 items this shows 4, 8 and 37.5 percent: the share finished before
        // this item.
        window.SetStatusText(Format(UiString(kind.progress), int(i + 1), int(selection.size()),
                                    double(i) * 100.0 / double(selection.size()), tally.errors, source.c_str()));
        std::string target;
        const TransferRun::Step step = run.Check(source, &target, kind.move);
        // SameFile catches a target that is the source under another spelling. Without it, a move
        // would remove the target to make room and so lose the source.
        if (step == TransferRun::Step::SameFolder || SameFile(source, target))
            continue;
        if (step == TransferRun::Step::TooLong)
            tally.tooLong += ShownPath(target) + "\n";
        // Too long a path, like every other refusal by Check, is one error, and the run goes on
        // with the next item.
        if (step != TransferRun::Step::Go) {
            ++tally.errors;
            continue;
        }
        switch (kind.transferItem(index, source, target, overwrite)) {
        case ItemOutcome::Done:
            ++tally.done;
            // Only a finished target is noted, so that Check can hold later items of this run
            // against it.
            run.Written(target);
            break;
        case ItemOutcome::Failed:
            ++tally.errors;
            break;
        case ItemOutcome::Skipped:
            break;
        }
    }
    return tally;
}

void ReportTransferEnd(PictureWnd& window, const TransferTally& tally, const TransferKind& kind)
{
    if (tally.stopped) {
        window.SetStatusText(UiString(kind.stopping));
        // The stopping text stands for one second, with the thread asleep, before the box opens.
        QThread::msleep(1000);
        Show(UiString(kind.stopped));
    }
    if (!tally.tooLong.empty())
        Show(Text(kStrPathTooLong) + tally.tooLong);
    if (tally.errors != 0)
        Show(Format(UiString(kind.errors), tally.errors));
}

ItemOutcome CopyItem(const std::string& source, const std::string& target, OverwriteAnswer& overwrite)
{
    // Looked up once, so the question and the way of copying rest on the same answer. An existing
    // target needs CopyReplacing, since QFile::copy refuses to overwrite.
    const bool exists = Exists(target);
    if (exists && !overwrite.Granted())
        return ItemOutcome::Skipped;
    if (!(exists ? CopyReplacing(source, target) : QFile::copy(NativePath(source), NativePath(target))))
        return ItemOutcome::Failed;
    return ItemOutcome::Done;
}

// An item whose target holds another item's file replaces it: that item's record is
// added to `replaced`, for the caller to delete once the run is over.
ItemOutcome MoveItem(PictureDb& db, int index, const std::string& source, const std::string& target,
                     OverwriteAnswer& overwrite, std::vector<int>& replaced)
{
    std::string relative = target;
    // Tested before any file is touched: a target that cannot be written as a library path could
    // not be stored in the record.
    if (!db.MakeFavoritesRelative(relative))
        return ItemOutcome::Failed;
    if (Exists(target)) {
        if (!overwrite.Granted())
            return ItemOutcome::Skipped;
        // QFile::rename does not overwrite, so the old file has to go first; a folder or a link in
        // its place is never removed. This case has its own message and is not added to the
        // errors.
        if (!IsRegularFile(target) || !QFile::remove(NativePath(target))) {
            Show(UiString(kUiMoveDeleteFailed));
            return ItemOutcome::Skipped;
        }
        // Records are matched by path without regard to case. They are only collected, because
        // deleting one now could shift the indices the run still uses.
        for (int other = 0; other < db.Count(); ++other)
            if (other != index && SjisCompareNoCase(db.Record(other).path, relative) == 0)
                replaced.push_back(other);
    }
    if (!QFile::rename(NativePath(source), NativePath(target)))
        return ItemOutcome::Failed;
    // The record keeps its index and its other data; only its path follows the file.
    db.SetPath(index, relative);
    return ItemOutcome::Done;
}

}  // namespace

// Returns false only when the library may not be changed. A run that was stopped or had errors
// still returns true, with the details in the messages and the summary.
bool FolderTransferCommands::CopySelectionToFolder(const std::string& destination)
{
    if (!m_window.MayChangeLibrary())
        return false;
    WaitCursor wait;
    std::vector<std::string> newFiles;
    const TransferKind copy{false, kUiCopyProgress, kUiCopyAskOverwrite, kUiCopyStopping, kUiCopyStopped, kUiCopyErrors,
                            [&newFiles](int, const std::string& source, const std::string& target,
                                        OverwriteAnswer& overwrite) {
                                const ItemOutcome outcome = CopyItem(source, target, overwrite);
                                // Only finished copies are imported, so skipped and failed ones
                                // add nothing to the library.
                                if (outcome == ItemOutcome::Done)
                                    newFiles.push_back(target);
                                return outcome;
                            }};
    const TransferTally tally = TransferSelection(m_window, m_db, destination, copy);
    ReportTransferEnd(m_window, tally, copy);
    // Set after the report, so the counts replace the stopping text in the status line.
    m_window.SetStatusText(Format(UiString(kUiCopySummary), tally.done, tally.errors));
    if (!newFiles.empty()) {
        m_window.ImportFileList(newFiles, false);
        m_db.SetDirty();
        m_window.ReloadView(true);
    }
    return true;
}

// Moved items keep their records, so nothing is imported here; the run's one effect on other
// records is to delete those whose files it replaced. The return value follows the same rule as
// for a copy.
bool FolderTransferCommands::MoveSelectionToFolder(const std::string& destination)
{
    if (!m_window.MayChangeLibrary())
        return false;
    WaitCursor wait;
    std::vector<int> replaced;  // records whose files the run replaced
    const TransferKind move{true, kUiMoveProgress, kUiMoveAskOverwrite, kUiMoveStopping, kUiMoveStopped, kUiMoveErrors,
                            [this, &replaced](int index, const std::string& source, const std::string& target,
                                              OverwriteAnswer& overwrite) {
                                return MoveItem(m_db, index, source, target, overwrite, replaced);
                            }};
    const TransferTally tally = TransferSelection(m_window, m_db, destination, move);
    // The progress line ends with the move; a stop says so in its own words.
    m_window.SetStatusText(std::string());
    ReportTransferEnd(m_window, tally, move);
    if (!replaced.empty()) {
        // The run has ended, so the indices it worked with are no longer needed and the records
        // can go.
        for (int index : DeletionOrder(replaced))
            m_db.DeleteRecord(index);
        m_window.Selection().clear();
    }
    // A run that moved and replaced nothing leaves the library unmarked and the view as it was.
    if (tally.done != 0 || !replaced.empty()) {
        m_db.SetDirty();
        m_window.ReloadView(true);
    }
    return true;
}
