/*
 * Runs a modal dialog around one long database call. Run stores the database, queues the start and
 * enters the modal loop; the queued start runs the fetch, whose callbacks update the bar and label
 * and pump messages so the window can repaint. When the fetch returns, the dialog shows 100
 * percent and ends itself with OK.
 */
#include "library/dir_fetch_dlg.h"

#include "common/ui_strings.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

DirFetchDlg::DirFetchDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kDirFetchDialog), parent) {}

int DirFetchDlg::Run(PictureDb* db)
{
    m_db = db;
    // The zero timeout waits for the event loop, so the fetch starts inside RunModal and EndDialog
    // has a modal loop to end.
    QTimer::singleShot(0, this, [this] { OnInitDialog(); });
    return RunModal();
}

void DirFetchDlg::OnInitDialog()
{
    raise();
    activateWindow();
    repaint();
    m_running = true;
    Fetch();
    m_text = UiString(62219);
    ShowProgress(100, m_text);
    EndDialog(kIdOk);
}

void DirFetchDlg::OnFetch()
{
    Fetch();
}

void DirFetchDlg::OnButton(int id)
{
    if (id == kDirFetchButton)
        OnFetch();
    else
        TemplateDialog::OnButton(id);
}

void DirFetchDlg::Fetch()
{
    if (m_db)
        m_db->FetchAllPaths([this](const SortProgress& progress) { callback_dirfetch(progress); });
}

void DirFetchDlg::ShowProgress(int percent, const std::string& text)
{
    if (auto* bar = qobject_cast<QProgressBar*>(Control(kDirFetchBar)))
        bar->setValue(percent);
    if (auto* label = qobject_cast<QLabel*>(Control(kDirFetchText)))
        label->setText(FromCp932(text));
}

void DirFetchDlg::callback_dirfetch(const SortProgress& progress)
{
    if (!m_running)
        return;
    // A total of zero counts as finished instead of dividing by zero; 50 of 200 shows as
    // "50/200(25.0%) ".
    double percent = progress.total == 0 ? 100.0 : progress.current * 100.0 / progress.total;
    char head[64];
    std::snprintf(head, sizeof head, "%d/%u(%3.1f%%) ", progress.current, progress.total, percent);
    m_text = head + progress.text;
    ShowProgress(int(percent), m_text);
    PumpMessages();
}
