// The frame's close button on the X display, clicked when the program is busy with
// something: right after a later copy handed over an address, and while the start-up
// import of the user's favourites runs. The program must end, and its library saved.
#include "tests/library/library_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

class CloseRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid());
        ASSERT_TRUE(QFile::exists(BuiltProgram()));
        PrepareProgramFolder(dir.Path());
    }

    void TearDown() override
    {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished(10000);
        }
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = ProgramEnvironment(dir.Path(), home.path(), temp.path(), PromptLog());
        // On the X display, where the frame has a close button to click.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    void StartOwner(const QStringList& addresses = {})
    {
        owner.setProcessEnvironment(Environment());
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner.start(BuiltProgram(), addresses);
        ASSERT_TRUE(owner.waitForStarted(10000));
    }

    // The owner's frame is up and takes addresses.
    bool WaitForFrame()
    {
        if (!WaitUntilListening(owner, temp.path(), 120000))
            return false;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        while (!xcb_connection_has_error(connection) && owner.state() == QProcess::Running && clock.elapsed() < 120000 &&
               !(shown = FrameWindowOf(connection, owner.processId()) != XCB_WINDOW_NONE))
            owner.waitForFinished(20);
        xcb_disconnect(connection);
        return shown;
    }

    // A later copy with an address, to its end: its exit code, or -1.
    int HandOver(const QString& address)
    {
        QProcess later;
        later.setProcessEnvironment(Environment());
        later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later.start(BuiltProgram(), {address});
        if (!later.waitForFinished(60000))
            return -1;
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }

    // The close is carried out and the program ends by itself, normally and with 0.
    void ExpectEndedByTheClose()
    {
        ASSERT_TRUE(owner.waitForFinished(120000)) << "the program was still running after its close request";
        EXPECT_EQ(owner.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(owner.exitCode(), 0);
        const QByteArray ini = ReadAll(dir.File(QStringLiteral("Lorix.ini")));
        EXPECT_TRUE(ini.contains("[ProgramData]")) << ini.toStdString();
    }

    QString PromptLog() const { return dir.File(QStringLiteral("prompts.log")); }

    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    QProcess owner;
};

// The moments after the frame appears at which a user's close came to nothing now and
// then: the start page, blank like a page that has not painted yet, is captured for
// its tab again and again in its first seconds, and each capture waits up to a second
// for its first frame. A close clicked meanwhile must be carried out all the same.
struct CloseMoment {
    const char* name;
    int afterThePageMs;  // after the start page was served
    friend void PrintTo(const CloseMoment& moment, std::ostream* os) { *os << moment.name; }
};

class CloseRequestRun : public CloseRequestTest, public ::testing::WithParamInterface<CloseMoment> {};

TEST_P(CloseRequestRun, TheCloseButtonEndsTheProgram)
{
    LoopbackHttpServer server;
    server.Serve("/blank.html", "<html><head><title>Blank</title></head><body></body></html>");
    StartOwner({QString::fromStdString(server.Url("/blank.html"))});
    ASSERT_TRUE(WaitForFrame());
    QElapsedTimer clock;
    clock.start();
    while (server.RequestCount("/blank.html") == 0 && owner.state() == QProcess::Running && clock.elapsed() < 120000)
        owner.waitForFinished(20);
    ASSERT_GT(server.RequestCount("/blank.html"), 0) << "the start page was never asked for";
    owner.waitForFinished(GetParam().afterThePageMs);
    ASSERT_TRUE(ClickCloseButton(owner));
    ExpectEndedByTheClose();
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseRequestRun, ::testing::Values(
    CloseMoment{"AsThePageComes", 0},
    CloseMoment{"DuringTheFirstCapture", 1500},
    CloseMoment{"DuringTheFirstRetry", 3000},
    CloseMoment{"DuringALaterRetry", 4500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseRequestTest, TheCloseButtonRightAfterAHandOffEndsTheProgram)
{
    constexpr int kItems = 5;
    MakeShortcutLibrary(dir, kItems);
    StartOwner();
    ASSERT_TRUE(WaitForFrame());
    ASSERT_EQ(HandOver(QStringLiteral("http://127.0.0.1:9/handed")), 0);
    ASSERT_TRUE(ClickCloseButton(owner));
    ExpectEndedByTheClose();
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kItems));
}

// A first start imports the favourites at home and captures their pages; the pages
// come slowly, so the click lands while the import's progress dialog stands over the
// frame and the capture program works on a page. The close stops the import as its
// Cancel does: the shortcuts already in stay, the pages not yet captured are never
// asked for, and the program ends with its library saved.
TEST_F(CloseRequestTest, TheCloseButtonDuringTheStartUpImportStopsItAsItsCancelDoes)
{
    constexpr int kFavorites = 36;
    LoopbackHttpServer server;
    LoopbackHttpServer::Response slow;
    slow.body = "<html><head><title>Slow</title></head><body>" + std::string(120, 'x') + "</body></html>";
    slow.chunkBytes = 1;
    slow.chunkPauseMs = 15;
    QDir(home.path()).mkdir(QStringLiteral("Favorites"));
    std::vector<std::string> pages;
    for (int i = 0; i < kFavorites; ++i) {
        pages.push_back("/page" + std::to_string(i) + ".html");
        server.Serve(pages.back(), slow);
        WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/page%1.url").arg(i)),
                 QByteArray::fromStdString("[InternetShortcut]\r\nURL=" + server.Url(pages.back()) + "\r\n"));
    }
    const auto pagesAskedFor = [&server, &pages] {
        int asked = 0;
        for (const std::string& page : pages)
            asked += server.RequestCount(page) > 0 ? 1 : 0;
        return asked;
    };
    // The pages are captured by the capture program of the program folder.
    const QString capture = QStringLiteral("dalweb_cui");
    ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("LORIX_BUILD_BIN")).filePath(capture), dir.File(capture)));
    StartOwner();
    QElapsedTimer clock;
    clock.start();
    while (pagesAskedFor() == 0 && owner.state() == QProcess::Running && clock.elapsed() < 120000)
        owner.waitForFinished(20);
    ASSERT_GT(pagesAskedFor(), 0) << "the start-up import never asked for the first page";
    const int askedAtTheClose = pagesAskedFor();
    ASSERT_TRUE(ClickCloseButton(owner));
    ExpectEndedByTheClose();
    // The page being captured when the click came may be followed by at most the one
    // asked for while the click was on its way.
    EXPECT_LE(pagesAskedFor(), askedAtTheClose + 1) << "captures went on after the close";
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kFavorites));
}

}  // namespace
