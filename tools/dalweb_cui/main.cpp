// dalweb_cui: renders web pages into bitmap files for the library's page thumbnails,
// and on request writes each page's keywords beside it.
//
//   dalweb_cui URL BMP-PATH SIZE [KWD-PATH]
//   dalweb_cui --pages
//
// The first form captures one page and ends. The second starts the web engine once and
// captures one page after another, each given as a request line on the standard input
// with the arguments of the first form; it answers each with a line holding the exit
// code the first form would have ended with for that page, and ends with its input.
//
// Each page is laid out in a SIZE x SIZE view that is never shown on screen, with
// page scripts switched off, and written as a 24-bit BMP of exactly that size once the
// engine has drawn it with the pictures in view (for a bare picture address, once the
// picture is drawn). With
// KWD-PATH, one CR LF line of the words of the page's keywords meta tag follows, in
// CP932 and separated by single blanks, as the import engine splits them.
//
// Exit codes: 0 done, 1 bad arguments, 2 the page did not load, 3 out of time (also a
// picture that was never drawn), 4 an output file could not be written.
//
// Qt WebEngine needs a display (Xvfb will do). Run as root it also needs
// QTWEBENGINE_DISABLE_SANDBOX=1 in the environment; the helper leaves that choice
// to whoever starts it rather than switching the sandbox off for every user.
#include "library/capture_request.h"
#include "tools/dalweb_cui/capture_arguments.h"
#include "tools/dalweb_cui/page_capture.h"
#include "tools/dalweb_cui/page_server.h"

#include <QApplication>
#include <QWebEngineProfile>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool ServesPages(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], kCapturePagesOption) == 0;
}

QStringList ArgumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// All pages in one renderer process: a process for each site, as the engine makes by
// default, would cost every page the start of a renderer, most of what a page costs.
// The pages run no scripts, keep nothing after them, and come one at a time.
void ShareOneRenderer()
{
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") +
                             " --renderer-process-limit=1 --disable-site-isolation-trials";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace

int main(int argc, char** argv)
{
    const bool serve = ServesPages(argc, argv);
    CaptureArguments args;
    if (!serve && !ParseCaptureArguments(ArgumentList(argc, argv), &args)) {
        std::fputs("usage: dalweb_cui URL BMP-PATH SIZE [KWD-PATH]\n       dalweb_cui --pages\n", stderr);
        return kBadArguments;
    }
    // Our arguments stay ours: a URL such as "-reverse" or "--single-process" must
    // reach neither Qt's nor the engine's option parsing.
    int qtArgc = 1;
    if (serve)
        ShareOneRenderer();
    QApplication app(qtArgc, argv);
    // Each page's view goes once the page is answered; the helper ends with its input.
    app.setQuitOnLastWindowClosed(false);
    // Made before the pages and gone after them.
    const std::unique_ptr<QWebEngineProfile> profile = MakeCaptureProfile();
    if (serve) {
        PageServer server(profile.get());
        return app.exec();
    }
    PageCapture capture(profile.get());
    capture.Capture(args, [](int exitCode) { QCoreApplication::exit(exitCode); });
    return app.exec();
}
