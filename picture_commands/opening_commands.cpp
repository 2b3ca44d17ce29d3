// Opening items: an Internet shortcut opens its page in the web window, any other
// file goes to the application its type is associated with or to the one the user
// chose; the selected files can also be dragged out to other programs.
#include "app/globals.h"
#include "app/hover_preview.h"
#include "app/sjis_text.h"
#include "app/ui_strings.h"
#include "app/url_shortcut.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/prompter.h"

#include <QDesktopServices>
#include <QDrag>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int kCmdOpen = 32945;
constexpr int kCmdOpenWithAssociatedApp = 32946;
constexpr int kCmdOpenWithChosenApp = 32947;
constexpr int kCmdOpenInNewTab = 33075;
constexpr int kCmdOpenFolderUrls = 33076;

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

QUrl FileUrl(const std::string& file)
{
    return QUrl::fromLocalFile(QFileInfo(NativePath(file)).absoluteFilePath());
}

// Opens the selection one tab after another. The selection is copied first: a page
// that starts loading may select its own item in the library meanwhile. False when the
// user stopped at a question.
bool OpenEachInTab(PictureWnd& window, bool homeTabFirst, bool* lastResult)
{
    const std::vector<int> items = window.Selection;
    const int count = int(items.size());
    if (count >= kTabsPerQuestion && !Prompter().AskYesNo(Format(UiString(62287), count)))
        return false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % kTabsPerQuestion == 0 && !Prompter().AskYesNo(Format(UiString(62288), count - i)))
            return false;
        if (homeTabFirst)
            window.WebWindow()->NewHomeTab();
        *lastResult = window.OpenPicture(items[size_t(i)], true);
    }
    return true;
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

bool PictureWnd::OpenPicture(int index, bool activate)
{
    std::string path;
    if (!Db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = Db.LibraryFolder() + path;
    std::string url;
    if (!IsUrlShortcut(path) || !m_webWindow || !ReadUrlShortcut(file, &url)) {
        QDesktopServices::openUrl(FileUrl(file));
        return true;
    }
    // A script runs on the page in front; in a new blank tab it would do nothing.
    const bool script = url.starts_with("javascript");
    m_webWindow->OpenURL(url, !script && m_webWindow->WantNewTab(m_webWindow->OpensPicturesInNewTab()), activate);
    UpdateBarStates();
    if (!UseOpenGL && m_webWindow->HoverPreviewOn() && m_webWindow->Preview()) {
        std::string title;
        std::string itemUrl;
        Db.GetTitle(index, title);
        Db.GetUrl(index, itemUrl);
        m_webWindow->Preview()->HideIfShowing(title + " - " + itemUrl);
    }
    // The views grouped by open count sort at the next paint; the count itself is
    // counted where the page reports back.
    if (ListGroupedBy(kSeparatorOpenCount))
        Db.SetDirty();
    update();
    return true;
}

bool PictureWnd::OpenSelection(int index)
{
    if (Selection.size() < 2)
        return OpenPicture(index, true);
    if (!m_webWindow)
        return false;
    // Without the new-tab setting every item would replace the last one's page.
    bool result = true;
    if (!OpenEachInTab(*this, !m_webWindow->OpensPicturesInNewTab(), &result))
        return false;
    return result;
}

void PictureWnd::OpenSelected()
{
    PictureRecord record;
    if (!Db.GetRecord(CurrentItem, record))
        return;
    // A sticky note opens in its editor; a picture is only shown.
    if (record.entry.kind == kKindFusen)
        EditFusen(CurrentItem);
    else if (record.entry.kind == kKindFile)
        OpenSelection(CurrentItem);
}

bool PictureWnd::OpenWithAssociatedApp(int index)
{
    std::string path;
    if (!Db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = Db.LibraryFolder() + path;
    if (!QFileInfo::exists(NativePath(file))) {
        Prompter().Error(Format(UiString(62154), file.c_str()));
        return false;
    }
    // The desktop gives no reason for a failure; 0 stands for it in the message.
    if (!QDesktopServices::openUrl(FileUrl(file)))
        Prompter().MessageBox(Format(std::string("Shell execute error: %d"), 0), PromptButtons::kOk,
                              PromptIcon::kNone);
    return true;
}

bool PictureWnd::OpenWithChosenApp(int index, const std::string& application)
{
    std::string path;
    if (!Db.GetPath(index, path) || path.empty())
        return true;
    const std::string file = Db.LibraryFolder() + path;
    if (!QFileInfo::exists(NativePath(file))) {
        Prompter().Error(Format(UiString(62155), file.c_str()));
        return false;
    }
    if (!StartChosenApp(application, file)) {
        Prompter().MessageBox(Format(std::string("execute error: %d"), 0), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    return true;
}

void PictureWnd::OnOpenInNewTab()
{
    PictureRecord record;
    if (!Db.GetRecord(CurrentItem, record) || record.entry.kind != kKindFile)
        return;
    if (Selection.empty()) {
        OpenPicture(CurrentItem, true);
        return;
    }
    if (!m_webWindow)
        return;
    bool result = true;
    OpenEachInTab(*this, true, &result);
}

// The items that lie in the folder itself: not in a folder whose path merely ends the
// same way, not in its sub-folders, and never a sticky note.
void PictureWnd::OnOpenFolderUrls()
{
    const std::string folder = FolderPaneMenuPath;
    if (folder.empty())
        return;
    OpenFolderView(folder);
    std::string relative = folder;
    Selection.clear();
    if (Db.MakeFavoritesRelative(relative)) {
        for (int i = 0; i < Db.Count(); ++i) {
            std::string path;
            if (Db.Record(i).entry.kind == kKindFusen || !Db.GetPath(i, path))
                continue;
            const size_t folderLength = size_t(FindLastBackslash(path) + 1);
            if (folderLength == relative.size() && path.compare(0, folderLength, relative) == 0)
                Selection.push_back(i);
        }
    }
    if (Selection.empty())
        return;
    update();
    CurrentItem = Selection.front();
    OpenSelected();
}

bool PictureWnd::DragOutSelection(const QPoint&)
{
    if (Selection.empty()) {
        Prompter().MessageBox(UiString(62180), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    QList<QUrl> files;
    for (int index : Selection) {
        PictureRecord record;
        std::string path;
        if (Db.GetRecord(index, record) && record.entry.kind != kKindFusen && Db.GetPath(index, path) && !path.empty())
            files << FileUrl(Db.LibraryFolder() + path);
    }
    if (files.isEmpty()) {
        Prompter().MessageBox(UiString(62181), PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    SetStatusText(Format(UiString(62182), int(files.size())));
    // The window would otherwise take its own files back as an import.
    setAcceptDrops(false);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(files);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    SetStatusText(UiString(62183));
    setAcceptDrops(true);
    return true;
}

void PictureWnd::BindOpeningCommands()
{
    // The item menus set the current item before their command runs.
    const auto onCurrentItem = [this](void (PictureWnd::*handler)()) {
        return [this, handler] {
            if (CurrentItem >= 0)
                (this->*handler)();
        };
    };
    m_commands.On(kCmdOpen, onCurrentItem(&PictureWnd::OpenSelected));
    m_commands.On(kCmdOpenInNewTab, onCurrentItem(&PictureWnd::OnOpenInNewTab));
    m_commands.On(kCmdOpenWithAssociatedApp, [this] {
        if (CurrentItem >= 0)
            OpenWithAssociatedApp(CurrentItem);
    });
    m_commands.On(kCmdOpenWithChosenApp, [this] {
        if (CurrentItem < 0)
            return;
        if (m_settings.OtherApplication.empty())
            OpenWithAssociatedApp(CurrentItem);
        else
            OpenWithChosenApp(CurrentItem, m_settings.OtherApplication);
    });
    m_commands.On(kCmdOpenFolderUrls, [this] { OnOpenFolderUrls(); });
    // With the new-tab setting on, "open" already gives every item a tab of its own.
    m_commands.OnUpdate(kCmdOpenInNewTab,
                        [this](CommandUi& ui) { ui.Enable(!m_webWindow || !m_webWindow->OpensPicturesInNewTab()); });
}
