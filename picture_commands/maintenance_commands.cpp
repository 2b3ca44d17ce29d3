// The picture window's library maintenance: the similar-thumbnail survey with its
// duplicate list, the compaction tool, the keyword delete and replace tools and the
// manual flush.
#include "app/ui_strings.h"
#include "library/maintenance_tools.h"
#include "library/similar_survey.h"
#include "picture_commands/maintenance_dlgs.h"
#include "picture_view/picture_wnd.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kCmdSimilarSurvey = 32973;
constexpr int kCmdCompaction = 32773;
constexpr int kCmdKeywordDelete = 32934;
constexpr int kCmdKeywordReplace = 32930;
constexpr int kCmdManualFlush = 32933;

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The groups are shown by their keys as they stand: the colour pass of the view
// command would replace them.
void ShowSurveyResult(PictureWnd& window)
{
    window.Settings().PicStartIndex = 0;
    window.PicStartOffset = 0.0;
    window.ClearSelection();
    window.SetViewMode(kViewColorSimilar);
    window.RelayoutPanes();
}

void ShowPreviousSurvey(PictureWnd& window)
{
    WaitCursor wait;
    std::string header;
    if (ReadDupList(window.Db, kDupListFileName, &header))
        window.SetStatusText(std::string(kDupListFileName) + ":" + header);
    ShowSurveyResult(window);
    window.update();
}

void OnSimilarSurveyTool(PictureWnd& window)
{
    window.bPreciseSearch = false;
    if (window.Db.Count() == 0)
        return;
    if (QFileInfo::exists(NativePath(kDupListFileName)) && !AskRunSurveyAgain()) {
        ShowPreviousSurvey(window);
        return;
    }
    window.bBusy = true;
    window.update();
    WaitCursor wait;
    window.Db.FlushDb();
    window.Db.UpdateColorDistances(&window.View().SimilarityReference, window.HistogramProgress(),
                                   kDistanceHueWeighted, false);
    window.SetStatusText(UiString(62185));
    QElapsedTimer clock;
    clock.start();
    SimilarSurveyDlg dialog(nullptr, &window.Db, window.Selection);
    const int result = dialog.RunModal();
    window.bBusy = false;
    if (result == kIdOk) {
        ShowSurveyResult(window);
        // A list that cannot be written costs only the later look at this result.
        WriteDupList(window.Db, kDupListFileName, LocalNow());
        window.SurveySeconds = double(clock.elapsed()) / 1000.0;
        window.SetStatusText(FormatUiString(62186, window.SurveySeconds));
    } else {
        window.SetStatusText(UiString(62187));
        window.ReloadView(true);
    }
    window.update();
}

void OnCompactionTool(PictureWnd& window)
{
    window.ClearSelection();
    window.bBusy = true;
    window.repaint();
    CompactionDlg dialog;
    dialog.Db = &window.Db;
    dialog.RunModal();
    window.bBusy = false;
    window.ReloadView(true);
    if (window.ViewMode() == kViewFree)
        window.UpdateVisibleItems();
    window.update();
}

// Every kind of item loses its keywords, sticky notes too; the next flush stores it.
void OnKeywordDeleteTool(PictureWnd& window)
{
    if (Prompter().MessageBox(UiString(62062), PromptButtons::kYesNo, PromptIcon::kQuestion) != kIdYes)
        return;
    BusyState busy;
    const std::vector<int> selection = window.Selection;
    const int n = int(selection.size());
    for (int i = 1; i <= n; ++i) {
        window.SetStatusText(FormatUiString(62063, i, n, i * 100.0 / n));
        PictureRecord record;
        if (window.Db.GetRecord(selection[size_t(i - 1)], record)) {
            record.keywords.clear();
            window.Db.SetRecord(selection[size_t(i - 1)], record);
        }
        PumpMessages();
        if (AbortRequested())
            break;
    }
    window.SetStatusText(UiString(62064));
    window.update();
}

void OnKeywordReplaceTool(PictureWnd& window)
{
    KeywordReplaceDlg dialog;
    dialog.Db = &window.Db;
    dialog.Indices = window.Selection;
    dialog.RunModal();
    window.update();
}

void OnManualFlush(PictureWnd& window)
{
    WaitCursor wait;
    window.Db.FlushDb();
    window.SaveSettings();
    if (WebPane* web = window.WebWindow())
        web->FlushWebData();
    window.update();
}

}  // namespace

void PictureWnd::BindMaintenanceCommands()
{
    m_commands.On(kCmdSimilarSurvey, [this] { OnSimilarSurveyTool(*this); });
    m_commands.On(kCmdCompaction, [this] { OnCompactionTool(*this); });
    m_commands.On(kCmdKeywordDelete, [this] { OnKeywordDeleteTool(*this); });
    m_commands.On(kCmdKeywordReplace, [this] { OnKeywordReplaceTool(*this); });
    m_commands.On(kCmdManualFlush, [this] { OnManualFlush(*this); });
    for (int id : {kCmdSimilarSurvey, kCmdCompaction, kCmdManualFlush})
        m_commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(); });
    for (int id : {kCmdKeywordDelete, kCmdKeywordReplace})
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(!Selection.empty()); });
}
