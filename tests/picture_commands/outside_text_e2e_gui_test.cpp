// Text that another program wrote in UTF-8, brought in as a user brings it: a shortcut
// whose URL holds raw UTF-8, opened from the window; a CSV file chosen from the menu
// bar; a JPEG comment taken in by the comment tool from the item's menu. Ordinary
// UTF-8 that CP932 reads as well comes in as the UTF-8 it is, and a caption the tool
// writes out with a letter CP932 lacks goes into the comment as UTF-8. Half-width
// kana in CP932 that are well-formed UTF-8 as well come in as the CP932 they are. The real
// program's next start on that library is quiet, and the texts and the address are as
// they came: the address still opens the same page on loopback.
#include "library/jpeg_comment.h"
#include "picture_commands/jpeg_comment_dlg.h"
#include "platform/codepage.h"
#include "platform/download.h"
#include "resources/resource_ids.h"
#include "tests/support/case_name.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/program_process.h"
#include "tests/support/wait_for_value.h"

#include <QTemporaryDir>

#include <csignal>

namespace {

// The comment tool reads a picture's comment into the library, or writes the item's
// caption and keywords into it.
enum class Door { kOpenShortcut, kCsvImport, kJpegCommentTool, kJpegCommentToolWriting };

// The address a browser sends for the shortcut's URL below.
constexpr char kPageTarget[] = "/p3.html?q=%E6%97%A5%E6%9C%AC%E8%AA%9E&x=voil%C3%A0";
constexpr char kSignPageTarget[] = "/w?t=25%C2%B0C";
// The address a browser sends for a shortcut's CP932 "/苺大福.html", whose bytes are
// well-formed UTF-8 as well ("/䕑啟.html").
constexpr char kKanjiPageTarget[] = "/%E8%8B%BA%E5%A4%A7%E7%A6%8F.html";
constexpr char kPage[] = "<html><body>p3</body></html>";

struct OutsideTextCase {
    const char* name;
    Door door;
    const char* item;        // stored path below the library folder
    std::string fileText;    // the shortcut's text ("{url}" stands for the server), or the JPEG's comment
    std::string csv;         // the file the import dialog is answered with
    std::string caption;     // CP932, as the library keeps them afterwards
    std::vector<std::string> keywords;
    bool opensPage;          // the stored URL is the shortcut's page
    std::string written = {};  // the comment the writing tool leaves in the picture, as other programs read it
    friend void PrintTo(const OutsideTextCase& c, std::ostream* os) { *os << c.name; }
};

QByteArray JpegWithComment(const std::string& comment)
{
    QByteArray jpeg;
    LorixImage(16, 16).Encode(jpeg, kFormatJpg, 90);
    const size_t length = comment.size() + 2;
    // Right after the start-of-image marker, where other programs put it.
    return jpeg.left(2) + QByteArray("\xFF\xFE") + char(length >> 8) + char(length & 0xFF) +
           QByteArray::fromStdString(comment) + jpeg.mid(2);
}

class OutsideTextEndToEnd : public PictureFrameTest, public ::testing::WithParamInterface<OutsideTextCase> {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        server.Serve(kPageTarget, kPage);
        server.Serve(kSignPageTarget, kPage);
        server.Serve(kKanjiPageTarget, kPage);
    }

    QByteArray ItemFileBytes() const
    {
        std::string text = GetParam().fileText;
        if (GetParam().door == Door::kJpegCommentTool)
            return JpegWithComment(text);
        if (GetParam().door == Door::kJpegCommentToolWriting) {
            QByteArray jpeg;
            LorixImage(16, 16).Encode(jpeg, kFormatJpg, 90);
            return jpeg;
        }
        const size_t at = text.find("{url}");
        if (at != std::string::npos)
            text.replace(at, 5, server.Url(""));
        return QByteArray::fromStdString(text);
    }

    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        PictureRecord record = ItemRecord(GetParam().item, 86400 * 400);
        if (GetParam().door == Door::kJpegCommentTool)
            record.entry.kind = kKindPicture;
        if (GetParam().door == Door::kJpegCommentToolWriting) {
            record.entry.kind = kKindPicture;
            record.title = GetParam().caption;
            record.keywords = GetParam().keywords;
        }
        ASSERT_TRUE(AddItem(db, record, ItemFileBytes()));
        ASSERT_TRUE(db.Close());
    }

    void BringIn()
    {
        const OutsideTextCase& c = GetParam();
        switch (c.door) {
        case Door::kOpenShortcut:
            QTest::mouseDClick(picture, Qt::LeftButton, {}, CentreOf(c.item));
            ASSERT_EQ(web->urls.size(), 1u);
            EXPECT_EQ(Fetch(web->urls[0].url), kPage) << web->urls[0].url;
            break;
        case Door::kCsvImport: {
            const QString csv = dir.File(QStringLiteral("from_a_spreadsheet.csv"));
            QFile file(csv);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.csv.data(), qint64(c.csv.size()));
            file.close();
            prompts.AnswerPath(StoredPath(csv));
            ChooseFromMenuBar("ファイル(&F)", {"インポート", "CSVファイルよりインポート..."});
            // The menu bar's entry runs from the event loop; the import is over once it
            // has asked for the file and returned.
            ASSERT_TRUE(WaitFor([this] { return !prompts.Records().empty(); }, 60000)) << "the import did not ask";
            break;
        }
        case Door::kJpegCommentTool:
        case Door::kJpegCommentToolWriting: {
            bool ran = false;
            const int direction = c.door == Door::kJpegCommentTool ? kJpegCommentFirstDirection : kJpegCommentSecondDirection;
            WhenDialogOpens([&ran, direction](QDialog* dialog) {
                auto* tool = qobject_cast<JpegCommentDlg*>(dialog);
                if (!tool)
                    return;
                QTest::mouseClick(tool->Control(direction), Qt::LeftButton);
                QTest::mouseClick(tool->Control(kJpegCommentStartButton), Qt::LeftButton);
                QTest::mouseClick(tool->Control(kJpegCommentCloseButton), Qt::LeftButton);
                ran = true;
            });
            ChooseFromNextMenu({QString::fromUtf8("キーワードツール"), QString::fromUtf8("JPEGコメントマーカ変換ツール(G)...")});
            QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(c.item));
            EXPECT_TRUE(ran) << "the comment tool did not open";
            break;
        }
        }
    }

    // The page a stored URL opens, fetched as the web window would ask for it.
    std::string Fetch(const std::string& url) const
    {
        std::string page;
        DownloadUrl(QUrl(FromCp932(url)).toEncoded().toStdString(), 1 << 16, &page);
        return page;
    }

    // The real program started on the library and ended as a logout ends it: the
    // prompts it showed, one a line.
    QStringList NextStartPrompts()
    {
        QTemporaryDir home, temp;
        PrepareProgramFolder(dir.Path());
        const QString log = dir.File(QStringLiteral("prompts.log"));
        QProcess run;
        run.setProcessEnvironment(ProgramEnvironment(dir.Path(), home.path(), temp.path(), log));
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(BuiltProgram(), {});
        EXPECT_TRUE(run.waitForStarted(60000));
        EXPECT_TRUE(WaitUntilListening(run, temp.path(), 120000)) << "the window did not come up";
        EXPECT_TRUE(EndBySignal(run, SIGTERM));
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray lines = file.readAll();
        return FromCp932(std::string_view(lines.constData(), size_t(lines.size()))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    LoopbackHttpServer server;
};

TEST_P(OutsideTextEndToEnd, TheNextStartIsQuietAndTheTextsAreAsBroughtIn)
{
    ASSERT_TRUE(QFile::exists(BuiltProgram()));
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    BringIn();
    CloseProgram();

    const QStringList shown = NextStartPrompts();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    const QStringList setAside = QDir(dir.Path()).entryList({QStringLiteral("*.damaged-*")});
    EXPECT_TRUE(setAside.isEmpty()) << setAside.join(QLatin1Char('|')).toStdString();
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    EXPECT_FALSE(db.IsDamaged());
    const int index = db.FindPathLinear(GetParam().item);
    ASSERT_GE(index, 0);
    const PictureRecord& record = db.Record(index);
    EXPECT_EQ(record.title, GetParam().caption);
    EXPECT_EQ(record.keywords, GetParam().keywords);
    if (GetParam().door == Door::kJpegCommentToolWriting) {
        std::string comment;
        ASSERT_TRUE(ReadJpegComment(ProgramDir() + "Favorites\\" + GetParam().item, comment));
        EXPECT_EQ(comment, GetParam().written);
    }
    if (GetParam().opensPage) {
        EXPECT_EQ(Fetch(record.url.Str()), kPage) << record.url;
    }
}

const std::string kUtf8Url = "{url}/p3.html?q=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E&x=voil\xC3\xA0";

// The stored form of letters.
std::string Stored(const char16_t* text)
{
    return ToCp932(QString::fromUtf16(text));
}

INSTANTIATE_TEST_SUITE_P(Doors, OutsideTextEndToEnd, ::testing::Values(
    OutsideTextCase{"Shortcut", Door::kOpenShortcut, "p3.url", "[InternetShortcut]\r\nURL=" + kUtf8Url + "\r\n", "",
                    "", {}, true},
    OutsideTextCase{"CsvImport", Door::kCsvImport, "a.jpg", "",
                    "FULLPATH,CAPTION,KEYWORDS\n" "a.jpg,\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E voil\xC3\xA0,cl\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC\n",
                    "\x93\xFA\x96\x7B\x8C\xEA voil&#224;", {"cl&#233;", "\x93\x8C\x8B\x9E"}, false},
    OutsideTextCase{"JpegComment", Door::kJpegCommentTool, "a.jpg",
                    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E cl\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC", "",
                    "\x93\xFA\x96\x7B\x8C\xEA", {"cl&#233;", "\x93\x8C\x8B\x9E"}, false},
    // Half-width kana in CP932 whose bytes are well-formed UTF-8 as well ("ʲø", "н"):
    // a spreadsheet's CP932 file, and a comment as the program writes it.
    OutsideTextCase{"CsvImportCp932HalfWidthKana", Door::kCsvImport, "a.jpg", "",
                    "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,\xCA\xB2\xC3\xB8,\xD0\xBD k\r\n",
                    "\xCA\xB2\xC3\xB8", {"\xD0\xBD", "k"}, false},
    OutsideTextCase{"JpegCommentCp932HalfWidthKana", Door::kJpegCommentTool, "a.jpg", "\xD0\xBD k", "",
                    "\xD0\xBD", {"k"}, false},
    // Ordinary UTF-8 of byte pairs alone, which CP932 reads as well: signs beside digits,
    // accents in Latin words, words of other alphabets, a lone accented letter.
    OutsideTextCase{"CsvImportUtf8SignsAndAlphabets", Door::kCsvImport, "a.jpg", "",
                    "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,Z\xC3\xBCrich 19\xC2\xB0" "C,"
                    "25\xC2\xB0" "C caf\xC3\xA9 \xC2\xA3" "3 \xC2\xB5m \xC2\xB1" "5 \xC2\xA9" "2024 M\xC3\xBCller x\xC2\xB2 "
                    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2 "
                    "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA \xC3\xA9\r\n",
                    Stored(u"Z\u00FCrich 19\u00B0C"),
                    {Stored(u"25\u00B0C"), Stored(u"caf\u00E9"), Stored(u"\u00A33"), Stored(u"\u00B5m"), Stored(u"\u00B15"),
                     Stored(u"\u00A92024"), Stored(u"M\u00FCller"), Stored(u"x\u00B2"),
                     Stored(u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"), Stored(u"\u041A\u0438\u0457\u0432"),
                     Stored(u"\u05E2\u05D1\u05E8\u05D9\u05EA"), Stored(u"\u00E9")}, false},
    // The same file's CP932 counterparts: half-width kana beside kanji and ASCII.
    OutsideTextCase{"CsvImportCp932KanaBesideKanjiAndAscii", Door::kCsvImport, "a.jpg", "",
                    "FULLPATH,CAPTION,KEYWORDS\r\n" "a.jpg,\x95\x5C\x8E\xA6\xC3\xBD\xC4,Windows\x97\x70\xC2\xB0\xD9 \xCA\xB2\xC3\xB8\r\n",
                    "\x95\x5C\x8E\xA6\xC3\xBD\xC4", {"Windows\x97\x70\xC2\xB0\xD9", "\xCA\xB2\xC3\xB8"}, false},
    OutsideTextCase{"JpegCommentUtf8Signs", Door::kJpegCommentTool, "a.jpg",
                    "Z\xC3\xBCrich 19\xC2\xB0" "C \xC2\xB1" "5", "", Stored(u"Z\u00FCrich"),
                    {Stored(u"19\u00B0C"), Stored(u"\u00B15")}, false},
    // A caption with a letter CP932 cannot hold goes into the comment as UTF-8, which other
    // programs read, where the stored reference would show as it stands.
    OutsideTextCase{"JpegCommentWrittenInUtf8", Door::kJpegCommentToolWriting, "a.jpg", "", "", Stored(u"Z\u00FCrich"),
                    {Stored(u"19\u00B0C")}, false, "Z\xC3\xBCrich 19\xC2\xB0" "C"},
    OutsideTextCase{"ShortcutUtf8Sign", Door::kOpenShortcut, "w.url",
                    "[InternetShortcut]\r\nURL={url}/w?t=25\xC2\xB0" "C\r\n", "", "", {}, true},
    // CP932 kanji and kana whose bytes are well-formed UTF-8 as well ("苺大福" is "䕑啟"
    // as UTF-8, "鮨店" "齓X", "ﾏｲﾎｰ" "ϲΰ"): a spreadsheet's CP932 file, a comment as the
    // program writes it and a shortcut's address come in as the Japanese they are.
    OutsideTextCase{"CsvImportCp932KanjiThatAreUtf8Too", Door::kCsvImport, "a.jpg", "",
                    "FULLPATH,CAPTION,KEYWORDS\r\na.jpg," + Stored(u"苺大福") + "," + Stored(u"鮨店 ﾌｫﾄ一覧") + "\r\n",
                    Stored(u"苺大福"), {Stored(u"鮨店"), Stored(u"ﾌｫﾄ一覧")}, false},
    OutsideTextCase{"JpegCommentCp932KanjiThatAreUtf8Too", Door::kJpegCommentTool, "a.jpg",
                    Stored(u"苺大福 sweets ﾏｲﾎｰ"), "", Stored(u"苺大福"), {"sweets", Stored(u"ﾏｲﾎｰ")}, false},
    OutsideTextCase{"ShortcutCp932KanjiThatAreUtf8Too", Door::kOpenShortcut, "k.url",
                    "[InternetShortcut]\r\nURL={url}/" + Stored(u"苺大福") + ".html\r\n", "", "", {}, true}));

}  // namespace
