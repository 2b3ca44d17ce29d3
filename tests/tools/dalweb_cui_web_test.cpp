#include "image/lorix_image.h"
#include "library/capture_request.h"
#include "library/item_thumbnail.h"
#include "platform/native_path.h"
#include "tests/support/loopback_http_server.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iterator>
#include <optional>
#include <string>

namespace {

const RgbColor kPageBlue{0x33, 0x66, 0xCC};

// A blue page whose own script would paint it red, with a keywords tag in mixed case
// written with commas, blanks and a Japanese comma, one word in Japanese and one
// (an emoji) that CP932 cannot hold, kept as its character reference.
const char kKeywordPage[] =
    "<html><head><meta charset=\"utf-8\">"
    "<meta name=\"KeyWords\" content=\" apple, banana\xE3\x80\x81 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80, cherry \">"
    "<title>t</title></head>"
    "<body style=\"background:#3366cc\"><p>text</p>"
    "<script>document.body.style.background = '#ff0000';</script></body></html>";
// The same words as the keywords line holds them: CP932, one blank apart.
const char kKeywordLine[] = "apple banana \x93\xfa\x96\x7b &#128512; cherry\r\n";

QString HelperPath()
{
    return QDir(qEnvironmentVariable("LORIX_BUILD_BIN")).filePath(QStringLiteral("dalweb_cui"));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DalwebCuiTest : public ::testing::Test {
protected:
    // The helper's exit code; -1 when it did not end on its own.
    int Run(const QStringList& arguments)
    {
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(HelperPath(), arguments);
        if (!helper.waitForFinished(90000)) {
            helper.kill();
            helper.waitForFinished();
            return -1;
        }
        return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    }

    QString Output(const char* name) const { return m_outputs.filePath(QString::fromLatin1(name)); }

    LoopbackHttpServer m_server;
    QTemporaryDir m_outputs;
};

TEST_F(DalwebCuiTest, RendersThePageWithoutItsScriptsAndWritesItsKeywords)
{
    m_server.Serve("/page.html", kKeywordPage, "text/html; charset=utf-8");
    const QString url = QString::fromStdString(m_server.Url("/page.html"));

    ASSERT_EQ(Run({url, Output("page.bmp"), QStringLiteral("200"), Output("page.kwd")}), 0);

    const QByteArray bmp = ReadAll(Output("page.bmp"));
    ASSERT_GT(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u);  // bits per pixel
    LorixImage image;
    ASSERT_TRUE(image.Decode(bmp, kFormatBmp));
    EXPECT_EQ(image.Width(), 200);
    EXPECT_EQ(image.Height(), 200);
    for (const auto& [x, y] : {std::pair{199, 0}, std::pair{100, 100}, std::pair{5, 5}})
        EXPECT_EQ(image.GetPixel(x, y), kPageBlue) << x << "," << y;

    EXPECT_EQ(ReadAll(Output("page.kwd")), QByteArray(kKeywordLine));
}

TEST_F(DalwebCuiTest, KeywordsOnlyWhenAskedAndAnEmptyLineWithoutTheTag)
{
    m_server.Serve("/plain.html", "<html><body style=\"background:#3366cc\"></body></html>");
    const QString url = QString::fromStdString(m_server.Url("/plain.html"));

    ASSERT_EQ(Run({url, Output("a.bmp"), QStringLiteral("64")}), 0);
    LorixImage image;
    ASSERT_TRUE(image.Load(Output("a.bmp"), kFormatBmp));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.GetPixel(32, 32), kPageBlue);
    EXPECT_EQ(QDir(m_outputs.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bmp")});

    ASSERT_EQ(Run({url, Output("b.bmp"), QStringLiteral("64"), Output("b.kwd")}), 0);
    EXPECT_EQ(ReadAll(Output("b.kwd")), QByteArray("\r\n"));
}

TEST_F(DalwebCuiTest, KeywordsLineEndsWithAWholeWordWithinWhatTheEngineReads)
{
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "word" + std::to_string(10000 + i) + ",";  // 10 bytes a word with its blank
    m_server.Serve("/long.html", "<html><head><meta name=\"keywords\" content=\"" + words + "\"></head></html>");

    ASSERT_EQ(Run({QString::fromStdString(m_server.Url("/long.html")), Output("a.bmp"), QStringLiteral("32"),
                   Output("a.kwd")}),
              0);
    // The page is its empty white background all over: written once the wait for a frame ran out.
    LorixImage image;
    ASSERT_TRUE(image.Load(Output("a.bmp"), kFormatBmp));
    EXPECT_EQ(image.GetPixel(16, 16), (RgbColor{255, 255, 255}));

    const QByteArray line = ReadAll(Output("a.kwd"));
    ASSERT_TRUE(line.endsWith("\r\n"));
    EXPECT_EQ(line.size() - 2, 819 * 10 - 1);  // 819 words fit in 8191 bytes
    EXPECT_TRUE(line.startsWith("word10000 word10001 "));
    EXPECT_TRUE(line.endsWith(" word10818\r\n"));
}

TEST_F(DalwebCuiTest, RefusedPageEndsWithAFailureAndNoBitmap)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();

    EXPECT_GT(Run({url, Output("page.bmp"), QStringLiteral("100"), Output("page.kwd")}), 0);
    EXPECT_FALSE(QFileInfo::exists(Output("page.bmp")));
    EXPECT_FALSE(QFileInfo::exists(Output("page.kwd")));
}

// Makes the built program folder, where the helper stands, the program folder for a while.
class BuiltProgramFolder {
public:
    BuiltProgramFolder()
        : m_previous(qgetenv("LORIX_PROGRAM_DIR")), m_hadPrevious(qEnvironmentVariableIsSet("LORIX_PROGRAM_DIR"))
    {
        qputenv("LORIX_PROGRAM_DIR", qgetenv("LORIX_BUILD_BIN"));
    }
    ~BuiltProgramFolder()
    {
        if (m_hadPrevious)
            qputenv("LORIX_PROGRAM_DIR", m_previous);
        else
            qunsetenv("LORIX_PROGRAM_DIR");
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

// The library's capture path with the real helper: the one the import engine takes for
// a shortcut when the capture switch is on.
TEST_F(DalwebCuiTest, ImportCaptureRunsTheHelperFromTheProgramFolder)
{
    m_server.Serve("/page.html", kKeywordPage, "text/html; charset=utf-8");
    const QString shortcut = Output("page.url");
    QFile file(shortcut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=" + QByteArray::fromStdString(m_server.Url("/page.html")) + "\r\n");
    file.close();

    ItemThumbnailMaker maker;
    maker.bAutoKeyword = true;
    LorixImage image;
    std::string url;
    std::string keywords;
    bool captured = false;
    {
        BuiltProgramFolder builtFolder;
        captured = maker.CaptureWebThumbnail(StoredPath(shortcut), &image, &url, &keywords);
    }

    ASSERT_TRUE(captured);
    EXPECT_EQ(url, m_server.Url("/page.html"));
    EXPECT_EQ(image.Width(), ItemThumbnailMaker::kCaptureSizeWithoutWebWindow);
    EXPECT_EQ(image.Height(), ItemThumbnailMaker::kCaptureSizeWithoutWebWindow);
    EXPECT_EQ(image.GetPixel(300, 300), kPageBlue);
    EXPECT_EQ(keywords + "\r\n", kKeywordLine);
    EXPECT_EQ(QDir(m_outputs.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.url")});
}

// The pages and pictures the capture set is made of: solid pages light and dark, a
// page far longer than the view, and bare picture addresses in both formats, light and
// dark, smaller and larger than the view, the pictures sent in slow pieces so the
// engine shows its picture backdrop long before the picture.
struct CaptureFixture {
    const char* path;
    RgbColor colour;
};

const CaptureFixture kCaptureSet[] = {
    {"/light.html", {0xE8, 0xF0, 0xD8}},
    {"/dark.html", {0x20, 0x30, 0x40}},
    {"/long.html", {0xD0, 0xE8, 0xF8}},
    {"/light.jpg", {0xF0, 0xD0, 0x70}},
    {"/dark.jpg", {0x30, 0x20, 0x30}},
    {"/light.png", {0xA0, 0xF0, 0xC0}},
    {"/dark.png", {0x10, 0x20, 0x40}},
    {"/wide.png", {0xF8, 0xF8, 0xF0}},
};
constexpr int kCaptureRounds = 3;

QString CssColour(RgbColor c)
{
    return QColor(c.red, c.green, c.blue).name();
}

std::string PictureBytes(const CaptureFixture& fixture, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(fixture.colour.red, fixture.colour.green, fixture.colour.blue));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, QByteArray(fixture.path).endsWith(".png") ? "PNG" : "JPG", 95);
    return bytes.toStdString();
}

void ServeCaptureSet(LoopbackHttpServer& server)
{
    const QSize pictureSizes[] = {{400, 300}, {900, 640}, {200, 150}, {300, 300}, {1200, 300}};
    int picture = 0;
    for (const CaptureFixture& fixture : kCaptureSet) {
        const QByteArray path(fixture.path);
        if (path.endsWith(".html")) {
            const QString body = path == "/long.html"
                                     ? QStringLiteral("<div style='height:20000px'></div><p>end</p>")
                                     : QString();
            server.Serve(fixture.path, QStringLiteral("<html><body style='margin:0;background:%1'>%2</body></html>")
                                           .arg(CssColour(fixture.colour), body)
                                           .toStdString());
            continue;
        }
        LoopbackHttpServer::Response response;
        response.body = PictureBytes(fixture, pictureSizes[picture++]);
        response.headers = {{"Content-Type", path.endsWith(".png") ? "image/png" : "image/jpeg"}};
        response.chunkBytes = 512;
        response.chunkPauseMs = 3;
        server.Serve(fixture.path, response);
    }
}

// Any window of the helper that is mapped on the screen, by the X server's own list.
QStringList MappedHelperWindows()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    // A window going away while the tree is walked makes xwininfo fail on it; only a
    // missing tool leaves the check blind.
    if (!tree.waitForFinished() && tree.error() == QProcess::FailedToStart)
        return {QStringLiteral("the window list could not be read (xwininfo, from x11-utils)")};
    QStringList mapped;
    for (const QString& line : QString::fromLocal8Bit(tree.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("\"dalweb_cui\"")))
            continue;
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        QProcess window;
        window.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        window.waitForFinished();
        if (window.readAllStandardOutput().contains("IsViewable"))
            mapped << line.trimmed();
    }
    return mapped;
}

// Run as the import runs it, for a shortcut to each address of the set, over and over;
// the X server's window list is read all the while.
TEST_F(DalwebCuiTest, EveryCaptureShowsThePageAndNoWindowIsShown)
{
    ServeCaptureSet(m_server);
    ItemThumbnailMaker maker;
    int right = 0;
    QStringList shownWindows;
    BuiltProgramFolder builtFolder;
    for (int round = 0; round < kCaptureRounds; ++round) {
        for (const CaptureFixture& fixture : kCaptureSet) {
            const QString shortcut = Output("page.url");
            QFile file(shortcut);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[InternetShortcut]\r\nURL=" + QByteArray::fromStdString(m_server.Url(fixture.path)) + "\r\n");
            file.close();

            LorixImage image;
            std::string url, keywords;
            auto capture = std::async(std::launch::async, [&] {
                return maker.CaptureWebThumbnail(StoredPath(shortcut), &image, &url, &keywords);
            });
            while (capture.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                shownWindows << MappedHelperWindows();
            const bool captured = capture.get();

            const RgbColor centre = captured ? image.GetPixel(image.Width() / 2, image.Height() / 2) : RgbColor{};
            const bool near = std::abs(centre.red - fixture.colour.red) <= 40 &&
                              std::abs(centre.green - fixture.colour.green) <= 40 &&
                              std::abs(centre.blue - fixture.colour.blue) <= 40;
            EXPECT_TRUE(captured && near) << fixture.path << " round " << round << ": centre " << int(centre.red)
                                          << "," << int(centre.green) << "," << int(centre.blue);
            right += captured && near;
        }
    }
    EXPECT_EQ(right, kCaptureRounds * int(std::size(kCaptureSet)));
    shownWindows.removeDuplicates();
    EXPECT_TRUE(shownWindows.isEmpty()) << shownWindows.join(QStringLiteral("; ")).toStdString();
}

// One run of the helper for page after page, as the import hands them over: each
// answered with the exit code of a run of its own, each bitmap its own page's, whatever
// came before it, and the end of the requests ends the helper.
TEST_F(DalwebCuiTest, ServesPageAfterPageUntilItsInputEnds)
{
    const RgbColor red{0xCC, 0x22, 0x33};
    m_server.Serve("/blue.html", "<html><body style=\"margin:0;background:#3366cc\"></body></html>");
    m_server.Serve("/red.html", "<html><body style=\"margin:0;background:#cc2233\"></body></html>");
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    const auto url = [this](const char* path) { return QString::fromStdString(m_server.Url(path)); };
    struct Page {
        QStringList arguments;
        int exitCode;
        std::optional<RgbColor> colour;  // of the bitmap written; none when none may be
    };
    const Page pages[] = {
        {{url("/blue.html"), Output("1.bmp"), QStringLiteral("64")}, 0, kPageBlue},
        {{url("/red.html"), Output("2.bmp"), QStringLiteral("64"), Output("2.kwd")}, 0, red},
        {{url("/red.html"), Output("3.bmp"), QStringLiteral("0")}, 1, std::nullopt},
        {{refused, Output("4.bmp"), QStringLiteral("64")}, 2, std::nullopt},
        {{url("/blue.html"), Output("5.bmp"), QStringLiteral("96")}, 0, kPageBlue},
        {{url("/blue.html"), Output("6.bmp"), QStringLiteral("96")}, 0, kPageBlue},
        {{url("/red.html"), Output("7.bmp"), QStringLiteral("96")}, 0, red},
    };
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(HelperPath(), {QString::fromLatin1(kCapturePagesOption)});
    ASSERT_TRUE(helper.waitForStarted());
    for (const Page& page : pages) {
        helper.write(CaptureRequestLine(page.arguments));
        while (!helper.canReadLine())
            ASSERT_TRUE(helper.waitForReadyRead(90000)) << page.arguments[1].toStdString();
        int exitCode = -1;
        ASSERT_TRUE(ReadCaptureAnswer(helper.readLine(), &exitCode));
        EXPECT_EQ(exitCode, page.exitCode) << page.arguments[1].toStdString();
        LorixImage image;
        EXPECT_EQ(image.Load(page.arguments[1], kFormatBmp), page.colour.has_value()) << page.arguments[1].toStdString();
        if (page.colour) {
            EXPECT_EQ(image.Width(), page.arguments[2].toInt());
            EXPECT_EQ(image.GetPixel(image.Width() / 2, image.Height() / 2), *page.colour)
                << page.arguments[1].toStdString();
        }
    }
    EXPECT_EQ(ReadAll(Output("2.kwd")), QByteArray("\r\n"));

    helper.closeWriteChannel();
    ASSERT_TRUE(helper.waitForFinished(90000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
}

struct BadArguments {
    const char* name;
    QStringList arguments;
};

TEST_F(DalwebCuiTest, BadArgumentsAreRefused)
{
    const QString url = QStringLiteral("http://127.0.0.1:1/");
    const BadArguments cases[] = {
        {"too few", {url, Output("x.bmp")}},
        {"too many", {url, Output("x.bmp"), QStringLiteral("64"), Output("x.kwd"), QStringLiteral("more")}},
        {"size zero", {url, Output("x.bmp"), QStringLiteral("0")}},
        {"size not a number", {url, Output("x.bmp"), QStringLiteral("64px")}},
        {"size beyond the limit", {url, Output("x.bmp"), QStringLiteral("100000")}},
        {"empty bitmap path", {url, QString(), QStringLiteral("64")}},
    };
    for (const BadArguments& c : cases)
        EXPECT_EQ(Run(c.arguments), 1) << c.name;
    EXPECT_TRUE(QDir(m_outputs.path()).isEmpty());
}

}  // namespace
