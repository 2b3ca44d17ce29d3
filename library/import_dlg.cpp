/*
 * Runs the import engine from a dialog and shows its progress. A folder run goes through the modal
 * loop and OnStart, a file run calls the engine directly. In both, the dialog passes itself to the
 * engine, which reports through the Show and Set methods and asks IsAbort whether to stop. The
 * abort flag is cleared before each run, and the controls are switched for its length.
 */
#include "library/import_dlg.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

namespace {

// The folder box lists the folders as this system writes them; the settings keep
// them in stored form.
std::string ShownFolderList(const std::string& stored)
{
    std::string shown;
    for (const std::string& folder : SplitString(stored, ","))
        shown += (shown.empty() ? "" : ",") + ToCp932(NativePath(folder));
    return shown;
}

std::string StoredFolderList(const std::string& shown)
{
    std::string stored;
    for (const std::string& folder : SplitString(shown, ","))
        stored += (stored.empty() ? "" : ",") + StoredPath(FromCp932(folder));
    return stored;
}

}  // namespace

std::vector<std::string> DroppedFilePaths(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.push_back(StoredPath(url.toLocalFile()));
    }
    return paths;
}

ImportDlg::ImportDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kImportDialog), parent) {}

int ImportDlg::RunFolders(ImportEngine& engine, bool autoStart)
{
    m_engine = &engine;
    m_autoStart = autoStart;
    // Set before the modal loop, so the engine's ShowOnce does nothing in a folder run.
    m_files.clear();
    DoDataExchange(false);
    m_shown = true;
    // The zero timer fires only once RunModal is handling events, so the import starts inside the
    // modal loop and EndDialog has a loop to end.
    if (m_autoStart)
        QTimer::singleShot(0, this, [this] { OnStart(); });
    return RunModal();
}

// The dialog is not shown here: the engine shows it once there is something to
// add, so dropping files that are all in the library already flashes nothing.
int ImportDlg::RunFiles(ImportEngine& engine, const std::vector<std::string>& paths)
{
    m_engine = &engine;
    m_autoStart = false;
    m_files = paths;
    DoDataExchange(false);
    // This path never enters RunModal, so the modality that blocks the other windows is set by
    // hand.
    setWindowModality(Qt::ApplicationModal);
    m_shown = false;
    m_abort = false;
    SetRunning(true);
    // With an empty list the engine is not called, and Result() still holds the run before.
    if (!m_files.empty())
        m_result = m_engine->Run(true, std::string(), m_files, *this);
    SetRunning(false);
    hide();
    return kIdOk;
}

void ImportDlg::OnStart()
{
    m_abort = false;
    SetRunning(true);
    // The box is read, completed with the final backslash and written back, so the engine gets the
    // same list the user sees.
    ExchangeFolderList(true);
    AppendBackslash(m_folderList);
    ExchangeFolderList(false);
    if (m_engine)
        m_result = m_engine->Run(false, m_folderList, {}, *this);
    SetRunning(false);
    // The automatic-import check stays enabled during the run, so a change made meanwhile is
    // picked up here.
    DoDataExchange(true);
    // An aborted run closes the dialog with kIdOk as well; only Result() tells the two apart.
    EndDialog(kIdOk);
}

void ImportDlg::OnBrowse()
{
    std::string folder;
    if (!Prompter().PickFolder(UiString(62254), m_folderList, &folder) || folder.empty())
        return;
    AppendBackslash(folder);
    // The picked folder replaces the whole list, even when several folders were entered.
    m_folderList = folder;
    ExchangeFolderList(false);
}

void ImportDlg::OnButton(int id)
{
    switch (id) {
    case kImportStartButton: OnStart(); break;
    case kImportAbortButton: OnAbort(); break;
    case kImportBrowseButton: OnBrowse(); break;
    default: TemplateDialog::OnButton(id); break;
    }
}

void ImportDlg::reject()
{
    // The engine is still on the call stack during a run and calls back into this dialog, so Esc
    // or the close button must not end it.
    if (!m_running)
        TemplateDialog::reject();
}

void ImportDlg::DoDataExchange(bool save)
{
    ExchangeFolderList(save);
    DataExchange exchange(this, save ? DataExchange::kSave : DataExchange::kLoad);
    exchange.Check(kImportAutoRunCheck, m_autoImport);
    exchange.Text(kImportFormatsEdit, m_formats);
}

// m_folderList stays in stored form and only the local copy is in the form shown. On loading, the
// copy is dropped after filling the box; on saving, it is converted back.
void ImportDlg::ExchangeFolderList(bool save)
{
    std::string shown = ShownFolderList(m_folderList);
    DataExchange exchange(this, save ? DataExchange::kSave : DataExchange::kLoad);
    exchange.Text(kImportFolderEdit, shown);
    if (save)
        m_folderList = StoredFolderList(shown);
}

void ImportDlg::SetRunning(bool running)
{
    // The flag also guards reject(), which a disabled Cancel button alone would not stop.
    m_running = running;
    for (int id : {kIdCancel, kImportStartButton, kImportBrowseButton, kImportFolderEdit})
        if (QWidget* control = Control(id))
            control->setEnabled(!running);
    if (QWidget* abort = Control(kImportAbortButton))
        abort->setEnabled(running);
}

void ImportDlg::SetLabel(int id, const std::string& text)
{
    // The cast gives null for a control that is absent or of another class, and the text is then
    // dropped.
    if (auto* label = qobject_cast<QLabel*>(Control(id)))
        label->setText(FromCp932(text));
}

void ImportDlg::SetBar(int id, int percent)
{
    if (auto* bar = qobject_cast<QProgressBar*>(Control(id)))
        bar->setValue(percent);
}

void ImportDlg::ShowScanText(const std::string& text)
{
    SetLabel(kImportScanText, text);
}

void ImportDlg::ShowSurveyText(const std::string& text)
{
    SetLabel(kImportSurveyText, text);
}

void ImportDlg::SetSurveyBar(int percent)
{
    SetBar(kImportSurveyBar, percent);
}

void ImportDlg::ShowProgressText(const std::string& text)
{
    SetLabel(kImportProgressText, text);
}

void ImportDlg::SetProgressBar(int percent)
{
    SetBar(kImportProgressBar, percent);
}

void ImportDlg::ShowFileText(const std::string& text)
{
    SetLabel(kImportFileText, text);
}

void ImportDlg::ShowPreview(const LorixImage& thumbnail)
{
    auto* preview = qobject_cast<QLabel*>(Control(kImportPreview));
    if (!preview)
        return;
    QImage stretched = thumbnail.ToQImage().scaled(preview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(QPixmap::fromImage(stretched));
    // Paints at once, since the engine's loop holds this thread and a queued paint would wait
    // until messages are next pumped.
    preview->repaint();
}

void ImportDlg::ShowOnce()
{
    if (m_shown)
        return;
    show();
    raise();
    activateWindow();
    repaint();
    // WasShown() reads this after the run; it stays false when a file run found nothing to add.
    m_shown = true;
}
