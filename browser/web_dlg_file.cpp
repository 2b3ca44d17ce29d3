// The File menu's commands on the current tab: save as, print, print preview and page
// setup, through Qt's dialogs and the engine's own saving and printing.
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

#include <functional>
#include <optional>

namespace {

constexpr int kSavePageFilterString = 63230;

}  // namespace

bool WebDlg::HasFileCommandTab() const
{
    return !m_tabs.Empty() && CurrentView() != nullptr;
}

QPrinter& WebDlg::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void WebDlg::OnSaveAs()
{
    HtmlView* view = CurrentView();
    if (!HasFileCommandTab())
        return;
    FileDialogRequest request;
    request.fileName = view->Title();
    MakeSafeFileName(request.fileName);
    request.filter = UiString(kSavePageFilterString);
    request.defaultExtension = "html";
    request.promptOverwrite = true;
    std::string path;
    if (!Prompter().SaveFile(request, &path))
        return;
    // The engine saves in the background and reports nothing back; a folder that
    // cannot take the page is found before, so the user hears of it.
    const QString target = NativePath(path);
    const QFileInfo folder(QFileInfo(target).absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        Prompter().Error(CurrentResources().String(kFileNotWrittenString) + "\n" + ToCp932(target));
        return;
    }
    view->page()->save(target, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

namespace {

// The engine prints in the background; the page must not go away under it, so the
// command waits for its end. The wait is a long loop of the program's own kind
// (platform/message_pump.h): commands wait, and a close of the window asked for
// meanwhile is carried out once the print has finished. Input held back with
// ExcludeUserInputEvents instead stayed in Qt's queue, the window manager's close
// among it, until some later event happened to wake that queue. `start` begins the
// print and has the loop's function called with the engine's answer at its end.
bool WaitForPrint(HtmlView* view, const std::function<void(QEventLoop&, const std::function<void(bool)>&)>& start)
{
    BusyState printing;
    bool printed = false;
    QEventLoop loop;
    // A tab closed meanwhile never reports the end of its print.
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    start(loop, [&](bool success) {
        printed = success;
        loop.quit();
    });
    loop.exec();
    return printed;
}

bool DrawOnPrinter(HtmlView* view, QPrinter& printer)
{
    return WaitForPrint(view, [view, &printer](QEventLoop& loop, const std::function<void(bool)>& finish) {
        QObject::connect(view, &QWebEngineView::printFinished, &loop, finish);
        view->print(&printer);
    });
}

}  // namespace

// A PDF file is written by the engine itself, with the page's text; drawn like a printer's
// sheets, the page came as one picture of megabytes, after seconds.
bool WebDlg::PrintTab(HtmlView* view, QPrinter& printer)
{
    const QString pdfFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (pdfFile.isEmpty())
        return DrawOnPrinter(view, printer);
    return WaitForPrint(view, [view, &printer, &pdfFile](QEventLoop& loop, const std::function<void(bool)>& finish) {
        QObject::connect(view->page(), &QWebEnginePage::pdfPrintingFinished, &loop,
                         [finish](const QString&, bool success) { finish(success); });
        view->page()->printToPdf(pdfFile, printer.pageLayout(), printer.pageRanges());
    });
}

void WebDlg::OnPrint()
{
    HtmlView* view = CurrentView();
    if (!HasFileCommandTab())
        return;
    // The print's wait begins as the dialog is accepted: the dialog has gone by then,
    // and a close of the window handled before its exec() returns would be carried out
    // at once, taking the page away in the middle of the print that follows.
    std::optional<BusyState> printing;
    QPrintDialog dialog(&Printer(), this);
    connect(&dialog, &QDialog::accepted, this, [&printing] { printing.emplace(); });
    if (dialog.exec() == QDialog::Accepted)
        PrintTab(view, Printer());
}

void WebDlg::OnPrintPreview()
{
    HtmlView* view = CurrentView();
    if (!HasFileCommandTab())
        return;
    QPrintPreviewDialog dialog(&Printer(), this);
    // The dialog takes no input while its sheets are printed: a change of the page's
    // layout would ask for them again inside the running print. The sheets are drawn
    // even where the printer is set to a PDF file: the preview shows them.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [view, &dialog](QPrinter* printer) {
        dialog.setEnabled(false);
        DrawOnPrinter(view, *printer);
        dialog.setEnabled(true);
    });
    dialog.exec();
}

void WebDlg::OnPageSetup()
{
    if (!HasFileCommandTab())
        return;
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}
