// The picture window's commands that carry the library out of and into files: the CSV
// and text exports, the CSV import and the JPEG comment tool.
#include "library/csv_transfer.h"
#include "picture_commands/color_search_commands.h"
#include "picture_commands/jpeg_comment_dlg.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"

#include <QApplication>

namespace {

constexpr int kCmdImportCsv = 33016;
constexpr int kCmdImportXml = 33014;
constexpr int kCmdExportCsv = 33017;
constexpr int kCmdExportText = 33018;
constexpr int kCmdExportXml = 33015;
constexpr int kCmdJpegCommentTool = 32931;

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

// A failed write leaves the file as it was; as the program always has, it says nothing.
void OnExportCsv(PictureWnd& window)
{
    std::string path;
    if (!Prompter().SaveFile(CsvRequest(true), &path))
        return;
    WaitCursor wait;
    window.Db.FixFusenNames();
    if (ExportCsv(window.Db, path))
        window.Db.FlushDb();
}

void ExportText(PictureWnd& window)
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
    window.Db.FixFusenNames();
    if (ExportText(window.Db, path))
        window.Db.FlushDb();
}

// The updated items keep their place in the selection, whose web thumbnails are then
// made again, as after any change of their pages' captions.
void OnImportCsv(PictureWnd& window)
{
    std::string path;
    if (!Prompter().OpenFile(CsvRequest(false), &path))
        return;
    WaitCursor wait;
    const CsvImportReport report =
        ImportCsv(window.Db, path, window.Selection, [&window](const std::string& text) { window.SetStatusText(text); });
    if (report.result != CsvImportResult::kDone)
        return;
    window.MakeWebThumbnails();
    window.update();
    window.SetStatusText(std::string());
}

void OnJpegCommentTool(PictureWnd& window)
{
    JpegCommentDlg dialog;
    dialog.Db = &window.Db;
    dialog.Indices = window.Selection;
    dialog.RunModal();
    window.update();
}

}  // namespace

void PictureWnd::BindTransferCommands()
{
    m_commands.On(kCmdImportCsv, [this] { OnImportCsv(*this); });
    m_commands.On(kCmdExportCsv, [this] { OnExportCsv(*this); });
    m_commands.On(kCmdExportText, [this] { ExportText(*this); });
    for (int id : {kCmdImportCsv, kCmdExportCsv, kCmdExportText})
        m_commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(); });
    // The XML entries stand on the menus without a function: always grey.
    for (int id : {kCmdImportXml, kCmdExportXml}) {
        m_commands.On(id, [] {});
        m_commands.OnUpdate(id, [](CommandUi& ui) { ui.Enable(false); });
    }
    m_commands.On(kCmdJpegCommentTool, [this] { OnJpegCommentTool(*this); });
    m_commands.OnUpdate(kCmdJpegCommentTool, [this](CommandUi& ui) { ui.Enable(!Selection.empty()); });
    BindColorSearchCommands(*this, m_commands);
}
