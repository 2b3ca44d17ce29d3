/*
 * Binds three commands to the web window and provides the two dialogs they open and the deletion
 * of cached visit data. The new-tab settings travel as an array of eight flags: copied out of the
 * settings, shown as checks, read back on OK and stored again, so one fixed order ties these steps
 * together. Deletion is reached from its command, after a yes, and from the closing window,
 * without a question; both go through DeleteHistoryCaches.
 */
#include "browser_tools/history_tools.h"

#include "common/read_only_run.h"
#include "common/ui_strings.h"
#include "browser/web_dlg.h"
#include "browser/web_dlg_settings.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/trash.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>

namespace {

// The two halves of the deletion question; the paths of both caches go between them.
constexpr int kDeleteHistoryQuestion = 62030;
constexpr int kDeleteHistoryQuestionEnd = 62031;

// Position i here is position i in flags, FlagsOf and StoreFlags. A check moved in one must move
// in all of them, or its value lands in another setting.
constexpr int kChecks[8] = {kTabAddressActiveCheck, kTabAddressNewCheck, kTabFavoritesActiveCheck,
                            kTabFavoritesNewCheck,  kTabSearchActiveCheck, kTabSearchNewCheck,
                            kTabQuickLinkActiveCheck, kTabQuickLinkNewCheck};

// Takes the *.dat files directly in the folder and leaves subfolders alone. The list is complete
// before the first move, so the loop is not disturbed by files going away; an absent folder gives
// an empty list.
void TrashCacheFiles(const std::string& folder)
{
    QDir dir(NativePath(folder));
    for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QString path = dir.filePath(name);
        MoveToTrash(path);
    }
}

}  // namespace

void DeleteHistoryCaches(const std::string& programDir)
{
    // Qt stacks override cursors: a return added before the restore would leave the wait cursor
    // on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TrashCacheFiles(programDir + "GraphCache\\");
    TrashCacheFiles(programDir + "TextCache\\");
    QApplication::restoreOverrideCursor();
}

TabSettingsDlg::TabSettingsDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kTabSettingsDialog), parent) {}

// After a cancel, flags still holds what the caller put in. A control that is absent or not a
// button is passed over, and its flag keeps its value.
int TabSettingsDlg::RunModal()
{
    for (int i = 0; i < 8; ++i) {
        if (auto* check = qobject_cast<QAbstractButton*>(Control(kChecks[i])))
            check->setChecked(flags[size_t(i)] != 0);
    }
    const int result = TemplateDialog::RunModal();
    if (result == kIdOk) {
        for (int i = 0; i < 8; ++i) {
            if (auto* check = qobject_cast<QAbstractButton*>(Control(kChecks[i])))
                flags[size_t(i)] = check->isChecked() ? 1 : 0;
        }
    }
    return result;
}

std::array<int, 8> TabSettingsDlg::FlagsOf(const WebDlgSettings& s)
{
    return {s.m_TC_AB_ACTIVE, s.m_TC_AB_NEW, s.m_TC_FV_ACTIVE, s.m_TC_FV_NEW,
            s.m_TC_QB_ACTIVE, s.m_TC_QB_NEW, s.m_TC_QL_ACTIVE, s.m_TC_QL_NEW};
}

void TabSettingsDlg::StoreFlags(const std::array<int, 8>& f, WebDlgSettings& s)
{
    s.m_TC_AB_ACTIVE = f[0];
    s.m_TC_AB_NEW = f[1];
    s.m_TC_FV_ACTIVE = f[2];
    s.m_TC_FV_NEW = f[3];
    s.m_TC_QB_ACTIVE = f[4];
    s.m_TC_QB_NEW = f[5];
    s.m_TC_QL_ACTIVE = f[6];
    s.m_TC_QL_NEW = f[7];
}

FaviconViewerDlg::FaviconViewerDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kFaviconViewerDialog), parent)
{
    // The window has a sizing border.
    setMinimumSize(0, 0);
    // Qt's value for no upper limit; with the zero minimum the user can size the window freely.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

HistoryTools::HistoryTools(WebDlg& web) : QObject(&web), m_web(web)
{
    CommandTable& commands = m_web.ExtendCommands();
    commands.On(kCmdTabSettings, ProgramFolderChange([this] { OnTabSettings(); }));
    commands.On(kCmdDeleteHistory, ProgramFolderChange([this] { OnDeleteHistory(); }));
    commands.On(kCmdFaviconViewer, [this] { OnFaviconViewer(); });
    connect(&m_web, &WebDlg::WebWindowClosing, this, &HistoryTools::OnWindowClosing);
}

// The values reach the ini file with the next settings save.
void HistoryTools::OnTabSettings()
{
    TabSettingsDlg dialog;
    dialog.flags = TabSettingsDlg::FlagsOf(m_web.Settings());
    if (dialog.RunModal() == kIdOk)
        TabSettingsDlg::StoreFlags(dialog.flags, m_web.Settings());
}

void HistoryTools::OnDeleteHistory()
{
    // Read once, so the folders named in the question are the ones cleared.
    const std::string programDir = ProgramDir();
    const std::string question = UiString(kDeleteHistoryQuestion) + ShownPath(programDir + "GraphCache\\*.dat") + "," +
                                 ShownPath(programDir + "TextCache\\*.dat") + UiString(kDeleteHistoryQuestionEnd);
    if (Prompter().AskYesNo(question))
        DeleteHistoryCaches(programDir);
}

void HistoryTools::OnFaviconViewer()
{
    FaviconViewerDlg dialog;
    dialog.RunModal();
}

// Runs after the tabs' graphs were written, so none of their thumbnails stays either.
void HistoryTools::OnWindowClosing()
{
    if (m_web.Settings().m_COMBO_EXIT_WITH_DELETE_HIST == 1)
        DeleteHistoryCaches(ProgramDir());
}
