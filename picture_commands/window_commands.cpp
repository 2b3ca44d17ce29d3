/*
 * Runs five menu commands that Register ties to their methods. Preferences and item properties are
 * edited on copies, in the dialog's values and in a record read from the library, and are written
 * back only after OK. The export asks its question in one method and copies in another, each
 * getting the target from userFavorites. The help commands hand a file to the desktop and a page
 * to the web window.
 */
#include "picture_commands/window_commands.h"

#include "common/csv.h"
#include "common/frame_panes.h"
#include "common/ui_strings.h"
#include "common/url_shortcut.h"
#include "picture_commands/export_plan.h"
#include "picture_commands/shell_open.h"
#include "picture_commands/window_dlgs.h"
#include "picture_view/picture_wnd.h"
#include "platform/native_path.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kUiItemInfo = 62032;
constexpr int kUiAskExport = 62291;
constexpr int kUiExportOntoItself = 63341;
constexpr int kUiExportFailures = 63342;

constexpr char kDistributionPage[] = "https://lorix.example.org/";
constexpr char kDistributionPageEn[] = "https://lorix.example.org/en/";

std::string DefaultUserFavorites()
{
    const QString folder = QDir::home().filePath(QStringLiteral("Favorites"));
    return QFileInfo(folder).isDir() ? folder.toStdString() : std::string();
}

// Cuts blanks from both ends and keeps those inside: in "  a b\r\n" the first character kept is at
// 2 and the last at 4, so substr(2, 3) gives "a b".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has to leave here, since substr throws when told to start at
    // npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ItemInfo(const PictureRecord& record)
{
    std::tm local{};
    const std::time_t time = record.entry.time;
    // These values stand when the time is negative or cannot be converted. Otherwise tm counts
    // years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    if (time >= 0 && localtime_r(&time, &local)) {
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
    const std::string shownPath = ShownPath(record.path.View());
    const int size = std::snprintf(nullptr, 0, UiString(kUiItemInfo).c_str(), shownPath.c_str(),
                                   int(record.entry.openCount), year, month, day, hour, minute, second);
    // The measured length leaves out the closing null, for which a string keeps room past its
    // size; hence size() + 1 below. Both calls must pass the same arguments, or the length no
    // longer fits.
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, UiString(kUiItemInfo).c_str(), shownPath.c_str(),
                  int(record.entry.openCount), year, month, day, hour, minute, second);
    return text;
}

}  // namespace

// The function is stored, not its result, so a Favorites folder made while the program runs is
// found at the next export.
WindowCommands::WindowCommands(PictureWnd& window, PictureDb& db)
    : userFavorites(DefaultUserFavorites), m_window(window), m_db(db)
{
}

void WindowCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    m_window.BindProgramFolderChange(kCmdPreferences, [this] { OnPreferences(); });
    // EditUrlProperties asks MayChangeLibrary itself, after OK, so the properties can still be
    // read when changes are refused.
    commands.On(kCmdProperties, [this] { EditUrlProperties(); });
    commands.On(kCmdExportToFavorites, [this] { OnExportToIeFavorites(); });
    commands.On(kCmdReadMe, [this] { OnOpenReadMe(); });
    commands.On(kCmdDistributionPage, [this] { OnOpenDistributionPage(); });
}

void WindowCommands::OnPreferences()
{
    PrefsDlg dialog(&m_window);
    WebPane* web = m_window.WebWindow();
    WebPrefs webPrefs;
    // False also when the web window does not give its settings; both copies then get null and
    // nothing is sent back to it.
    const bool hasWeb = web && web->GetPrefs(&webPrefs);
    ProgramSettings& settings = m_window.Settings();
    CopyPrefsIn(settings, hasWeb ? &webPrefs : nullptr, dialog.Values);
    dialog.CheckCaptureSize = hasWeb;
    if (dialog.RunModal() == kIdOk) {
        CopyPrefsBack(dialog.Values, settings, hasWeb ? &webPrefs : nullptr);
        if (hasWeb)
            web->SetPrefs(webPrefs);
        // Clamp has to come between the copy and the save, because the copy takes numbers as
        // typed: an unreadable cache count arrives as 0.
        settings.Clamp();
        m_window.SaveSettings();
    }
    if (m_window.ViewMode() == kViewFree)
        m_window.UpdateVisibleItems();
    m_window.update();
}

void WindowCommands::EditUrlProperties()
{
    const int index = m_window.CurrentItem();
    PictureRecord record;
    if (index < 0 || !m_db.GetRecord(index, record))
        return;
    const std::string path = m_window.FavoritesFolder() + record.path;
    UrlPropertiesDlg dialog(&m_window);
    dialog.Title = record.title;
    for (std::string_view keyword : record.keywords)
        (dialog.Keywords += keyword) += " ";
    ReadUrlShortcut(path, &dialog.Url);
    dialog.Info = ItemInfo(record);
    if (dialog.RunModal() != kIdOk || !m_window.MayChangeLibrary())
        return;
    record.title = dialog.Title;
    // Spaces separate keywords, so one typed with a space inside comes back as two. Until
    // SetRecord the edits live only in the local record, and a shortcut that cannot be updated
    // drops them all.
    record.keywords = SplitString(Trimmed(dialog.Keywords), " ");
    // An empty URL box leaves the file's address alone rather than blanking it.
    if (!UpdateUrlShortcut(Trimmed(dialog.Url), path))
        return;
    m_db.SetRecord(index, record);
    // Capture is switched on for this one import; without the second call it would stay on after
    // the command.
    m_window.SetWebCapture(true);
    m_window.ImportFileList({path}, true);
    m_window.SetWebCapture(false);
    m_db.SetDirty();
    m_window.RefreshItemTitle();
    m_window.update();
}

// The question names the folder the shortcuts would land in, as this system writes it.
void WindowCommands::OnExportToIeFavorites()
{
    const std::string target = userFavorites ? userFavorites() : std::string();
    const QString shown = target.empty() ? QDir::home().filePath(QStringLiteral("Favorites")) : QString::fromStdString(target);
    const std::string question = FormatWithText(UiString(kUiAskExport), ToCp932(shown));
    if (Prompter().MessageBox(question, PromptButtons::kYesNo, PromptIcon::kQuestion) == kIdYes)
        ExportToIeFavorites();
}

// True means the copy was run, even if some files failed; false means there was no target folder
// or the copy was refused.
bool WindowCommands::ExportToIeFavorites()
{
    WaitCursor wait;
    const std::string target = userFavorites ? userFavorites() : std::string();
    if (target.empty())
        return false;
    const QString source = NativePath(m_window.FavoritesFolder());
    const ExportOutcome outcome = CopyFolderInto(source, QString::fromStdString(target));
    if (outcome.refused) {
        Prompter().Warning(UiString(kUiExportOntoItself));
        return false;
    }
    if (outcome.failed > 0)
        Prompter().Warning(UiString(kUiExportFailures) + std::to_string(outcome.failed));
    return true;
}

// From the program folder, whatever folder the program was started in. A missing file,
// or one no application opens, is said, not left to a desktop that may show nothing.
void WindowCommands::OnOpenReadMe()
{
    const std::string file = ProgramDir() + (m_window.IsEnglishUi() ? "ReadMe_en.txt" : "ReadMe.txt");
    if (!QFileInfo(NativePath(file)).isFile()) {
        Prompter().Warning(CurrentResources().String(kReadMeMissingString) + ToCp932(NativePath(file)));
        return;
    }
    // The result can be dropped, as ShellOpenFile tells the user of a failure itself.
    ShellOpenFile(file);
}

void WindowCommands::OnOpenDistributionPage()
{
    if (WebPane* web = m_window.WebWindow())
        web->OpenURL(m_window.IsEnglishUi() ? kDistributionPageEn : kDistributionPage, true, true);
}
