// The real program with a saved tab whose page calls alert() in a loop: the frame's
// close button and the termination signals still end it, and its settings are saved
// as at any end.
#include "tests/support/loopback_http_server.h"
#include "tests/support/window_manager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

struct EndCase {
    const char* name;
    bool closeButton;  // else SIGTERM
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class PageDialogRunTest : public ::testing::TestWithParam<EndCase> {
protected:
    // Builds a program folder of its own for the run, with the skin bitmaps and an empty Favorites
    // folder. If LORIX_BUILD_BIN is not set, the path becomes /lorix and the check for the program
    // normally stops the test here.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && home.isValid() && temp.isValid());
        const QString bin = qEnvironmentVariable("LORIX_BUILD_BIN");
        program = bin + QStringLiteral("/lorix");
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
            ASSERT_TRUE(QFile::copy(bin + QLatin1Char('/') + QLatin1String(skin), dir.filePath(QLatin1String(skin))));
        QDir(dir.path()).mkdir(QStringLiteral("Favorites"));
    }

    // Reads the file anew at each call, so the same helper serves before the start and after the
    // end of the program. A file that cannot be opened gives an empty array.
    QByteArray Ini() const
    {
        QFile file(dir.filePath(QStringLiteral("Lorix.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Program folder, home and temporary folder are separate and are removed with the fixture, so
    // a run neither sees nor changes the user's own settings.
    QTemporaryDir dir, home, temp;
    QString program;
    LoopbackHttpServer server;
};

TEST_P(PageDialogRunTest, AnAlertLoopNeverKeepsTheProgramOpen)
{
    // The loop has no exit: as soon as one alert is dismissed the next one opens, so closing
    // dialogs one by one could never bring the page to an end.
    server.Serve("/alerts.html", "<html><head><title>Alerts</title></head><body>"
                                 "<script>for (;;) alert('once more');</script></body></html>");
    QFile ini(dir.filePath(QStringLiteral("Lorix.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[WebDlg]\r\nm_CHECK_RSS=0\r\nThePaneMode=2\r\nm_NaviDlg=0\r\nURL_0=" + server.Url("/alerts.html") +
               "\r\n[QuickLink]\r\nU0=http://127.0.0.1:1/\r\nT0=loopback\r\n").c_str());
    // Closing flushes the text to disk, which both the check below and the started program depend
    // on.
    ini.close();
    // The key must be absent now, so that finding it after the run proves the program saved its
    // settings.
    ASSERT_FALSE(Ini().contains("URL_0L="));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LORIX_PROGRAM_DIR"), dir.path());
    environment.insert(QStringLiteral("LORIX_PROMPT_LOG"), dir.filePath(QStringLiteral("prompts.log")));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    // The test finds and closes the frame through an X11 connection, so the program has to open
    // its windows on X11 too.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted(10000));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error state is tested and
    // not the pointer.
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    // The page has started its loop once its first alert stands over the frame.
    xcb_window_t frame = XCB_WINDOW_NONE;
    QElapsedTimer clock;
    clock.start();
    // The short wait doubles as the pause between polls and returns early if the program ends. The
    // frame is looked up only after the page has been requested, so if no request comes within 60
    // seconds it stays XCB_WINDOW_NONE and the assertion below fails.
    while (run.state() == QProcess::Running && clock.elapsed() < 60000
           && (server.RequestCount("/alerts.html") == 0 || (frame = FrameWindowOf(connection, run.processId())) == XCB_WINDOW_NONE))
        run.waitForFinished(100);
    ASSERT_NE(frame, XCB_WINDOW_NONE);
    run.waitForFinished(1000);  // the first dialogs come and stay

    if (GetParam().closeButton)
        EXPECT_TRUE(SendCloseRequest(connection, frame));
    else
        ::kill(pid_t(run.processId()), SIGTERM);
    const bool ended = run.waitForFinished(60000);
    xcb_disconnect(connection);
    // A program that is still running is killed before the assertion, because a failed ASSERT
    // leaves the test at once.
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    ASSERT_TRUE(ended);
    // A process that SIGTERM terminates by default is reported as CrashExit, so this holds only if
    // the program catches the signal and leaves on its own.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    const QByteArray saved = Ini();
    EXPECT_TRUE(saved.contains("URL_0L=0")) << saved.toStdString();
    // The saved tab must survive too: its URL is still stored although its page never finished its
    // script.
    EXPECT_TRUE(saved.contains(QByteArray::fromStdString("URL_0=" + server.Url("/alerts.html")))) << saved.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, PageDialogRunTest, ::testing::Values(
    EndCase{"CloseButton", true},
    EndCase{"Sigterm", false}));

}  // namespace
