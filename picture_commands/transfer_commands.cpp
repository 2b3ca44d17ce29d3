#include "picture_commands/transfer_commands.h"

#include "library/csv_transfer.h"
#include "picture_commands/jpeg_comment_dlg.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <QApplication>

namespace {

constexpr char kCsvFilter[] = "CSV File(*.csv)|*.csv|All(*.*)|*.*";
constexpr char kTextFilter[] = "Text File(*.txt)|*.txt|All(*.*)|*.*";

FileDialogRequest CsvRequest(bool save)
{
    FileDialogRequest request;
    request.filter = kCsvFilter;
    request.defaultExtension = "csv";
    request.fileName = kCsvExportFileName;
    request.promptOverwrite = save;
    return request;
}

void ReportPath(int messageId, const std::string& path)
{
    Prompter().Error(CurrentResources().String(messageId) + "\n" + ToCp932(NativePath(path)));
}

}  // namespace

TransferCommands::TransferCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void TransferCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdImportCsv, [this] { OnImportCsv(); });
    commands.On(kCmdExportCsv, [this] { OnExportCsv(); });
    commands.On(kCmdExportText, [this] { ExportText(); });
    for (int id : {kCmdImportCsv, kCmdExportCsv, kCmdExportText})
        commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(); });
    // The XML entries stand on the menus without a function: always grey.
    for (int id : {kCmdImportXml, kCmdExportXml}) {
        commands.On(id, [] {});
        commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(false); });
    }
    // Either way it changes the library: the items' captions and keywords, or their files.
    m_window.BindLibraryChange(kCmdJpegCommentTool, [this] { OnJpegCommentTool(); });
    commands.OnUpdate(kCmdJpegCommentTool, [this](CommandUi& ui) { ui.Enable(!m_window.Selection().empty()); });
}

// A failed write leaves the file as it was and says so, naming the path as the
// user's file manager shows it. The exports list the library in the view's order,
// the rest behind a search's matches included.
void TransferCommands::OnExportCsv()
{
    std::string path;
    if (!Prompter().SaveFile(CsvRequest(true), &path))
        return;
    WaitCursor wait;
    m_db.FixFusenNames();
    m_db.SortTheRest();
    if (ExportCsv(m_db, path))
        m_db.FlushDb();
    else
        ReportPath(kFileNotWrittenString, path);
}

void TransferCommands::ExportText()
{
    FileDialogRequest request;
    request.filter = kTextFilter;
    request.defaultExtension = "txt";
    request.fileName = kTextExportFileName;
    request.promptOverwrite = true;
    std::string path;
    if (!Prompter().SaveFile(request, &path))
        return;
    WaitCursor wait;
    m_db.FixFusenNames();
    m_db.SortTheRest();
    if (::ExportText(m_db, path))
        m_db.FlushDb();
    else
        ReportPath(kFileNotWrittenString, path);
}

// The updated items keep their place in the selection, whose web thumbnails are then
// made again, as after any change of their pages' captions.
void TransferCommands::OnImportCsv()
{
    std::string path;
    if (!m_window.MayChangeLibrary() || !Prompter().OpenFile(CsvRequest(false), &path))
        return;
    WaitCursor wait;
    const CsvImportReport report =
        ImportCsv(m_db, path, m_window.Selection(), [this](const std::string& text) { m_window.SetStatusText(text); });
    if (report.result == CsvImportResult::kUnreadable)
        ReportPath(kFileNotReadString, path);
    if (report.result != CsvImportResult::kDone)
        return;
    m_window.MakeWebThumbnails();
    m_window.update();
    m_window.SetStatusText(std::string());
}

void TransferCommands::OnJpegCommentTool()
{
    JpegCommentDlg dialog;
    dialog.Db = &m_db;
    dialog.Indices = m_window.Selection();
    dialog.RunModal();
    m_window.update();
}
