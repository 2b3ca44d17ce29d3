/*
 * Runs the long library jobs inside modal dialogs, on the same thread as the window. Each job
 * disables its buttons, works through the library and pumps messages from its loop or progress
 * callback, which keeps the dialog painted and, for the replace and the survey, lets the user
 * stop. Input fields travel through a save exchange before the work starts, and results go back
 * through the public fields, the library itself or the dialog's end code. The small helpers at the
 * top ignore a control that is absent or of another type, so the jobs need not check the template.
 */
#include "picture_commands/maintenance_dlgs.h"

#include "common/ui_strings.h"
#include "library/maintenance_tools.h"
#include "library/picture_db.h"
#include "library/similar_survey.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "platform/message_pump.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

namespace {

// Takes code page 932 text and converts it for Qt; the cast gives null for a missing control or
// one that is no label, and nothing happens then.
void SetLabel(QWidget* control, const std::string& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(FromCp932(text));
}

// The fraction is cut off, not rounded: 99.9 shows as 99, so the bar is full only at 100.
void SetBar(QWidget* control, double percent)
{
    if (auto* bar = qobject_cast<QProgressBar*>(control))
        bar->setValue(int(percent));
}

void SetBarRange(QWidget* control)
{
    if (auto* bar = qobject_cast<QProgressBar*>(control))
        bar->setRange(0, 100);
}

void Enable(const TemplateDialog& dialog, std::initializer_list<int> ids, bool enable)
{
    for (int id : ids) {
        if (QWidget* control = dialog.Control(id))
            control->setEnabled(enable);
    }
}

}  // namespace

// --- Compaction -------------------------------------------------------------------------

CompactionDlg::CompactionDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kCompactionDialog), parent)
{
    // The check boxes are loaded here, once. Values an opener puts into the two fields later are
    // not shown, and the run overwrites them with the state of the boxes.
    SetBarRange(Control(kCompactionProgress));
    DataExchange load(this, DataExchange::kLoad);
    load.Check(kCompactionDropVanished, DropVanished);
    load.Check(kCompactionRebuildColors, RebuildColors);
}

void CompactionDlg::OnButton(int id)
{
    if (id == kCompactionRunButton)
        OnRun();
    else
        TemplateDialog::OnButton(id);
}

// A damaged library keeps its files as they are unless copies were set aside, and never
// loses records for files that merely look vanished.
void CompactionDlg::OnRun()
{
    DataExchange save(this, DataExchange::kSave);
    save.Check(kCompactionDropVanished, DropVanished);
    save.Check(kCompactionRebuildColors, RebuildColors);
    // Messages are pumped during the run, so the buttons must be off or a second click could start
    // the tool inside itself.
    Enable(*this, {kCompactionRunButton, kIdCancel, kCompactionDropVanished, kCompactionRebuildColors}, false);
    if (!Db)
        return;
    BusyState busy;
    // A full disk fails each save of the tool: it is told once, when the tool is done
    // and knows what its saves came to.
    Db->HoldDiskFullMessage(true);
    ShowStatus(62194);
    ShowStatus(62195);
    Db->FlushDb();
    ShowStatus(62196);
    ShowStatus(62192);
    // A compaction the disk had no room for is told when the tool is done, above
    // whatever the later steps show.
    int64_t lackingRoom = 0;
    if (Db->MayCompact()) {
        // On a damaged library the user's wish to drop vanished records is overruled; the
        // compaction itself still goes ahead if it is allowed.
        const bool drop = DropVanished != 0 && !Db->IsDamaged();
        Db->Compaction(
            [this, drop, &lackingRoom](const CompactionProgress& progress) {
                if (!CompactionReportDue(progress))
                    return;
                const CompactionReport report = MakeCompactionReport(progress, drop);
                ShowDetail(report.text, report.percent);
                // Holds the figure of the last report that was due; it stays 0 when compaction is
                // not allowed or reports no lack, and the end of the run tests it for that.
                lackingRoom = progress.lackingRoom;
                PumpMessages();
            },
            drop);
    }
    if (RebuildColors) {
        ShowStatus(62197);
        Db->UpdateColorDistances(
            nullptr,
            [this](const ProgressInfo& progress) {
                // Without this an empty library would divide by zero; otherwise 50 of 200 pictures
                // give 25 percent.
                if (progress.total == 0)
                    return;
                const double percent = progress.done * 100.0 / progress.total;
                ShowDetail(FormatUiString(62193, progress.done, progress.total, percent), percent);
                PumpMessages();
            },
            kDistanceHueWeighted, true);
        ShowDetail(UiString(62198), 100.0);
    }
    ShowStatus(62199);
    Db->FlushDb();
    ShowStatus(62200);
    Db->FetchAllPaths(nullptr);
    ShowStatus(62201);
    Db->RemoveDuplicateNames();
    ShowStatus(62202);
    // Only this last flush decides how the run is reported, as it comes after the paths are
    // fetched and the duplicates removed; the results of the earlier flushes are not looked at.
    const bool saved = Db->FlushDb();
    Db->HoldDiskFullMessage(false);
    ShowStatus(62203);
    // The run button and the check boxes stay disabled, so another run needs a newly opened
    // dialog.
    Enable(*this, {kIdCancel}, true);
    if (lackingRoom > 0)
        ShowDetail(CompactionNoRoomText(lackingRoom, saved), 100.0);
    // The full disk's one message says what the tool left undone; a compaction the disk
    // had no room for, though the records were saved, is told on its own.
    if (!saved && Db->DiskWasFull())
        Db->TellDiskFull(lackingRoom > 0 ? " " + CompactionNoRoomText(lackingRoom, false) : std::string());
    else if (lackingRoom > 0 && saved)
        Prompter().Warning(CompactionNoRoomText(lackingRoom, true));
}

void CompactionDlg::ShowStatus(int uiString)
{
    SetLabel(Control(kCompactionStatus), UiString(uiString));
}

void CompactionDlg::ShowDetail(const std::string& text, double percent)
{
    SetBar(Control(kCompactionProgress), percent);
    SetLabel(Control(kCompactionDetail), text);
}

// --- Keyword replace ----------------------------------------------------------------------

KeywordReplaceDlg::KeywordReplaceDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kKeywordReplaceDialog), parent)
{
    SetBarRange(Control(kKeywordReplaceProgress));
}

void KeywordReplaceDlg::OnButton(int id)
{
    if (id == kKeywordReplaceButton)
        OnReplace();
    else if (id == kKeywordReplaceCloseButton)
        EndDialog(kIdOk);
    else
        TemplateDialog::OnButton(id);
}

// Sticky notes keep their keywords; Esc stops between items and the items done stay
// changed. Nothing is flushed here.
void KeywordReplaceDlg::OnReplace()
{
    WaitCursor wait;
    DataExchange save(this, DataExchange::kSave);
    save.Text(kKeywordReplaceTo, ReplaceWith);
    save.Text(kKeywordReplaceFrom, ReplaceWhat);
    ReplaceWith = TrimWhiteSpace(ReplaceWith);
    ReplaceWhat = TrimWhiteSpace(ReplaceWhat);
    // The trimmed texts are put back into the boxes, so the user sees exactly what is searched for
    // and inserted.
    DataExchange load(this, DataExchange::kLoad);
    load.Text(kKeywordReplaceTo, ReplaceWith);
    load.Text(kKeywordReplaceFrom, ReplaceWhat);
    // Only the text to find must not be empty; an empty replacement is accepted and passed on.
    if (ReplaceWhat.empty()) {
        Prompter().MessageBox(UiString(62238), PromptButtons::kOk, PromptIcon::kNone);
        return;
    }
    if (!Db) {
        Prompter().MessageBox(UiString(62239), PromptButtons::kOk, PromptIcon::kNone);
        return;
    }
    EnableControls(false);
    BusyState busy;
    int done = 0;
    int skipped = 0;
    const int n = int(Indices.size());
    int reached = 0;
    for (; reached < n; ++reached) {
        const int index = Indices[size_t(reached)];
        PictureRecord record;
        // An item that cannot be read counts as neither done nor skipped, though it still moves
        // the position on.
        if (!Db->GetRecord(index, record))
            continue;
        if (record.entry.kind == kKindFusen) {
            ++skipped;
        } else {
            std::vector<std::string> keywords = record.keywords.Words();
            // The record is written back only when a keyword changed; an item without a match
            // counts as skipped, like a sticky note.
            if (ReplaceInKeywords(keywords, ReplaceWhat, ReplaceWith)) {
                record.keywords = keywords;
                Db->SetRecord(index, record);
                ++done;
            } else {
                ++skipped;
            }
            // Uses the items finished before this one: the fourth of 4 shows 75, and the closing
            // line after the loop brings it to 100.
            const double percent = reached * 100.0 / n;
            ShowProgress(FormatUiString(62240, reached, n, percent, record.path.c_str(), done, 0, skipped), percent);
        }
        PumpMessages();
        if (AbortRequested())
            break;
    }
    // A stop leaves the loop before the position moves on, so stopping at the third of 4 items
    // shows 2 and 50 percent, although the third was handled. An empty list shows 0 and avoids the
    // division.
    const int shown = reached < n ? reached : n;
    const double percent = n == 0 ? 0.0 : shown * 100.0 / n;
    ShowProgress(FormatUiString(62241, shown, n, percent, done, 0, skipped), percent);
    EnableControls(true);
}

void KeywordReplaceDlg::EnableControls(bool enable)
{
    Enable(*this, {kKeywordReplaceButton, kKeywordReplaceCloseButton, kKeywordReplaceFrom, kKeywordReplaceTo}, enable);
}

void KeywordReplaceDlg::ShowProgress(const std::string& text, double percent)
{
    SetLabel(Control(kKeywordReplaceText), text);
    SetBar(Control(kKeywordReplaceProgress), percent);
}

// --- Similar-thumbnail survey -----------------------------------------------------------------

SimilarSurveyDlg::SimilarSurveyDlg(QWidget* parent, PictureDb* db, std::vector<int> indices)
    : TemplateDialog(DialogTemplateOf(kSimilarSurveyDialog), parent), m_db(db), m_indices(std::move(indices))
{
    SetBarRange(Control(kSimilarSurveyProgress));
    // The survey starts as soon as the dialog shows.
    QTimer::singleShot(0, this, &SimilarSurveyDlg::OnStart);
}

void SimilarSurveyDlg::OnButton(int id)
{
    if (id == kSimilarSurveyStartButton)
        OnStart();
    else if (id == kSimilarSurveyCloseButton)
        EndDialog(kIdCancel);
    else
        TemplateDialog::OnButton(id);
}

// Reached from the timer set in the constructor and from the start button. Once the survey has
// run, each way out ends the dialog, and only a positive group count ends it with OK.
void SimilarSurveyDlg::OnStart()
{
    if (!m_db)
        return;
    QElapsedTimer clock;
    clock.start();
    EnableButtons(false);
    ShowText(UiString(62220));
    ShowText(UiString(62221));
    BusyState busy;
    // The survey asks every few pictures; painting and pumping that often would cost
    // more than the survey itself on a big library, so the window is served about
    // thirty times a second, which keeps Esc as quick as before.
    QElapsedTimer sinceShown;
    // The first call passes because the timer is not yet valid, and the last because index + 1
    // equals count, so the bar reaches 100. Calls in between that come within 30 ms return at
    // once, without asking for a stop.
    const int groups = SurveySimilarThumbnails(*m_db, m_indices, [&](int index, int count) {
        if (sinceShown.isValid() && sinceShown.elapsed() < 30 && index + 1 < count)
            return true;
        sinceShown.start();
        const double percent = (index + 1) * 100.0 / count;
        ShowText(FormatUiString(62222, index, count, percent));
        SetBar(Control(kSimilarSurveyProgress), percent);
        PumpMessages();
        return !AbortRequested();
    });
    if (groups < 0) {
        ShowText(UiString(62223));
        EnableButtons(true);
        QElapsedTimer pause;
        pause.start();
        // Keeps the closing text readable for a second while the window still paints and answers.
        while (pause.elapsed() < 1000)
            PumpMessages();
        EndDialog(kIdCancel);
        return;
    }
    ShowText(UiString(62224));
    if (groups > 0) {
        // Whole seconds only: 2900 ms are shown as 2.
        ShowText(FormatUiString(62226, int(clock.elapsed() / 1000)));
        EndDialog(kIdOk);
        return;
    }
    // No groups is not an error, but the dialog still ends as cancelled so that the caller does
    // not switch to the similar view.
    Prompter().MessageBox(UiString(62225), PromptButtons::kOk, PromptIcon::kNone);
    EndDialog(kIdCancel);
}

void SimilarSurveyDlg::EnableButtons(bool enable)
{
    Enable(*this, {kSimilarSurveyStartButton, kSimilarSurveyCloseButton}, enable);
}

void SimilarSurveyDlg::ShowText(const std::string& text)
{
    SetLabel(Control(kSimilarSurveyText), text);
}

bool AskRunSurveyAgain()
{
    TemplateDialog prompt(DialogTemplateOf(kSimilarResultPromptDialog));
    // Closing the prompt in any way other than OK counts as a wish to see the previous result.
    return prompt.RunModal() == kIdOk;
}
