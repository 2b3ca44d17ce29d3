#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "browser/web_dlg.h"
#include "lorix/picture_wiring.h"
#include "picture_view/preview_popup_dlg.h"

#include <QApplication>

#include <memory>

namespace {

// The hover preview is one popup for the whole run; the web window hands it to the
// picture window and its own tab strip.
FramePanes LorixPanes(std::unique_ptr<PreviewPopupDlg>& preview)
{
    FramePanes panes;
    panes.makeWebWindow = [&preview](CMainFrame* frame) -> WebPane* {
        auto* web = new WebDlg(frame, QApplication::arguments().mid(1));
        if (!preview)
            preview = std::make_unique<PreviewPopupDlg>();
        web->SetPreview(preview.get());
        return web;
    };
    panes.makePictureWindow = MakePictureWindow;
    return panes;
}

}  // namespace

int main(int argc, char** argv)
{
    // The browser engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::unique_ptr<PreviewPopupDlg> preview;
    if (!theApp.InitInstance(LorixPanes(preview), QApplication::arguments().mid(1)))
        return theApp.ExitInstance();
    int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}
