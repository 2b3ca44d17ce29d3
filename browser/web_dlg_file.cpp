// The File menu's commands on the current tab: save as, print, print preview and page
// setup, through Qt's dialogs and the engine's own saving and printing.
#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "platform/codepage.h"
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

// The engine prints in the background; the page must not go away under it, so the
// command waits for its end.
bool WebDlg::PrintTab(HtmlView* view, QPrinter& printer)
{
    bool printed = false;
    QEventLoop loop;
    const auto connection = connect(view, &QWebEngineView::printFinished, &loop, [&](bool success) {
        printed = success;
        loop.quit();
    });
    view->print(&printer);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(connection);
    return printed;
}

void WebDlg::OnPrint()
{
    HtmlView* view = CurrentView();
    if (!HasFileCommandTab())
        return;
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTab(view, Printer());
}

void WebDlg::OnPrintPreview()
{
    HtmlView* view = CurrentView();
    if (!HasFileCommandTab())
        return;
    QPrintPreviewDialog dialog(&Printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, view](QPrinter* printer) {
        PrintTab(view, *printer);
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
