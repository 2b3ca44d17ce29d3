#include "library/item_thumbnail.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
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

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void WriteBitmap(const QString& path, int width, int height, RgbColor color)
{
    LorixImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, color);
    }
    ASSERT_TRUE(image.Save(path, kFormatBmp));
}

// Fake capture programs, written by the test into its program folder. They note their
// arguments in "arguments.txt" and copy the prepared bitmap and keywords file to the
// paths they are given.
const char kHelperScript[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$DIR/arguments.txt\"\n"
    "cp \"$DIR/prepared.bmp\" \"$2\"\n"
    "if [ -n \"$4\" ]; then cp \"$DIR/prepared.kwd\" \"$4\"; fi\n";
const char kFailingHelperScript[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$DIR/arguments.txt\"\n"
    "exit 3\n";
// Writes its bitmap, then hangs: a killed program's output must not be taken.
const char kHangingHelperScript[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$DIR/arguments.txt\"\n"
    "cp \"$DIR/prepared.bmp\" \"$2\"\n"
    "exec sleep 60\n";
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

    void InstallProgram(const char* name, const char* script)
    {
        const QString path = m_program.File(QString::fromLatin1(name));
        QByteArray text(script);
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

    // The arguments the fake program was started with; empty when it never ran.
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
    InstallProgram("dalweb_cui", kHangingHelperScript);
    m_maker.CaptureLimitMs = 1000;

    EXPECT_FALSE(Capture(WriteShortcut("slow.url", "http://127.0.0.1/")));
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(args[1]).path()));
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
