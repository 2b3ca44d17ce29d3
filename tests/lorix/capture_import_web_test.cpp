// The real program's first start bringing in the user's favourites with page captures,
// the pages served on loopback, each a colour of its own: one run of the capture helper
// captures every page, and a helper killed while it waits for a page costs that page
// alone, not the import.
#include "image/lorix_image.h"
#include "library/picture_db.h"
#include "tests/library/library_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/wait_for_value.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

constexpr int kPages = 10;
constexpr int kLongWaitMs = 300000;

RgbColor PageColour(int page)
{
    return RgbColor{uint8_t(40 + page * 20), uint8_t(220 - page * 15), uint8_t(page % 2 ? 60 : 200)};
}

QString PagePath(int page)
{
    return QStringLiteral("/page%1.html").arg(page);
}

bool NearColour(RgbColor a, RgbColor b)
{
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 && std::abs(a.blue - b.blue) <= 24;
}

class CaptureImportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid());
        PrepareProgramFolder(dir.Path());
        InstallCountedHelper();
        QDir(home.path()).mkpath(QStringLiteral("Favorites"));
        for (int page = 0; page < kPages; ++page) {
            const RgbColor c = PageColour(page);
            server.Serve(PagePath(page).toStdString(),
                         QStringLiteral("<html><body style='margin:0;background:rgb(%1,%2,%3)'></body></html>")
                             .arg(c.red)
                             .arg(c.green)
                             .arg(c.blue)
                             .toStdString());
            WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/page%1.url").arg(page)),
                     "[InternetShortcut]\r\nURL=" + QByteArray::fromStdString(server.Url(PagePath(page).toStdString())) +
                         "\r\n");
        }
    }

    // The built helper, started through a script that notes each start's process id.
    void InstallCountedHelper()
    {
        const QString helper = dir.File(QStringLiteral("dalweb_cui"));
        WriteAll(helper, "#!/bin/sh\necho $$ >> '" + Starts().toLocal8Bit() + "'\nexec '" +
                             QDir(qEnvironmentVariable("LORIX_BUILD_BIN")).filePath(QStringLiteral("dalweb_cui")).toLocal8Bit() +
                             "' \"$@\"\n");
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Starts() const { return temp.filePath(QStringLiteral("helper_starts.txt")); }
    // The process ids of the helper's starts, in their order.
    QList<QByteArray> HelperStarts() const
    {
        QList<QByteArray> starts = ReadAll(Starts()).split('\n');
        starts.removeAll(QByteArray());
        return starts;
    }

    // The program on the X display, where its frame has a close button and its helper
    // a screen to draw on; the prompts of a first start are answered yes.
    void Start()
    {
        QProcessEnvironment environment =
            ProgramEnvironment(dir.Path(), home.path(), temp.path(), dir.File(QStringLiteral("prompts.log")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(BuiltProgram(), {});
        ASSERT_TRUE(run.waitForStarted(10000));
    }

    // Says how the program ended when it ended first.
    ::testing::AssertionResult WaitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && run.state() == QProcess::Running && clock.elapsed() < kLongWaitMs)
            run.waitForFinished(20);
        if (condition())
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        if (run.state() == QProcess::NotRunning)
            failure << "the program ended with " << run.exitCode() << ", prompts: "
                    << ReadAll(dir.File(QStringLiteral("prompts.log"))).toStdString();
        return failure;
    }

    QStringList Captures() const
    {
        return QDir(dir.File(QStringLiteral("ScreenShots"))).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    }

    // Clicks the frame's close button once the import has made the captures; the program
    // closes when its import is done.
    void CloseWhenCaptured(int captures)
    {
        ASSERT_TRUE(WaitFor([&] { return Captures().size() >= captures; }))
            << "captures: " << Captures().join(QLatin1Char(' ')).toStdString();
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        xcb_window_t frame = XCB_WINDOW_NONE;
        EXPECT_TRUE(WaitFor([&] {
            return xcb_connection_has_error(connection) ||
                   (frame = FrameWindowOf(connection, run.processId())) != XCB_WINDOW_NONE;
        }));
        const bool sent = frame != XCB_WINDOW_NONE && SendCloseRequest(connection, frame);
        xcb_disconnect(connection);
        ASSERT_TRUE(sent) << "no frame of the program to close";
        ASSERT_TRUE(run.waitForFinished(kLongWaitMs));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
    }

    // Every shortcut became an item, and every page but the lost one left a capture of
    // its own colour.
    void ExpectLibraryAndCaptures(const std::set<int>& lost)
    {
        ASSERT_TRUE(QFile::exists(dir.File(QStringLiteral("lorix_idx.dat"))));
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        EXPECT_EQ(db.Count(), kPages);
        db.Close();
        for (int page = 0; page < kPages; ++page) {
            const QString capture = dir.File(QStringLiteral("ScreenShots/page%1.jpg").arg(page));
            LorixImage image;
            if (lost.count(page)) {
                EXPECT_FALSE(QFile::exists(capture)) << page;
                continue;
            }
            ASSERT_TRUE(image.Load(capture, kFormatJpg)) << page;
            const RgbColor centre = image.GetPixel(image.Width() / 2, image.Height() / 2);
            EXPECT_TRUE(NearColour(centre, PageColour(page)))
                << "page " << page << ": " << int(centre.red) << "," << int(centre.green) << "," << int(centre.blue);
        }
    }

    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    LoopbackHttpServer server;
    QProcess run;
};

TEST_F(CaptureImportRun, OneHelperRunCapturesEveryPageInItsOwnColour)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(kPages));
    ExpectLibraryAndCaptures({});
    EXPECT_EQ(HelperStarts().size(), 1);
}

// The helper is killed while the page it was given is still being answered; a new one
// takes the pages after it.
TEST_F(CaptureImportRun, AHelperKilledInTheMiddleCostsItsPageAndNotTheImport)
{
    constexpr int kLost = 4;
    server.Hold(PagePath(kLost).toStdString());
    Start();
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount(PagePath(kLost).toStdString()) > 0; }));
    ASSERT_EQ(HelperStarts().size(), 1);
    ASSERT_EQ(::kill(pid_t(HelperStarts().front().toLongLong()), SIGKILL), 0);

    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(kPages - 1));
    ExpectLibraryAndCaptures({kLost});
    EXPECT_EQ(HelperStarts().size(), 2);
}

}  // namespace
