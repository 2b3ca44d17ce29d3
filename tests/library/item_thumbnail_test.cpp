#include "library/item_thumbnail.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "tests/library/library_fixture.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include "tests/support/case_name.h"

namespace {

const RgbColor kCaptureBlue{20, 40, 200};
const RgbColor kUserRed{220, 10, 10};
// The keywords file the fake program hands back: CP932 words (one Japanese) with
// blanks around them, and a second line that is not the keywords line.
const char kKeywordsFile[] = "  alpha \x93\xfa\x96\x7b beta \r\nnot this line\r\n";
const char kKeywords[] = "alpha \x93\xfa\x96\x7b beta";

void WriteBitmap(const QString& path, int width, int height, RgbColor color)
{
    LorixImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, color);
    }
    ASSERT_TRUE(image.Save(path, kFormatBmp));
}

// Fake capture programs, written by the test into its program folder. Our helper's fake
// serves pages as the real one does: it notes each start in "starts.txt", and for each
// request line the page's arguments in "arguments.txt"; it copies the prepared bitmap
// and keywords file to the paths it is given and answers, or does what the URL asks:
// "crash" dies at once, "hang" never answers. It notes the end of its input in "ended".
std::string ServingHelper(const char* answer)
{
    return std::string("#!/bin/bash\n"
                       "echo started >> \"$DIR/starts.txt\"\n"
                       "while IFS= read -r line; do\n"
                       "  IFS=$'\\t' read -r -a fields <<< \"$line\"\n"
                       "  args=()\n"
                       "  for field in \"${fields[@]}\"; do args+=(\"$(printf '%b' \"${field//%/\\\\x}\")\"); done\n"
                       "  printf '%s\\n' \"${args[@]}\" > \"$DIR/arguments.txt\"\n"
                       "  case \"${args[0]}\" in *crash*) cp \"$DIR/prepared.bmp\" \"${args[1]}\"; kill -9 $$;; "
                       "*hang*) cp \"$DIR/prepared.bmp\" \"${args[1]}\"; exec sleep 60;; esac\n") +
           answer +
           "done\n"
           "touch \"$DIR/ended\"\n";
}
const std::string kHelperScript = ServingHelper(
    "  cp \"$DIR/prepared.bmp\" \"${args[1]}\"\n"
    "  if [ -n \"${args[3]}\" ]; then cp \"$DIR/prepared.kwd\" \"${args[3]}\"; fi\n"
    "  echo 0\n");
const std::string kFailingHelperScript = ServingHelper("  echo 3\n");
// The first program takes options and no keywords path; it leaves a keywords file
// beside the bitmap all the same.
const char kFirstProgramScript[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$DIR/arguments.txt\"\n"
    "bmp=\"${1#-o}\"\n"
    "cp \"$DIR/prepared.bmp\" \"$bmp\"\n"
    "cp \"$DIR/prepared.kwd\" \"${bmp%.bmp}.kwd\"\n";

class CaptureWebThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBitmap(m_program.File(QStringLiteral("prepared.bmp")), 16, 8, kCaptureBlue);
        WriteAll(m_program.File(QStringLiteral("prepared.kwd")), kKeywordsFile);
    }

    void InstallProgram(const char* name, const std::string& script)
    {
        const QString path = m_program.File(QString::fromLatin1(name));
        QByteArray text = QByteArray::fromStdString(script);
        text.replace("$DIR", m_program.Path().toLocal8Bit());
        WriteAll(path, text);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Stored path of a ".url" file in the favourites folder.
    std::string WriteShortcut(const char* name, const QByteArray& url)
    {
        const QString path = m_favorites.filePath(QString::fromLatin1(name));
        WriteAll(path, "[InternetShortcut]\r\nURL=" + url + "\r\n");
        return StoredPath(path);
    }

    bool Capture(const std::string& path, const LorixImage* handedOver = nullptr)
    {
        m_maker.HandedCapture = handedOver;
        return m_maker.CaptureWebThumbnail(path, &m_image, &m_url, &m_keywords);
    }

    // How often the fake helper was started.
    int Starts() const { return int(ReadAll(m_program.File(QStringLiteral("starts.txt"))).count('\n')); }

    // The arguments of the fake program's last page; empty when it never ran.
    QStringList Arguments() const
    {
        QStringList lines = QString::fromLocal8Bit(ReadAll(m_program.File(QStringLiteral("arguments.txt"))))
                                .split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }

    TempProgramDir m_program;
    QTemporaryDir m_favorites;
    ItemThumbnailMaker m_maker;
    LorixImage m_image;
    std::string m_url;
    std::string m_keywords;
};

struct HelperCase {
    const char* url;       // as the ".url" file holds it, CP932
    const char16_t* sent;  // as the helper receives it
    int size;
    bool autoKeyword;
    const char* keywords;
    friend void PrintTo(const HelperCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};

class HelperCommandTest : public CaptureWebThumbnailTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(HelperCommandTest, StartsTheHelperAndTakesItsOutputs)
{
    InstallProgram("dalweb_cui", kHelperScript);
    m_maker.CaptureSize = GetParam().size;
    m_maker.bAutoKeyword = GetParam().autoKeyword;

    ASSERT_TRUE(Capture(WriteShortcut("news.url", QByteArray("  ") + GetParam().url + "  ")));
    EXPECT_EQ(m_url, GetParam().url);
    ASSERT_EQ(m_image.Width(), 16);
    ASSERT_EQ(m_image.Height(), 8);
    EXPECT_EQ(m_image.GetPixel(3, 5), kCaptureBlue);
    EXPECT_EQ(m_keywords, GetParam().keywords);

    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), GetParam().autoKeyword ? 4 : 3);
    EXPECT_EQ(args[0], QString::fromUtf16(GetParam().sent));
    EXPECT_TRUE(args[1].endsWith(QStringLiteral(".bmp")));
    EXPECT_EQ(args[2], QString::number(GetParam().size));
    if (GetParam().autoKeyword) {
        EXPECT_TRUE(args[3].endsWith(QStringLiteral(".kwd")));
    }
    // The outputs lived in a folder of their own, gone with them.
    EXPECT_FALSE(QFileInfo::exists(args[1]));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(args[1]).path()));
}

INSTANTIATE_TEST_SUITE_P(Settings, HelperCommandTest,
                         ::testing::Values(HelperCase{"http://127.0.0.1:8080/a b?x=1", u"http://127.0.0.1:8080/a b?x=1",
                                                      ItemThumbnailMaker::kCaptureSizeWithoutWebWindow, false, ""},
                                           HelperCase{"http://127.0.0.1/\x93\xfa\x96\x7b", u"http://127.0.0.1/\u65e5\u672c",
                                                      512, true, kKeywords}));

TEST_F(CaptureWebThumbnailTest, UserFilesBesideTheShortcutAreNeitherTakenNorDeleted)
{
    const std::string shortcut = WriteShortcut("site.url", "http://127.0.0.1/");
    const QString userBmp = m_favorites.filePath(QStringLiteral("site.bmp"));
    const QString userKwd = m_favorites.filePath(QStringLiteral("site.kwd"));
    WriteBitmap(userBmp, 4, 4, kUserRed);
    WriteAll(userKwd, "mine\r\n");
    const QByteArray userBmpBytes = ReadAll(userBmp);
    m_maker.bAutoKeyword = true;

    InstallProgram("dalweb_cui", kFailingHelperScript);
    EXPECT_FALSE(Capture(shortcut));
    EXPECT_EQ(m_keywords, "");
    m_maker.EndOfRun();

    InstallProgram("dalweb_cui", kHelperScript);
    ASSERT_TRUE(Capture(shortcut));
    EXPECT_EQ(m_image.GetPixel(0, 0), kCaptureBlue);
    EXPECT_EQ(m_keywords, kKeywords);

    EXPECT_EQ(ReadAll(userBmp), userBmpBytes);
    EXPECT_EQ(ReadAll(userKwd), QByteArray("mine\r\n"));
}

TEST_F(CaptureWebThumbnailTest, FirstProgramIsPreferredAndItsKeywordsFileIsRead)
{
    InstallProgram("dalweb_cui", kFailingHelperScript);
    InstallProgram("CrenaHtml2jpg.exe", kFirstProgramScript);
    m_maker.bAutoKeyword = true;

    ASSERT_TRUE(Capture(WriteShortcut("a.b.url", "http://127.0.0.1/x")));
    EXPECT_EQ(m_image.GetPixel(0, 0), kCaptureBlue);
    EXPECT_EQ(m_keywords, kKeywords);
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_TRUE(args[0].startsWith(QStringLiteral("-o/")) && args[0].endsWith(QStringLiteral(".bmp")));
    EXPECT_EQ(args.mid(1), (QStringList{QStringLiteral("-fbmp"), QStringLiteral("-w384x384"),
                                        QStringLiteral("-s384x384"), QStringLiteral("-t5"), QStringLiteral("-l2"),
                                        QStringLiteral("-r"), QStringLiteral("-uhttp://127.0.0.1/x")}));
}

TEST_F(CaptureWebThumbnailTest, HungProgramIsKilledAndItsOutputDropped)
{
    InstallProgram("dalweb_cui", kHelperScript);
    m_maker.CaptureLimitMs = 1000;

    EXPECT_FALSE(Capture(WriteShortcut("slow.url", "http://127.0.0.1/hang")));
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(args[1]).path()));
}

// One helper run serves the pages of an import; one that dies or stops answering costs
// its own page only, and the end of the run lets the last one go.
TEST_F(CaptureWebThumbnailTest, PagesOfARunShareOneHelperAndALostHelperCostsOnlyItsPage)
{
    InstallProgram("dalweb_cui", kHelperScript);
    m_maker.CaptureLimitMs = 5000;
    struct Page {
        const char* url;
        bool captured;
        int starts;
    };
    const Page pages[] = {
        {"http://127.0.0.1/a", true, 1},     {"http://127.0.0.1/b", true, 1},
        {"http://127.0.0.1/crash", false, 1}, {"http://127.0.0.1/c", true, 2},
        {"http://127.0.0.1/hang", false, 2}, {"http://127.0.0.1/d", true, 3},
    };
    for (const Page& page : pages) {
        m_image = LorixImage();
        EXPECT_EQ(Capture(WriteShortcut("page.url", page.url)), page.captured) << page.url;
        EXPECT_EQ(m_image.IsValid(), page.captured) << page.url;
        EXPECT_EQ(Starts(), page.starts) << page.url;
        EXPECT_EQ(Arguments().value(0), QString::fromLatin1(page.url));
    }
    EXPECT_FALSE(QFileInfo::exists(m_program.File(QStringLiteral("ended"))));

    m_maker.EndOfRun();
    EXPECT_TRUE(QFileInfo::exists(m_program.File(QStringLiteral("ended"))));
    ASSERT_TRUE(Capture(WriteShortcut("page.url", "http://127.0.0.1/e")));
    EXPECT_EQ(Starts(), 4);
}

// Esc during an import does not wait for the page: the helper is killed at once.
TEST_F(CaptureWebThumbnailTest, AStopEndsTheHelperAtOnceAndTheNextRunStartsAnother)
{
    InstallProgram("dalweb_cui", kHelperScript);
    {
        BusyState loop;
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [this] {
            if (QFileInfo::exists(m_program.File(QStringLiteral("arguments.txt"))))
                RequestAbort();
        });
        stop.start(10);
        EXPECT_FALSE(Capture(WriteShortcut("slow.url", "http://127.0.0.1/hang")));
    }
    ASSERT_TRUE(Capture(WriteShortcut("next.url", "http://127.0.0.1/next")));
    EXPECT_EQ(Starts(), 2);
}

TEST_F(CaptureWebThumbnailTest, NothingRunsWithoutAUsableUrl)
{
    InstallProgram("dalweb_cui", kHelperScript);
    const std::string noUrl = StoredPath(m_favorites.filePath(QStringLiteral("empty.url")));
    WriteAll(m_favorites.filePath(QStringLiteral("empty.url")), "[InternetShortcut]\r\nIconIndex=0\r\n");

    m_url = "stale";
    EXPECT_FALSE(Capture(noUrl));
    EXPECT_EQ(m_url, "");

    const QByteArray longUrl = "http://127.0.0.1/" + QByteArray(ItemThumbnailMaker::kMaxCommandLine, 'a');
    EXPECT_FALSE(Capture(WriteShortcut("long.url", longUrl)));
    EXPECT_EQ(m_url, longUrl.toStdString());

    EXPECT_TRUE(Arguments().isEmpty());
}

TEST_F(CaptureWebThumbnailTest, MissingProgramFails)
{
    EXPECT_FALSE(Capture(WriteShortcut("news.url", "http://127.0.0.1/")));
    EXPECT_EQ(m_url, "http://127.0.0.1/");
}

TEST_F(CaptureWebThumbnailTest, HandedOverCaptureIsCopiedWithoutStartingAProgram)
{
    InstallProgram("dalweb_cui", kHelperScript);
    LorixImage tab(40, 30);
    tab.SetPixel(1, 2, kUserRed);

    ASSERT_TRUE(Capture(WriteShortcut("tab.url", "http://127.0.0.1/tab"), &tab));
    EXPECT_EQ(m_url, "http://127.0.0.1/tab");
    EXPECT_EQ(m_image.ToQImage(), tab.ToQImage());
    EXPECT_TRUE(Arguments().isEmpty());
}

}  // namespace
