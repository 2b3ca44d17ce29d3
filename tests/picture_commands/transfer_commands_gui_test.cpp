// The transfer commands as the user reaches them: the CSV export chosen from the real
// frame's menu bar with the mouse, the import through its file dialog, and the JPEG
// comment tool driven by its buttons; and the colour button of the picture bar.
#include "resources/command_ids.h"
#include "library/jpeg_comment.h"
#include "picture_commands/jpeg_comment_dlg.h"
#include "platform/codepage.h"
#include "platform/command_router.h"
#include "picture_view/group_label.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "picture_view/wox_bar.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/picture_frame_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// "ファイル" > "エクスポート", opened with clicks; null where an entry is missing.
QMenu* OpenExportMenu(QMenuBar* bar)
{
    QAction* file = FindAction(bar->actions(), "ファイル(&F)");
    QMenu* fileMenu = file ? ClickOpen(bar, bar->actionGeometry(file), file) : nullptr;
    QAction* exportEntry = fileMenu ? FindAction(fileMenu->actions(), "エクスポート") : nullptr;
    return exportEntry ? ClickOpen(fileMenu, fileMenu->actionGeometry(exportEntry), exportEntry) : nullptr;
}

class PictureWindowEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        ASSERT_TRUE(StartProgram(QSize(900, 600), false));
    }

    void AddItem(const std::string& path, const std::string& title, std::vector<std::string> keywords, int stars)
    {
        PictureRecord record;
        record.path = path;
        record.title = title;
        record.keywords = std::move(keywords);
        record.SetStars(stars);
        record.entry.kind = kKindPicture;
        record.entry.time = 86400 * 400;
        const QByteArray& jpeg = ThumbnailJpeg();
        ASSERT_TRUE(picture->Db().Add(path, std::vector<uint8_t>(jpeg.begin(), jpeg.end()), record, 1, 1, 128, 128, -1,
                                    false));
    }

    // "ファイル" > "エクスポート" > the CSV entry, clicked; the XML entry beside it is grey.
    void ClickCsvExport()
    {
        QMenu* exportMenu = OpenExportMenu(frame->menuBar());
        ASSERT_NE(exportMenu, nullptr);
        QAction* xml = FindAction(exportMenu->actions(), "XMLファイルへエクスポート...");
        QAction* csv = FindAction(exportMenu->actions(), "CSVファイルへエクスポート...");
        ASSERT_TRUE(xml && csv);
        EXPECT_FALSE(xml->isEnabled());
        EXPECT_TRUE(csv->isEnabled());
        QTest::mouseClick(exportMenu, Qt::LeftButton, {}, exportMenu->actionGeometry(csv).center());
    }
};

// The user opens "ファイル" > "エクスポート", sees the XML entry grey, clicks the CSV
// entry and names the file in the save dialog: the library lands on disk.
TEST_F(PictureWindowEndToEnd, CsvExportChosenFromTheMenuBarWritesTheFile)
{
    AddItem("b.jpg", "night, city", {"cat", "dog"}, 3);
    AddItem("a.jpg", "", {}, 0);
    // The items are on screen before the user reaches for the menu.
    picture->resize(600, 400);
    picture->repaint();
    const std::string target = ProgramDir() + "out.csv";
    prompts.AnswerPath(target);
    ClickCsvExport();

    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].kind, ScriptedPrompter::Kind::kSaveFile);
    EXPECT_EQ(prompts.Records()[0].caption, "lorix_database.csv");
    QFile written(NativePath(target));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // In the library's order, which the view on screen has sorted.
    EXPECT_EQ(written.readAll().toStdString(), std::string("FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL\r\n"
                                                           "a.jpg,,,0,0,\r\n"
                                                           "b.jpg,\"night, city\",cat dog,3,0,\r\n"));
}

// A folder whose name CP932 cannot hold takes the export like any other (the dialog
// hands over its stored form); where the file cannot be written the user is told so,
// with the path as the file manager shows it.
TEST_F(PictureWindowEndToEnd, CsvExportReachesAFolderBeyondCp932AndNamesAPathItCannotWrite)
{
    AddItem("a.jpg", "caf\xC3\xA9", {}, 0);
    const QString cafe = dir.File(QString::fromUtf8("caf\xC3\xA9"));
    ASSERT_TRUE(QDir().mkpath(cafe));
    prompts.AnswerPath(StoredPath(cafe + QStringLiteral("/export.csv")));
    ClickCsvExport();
    EXPECT_TRUE(QFileInfo::exists(cafe + QStringLiteral("/export.csv")));
    EXPECT_TRUE(prompts.Messages().empty());

    const QString missing = dir.File(QString::fromUtf8("gone/caf\xC3\xA9/export.csv"));
    prompts.AnswerPath(StoredPath(missing));
    ClickCsvExport();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(FromCp932(prompts.Messages()[0]), FromCp932(CurrentResources().String(kFileNotWrittenString)) +
                                                     QLatin1Char('\n') + missing);
}

// The bar's colour button orders the library by closeness to the selected item.
TEST_F(PictureWindowEndToEnd, ColourButtonOfTheBarShowsTheColourView)
{
    AddItem("a.jpg", "", {}, 0);
    AddItem("b.jpg", "", {}, 0);
    picture->SetPreciseSearch(true);
    woxBar* bar = picture->PictureBar();
    ASSERT_NE(bar, nullptr);
    QPoint button(-1, -1);
    for (int y = 0; y < bar->height() && button.x() < 0; ++y)
        for (int x = 0; x < bar->width() && button.x() < 0; ++x)
            if (bar->HitTest(QPoint(x, y)) == 8)
                button = QPoint(x + 2, y + 2);
    ASSERT_GE(button.x(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, button);
    EXPECT_EQ(picture->ViewMode(), kViewColorSimilar);
    EXPECT_FALSE(picture->PreciseSearch());
    EXPECT_LT(picture->Db().Record(0).similarityKey, kNoHistogramKey);
}

// A search typed into the bar's box lists its matches alone and leaves the rest of the
// library where it lies; each export, chosen from the menu bar, lists the rest behind
// the matches in the order the view sorts by: the folder and title, or the URL the
// user regroups by in the bar's box.
struct SearchExportCase {
    const char* name;
    bool groupByUrl;
    const char* entry;  // of "ファイル" > "エクスポート"
    std::vector<std::string> expected;
    friend void PrintTo(const SearchExportCase& c, std::ostream* os) { *os << c.name; }
};

class SearchExportTest : public PictureFrameTest, public ::testing::WithParamInterface<SearchExportCase> {
protected:
    // In the directory order a to f; the URLs run the other way; c and e match "dog".
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        const char* const items[][3] = {{"a.url", "alpha", "f"}, {"b.url", "bravo", "e"}, {"c.url", "charlie", "d"},
                                        {"d.url", "delta", "c"}, {"e.url", "echo", "b"},  {"f.url", "foxtrot", "a"}};
        for (const auto& [path, title, url] : items) {
            PictureRecord record = ItemRecord(path, 86400 * 400);
            record.title = title;
            record.url = std::string("http://127.0.0.1/") + url;
            if (path[0] == 'c' || path[0] == 'e')
                record.keywords = std::vector<std::string>{"dog"};
            ASSERT_TRUE(AddItem(db, record, Shortcut(record.url.Str())));
        }
        ASSERT_TRUE(db.Close());
    }

    std::vector<std::string> ShownInOrder()
    {
        picture->repaint();
        std::vector<std::string> paths;
        for (int index : picture->DrawnItems())
            paths.emplace_back(picture->Db().Record(index).path);
        return paths;
    }

    // The paths in the file's order: the CSV's first fields, or the listing's paths.
    static std::vector<std::string> ExportedPaths(const QString& file)
    {
        QFile exported(file);
        if (!exported.open(QIODevice::ReadOnly))
            return {};
        std::vector<std::string> paths;
        const QList<QByteArray> lines = exported.readAll().split('\n');
        const bool csv = lines.front().startsWith("FULLPATH,");
        for (qsizetype i = csv ? 1 : 0; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (csv && !line.isEmpty())
                paths.push_back(line.left(line.indexOf(',')).toStdString());
            else if (!csv && line.startsWith("Fullpath:"))
                paths.push_back(line.mid(9).toStdString());
        }
        return paths;
    }
};

TEST_P(SearchExportTest, TheRestFollowsTheMatchesInTheViewsOrder)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    SortSearchBarDlg* bar = picture->SortSearchBar();
    ASSERT_NE(bar, nullptr);
    QLineEdit* box = bar->KeywordBox()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("dog"));
    ASSERT_EQ(picture->ViewMode(), kViewSearch);
    if (GetParam().groupByUrl) {
        ASSERT_EQ(picture->Settings().ViewDivideMode, int(kSeparatorFolder));
        QTest::keyClick(bar->SortBox(), Qt::Key_Down);
        ASSERT_EQ(picture->Settings().ViewDivideMode, int(kSeparatorUrl));
    }
    // The list keeps the item at its top where the grouping changes.
    const std::vector<std::string> shown = ShownInOrder();
    ASSERT_FALSE(shown.empty());
    for (const std::string& path : shown)
        ASSERT_TRUE(path == GetParam().expected[0] || path == GetParam().expected[1]) << path;

    const std::string target = ProgramDir() + "exported";
    prompts.AnswerPath(target);
    QMenu* exportMenu = OpenExportMenu(frame->menuBar());
    ASSERT_NE(exportMenu, nullptr);
    QAction* entry = FindAction(exportMenu->actions(), GetParam().entry);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(exportMenu, Qt::LeftButton, {}, exportMenu->actionGeometry(entry).center());

    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(ExportedPaths(NativePath(target)), GetParam().expected);
    EXPECT_EQ(ShownInOrder(), shown);
}

INSTANTIATE_TEST_SUITE_P(Exports, SearchExportTest, ::testing::Values(
    SearchExportCase{"CsvByFolder", false, "CSVファイルへエクスポート...", {"c.url", "e.url", "a.url", "b.url", "d.url", "f.url"}},
    SearchExportCase{"TextByFolder", false, "プレインテキストをエクスポート...",
                     {"c.url", "e.url", "a.url", "b.url", "d.url", "f.url"}},
    SearchExportCase{"CsvByUrl", true, "CSVファイルへエクスポート...", {"e.url", "c.url", "f.url", "d.url", "b.url", "a.url"}},
    SearchExportCase{"TextByUrl", true, "プレインテキストをエクスポート...",
                     {"e.url", "c.url", "f.url", "d.url", "b.url", "a.url"}}),
    [](const auto& info) { return std::string(info.param.name); });

class TransferCommandsTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        for (const char* path : {"c.jpg", "a.jpg", "b.jpg"})
            AddItem(path, kKindPicture);
        router.SetTargets({window.get()});
    }

    std::string WriteCsv(const char* bytes)
    {
        QFile file(dir.File(QStringLiteral("in.csv")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return ProgramDir() + "in.csv";
    }

    CommandRouter router;
};

TEST_F(TransferCommandsTest, ImportThroughTheOpenDialogUpdatesTheItems)
{
    prompts.AnswerPath(WriteCsv("FULLPATH,CAPTION,KEYWORDS\r\nB.JPG,imported,k1 k2\r\n"));
    window->Selection() = {IndexOf("c.jpg")};
    EXPECT_TRUE(router.Execute(kCmdImportCsv));
    EXPECT_EQ(Record("b.jpg").title, "imported");
    EXPECT_EQ(Record("b.jpg").keywords, (std::vector<std::string>{"k1", "k2"}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].kind, ScriptedPrompter::Kind::kOpenFile);
    EXPECT_EQ(prompts.Records()[0].caption, "lorix_database.csv");
}

TEST_F(TransferCommandsTest, ImportWithAForeignHeaderSaysSoAndChangesNothing)
{
    prompts.AnswerPath(WriteCsv("PATH,TITLE\r\nb.jpg,imported\r\n"));
    EXPECT_TRUE(router.Execute(kCmdImportCsv));
    EXPECT_EQ(Record("b.jpg").title, "");
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Read Header error\nPATH,TITLE"});
}

TEST_F(TransferCommandsTest, TextExportTakesItsOwnDialogAndTheXmlEntriesStayGrey)
{
    prompts.AnswerPath(ProgramDir() + "list.txt");
    EXPECT_TRUE(router.Execute(kCmdExportText));
    EXPECT_EQ(prompts.Records()[0].caption, "lorix_database.txt");
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("list.txt"))).size() > 0);
    EXPECT_FALSE(router.Query(kCmdImportXml).IsEnabled());
    EXPECT_FALSE(router.Query(kCmdExportXml).IsEnabled());
}

// The tool writes caption and keywords into the selected item's file when the user
// picks the second direction and presses start.
TEST_F(TransferCommandsTest, JpegCommentToolWritesTheSelectedItemsComments)
{
    const int index = IndexOf("a.jpg");
    QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
    QByteArray jpeg;
    LorixImage(8, 8).Encode(jpeg, kFormatJpg, 90);
    QFile file(dir.File(QStringLiteral("Favorites/a.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    ChangeRecord(index, [](PictureRecord& r) {
        r.title = "harbour";
        r.keywords = {"sea", "boat"};
    });

    EXPECT_FALSE(router.Query(kCmdJpegCommentTool).IsEnabled());
    window->Selection() = {index};
    ASSERT_TRUE(router.Query(kCmdJpegCommentTool).IsEnabled());
    QString finalText;
    QTimer::singleShot(0, [&finalText] {
        auto* dialog = qobject_cast<JpegCommentDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->Control(kJpegCommentSecondDirection), Qt::LeftButton);
        QTest::mouseClick(dialog->Control(kJpegCommentStartButton), Qt::LeftButton);
        finalText = qobject_cast<QLabel*>(dialog->Control(kJpegCommentText))->text();
        QTest::mouseClick(dialog->Control(kJpegCommentCloseButton), Qt::LeftButton);
    });
    EXPECT_TRUE(router.Execute(kCmdJpegCommentTool));
    EXPECT_EQ(finalText, FromCp932(UiString(62242)));
    std::string text;
    ASSERT_TRUE(ReadJpegComment(ProgramDir() + "Favorites\\a.jpg", text));
    EXPECT_EQ(text, "harbour sea boat");
}

// Esc pressed while the tool runs stops it after the item in hand: the first item
// has its file's caption, the second is untouched, and the buttons work again.
TEST_F(TransferCommandsTest, EscStopsTheJpegCommentToolAfterTheItemInHand)
{
    QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QByteArray jpeg;
        LorixImage(8, 8).Encode(jpeg, kFormatJpg, 90);
        QFile file(dir.File(QStringLiteral("Favorites/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        ASSERT_TRUE(SetJpegCommentIfDifferent(ProgramDir() + "Favorites\\" + name, "from_file k"));
    }
    window->Selection() = {IndexOf("a.jpg"), IndexOf("b.jpg")};
    bool startEnabled = false;
    QTimer::singleShot(0, [&startEnabled] {
        auto* dialog = qobject_cast<JpegCommentDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTest::mouseClick(dialog->Control(kJpegCommentStartButton), Qt::LeftButton);
        startEnabled = dialog->Control(kJpegCommentStartButton)->isEnabled();
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->Control(kJpegCommentCloseButton), Qt::LeftButton);
    });
    EXPECT_TRUE(router.Execute(kCmdJpegCommentTool));
    EXPECT_TRUE(startEnabled);
    EXPECT_EQ(Record("a.jpg").title, "from_file");
    EXPECT_EQ(Record("b.jpg").title, "");
}

}  // namespace
