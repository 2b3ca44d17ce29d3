// The real program's first start bringing in the user's favourites with page captures,
// the pages served on loopback, each a colour of its own: one run of the capture helper
// captures every page, a helper killed while it waits for a page costs that page
// alone, not the import, pages with large pictures are captured with their pictures
// while every core is busy, favourites in subfolders become one item each that keeps
// its capture, and one whose URL holds raw UTF-8 still captures its page. Favourites
// named in another system's code page come in under their letters. A disk that
// fills on the way costs nothing that was written and names the rest, which the next
// start with room brings in; a kill costs the last batch of captures at most, and the
// next start takes the captures still missing.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "library/picture_db.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/wait_for_value.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string JoinedPrompts(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + " | ";
    return all;
}

bool NearColour(RgbColor a, RgbColor b)
{
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 && std::abs(a.blue - b.blue) <= 24;
}

// A first start of the real program over the user's favourites, whose pages the
// loopback server serves.
class CaptureRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid());
        InstallBuiltInResources();
        LoadUiStrings();
        PrepareProgramFolder(dir.Path());
        InstallCountedHelper();
        QDir(home.path()).mkpath(QStringLiteral("Favorites"));
    }

    // The page of that colour, and a shortcut to it at the path below ~/Favorites.
    void AddFavourite(int page, const QString& shortcut)
    {
        ServePage(page);
        const QString file = QDir(home.path()).filePath(QStringLiteral("Favorites/") + shortcut);
        QDir().mkpath(QFileInfo(file).path());
        WriteAll(file, Shortcut(page));
    }

    // The page's colour fills it; a body given goes at its top. A page served slowly
    // shows its colour at once and ends its load a second and a half later.
    void ServePage(int page, const QString& body = QString(), bool slowly = false)
    {
        const RgbColor c = PageColour(page);
        LoopbackHttpServer::Response response;
        response.body = QStringLiteral("<html><body style='margin:0;background:rgb(%1,%2,%3)'>%4</body></html>")
                            .arg(c.red)
                            .arg(c.green)
                            .arg(c.blue)
                            .arg(body)
                            .toStdString();
        if (slowly) {
            response.chunkBytes = response.body.size() - 1;
            response.chunkPauseMs = 1500;
        }
        server.Serve(PagePath(page).toStdString(), response);
    }

    QByteArray Shortcut(int page) const
    {
        return "[InternetShortcut]\r\nURL=" + QByteArray::fromStdString(PageUrl(page)) + "\r\n";
    }

    std::string PageUrl(int page) const { return server.Url(PagePath(page).toStdString()); }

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
    // Beside the program folder, whose disk may be full.
    QString PromptLog() const { return temp.filePath(QStringLiteral("prompts.log")); }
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
            ProgramEnvironment(dir.Path(), home.path(), temp.path(), PromptLog());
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
            failure << "the program ended with " << run.exitCode() << ", prompts: " << ReadAll(PromptLog()).toStdString();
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
        CloseFrame();
    }

    void CloseFrame()
    {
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

    // The program notes in its settings when a pass of captures has come to its end;
    // closed before, the pass would stop as the user stops it.
    void CloseWhenCapturesEnd()
    {
        ASSERT_TRUE(WaitFor([&] {
            return ReadAll(dir.File(QStringLiteral("Lorix.ini"))).contains("WebCapturesUnfinished=0");
        }));
        CloseFrame();
    }

    // The question of a start after a pass cut short, with the pages it left.
    static std::string ResumeQuestion(int left)
    {
        std::string question = FormatWithText(UiString(kUnfinishedCapturesString), std::to_string(left));
        std::replace(question.begin(), question.end(), '\n', ' ');
        return question;
    }

    // Capture files that are there but hold nothing.
    QStringList EmptyCaptures() const
    {
        QStringList empty;
        for (const QFileInfo& file :
             QDir(dir.File(QStringLiteral("ScreenShots"))).entryInfoList(QDir::Files | QDir::Hidden))
            if (file.size() == 0)
                empty << file.fileName();
        return empty;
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

    // The prompts the program wrote, a line each, in CP932.
    std::vector<std::string> Prompts() const
    {
        std::vector<std::string> lines;
        if (!QFile::exists(PromptLog()))
            return lines;
        for (const QByteArray& line : ReadAll(PromptLog()).split('\n')) {
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        }
        return lines;
    }

    // The library as the next start reads it: its records, and those of them that
    // show their own page's capture rather than an icon.
    struct Library {
        int records = 0;
        int captured = 0;
    };
    Library ReadLibrary(int pages)
    {
        Library library;
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        if (!db.Connect())
            return library;
        library.records = db.Count();
        for (int i = 0; i < db.Count(); ++i) {
            const std::string name = db.Record(i).path.Str();
            int page = 0;
            while (page < pages && name != "page" + std::to_string(page) + ".url")
                ++page;
            if (page == pages || !db.LoadThumbnail(i))
                continue;
            const ThumbnailBuffer& pixels = *db.Record(i).Thumbnail();
            const size_t centre = (64 * 128 + 64) * 3;
            library.captured += NearColour({pixels[centre + 2], pixels[centre + 1], pixels[centre]}, PageColour(page));
        }
        db.Close();
        return library;
    }

    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    LoopbackHttpServer server;
    QProcess run;
};

class CaptureImportRun : public CaptureRun {
protected:
    void SetUp() override
    {
        CaptureRun::SetUp();
        for (int page = 0; page < kPages; ++page)
            AddFavourite(page, QStringLiteral("page%1.url").arg(page));
    }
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

// Every core kept busy for as long as it lives, and no longer than a long wait.
class BusyCores {
public:
    BusyCores()
    {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] { Spin(); });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    void Spin()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
        }
    }

    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Far from its page's colour in blue.
RgbColor PictureColour(int page)
{
    return RgbColor{uint8_t(200 - page * 10), uint8_t(60 + page * 8), uint8_t(page % 2 ? 200 : 60)};
}

// A large picture of its colour with a little noise, so that it is as slow to decode as
// a photograph of its size.
std::string NoisyPng(RgbColor colour, std::mt19937& random)
{
    QImage picture(900, 700, QImage::Format_RGB32);
    std::uniform_int_distribution<int> noise(-8, 8);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(colour.red + noise(random), colour.green + noise(random), colour.blue + noise(random));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The ways a page holds its picture, at the margin from its top left: an image, a
// CSS background, and an image beside one that never comes.
struct PictureMarkup {
    const char* name;
    const char* html;  // %1 the picture, %2 the margin
};
const PictureMarkup kPictureMarkups[] = {
    {"image", "<img src='%1' style='display:block;margin:%2px 0 0 %2px'>"},
    {"CSS background", "<div style='margin:%2px 0 0 %2px;width:900px;height:700px;background-image:url(%1)'></div>"},
    {"image beside a broken one",
     "<img src='/missing.png' style='position:absolute;left:8px;top:80px;width:16px;height:16px'>"
     "<img src='%1' style='display:block;margin:%2px 0 0 %2px'>"},
};

// Pages whose colour is drawn long before their picture: the picture's bytes come a
// while after the page, so the whole of its decode comes after the load's end, late on
// a busy machine.
class PictureCaptureRun : public CaptureRun {
protected:
    static constexpr int kPicturePages = 18;
    static constexpr int kMargin = 64;

    static const PictureMarkup& Markup(int page) { return kPictureMarkups[page % std::size(kPictureMarkups)]; }

    void SetUp() override
    {
        CaptureRun::SetUp();
        std::mt19937 random{11};
        for (int page = 0; page < kPicturePages; ++page) {
            const QString picture = QStringLiteral("/picture%1.png").arg(page);
            ServePage(page, QString::fromLatin1(Markup(page).html).arg(picture).arg(kMargin));
            LoopbackHttpServer::Response response;
            response.body = NoisyPng(PictureColour(page), random);
            response.headers = {{"Content-Type", "image/png"}};
            response.bodyPauseMs = 300;
            server.Serve(picture.toStdString(), response);
            WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/page%1.url").arg(page)), Shortcut(page));
        }
    }
};

// Each capture shows its page's colour in the margin and its picture to the view's
// lower right corner, which a picture drawn in part would leave in the page's colour.
TEST_F(PictureCaptureRun, EveryCaptureShowsItsPictureWhileEveryCoreIsBusy)
{
    {
        BusyCores busy;
        Start();
        ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(kPicturePages));
    }
    struct Spot {
        int x, y;  // from the top left
        bool picture;
    };
    int shown = 0;
    for (int page = 0; page < kPicturePages; ++page) {
        LorixImage capture;
        ASSERT_TRUE(capture.Load(dir.File(QStringLiteral("ScreenShots/page%1.jpg").arg(page)), kFormatJpg)) << page;
        // The view is square and smaller than the picture.
        const int side = capture.Width();
        ASSERT_EQ(capture.Height(), side);
        const Spot spots[] = {{kMargin / 2, kMargin / 2, false},  {kMargin / 2, side - 8, false},
                              {side - 8, kMargin / 2, false},     {kMargin + 16, kMargin + 16, true},
                              {side - 8, kMargin + 16, true},     {kMargin + 16, side - 8, true},
                              {side - 8, side - 8, true}};
        bool whole = true;
        for (const Spot& spot : spots) {
            const RgbColor seen = capture.GetPixel(spot.x, capture.Height() - 1 - spot.y);
            const bool right = NearColour(seen, spot.picture ? PictureColour(page) : PageColour(page));
            EXPECT_TRUE(right) << "page " << page << " (" << Markup(page).name << ") at " << spot.x << "," << spot.y
                               << ": " << int(seen.red) << "," << int(seen.green) << "," << int(seen.blue);
            whole = whole && right;
        }
        shown += whole;
    }
    EXPECT_EQ(shown, kPicturePages);
}

// A favourite another tool wrote with raw UTF-8 in its URL: the import captures the
// page the address names, as a browser asks for it, and the next start finds the
// library whole and says nothing.
TEST_F(CaptureRun, AFavouriteWithRawUtf8InItsUrlCapturesItsPageAndTheNextStartIsQuiet)
{
    const std::string target = "/p3.html?q=%E6%97%A5%E6%9C%AC%E8%AA%9E&x=voil%C3%A0";
    const RgbColor colour = PageColour(3);
    server.Serve(target, QStringLiteral("<html><body style='margin:0;background:rgb(%1,%2,%3)'></body></html>")
                             .arg(colour.red)
                             .arg(colour.green)
                             .arg(colour.blue)
                             .toStdString());
    WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/p3.url")),
             QByteArray::fromStdString("[InternetShortcut]\r\nURL=" +
                                       server.Url("/p3.html?q=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E&x=voil\xC3\xA0") + "\r\n"));
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(1));
    LorixImage capture;
    ASSERT_TRUE(capture.Load(dir.File(QStringLiteral("ScreenShots/p3.jpg")), kFormatJpg));
    const RgbColor centre = capture.GetPixel(capture.Width() / 2, capture.Height() / 2);
    EXPECT_TRUE(NearColour(centre, colour)) << int(centre.red) << "," << int(centre.green) << "," << int(centre.blue);

    const QString log = PromptLog();
    QFile::remove(log);
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(1));
    EXPECT_FALSE(QFile::exists(log)) << "the next start spoke: " << ReadAll(log).toStdString();
    EXPECT_EQ(QDir(dir.Path()).entryList({QStringLiteral("*.damaged-*")}).join(QLatin1Char(' ')), QString());
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    EXPECT_FALSE(db.IsDamaged());
    ASSERT_EQ(db.Count(), 1);
    EXPECT_EQ(QUrl(FromCp932(db.Record(0).url.Str())).toEncoded().toStdString(), server.Url(target));
}

struct FavouritesCase {
    const char* name;
    std::vector<const char*> shortcuts;  // below ~/Favorites, each to a page of its own
    friend void PrintTo(const FavouritesCase& c, std::ostream* os) { *os << c.name; }
};

// The favourites at a first start, with a window manager as on a user's desktop: it
// maps and decorates the frame while the start-up imports run, and the window paints
// in between. The shortcuts at the top sort after the folders by path and before them
// in the folder view the window shows.
class FavouritesTreeRun : public CaptureRun, public ::testing::WithParamInterface<FavouritesCase> {
protected:
    void SetUp() override
    {
        CaptureRun::SetUp();
        const std::vector<const char*>& shortcuts = GetParam().shortcuts;
        for (size_t page = 0; page < shortcuts.size(); ++page)
            AddFavourite(int(page), QString::fromUtf8(shortcuts[page]));
        ASSERT_TRUE(StartWindowManager());
    }

    void TearDown() override
    {
        manager.terminate();
        manager.waitForFinished(10000);
    }

    ::testing::AssertionResult StartWindowManager()
    {
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager.waitForStarted(10000))
            return ::testing::AssertionFailure() << "openbox did not start";
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
        QElapsedTimer clock;
        clock.start();
        bool managing = false;
        while (!managing && manager.state() == QProcess::Running && clock.elapsed() < kLongWaitMs) {
            const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
            managing = reply && xcb_get_property_value_length(reply.get()) == 4;
            if (!managing)
                manager.waitForFinished(20);
        }
        xcb_disconnect(connection);
        if (!managing)
            return ::testing::AssertionFailure() << "the window manager did not take the display";
        return ::testing::AssertionSuccess();
    }

    // The library as the next start opens it: one item per shortcut, each showing the
    // capture of its own page.
    void ExpectOneCapturedItemPerShortcut()
    {
        const size_t shortcuts = GetParam().shortcuts.size();
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        EXPECT_EQ(db.Count(), int(shortcuts));
        std::set<int> pages;
        for (int i = 0; i < db.Count(); ++i) {
            const PictureRecord& record = db.Record(i);
            int page = 0;
            while (page < int(shortcuts) && PageUrl(page) != record.url.Str())
                ++page;
            ASSERT_LT(page, int(shortcuts)) << record.path << " has no page of the test: " << record.url;
            EXPECT_TRUE(pages.insert(page).second) << record.path << " is an item twice";
            ASSERT_TRUE(db.LoadThumbnail(i)) << record.path;
            const ThumbnailBuffer& pixels = *db.Record(i).Thumbnail();
            const size_t centre = (64 * 128 + 64) * 3;
            const RgbColor shown{pixels[centre + 2], pixels[centre + 1], pixels[centre]};
            EXPECT_TRUE(NearColour(shown, PageColour(page)))
                << record.path << " shows " << int(shown.red) << "," << int(shown.green) << "," << int(shown.blue)
                << " and not its page's capture";
        }
        db.Close();
    }

    // The program's own windows as the window manager lists them.
    std::vector<xcb_window_t> ProgramWindows(xcb_connection_t* connection) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
        const XcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 256),
            nullptr));
        std::vector<xcb_window_t> windows;
        if (!list)
            return windows;
        const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i) {
            const XcbReply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, clients[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            if (owner && xcb_get_property_value_length(owner.get()) == 4
                && *static_cast<uint32_t*>(xcb_get_property_value(owner.get())) == uint32_t(run.processId()))
                windows.push_back(clients[i]);
        }
        return windows;
    }

    // What a user dragging the frame's edge asks of the window manager.
    static void AskForSize(xcb_connection_t* connection, xcb_window_t window, int width, int height)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom(connection, "_NET_MOVERESIZE_WINDOW");
        event.data.data32[0] = 1 | (0xC << 8) | (2 << 12);  // width and height, from a pager
        event.data.data32[3] = uint32_t(width);
        event.data.data32[4] = uint32_t(height);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }

    // The user sizes the window to and fro while the start-up imports run, so the window
    // has something to paint whenever an import hands it the events; the program is
    // ended as a logout ends it once the captures are made.
    void EndWhenCaptured(int captures)
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        int step = 0;
        const bool captured = WaitFor([&] {
            for (xcb_window_t window : ProgramWindows(connection))
                AskForSize(connection, window, 900 + 40 * (step % 2), 640);
            ++step;
            return Captures().size() >= captures;
        });
        xcb_disconnect(connection);
        ASSERT_TRUE(captured) << "captures: " << Captures().join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(EndBySignal(run, SIGTERM));
    }

    QProcess manager;
};

TEST_P(FavouritesTreeRun, EachShortcutIsOneItemThatKeepsItsCapture)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(EndWhenCaptured(int(GetParam().shortcuts.size())));
    EXPECT_EQ(ReadAll(PromptLog()).count('\n'), 2) << "both questions, answered yes";
    ExpectOneCapturedItemPerShortcut();
}

INSTANTIATE_TEST_SUITE_P(FolderSets, FavouritesTreeRun, ::testing::Values(
    FavouritesCase{"TwoSubfolders", {"Top.url", "Zeta.url", "Deep/c.url", "News/d.url"}},
    FavouritesCase{"NameCp932CannotHold", {"Top.url", "Zeta.url", "Caf\u00e9/c.url", "News/d.url"}},
    FavouritesCase{"ThreeSubfolders", {"Top.url", "Zeta.url", "Deep/c.url", "Mail/e.url", "News/d.url"}},
    FavouritesCase{"Nested", {"Top.url", "Zeta.url", "Deep/c.url", "Deep/Inner/e.url", "News/d.url"}}));

// Favourites another system named in its own code page: the file system holds the
// bytes of a CP932 or a Latin-1 name, which are no UTF-8.
class OutsideNamesRun : public CaptureRun {
protected:
    // The page, and a shortcut to it at the path below ~/Favorites given byte for byte.
    void AddFavouriteNamed(int page, const QByteArray& shortcut)
    {
        ServePage(page);
        QByteArray path = QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("Favorites")));
        const QList<QByteArray> names = shortcut.split('/');
        for (qsizetype i = 0; i + 1 < names.size(); ++i) {
            path += '/' + names[i];
            ::mkdir(path.constData(), 0755);
        }
        path += '/' + names.back();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        const QByteArray bytes = Shortcut(page);
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
};

// Each comes in under the letters its name reads as, though CP932 reads most Latin-1
// names and UTF-8 half-width kana as something else, its copy in the library named so
// that the stored path opens it; every file left out is named in the import's message
// with why: a path the library cannot keep, a second name that reads as the letters of
// one copied, a FIFO and a link to nothing. The next start is quiet and brings nothing
// twice.
TEST_F(OutsideNamesRun, FavouritesNamedInCp932OrLatin1ComeInAndOpenAndEveryOneLeftOutIsNamed)
{
    struct Named {
        QByteArray shortcut;  // below ~/Favorites, byte for byte
        std::string stored;   // the item's path
        const char16_t* copy; // below the library folder
    };
    const std::vector<Named> named = {
        {"\x93\xFA\x96\x7B\x8C\xEA.url", "\x93\xFA\x96\x7B\x8C\xEA.url", u"\u65E5\u672C\u8A9E.url"},
        {"caf\xE9.url", "caf&#233;.url", u"caf\u00E9.url"},
        {"\x83\x5C\x83\x74\x83\x67/\x83\x7E\x83\x58.url", "\x83\x5C\x83\x74\x83\x67\\\x83\x7E\x83\x58.url",
         u"\u30BD\u30D5\u30C8/\u30DF\u30B9.url"},
        {"News/na\xEFve.url", "News\\na&#239;ve.url", u"News/na\u00EFve.url"},
        {"Fran\xE7" "ais.url", "Fran&#231;ais.url", u"Fran\u00E7ais.url"},
        {"Cr\xE8me br\xFBl\xE9" "e.url", "Cr&#232;me br&#251;l&#233;e.url", u"Cr\u00E8me br\u00FBl\u00E9" "e.url"},
        {"\xDC" "ber uns/Bj\xF6rk.url", "&#220;ber uns\\Bj&#246;rk.url", u"\u00DC" "ber uns/Bj\u00F6rk.url"},
        {"\xCA\xB2\xC3\xB8.url", "\xCA\xB2\xC3\xB8.url", u"\uFF8A\uFF72\uFF83\uFF78.url"},
        {"\xC3\x9Cn\xC3\xAF" "c\xC3\xB6" "d\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.url",
         "&#220;n&#239;c&#246;d&#233;\\\x93\xFA\x96\x7B\x8C\xEA.url", u"\u00DCn\u00EFc\u00F6d\u00E9/\u65E5\u672C\u8A9E.url"},
    };
    for (size_t page = 0; page < named.size(); ++page)
        ASSERT_NO_FATAL_FAILURE(AddFavouriteNamed(int(page), named[page].shortcut));
    const QByteArray longName = QByteArray(250, 'x') + ".url";
    ASSERT_NO_FATAL_FAILURE(AddFavouriteNamed(int(named.size()), "News/" + longName));
    // The same letters as the UTF-8 "Ünïcödé/日本語.url", in Latin-1 and CP932.
    ASSERT_NO_FATAL_FAILURE(AddFavouriteNamed(int(named.size()) + 1, "\xDCn\xEF" "c\xF6" "d\xE9/\x93\xFA\x96\x7B\x8C\xEA.url"));
    const QByteArray news = QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("Favorites/News/")));
    ASSERT_EQ(::mkfifo(news + "pipe.url", 0644), 0);
    ASSERT_EQ(::symlink(news + "gone", news + "gone.url"), 0);

    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(int(named.size())));
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u) << "the import's question, its message and the captures' question";
    EXPECT_NE(prompts[1].find(longName.toStdString()), std::string::npos) << prompts[1];
    const auto namedWith = [](const char16_t* relative, int reason) {
        const std::string why = CurrentResources().String(reason);
        return ToCp932(QString::fromUtf16(relative)) + why.substr(why.find("%s") + 2);
    };
    for (const std::string& leftOut :
         {namedWith(u"\u00DCn\u00EFc\u00F6d\u00E9/\u65E5\u672C\u8A9E.url", kNotCopiedSameNameString),
          namedWith(u"News/pipe.url", kNotCopiedNoFileString), namedWith(u"News/gone.url", kNotCopiedLinkToNothingString)})
        EXPECT_NE(prompts[1].find(leftOut), std::string::npos) << leftOut << " in " << prompts[1];

    const auto expectLibrary = [&] {
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        EXPECT_EQ(db.Count(), int(named.size()));
        for (size_t page = 0; page < named.size(); ++page) {
            const int index = db.FindPathLinear(named[page].stored);
            ASSERT_GE(index, 0) << named[page].stored;
            EXPECT_EQ(db.Record(index).url.Str(), PageUrl(int(page))) << named[page].stored;
            QFile item(NativePath(db.LibraryFolder() + named[page].stored));
            ASSERT_TRUE(item.open(QIODevice::ReadOnly)) << named[page].stored;
            EXPECT_EQ(item.readAll(), Shortcut(int(page)));
            EXPECT_EQ(item.fileName(), dir.File(QStringLiteral("Favorites/") + QString::fromUtf16(named[page].copy)));
        }
        db.Close();
    };
    expectLibrary();

    const QString log = dir.File(QStringLiteral("prompts.log"));
    QFile::remove(log);
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(int(named.size())));
    EXPECT_FALSE(QFile::exists(log)) << "the next start spoke: " << ReadAll(log).toStdString();
    expectLibrary();
}

struct CaseTwinsCase {
    const char* name;
    bool english;
    std::vector<const char*> shortcuts;  // below ~/Favorites, each to a page of its own
    std::vector<int> leftOut;            // the shortcuts that become no item
    // Shortcuts whose copy an earlier first start, killed before the library was
    // written, left in the program's favourites folder.
    std::vector<int> copiedBefore;
    // The import's message; {home} and {library} stand for the two favourites folders,
    // and a blank for each line end.
    const char* message;
    friend void PrintTo(const CaseTwinsCase& c, std::ostream* os) { *os << c.name; }
};

// Favourites whose names differ in upper and lower case alone, which the library takes
// for one name: the first start makes one of each pair an item and names every other
// in its message with why, in the user's language and counted in the words for one or
// for more. The one left out is not copied, so the library's folder holds only items.
class CaseTwinsRun : public CaptureRun, public ::testing::WithParamInterface<CaseTwinsCase> {};

TEST_P(CaseTwinsRun, EveryShortcutIsAnItemOrNamedWithWhy)
{
    const CaseTwinsCase& c = GetParam();
    const QString library = dir.File(QStringLiteral("Favorites"));
    for (size_t page = 0; page < c.shortcuts.size(); ++page)
        AddFavourite(int(page), QString::fromUtf8(c.shortcuts[page]));
    for (int page : c.copiedBefore) {
        const QString copy = library + QLatin1Char('/') + QString::fromUtf8(c.shortcuts[size_t(page)]);
        QDir().mkpath(QFileInfo(copy).path());
        WriteAll(copy, Shortcut(page));
    }
    if (c.english) {
        ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("LORIX_BUILD_BIN")).filePath(QStringLiteral("lorix_en.dll")),
                                dir.File(QStringLiteral("lorix_en.dll"))));
    }

    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCapturesEnd());
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u) << "the import's question, its message and the captures' question: "
                                  << JoinedPrompts(prompts);
    const QString homeFavorites = QDir(home.path()).filePath(QStringLiteral("Favorites"));
    const QString message = QString::fromUtf8(c.message)
                                .replace(QStringLiteral("{home}"), homeFavorites)
                                .replace(QStringLiteral("{library}"), library);
    EXPECT_EQ(prompts[1], ToCp932(message)) << FromCp932(prompts[1]).toStdString();

    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.Count(), int(c.shortcuts.size() - c.leftOut.size()));
    for (size_t page = 0; page < c.shortcuts.size(); ++page) {
        const QString relative = QString::fromUtf8(c.shortcuts[page]);
        const bool leftOut = std::count(c.leftOut.begin(), c.leftOut.end(), int(page)) != 0;
        const int index = db.FindPathLinear(StoredPath(relative));
        EXPECT_EQ(index >= 0, !leftOut) << c.shortcuts[page];
        if (index >= 0) {
            EXPECT_EQ(db.Record(index).url.Str(), PageUrl(int(page))) << c.shortcuts[page];
        }
        const bool copiedBefore = std::count(c.copiedBefore.begin(), c.copiedBefore.end(), int(page)) != 0;
        EXPECT_EQ(QFile::exists(library + QLatin1Char('/') + relative), !leftOut || copiedBefore) << c.shortcuts[page];
    }
    db.Close();
}

// Short CP932 names that Latin-1 reads as well ("鮨.url" as "é½.url", "薔薇.url" as
// "åKåN.url") and CP932 names whose bytes are well-formed UTF-8 ("苺大福.url" as
// "䕑啟.url", the folder "ﾌｫﾄ一覧" as "̫Ĉꗗ"): each favourite is an item under its
// kanji and kana, its copy named so, and the import leaves none out.
TEST_F(OutsideNamesRun, ShortCp932NamesThatOtherCodePagesReadTooComeInUnderTheirKanji)
{
    const std::vector<QString> names = {
        QStringLiteral(u"鮨.url"),      QStringLiteral(u"珈琲.url"), QStringLiteral(u"薔薇.url"),
        QStringLiteral(u"凜.url"),      QStringLiteral(u"苺大福.url"), QStringLiteral(u"ﾏｲﾎｰ.url"),
        QStringLiteral(u"ﾌｫﾄ一覧/鼈甲.url"),
    };
    for (size_t page = 0; page < names.size(); ++page)
        ASSERT_NO_FATAL_FAILURE(AddFavouriteNamed(int(page), QByteArray::fromStdString(ToCp932(names[page]))));

    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(int(names.size())));
    const std::vector<std::string> prompts = Prompts();
    EXPECT_EQ(prompts.size(), 2u) << "only the import's and the captures' questions: " << JoinedPrompts(prompts);
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.Count(), int(names.size()));
    for (size_t page = 0; page < names.size(); ++page) {
        QString storedName = names[page];
        const std::string stored = ToCp932(storedName.replace(QLatin1Char('/'), QLatin1Char('\\')));
        const int index = db.FindPathLinear(stored);
        ASSERT_GE(index, 0) << names[page].toStdString() << " is no item";
        EXPECT_EQ(db.Record(index).url.Str(), PageUrl(int(page))) << names[page].toStdString();
        EXPECT_TRUE(QFile::exists(dir.File(QStringLiteral("Favorites/") + names[page]))) << names[page].toStdString();
    }
    db.Close();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaseTwinsRun, ::testing::Values(
    CaseTwinsCase{"OnePairInEnglish", true, {"Cafe.url", "cafe.url", "Tea.url"}, {1}, {},
                  "(1 file could not be copied into the library:  {home}/cafe.url (its name differs from that of "
                  "another file, which was copied, in upper and lower case alone, and the library takes the two "
                  "names for one))"},
    CaseTwinsCase{"OnePairInJapanese", false, {"Cafe.url", "cafe.url", "Tea.url"}, {1}, {},
                  "(ライブラリにコピーできない 1 件を除外:  {home}/cafe.url (名前が、コピーした別のファイルの名前と"
                  "大文字・小文字しか違わず、ライブラリでは同じ名前になります))"},
    CaseTwinsCase{"PairsInEnglish", true,
                  {"Cafe.url", "cafe.url", "Sub/Caf\u00e9.url", "Sub/caf\u00e9.url", "Sub/CAF\u00c9.url", "News/x.url",
                   "news/X.url"},
                  {1, 3, 6}, {},
                  "(3 files could not be copied into the library:  {home}/Sub/caf\u00e9.url (its name differs from "
                  "that of another file, which was copied, in upper and lower case alone, and the library takes the "
                  "two names for one) {home}/cafe.url (its name differs from that of another file, which was copied, "
                  "in upper and lower case alone, and the library takes the two names for one) {home}/news/X.url (its "
                  "name differs from that of another file, which was copied, in upper and lower case alone, and the "
                  "library takes the two names for one))"},
    CaseTwinsCase{"CopiesOfAKilledStartInJapanese", false, {"Cafe.url", "cafe.url"}, {1}, {0, 1},
                  "(ライブラリにコピーできない 1 件を除外:  {home}/cafe.url (名前が、コピーした別のファイルの名前と"
                  "大文字・小文字しか違わず、ライブラリでは同じ名前になります)) (ライブラリの別のファイルと名前が"
                  "大文字・小文字しか違わず、ライブラリでは同じ名前になる 1 件を除外:  {library}/cafe.url)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program folder on a small disk of its own, the favourites in place.
class SmallDiskCaptureRun : public CaptureRun {
protected:
    static constexpr int kDiskBytes = 8 * 1024 * 1024;

    void SetUp() override
    {
        disk = std::make_unique<SmallDisk>(dir.Path(), kDiskBytes);
        if (!disk->IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
        CaptureRun::SetUp();
    }

    void AddFavourites(int pages)
    {
        for (int page = 0; page < pages; ++page)
            AddFavourite(page, QStringLiteral("page%1.url").arg(page));
    }

    // The disk has room again.
    void MakeRoom() { ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("ballast")))); }

    // The one message of a full disk, naming how many entries of the import it could
    // not save in the words of the note given (its text for one, or for more); -1 when
    // the line is not that message or has no such note.
    static int UnsavedNamed(const std::string& line, int oneId, int manyId, int pages)
    {
        const std::string diskFull = UiString(63174);
        if (line.compare(0, diskFull.find('%'), diskFull, 0, diskFull.find('%')) != 0)
            return -1;
        for (int unsaved = 1; unsaved <= pages; ++unsaved) {
            const std::string note = CurrentResources().String(unsaved == 1 ? oneId : manyId);
            const std::string head = note.substr(0, note.find("%s"));
            char text[256];
            std::snprintf(text, sizeof text, head.c_str(), unsaved);
            if (line.find(std::string(" ") + text) != std::string::npos)
                return unsaved;
        }
        return -1;
    }

    std::unique_ptr<SmallDisk> disk;
};

struct CaptureFillCase {
    const char* name;
    int64_t leftFree;  // bytes the disk keeps once seven pages are captured
    friend void PrintTo(const CaptureFillCase& c, std::ostream* os) { *os << c.name; }
};

// The disk fills while the pages are captured: with room for the commit that follows
// the refused capture, or with none, so that the captures since the last commit are
// lost from the library. Every item is in, so the user hears once how many captures
// could not be saved, and no capture file is left empty; the next start with room asks
// the capture question again and captures every page still without its capture.
class CaptureFillRun : public SmallDiskCaptureRun, public ::testing::WithParamInterface<CaptureFillCase> {};

TEST_P(CaptureFillRun, NamesTheCapturesNotSavedAndTheNextStartWithRoomTakesThem)
{
    constexpr int kPagesHere = 20;
    AddFavourites(kPagesHere);
    Start();
    ASSERT_TRUE(WaitFor([&] { return Captures().size() >= 7; }));
    disk->FillLeaving(GetParam().leftFree);
    ASSERT_TRUE(WaitFor([&] { return Prompts().size() >= 3; }));
    ASSERT_NO_FATAL_FAILURE(CloseFrame());
    // With no room left at all, the close that follows cannot save the tabs either, and
    // says so.
    const std::vector<std::string> prompts = Prompts();
    ASSERT_GE(prompts.size(), 3u) << "the import's and the captures' questions, then the full disk: "
                                  << JoinedPrompts(prompts);
    EXPECT_EQ(UnsavedNamed(prompts[2], kImportUnsavedOneString, kImportUnsavedString, kPagesHere), -1)
        << "every item is in: " << prompts[2];
    const int unsaved = UnsavedNamed(prompts[2], kCapturesUnsavedOneString, kCapturesUnsavedString, kPagesHere);
    EXPECT_GT(unsaved, 0) << prompts[2];
    EXPECT_LE(unsaved, kPagesHere - 5) << prompts[2];
    EXPECT_EQ(EmptyCaptures(), QStringList());
    const Library cut = ReadLibrary(kPagesHere);
    EXPECT_EQ(cut.records, kPagesHere);
    // Every capture file missing is counted; a record committed before its capture was
    // refused still shows the page, so the thumbnails may outnumber the files.
    EXPECT_EQ(int(Captures().size()), kPagesHere - unsaved);
    EXPECT_GE(cut.captured, kPagesHere - unsaved);

    const int left = kPagesHere - int(Captures().size());
    ASSERT_NO_FATAL_FAILURE(MakeRoom());
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCapturesEnd());
    EXPECT_EQ(Prompts(), [&] {
        std::vector<std::string> asked = prompts;
        asked.push_back(ResumeQuestion(left));
        return asked;
    }()) << "the capture question alone";
    const Library library = ReadLibrary(kPagesHere);
    EXPECT_EQ(library.records, kPagesHere);
    EXPECT_EQ(library.captured, kPagesHere);
}

INSTANTIATE_TEST_SUITE_P(Fills, CaptureFillRun, ::testing::Values(
    CaptureFillCase{"RoomForTheCommit", 48 * 1024},
    CaptureFillCase{"NoRoomForTheCommit", 0}));

// Little room from the start, enough for the shortcuts and their records but not for
// every capture: the captures lost after their records were committed are counted with
// the rest, in one message and in the user's words, also at the close; the next start
// with room offers every page still without its capture and takes them all.
class LostCaptureRun : public SmallDiskCaptureRun, public ::testing::WithParamInterface<int> {};

TEST_P(LostCaptureRun, EveryLostCaptureIsCountedAndTheNextStartWithRoomTakesIt)
{
    const int pages = GetParam();
    AddFavourites(pages);
    // Small print over the top of each page makes its capture as large as a real
    // page's; the middle keeps the page's colour.
    std::mt19937 random{7};
    for (int page = 0; page < pages; ++page) {
        QString print;
        for (int i = 0; i < 4000; ++i)
            print += QChar(u'!' + char16_t(std::uniform_int_distribution<int>(0, 90)(random)));
        ServePage(page, QStringLiteral("<div style='height:30vh;overflow:hidden;font:7px monospace;"
                                       "word-break:break-all;color:#fff'>%1</div>")
                            .arg(print.toHtmlEscaped()));
    }
    disk->FillLeaving(200 * 1024);
    Start();
    ASSERT_TRUE(WaitFor([&] {
        return Prompts().size() >= 3 || ReadAll(dir.File(QStringLiteral("Lorix.ini"))).contains("WebCapturesUnfinished=0");
    }));
    ASSERT_NO_FATAL_FAILURE(CloseFrame());
    const std::vector<std::string> prompts = Prompts();
    ASSERT_GE(prompts.size(), 3u) << JoinedPrompts(prompts);
    const int saved = int(Captures().size());
    ASSERT_LT(saved, pages) << "the disk took every capture";
    EXPECT_EQ(UnsavedNamed(prompts[2], kCapturesUnsavedOneString, kCapturesUnsavedString, pages), pages - saved)
        << prompts[2];
    EXPECT_EQ(prompts.size(), 3u) << "the close told the full disk again: " << JoinedPrompts(prompts);
    for (const std::string& line : prompts)
        EXPECT_EQ(line.find("SaveIndex"), std::string::npos) << line;
    EXPECT_EQ(EmptyCaptures(), QStringList());
    EXPECT_EQ(ReadLibrary(pages).records, pages);

    ASSERT_NO_FATAL_FAILURE(MakeRoom());
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCapturesEnd());
    std::vector<std::string> asked = prompts;
    asked.push_back(ResumeQuestion(pages - saved));
    EXPECT_EQ(Prompts(), asked) << "the question of the pages left, alone";
    EXPECT_EQ(Captures().size(), pages);
    const Library library = ReadLibrary(pages);
    EXPECT_EQ(library.records, pages);
    EXPECT_EQ(library.captured, pages);
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, LostCaptureRun, ::testing::Values(5, 12));

// Little room from the start: the shortcuts fill the disk before they are all in. The
// message names those left out, no capture follows, and the next start with room
// brings them in and captures the pages.
TEST_F(SmallDiskCaptureRun, ShortcutsTheDiskHadNoRoomForComeInAtTheNextStartWithRoom)
{
    constexpr int kPagesHere = 16;
    AddFavourites(kPagesHere);
    disk->FillLeaving(160 * 1024);
    Start();
    ASSERT_TRUE(WaitFor([&] { return Prompts().size() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(CloseFrame());
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 2u) << "the import's question and the full disk, no capture question";
    const int unsaved = UnsavedNamed(prompts[1], kImportUnsavedOneString, kImportUnsavedString, kPagesHere);
    EXPECT_GT(unsaved, 0) << prompts[1];
    EXPECT_LT(unsaved, kPagesHere) << prompts[1];
    EXPECT_EQ(ReadLibrary(kPagesHere).records, kPagesHere - unsaved);

    ASSERT_NO_FATAL_FAILURE(MakeRoom());
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCaptured(kPagesHere));
    EXPECT_EQ(Prompts().size(), 3u) << "the captures' question alone";
    const Library library = ReadLibrary(kPagesHere);
    EXPECT_EQ(library.records, kPagesHere);
    EXPECT_EQ(library.captured, kPagesHere);
}

// The user closes the program in the middle of a first start's captures: it ends at
// once, and the next start asks to finish the pass with the pages it left, where the
// close was taken for the user giving them up and the items kept no capture for good.
class ClosedCaptureRun : public CaptureRun {};

TEST_F(ClosedCaptureRun, TheNextStartOffersThePagesTheCloseLeft)
{
    constexpr int kPagesHere = 12;
    for (int page = 0; page < kPagesHere; ++page)
        AddFavourite(page, QStringLiteral("page%1.url").arg(page));
    // The pages after the first two come slowly, so the close finds the pass under way.
    for (int page = 2; page < kPagesHere; ++page)
        ServePage(page, QString(), true);
    Start();
    ASSERT_TRUE(WaitFor([&] { return Captures().size() >= 2; }));
    ASSERT_NO_FATAL_FAILURE(CloseFrame());
    const int left = kPagesHere - int(Captures().size());
    ASSERT_GT(left, 0) << "the pass ended before the close";
    EXPECT_TRUE(ReadAll(dir.File(QStringLiteral("Lorix.ini"))).contains("WebCapturesUnfinished=1"));

    for (int page = 2; page < kPagesHere; ++page)
        ServePage(page);
    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCapturesEnd());
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u) << "the first start's two questions, then the capture question alone";
    EXPECT_EQ(prompts[2], ResumeQuestion(left));
    EXPECT_EQ(ReadLibrary(kPagesHere).captured, kPagesHere);
    EXPECT_EQ(EmptyCaptures(), QStringList());
}

struct KillCase {
    int pages;
    int seed;
    friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.pages << "Pages_Seed" << c.seed; }
};

// The program killed at a random point of the captures (fixed seeds): every capture
// saved before the last commit of the index is in the library at the next start, and
// no more than the batch under way is lost. That start asks the capture question again
// and captures every page still without its capture.
class KilledCaptureRun : public CaptureRun, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledCaptureRun, LosesTheLastBatchAtMostAndTheNextStartFinishesTheCaptures)
{
    const int pages = GetParam().pages;
    constexpr int kBatch = 5;
    for (int page = 0; page < pages; ++page)
        AddFavourite(page, QStringLiteral("page%1.url").arg(page));
    std::mt19937 random{uint32_t(GetParam().seed)};
    const int killAfter = std::uniform_int_distribution<int>(1, pages - 2)(random);
    const int thenMs = std::uniform_int_distribution<int>(0, 1000)(random);
    Start();
    ASSERT_TRUE(WaitFor([&] { return Captures().size() >= killAfter; }));
    run.waitForFinished(thenMs);
    ASSERT_EQ(run.state(), QProcess::Running);
    run.kill();
    ASSERT_TRUE(run.waitForFinished(kLongWaitMs));
    for (const QByteArray& helper : HelperStarts())
        ::kill(pid_t(helper.toLongLong()), SIGKILL);

    const QFileInfoList shots =
        QDir(dir.File(QStringLiteral("ScreenShots"))).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
    const Library killed = ReadLibrary(pages);
    // Read after the start's recovery, which may have finished the commit the kill cut.
    const QDateTime committed = QFileInfo(dir.File(QStringLiteral("lorix_idx.dat"))).lastModified();
    int shotBeforeCommit = 0;
    for (const QFileInfo& shot : shots)
        shotBeforeCommit += shot.lastModified() < committed;
    EXPECT_EQ(killed.records, pages);
    EXPECT_GE(killed.captured, shotBeforeCommit);
    EXPECT_LE(int(shots.size()) - killed.captured, kBatch);

    Start();
    ASSERT_NO_FATAL_FAILURE(CloseWhenCapturesEnd());
    const Library finished = ReadLibrary(pages);
    std::fprintf(stderr, "seed %d: killed %d ms after capture %d; %d captured, %d kept, %d lost; %d/%d after the next start\n",
                 GetParam().seed, thenMs, killAfter, int(shots.size()), killed.captured,
                 int(shots.size()) - killed.captured, finished.captured, pages);
    const std::vector<std::string> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u) << "the first start's two questions, then the capture question alone";
    EXPECT_EQ(prompts[2], ResumeQuestion(pages - int(shots.size())));
    EXPECT_EQ(finished.records, pages);
    EXPECT_EQ(finished.captured, pages);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledCaptureRun, ::testing::Values(KillCase{24, 1}, KillCase{24, 2}, KillCase{24, 3}));

// Many kills of a larger first start, counted by hand (--gtest_also_run_disabled_tests):
// each line of the log gives the captures after the next start.
std::vector<KillCase> ManyKills()
{
    std::vector<KillCase> cases;
    for (int seed = 101; seed <= 120; ++seed)
        cases.push_back({60, seed});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(DISABLED_ManySeeds, KilledCaptureRun, ::testing::ValuesIn(ManyKills()));

}  // namespace
