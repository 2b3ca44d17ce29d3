/*
 * Connects the window's maintenance commands to the library: the handlers prepare the window, then
 * run a modal dialog or work through the selection themselves, and normally end with a repaint.
 * The survey leaves its groups in the library and saves them to a list file, which a later call
 * can read back instead of surveying again; both ways meet in the same view switch. The window,
 * library and selection are held by reference, so they must outlive this object and the handlers
 * it binds.
 */
#include "picture_commands/maintenance_commands.h"

#include "common/ui_strings.h"
#include "library/maintenance_tools.h"
#include "library/similar_survey.h"
#include "picture_commands/maintenance_dlgs.h"
#include "picture_commands/selection_commands.h"
#include "picture_view/picture_wnd.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

namespace {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

MaintenanceCommands::MaintenanceCommands(PictureWnd& window, PictureDb& db, SelectionCommands& selection)
    : m_window(window), m_db(db), m_selection(selection)
{
}

void MaintenanceCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdSimilarSurvey, [this] { OnSimilarSurveyTool(); });
    m_window.BindLibraryChange(kCmdCompaction, [this] { OnCompactionTool(); });
    m_window.BindLibraryChange(kCmdKeywordDelete, [this] { OnKeywordDeleteTool(); });
    m_window.BindLibraryChange(kCmdKeywordReplace, [this] { OnKeywordReplaceTool(); });
    // Read only, nothing of the run can be flushed: not the library, nor the settings
    // or the web window's files kept in the same folder.
    m_window.BindLibraryChange(kCmdManualFlush, [this] { OnManualFlush(); });
    // These three work without a selection, while the two keyword tools below act on the selected
    // items and are greyed when there are none.
    for (int id : {kCmdSimilarSurvey, kCmdCompaction, kCmdManualFlush})
        commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(); });
    for (int id : {kCmdKeywordDelete, kCmdKeywordReplace})
        commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(!m_window.Selection().empty()); });
}

// The groups are shown by their keys as they stand: the colour pass of the view
// command would replace them.
void MaintenanceCommands::ShowSurveyResult()
{
    m_window.ResetStartIndex();
    m_selection.ClearSelection();
    m_window.SetViewMode(kViewColorSimilar);
    m_window.RelayoutPanes();
}

void MaintenanceCommands::ShowPreviousSurvey()
{
    WaitCursor wait;
    std::string header;
    // The header reaches the status line only when the list could be read; the similar view is
    // shown either way.
    if (ReadDupList(m_db, kDupListFileName, &header))
        m_window.SetStatusText(std::string(kDupListFileName) + ":" + header);
    ShowSurveyResult();
    m_window.update();
}

void MaintenanceCommands::OnSimilarSurveyTool()
{
    m_window.SetPreciseSearch(false);
    if (m_db.Count() == 0)
        return;
    // The question comes up only when an earlier list exists, and any answer but OK shows that
    // list and skips the survey.
    if (QFileInfo::exists(NativePath(kDupListFileName)) && !AskRunSurveyAgain()) {
        ShowPreviousSurvey();
        return;
    }
    m_window.SetBusy(true);
    m_window.update();
    WaitCursor wait;
    m_db.FlushDb();
    m_db.UpdateColorDistances(&m_window.View().SimilarityReference, m_window.HistogramProgress(),
                                   kDistanceHueWeighted, false);
    m_window.SetStatusText(UiString(62185));
    QElapsedTimer clock;
    clock.start();
    SimilarSurveyDlg dialog(nullptr, &m_db, m_window.Selection());
    const int result = dialog.RunModal();
    m_window.SetBusy(false);
    if (result == kIdOk) {
        ShowSurveyResult();
        // A list that cannot be written costs only the later look at this result.
        WriteDupList(m_db, kDupListFileName, LocalNow());
        // The clock started before the dialog was built and is read after the list is written, so
        // both count; 2500 ms give 2.5 seconds.
        m_window.SetSurveySeconds(double(clock.elapsed()) / 1000.0);
        m_window.SetStatusText(FormatUiString(62186, m_window.SurveySeconds()));
    } else {
        // A stopped survey and one that found no groups both end here, and neither writes a list.
        m_window.SetStatusText(UiString(62187));
        m_window.ReloadView(true);
    }
    m_window.update();
}

void MaintenanceCommands::OnCompactionTool()
{
    // The selection holds record indices, which dropping records can make wrong, so it is emptied
    // before the tool runs.
    m_selection.ClearSelection();
    m_window.SetBusy(true);
    m_window.repaint();
    CompactionDlg dialog;
    dialog.Db = &m_db;
    dialog.RunModal();
    m_window.SetBusy(false);
    m_window.ReloadView(true);
    if (m_window.ViewMode() == kViewFree)
        m_window.UpdateVisibleItems();
    m_window.update();
}

// Every kind of item loses its keywords, sticky notes too; the next flush stores it.
void MaintenanceCommands::OnKeywordDeleteTool()
{
    if (Prompter().MessageBox(UiString(62062), PromptButtons::kYesNo, PromptIcon::kQuestion) != kIdYes)
        return;
    BusyState busy;
    // A copy, because messages pumped inside the loop can change the window's own selection.
    const std::vector<int> selection = m_window.Selection();
    const int n = int(selection.size());
    for (int i = 1; i <= n; ++i) {
        // Counting from 1 lets the last item show 100 percent; the first of 4 shows 25.
        m_window.SetStatusText(FormatUiString(62063, i, n, i * 100.0 / n));
        PictureRecord record;
        if (m_db.GetRecord(selection[size_t(i - 1)], record)) {
            record.keywords.clear();
            m_db.SetRecord(selection[size_t(i - 1)], record);
        }
        PumpMessages();
        // Asked after the record is set, so stopping keeps the items already cleared and leaves
        // the rest as they were.
        if (AbortRequested())
            break;
    }
    m_window.SetStatusText(UiString(62064));
    m_window.update();
}

void MaintenanceCommands::OnKeywordReplaceTool()
{
    KeywordReplaceDlg dialog;
    dialog.Db = &m_db;
    dialog.Indices = m_window.Selection();
    dialog.RunModal();
    m_window.update();
}

void MaintenanceCommands::OnManualFlush()
{
    WaitCursor wait;
    m_db.FlushDb();
    m_window.SaveSettings();
    if (WebPane* web = m_window.WebWindow())
        web->FlushWebData();
    m_window.update();
}
