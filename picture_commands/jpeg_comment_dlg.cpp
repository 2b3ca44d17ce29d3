/*
 * Runs a copy between JPEG comments and library records over the opener's Indices, one item at a
 * time on the calling thread. Start reads the direction from the radio buttons, and after each
 * item the progress is shown and messages are pumped, which is where a stop request can come in.
 * Db and Indices must be set before Start, or it does nothing.
 */
#include "picture_commands/jpeg_comment_dlg.h"

#include "common/ui_strings.h"
#include "library/jpeg_comment.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "platform/message_pump.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QProgressBar>

#include <cstdio>

namespace {

constexpr int kUiFinished = 62242;

}  // namespace

JpegCommentDlg::JpegCommentDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kJpegCommentDialog), parent)
{
    // Runs before the opener can set Direction, so the radio buttons start at the default 0.
    DataExchange(this, DataExchange::kLoad).Radio(kJpegCommentFirstDirection, Direction);
    if (auto* bar = qobject_cast<QProgressBar*>(Control(kJpegCommentProgress)))
        bar->setRange(0, 100);
}

void JpegCommentDlg::OnButton(int id)
{
    if (id == kJpegCommentStartButton)
        OnStart();
    else if (id == kJpegCommentCloseButton)
        EndDialog(kIdOk);
    else
        TemplateDialog::OnButton(id);
}

// Esc stops the run after the item in hand: the items done stay changed.
void JpegCommentDlg::OnStart()
{
    if (!Db || Indices.empty())
        return;
    // Messages are pumped during the run, so an enabled Start could begin a second run inside this
    // one, and Close could end the dialog under it. Both exits below must enable the buttons
    // again.
    EnableButtons(false);
    DataExchange(this, DataExchange::kSave).Radio(kJpegCommentFirstDirection, Direction);
    BusyState busy;
    const int total = int(Indices.size());
    for (int done = 1; done <= total; ++done) {
        const int index = Indices[size_t(done - 1)];
        if (Direction == 0)
            TitleKeywordsFromComment(*Db, index);
        else
            SyncJpegComment(*Db, index);
        ShowProgress(done, total, index);
        PumpMessages();
        // Tested after the item is finished, so no item is left half way; a stopped run never
        // shows the finished text.
        if (AbortRequested()) {
            EnableButtons(true);
            return;
        }
    }
    if (auto* text = qobject_cast<QLabel*>(Control(kJpegCommentText)))
        text->setText(FromCp932(UiString(kUiFinished)));
    EnableButtons(true);
}

void JpegCommentDlg::EnableButtons(bool enable)
{
    for (int id : {kJpegCommentStartButton, kJpegCommentCloseButton}) {
        if (QWidget* button = Control(id))
            button->setEnabled(enable);
    }
}

void JpegCommentDlg::ShowProgress(int done, int total, int index)
{
    // OnStart has turned away an empty list, so total is at least 1. Item 3 of 8 shows 37.5% in
    // the label and 37 on the bar.
    const double percent = done * 100.0 / total;
    PictureRecord record;
    Db->GetRecord(index, record);
    char head[64];
    std::snprintf(head, sizeof head, "%d/%d(%3.1f%%)\n", done, total, percent);
    std::string text = head + record.path + "\n";
    for (std::string_view keyword : record.keywords)
        (text += keyword) += ' ';
    if (auto* label = qobject_cast<QLabel*>(Control(kJpegCommentText)))
        label->setText(FromCp932(text));
    if (auto* bar = qobject_cast<QProgressBar*>(Control(kJpegCommentProgress)))
        bar->setValue(int(percent));
}
