#include "shell/command_line.h"
#include "shell/lorix_app.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/preview_popup_dlg.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The hover preview is one popup for the whole run; the web window hands it to the
// picture window and its own tab strip.
FramePanes LorixPanes(std::unique_ptr<PreviewPopupDlg>& preview, QPointer<WebDlg>& madeWeb)
{
    FramePanes panes;
    panes.makeWebWindow = [&preview, &madeWeb](ShellServices& shell) -> WebPane* {
        auto* web = new WebDlg(&shell, theApp.StartAddresses());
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

// Options are answered before any window, display or library is touched, so they
// work on a console without a desktop and never disturb a running copy.
int AnswerOption(const CommandLine& line)
{
    switch (line.action) {
    case CommandLine::kUsage:
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::kVersion:
        std::printf("Lorix %s\n", LORIX_VERSION);
        return 0;
    default:
        std::fprintf(stderr, "lorix: unknown option '%s' (see lorix --help)\n", line.refused.toLocal8Bit().constData());
        return 2;
    }
}

// The application object ends here, with the engine's shutdown, before the process does.
int RunWindows(int& argc, char** argv, const QStringList& addresses)
{
    QApplication app(argc, argv);
    std::unique_ptr<PreviewPopupDlg> preview;
    QPointer<WebDlg> web;
    if (!theApp.InitInstance(LorixPanes(preview, web), addresses))
        return theApp.ExitInstance();
    const int result = QApplication::exec();
    theApp.ExitInstance();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = ParseCommandLine(arguments);
    if (line.action != CommandLine::kStart)
        return AnswerOption(line);
    // The engine's GPU thread sets this variable for Mesa as it starts, while this
    // thread reads the environment (the program folder). Adding a variable makes glibc
    // move the array of variables under its readers; one that exists is only given
    // its new value.
    setenv("force_s3tc_enable", "", 0);
    // The browser engine shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const int result = RunWindows(argc, argv, line.addresses);
    // Every file is saved, the library is given up and the browser engine has shut
    // down with the application object. The static destructors would only give back
    // memory the process's end frees anyway, which on a busy machine cost a tenth of
    // a second after the close.
    std::fflush(nullptr);
    std::_Exit(result);
}
