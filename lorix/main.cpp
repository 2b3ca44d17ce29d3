#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/preview_popup_dlg.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace {

// The hover preview is one popup for the whole run; the web window hands it to the
// picture window and its own tab strip.
FramePanes LorixPanes(std::unique_ptr<PreviewPopupDlg>& preview, QPointer<WebDlg>& madeWeb)
{
    FramePanes panes;
    panes.makeWebWindow = [&preview, &madeWeb](CMainFrame* frame) -> WebPane* {
        auto* web = new WebDlg(frame, QApplication::arguments().mid(1));
        madeWeb = web;
        if (!preview)
            preview = std::make_unique<PreviewPopupDlg>();
        web->SetPreview(preview.get());
        WireBrowserTools(web);
        return web;
    };
    panes.makePictureWindow = MakePictureWindow;
    panes.makePageSettingsBar = [&madeWeb](QWidget* statusBar) { return MakePageSettingsBar(statusBar, madeWeb); };
    return panes;
}

}  // namespace

int main(int argc, char** argv)
{
    // The browser engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::unique_ptr<PreviewPopupDlg> preview;
    QPointer<WebDlg> web;
    if (!theApp.InitInstance(LorixPanes(preview, web), QApplication::arguments().mid(1)))
        return theApp.ExitInstance();
    int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}
