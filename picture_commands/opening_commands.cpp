#include "picture_commands/opening_commands.h"

#include "common/globals.h"
#include "common/hover_preview.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "common/url_shortcut.h"
#include "picture_commands/fusen_commands.h"
#include "picture_commands/shell_open.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "resources/command_ids.h"

#include <QDrag>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace {

// Opening many items asks first, and again after every so many tabs.
constexpr int kTabsPerQuestion = 30;

template <typename Value>
std::string Format(const std::string& format, Value value)
{
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

bool IsUrlShortcut(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && SjisCompareNoCase(std::string_view(path).substr(dot), ".url") == 0;
}

// The setting is a command line of its own: a program and the arguments the user gave
// it, quoted as a shell would, without a shell ever running it.
bool StartChosenApp(const std::string& application, const std::string& file)
{
    QStringList arguments = QProcess::splitCommand(FromCp932(application));
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    arguments << QFileInfo(NativePath(file)).absoluteFilePath();
    return QProcess::startDetached(program, arguments);
}

}  // namespace

OpeningCommands::OpeningCommands(PictureWnd& window, PictureDb& db, FusenCommands& fusen)
    : m_window(window), m_db(db), m_fusen(fusen)
{
}

void OpeningCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    // The item menus set the current item before their command runs.
    const auto onCurrentItem = [this](void (OpeningCommands::*handler)()) {
        return [this, handler] {
            if (m_window.CurrentItem() >= 0)
                (this->*handler)();
        };
    };
    commands.On(kCmdOpen, onCurrentItem(&OpeningCommands::OpenSelected));
    commands.On(kCmdOpenInNewTab, onCurrentItem(&OpeningCommands::OnOpenInNewTab));
    commands.On(kCmdOpenWithAssociatedApp, [this] {
        if (m_window.CurrentItem() >= 0)
            OpenWithAssociatedApp(m_window.CurrentItem());
    });
    commands.On(kCmdOpenWithChosenApp, [this] {
        const int current = m_window.CurrentItem();
        if (current < 0)
            return;
        const std::string& application = m_window.Settings().OtherApplication;
        if (application.empty())
            OpenWithAssociatedApp(current);
        else
            OpenWithChosenApp(current, application);
    });
    commands.On(kCmdOpenFolderUrls, [this] { OnOpenFolderUrls(); });
    // With the new-tab setting on, "open" already gives every item a tab of its own.
    commands.OnUpdate(kCmdOpenInNewTab, [this](CommandUi& ui) {
        WebPane* web = m_window.WebWindow();
        ui.Enable(!web || !web->OpensPicturesInNewTab());
    });
    PictureActions& actions = m_window.Actions();
    actions.openSelection = [this](int index) { return OpenSelection(index); };
    actions.openPicture = [this](int index, bool activate) { return OpenPicture(index, activate); };
    actions.openWithAssociatedApp = [this](int index) { return OpenWithAssociatedApp(index); };
    actions.dragOutSelection = [this](const QPoint& point) { return DragOutSelection(point); };
}

// Opens the selection one tab after another. The selection is copied first: a page
// that starts loading may select its own item in the library meanwhile. False when the
// user stopped at a question.
bool OpeningCommands::OpenEachInTab(bool homeTabFirst, bool* lastResult)
{
    const std::vector<int> items = m_window.Selection();
    const int count = int(items.size());
    if (count >= kTabsPerQuestion && !Prompter().AskYesNo(Format(UiString(62287), count)))
        return false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % kTabsPerQuestion == 0 && !Prompter().AskYesNo(Format(UiString(62288), count - i)))
            return false;
        if (homeTabFirst)
            m_window.WebWindow()->NewHomeTab();
        *lastResult = OpenPicture(items[size_t(i)], true);
    }
    return true;
}

bool OpeningCommands::OpenPicture(int index, bool activate)
{
    std::string path;
    if (!m_db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = m_db.LibraryFolder() + path;
    std::string url;
    WebPane* web = m_window.WebWindow();
    if (!IsUrlShortcut(path) || !web || !ReadUrlShortcut(file, &url)) {
        return OpenOnDesktopOrTell(file);
    }
    // A script runs on the page in front; in a new blank tab it would do nothing.
    const bool script = url.starts_with("javascript");
    web->OpenURL(url, !script && web->WantNewTab(web->OpensPicturesInNewTab()), activate);
    m_window.UpdateBarStates();
    if (!UseOpenGL && web->HoverPreviewOn() && web->Preview()) {
        std::string title;
        std::string itemUrl;
        m_db.GetTitle(index, title);
        m_db.GetUrl(index, itemUrl);
        web->Preview()->HideIfShowing(title + " - " + itemUrl);
    }
    // The views grouped by open count sort at the next paint; the count itself is
    // counted where the page reports back.
    if (m_window.ListGroupedBy(kSeparatorOpenCount))
        m_db.SetDirty();
    m_window.update();
    return true;
}

bool OpeningCommands::OpenSelection(int index)
{
    if (m_window.Selection().size() < 2)
        return OpenPicture(index, true);
    WebPane* web = m_window.WebWindow();
    if (!web)
        return false;
    // Without the new-tab setting every item would replace the last one's page.
    bool result = true;
    if (!OpenEachInTab(!web->OpensPicturesInNewTab(), &result))
        return false;
    return result;
}

void OpeningCommands::OpenSelected()
{
    PictureRecord record;
    if (!m_db.GetRecord(m_window.CurrentItem(), record))
        return;
    // A sticky note opens in its editor; a picture is only shown.
    if (record.entry.kind == kKindFusen)
        m_fusen.EditFusen(m_window.CurrentItem());
    else if (record.entry.kind == kKindFile)
        OpenSelection(m_window.CurrentItem());
}

bool OpeningCommands::OpenWithAssociatedApp(int index)
{
    std::string path;
    if (!m_db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = m_db.LibraryFolder() + path;
    if (!QFileInfo::exists(NativePath(file))) {
        Prompter().Error(Format(UiString(62154), ShownPath(file).c_str()));
        return false;
    }
    ShellOpenFile(file);
    return true;
}

bool OpeningCommands::OpenWithChosenApp(int index, const std::string& application)
{
    std::string path;
    if (!m_db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = m_db.LibraryFolder() + path;
    if (!QFileInfo::exists(NativePath(file))) {
        Prompter().Error(Format(UiString(62155), ShownPath(file).c_str()));
        return false;
    }
    if (!StartChosenApp(application, file)) {
        Prompter().MessageBox(Format(std::string("execute error: %d"), 0), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    return true;
}

void OpeningCommands::OnOpenInNewTab()
{
    PictureRecord record;
    if (!m_db.GetRecord(m_window.CurrentItem(), record) || record.entry.kind != kKindFile)
        return;
    if (m_window.Selection().empty()) {
        OpenPicture(m_window.CurrentItem(), true);
        return;
    }
    if (!m_window.WebWindow())
        return;
    bool result = true;
    OpenEachInTab(true, &result);
}

// The items that lie in the folder itself: not in a folder whose path merely ends the
// same way, not in its sub-folders, and never a sticky note.
void OpeningCommands::OnOpenFolderUrls()
{
    const std::string folder = m_window.FolderPaneMenuPath();
    if (folder.empty())
        return;
    m_window.OpenFolderView(folder);
    std::string relative = folder;
    m_window.Selection().clear();
    if (m_db.MakeFavoritesRelative(relative)) {
        for (int i = 0; i < m_db.Count(); ++i) {
            std::string path;
            if (m_db.Record(i).entry.kind == kKindFusen || !m_db.GetPath(i, path))
                continue;
            const size_t folderLength = size_t(FindLastBackslash(path) + 1);
            if (folderLength == relative.size() && path.compare(0, folderLength, relative) == 0)
                m_window.Selection().push_back(i);
        }
    }
    if (m_window.Selection().empty())
        return;
    m_window.update();
    m_window.SetCurrentItem(m_window.Selection().front());
    OpenSelected();
}

bool OpeningCommands::DragOutSelection(const QPoint&)
{
    if (m_window.Selection().empty()) {
        Prompter().MessageBox(UiString(62180), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    QList<QUrl> files;
    for (int index : m_window.Selection()) {
        PictureRecord record;
        std::string path;
        if (m_db.GetRecord(index, record) && record.entry.kind != kKindFusen && m_db.GetPath(index, path) &&
            !path.empty())
            files << LocalFileUrl(m_db.LibraryFolder() + path);
    }
    if (files.isEmpty()) {
        Prompter().MessageBox(UiString(62181), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    m_window.SetStatusText(Format(UiString(62182), int(files.size())));
    // The window would otherwise take its own files back as an import.
    m_window.setAcceptDrops(false);
    auto* drag = new QDrag(&m_window);
    auto* data = new QMimeData;
    data->setUrls(files);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    m_window.SetStatusText(UiString(62183));
    m_window.setAcceptDrops(true);
    return true;
}
