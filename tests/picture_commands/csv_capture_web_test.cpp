// A CSV import over items in subfolders, chosen from the real frame's menu bar: its
// capture pass replaces the selected items' thumbnails with captures of their pages,
// served on loopback, and adds no item, while the window paints the library in its
// view's order between the import's steps. Taken again once the disk is full, the
// captures leave the ones saved before as they were.
#include "library/db_format.h"
#include "library/picture_db.h"
#include "platform/native_path.h"
#include "tests/library/library_fixture.h"
#include "tests/library/small_disk.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

struct CsvCapturePage {
    const char* path;  // stored form below the library folder
    RgbColor colour;
};

// The shortcuts at the top sort after the folders by path, and before them in the
// folder view.
const std::array<CsvCapturePage, 4> kCsvCapturePages{{
    {"Top.url", {200, 60, 60}},
    {"Zeta.url", {60, 200, 60}},
    {"Deep\\c.url", {60, 60, 200}},
    {"Caf&#233;\\d.url", {200, 200, 40}},
}};

bool NearPageColour(RgbColor a, RgbColor b)
{
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 && std::abs(a.blue - b.blue) <= 24;
}

class CsvCaptureEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("dalweb_cui")), dir.File(QStringLiteral("dalweb_cui"))));
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (size_t page = 0; page < kCsvCapturePages.size(); ++page) {
            const RgbColor c = kCsvCapturePages[page].colour;
            const std::string url = "/page" + std::to_string(page) + ".html";
            server.Serve(url, "<html><body style='margin:0;background:rgb(" + std::to_string(c.red) + "," +
                                  std::to_string(c.green) + "," + std::to_string(c.blue) + ")'></body></html>");
            const std::string path = kCsvCapturePages[page].path;
            QDir().mkpath(QFileInfo(LibraryFile(path)).path());
            ASSERT_TRUE(AddItem(db, ItemRecord(path, 86400 * 400), Shortcut(server.Url(url))));
        }
        ASSERT_TRUE(db.Close());
        WriteAll(CsvFile(), "FULLPATH,CAPTION,KEYWORDS\r\nDeep\\c.url,c,news\r\nCaf&#233;\\d.url,d,news\r\n");
        ASSERT_TRUE(StartProgram());
    }

    QString CsvFile() const { return dir.File(QStringLiteral("items.csv")); }

    // The items in subfolders selected with the mouse, and the CSV import over them
    // chosen from the menu bar. Something passes over the window at every round of
    // events, a dialog or another window, and the window paints whatever the import
    // has left it to paint.
    ::testing::AssertionResult ImportCsvOverTheSubfolderItems(const std::function<bool()>& over)
    {
        QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf("Deep\\c.url"));
        QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf("Caf&#233;\\d.url"));
        if (picture->Selection().size() != 2u)
            return ::testing::AssertionFailure() << picture->Selection().size() << " items selected";
        prompts.AnswerPath(StoredPath(CsvFile()));
        const QMetaObject::Connection exposing =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, picture,
                             [this] { picture->update(); });
        ChooseFromMenuBar("ファイル(&F)", {"インポート", "CSVファイルよりインポート..."});
        const bool ended = WaitFor(over, 120000);
        QObject::disconnect(exposing);
        if (!ended)
            return ::testing::AssertionFailure() << "the import's pass did not end";
        return ::testing::AssertionSuccess();
    }

    bool Captured() const
    {
        return QFile::exists(dir.File(QStringLiteral("ScreenShots/c.jpg"))) &&
               QFile::exists(dir.File(QStringLiteral("ScreenShots/d.jpg")));
    }

    // Each item once, the items in subfolders showing their pages' captures and the
    // others their old thumbnails.
    void ExpectItems(PictureDb& db)
    {
        ASSERT_EQ(db.Count(), int(kCsvCapturePages.size()));
        for (size_t page = 0; page < kCsvCapturePages.size(); ++page) {
            const std::string path = kCsvCapturePages[page].path;
            const int index = db.FindPathLinear(path);
            ASSERT_GE(index, 0) << path;
            ASSERT_TRUE(db.LoadThumbnail(index)) << path;
            const ThumbnailBuffer& pixels = *db.Record(index).Thumbnail();
            const size_t centre = (64 * 128 + 64) * 3;
            const RgbColor shown{pixels[centre + 2], pixels[centre + 1], pixels[centre]};
            const bool selected = path.find('\\') != std::string::npos;
            EXPECT_EQ(NearPageColour(shown, kCsvCapturePages[page].colour), selected)
                << path << " shows " << int(shown.red) << "," << int(shown.green) << "," << int(shown.blue);
        }
    }

    LoopbackHttpServer server;
};

TEST_F(CsvCaptureEndToEnd, ReplacesTheSelectedItemsThumbnailsAndAddsNone)
{
    ASSERT_TRUE(ImportCsvOverTheSubfolderItems([this] { return Captured(); }));
    ASSERT_NO_FATAL_FAILURE(ExpectItems(picture->Db()));

    CloseProgram();
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    ExpectItems(db);
}

class CsvCaptureOnAFullDisk : public CsvCaptureEndToEnd {
protected:
    void SetUp() override
    {
        disk = std::make_unique<SmallDisk>(dir.Path(), 16 * 1024 * 1024);
        if (!disk->IsMounted())
            GTEST_SKIP() << "no tmpfs may be mounted here (" << disk->Error() << ")";
        CsvCaptureEndToEnd::SetUp();
    }

    // The captures folder's files and their bytes.
    std::map<QString, QByteArray> CaptureFiles() const
    {
        std::map<QString, QByteArray> files;
        const QDir folder(dir.File(QStringLiteral("ScreenShots")));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            files[name] = ReadAll(folder.filePath(name));
        return files;
    }

    std::unique_ptr<SmallDisk> disk;
};

TEST_F(CsvCaptureOnAFullDisk, KeepsTheCapturesSavedBefore)
{
    ASSERT_TRUE(ImportCsvOverTheSubfolderItems([this] { return Captured(); }));
    const std::map<QString, QByteArray> before = CaptureFiles();
    ASSERT_EQ(before.size(), 2u);

    disk->FillLeaving(0);
    ASSERT_TRUE(ImportCsvOverTheSubfolderItems([this] { return !prompts.Messages().empty(); }));
    EXPECT_TRUE(CaptureFiles() == before) << "a capture the disk had no room for replaced the one saved before";
    ASSERT_NO_FATAL_FAILURE(ExpectItems(picture->Db()));
}

}  // namespace
