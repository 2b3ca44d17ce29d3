// Text that another program wrote in UTF-8, brought in as a user brings it: a shortcut
// whose URL holds raw UTF-8, opened from the window; a CSV file chosen from the menu
// bar; a JPEG comment taken in by the comment tool from the item's menu. Half-width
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

enum class Door { kOpenShortcut, kCsvImport, kJpegCommentTool };

// The address a browser sends for the shortcut's URL below.
constexpr char kPageTarget[] = "/p3.html?q=%E6%97%A5%E6%9C%AC%E8%AA%9E&x=voil%C3%A0";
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
    }

    QByteArray ItemFileBytes() const
    {
        std::string text = GetParam().fileText;
        if (GetParam().door == Door::kJpegCommentTool)
            return JpegWithComment(text);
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
        case Door::kJpegCommentTool: {
            bool ran = false;
            WhenDialogOpens([&ran](QDialog* dialog) {
                auto* tool = qobject_cast<JpegCommentDlg*>(dialog);
                if (!tool)
                    return;
                QTest::mouseClick(tool->Control(kJpegCommentFirstDirection), Qt::LeftButton);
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
    if (GetParam().opensPage) {
        EXPECT_EQ(Fetch(record.url.Str()), kPage) << record.url;
    }
}

const std::string kUtf8Url = "{url}/p3.html?q=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E&x=voil\xC3\xA0";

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
                    "\xD0\xBD", {"k"}, false}));

}  // namespace
