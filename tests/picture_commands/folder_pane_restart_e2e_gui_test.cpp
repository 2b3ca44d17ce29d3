// The folder the user selects in the folder pane with a click, which the status line names
// with "/" between its folders, is the one the pane shows selected after the program is
// closed and started again in the same program folder: for folder names with CP932 trail
// bytes that read as "\", with letters CP932 cannot hold, one level down, and after the
// item of the folder was deleted.
#include "platform/codepage.h"
#include "tests/picture_view/folder_rows.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

struct ReopenedFolderCase {
    const char* name;
    const char* folder;  // UTF-8, "/" between levels; the user opens the levels above it
    bool deleteItem;     // the user deletes the folder's item before closing
    friend void PrintTo(const ReopenedFolderCase& c, std::ostream* os) { *os << c.name; }
};

class FolderPaneRestart : public PictureFrameTest, public ::testing::WithParamInterface<ReopenedFolderCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trash.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(trash.path()));
        PictureFrameTest::SetUp();
    }
    void TearDown() override
    {
        PictureFrameTest::TearDown();
        qunsetenv("XDG_DATA_HOME");
    }

    // The folder in the library's stored form, ending in "\".
    static std::string Stored(const QString& folder) { return StoredPath(folder) + "\\"; }

    static QString Folder() { return QString::fromUtf8(GetParam().folder); }

    // A shortcut and its item in the folder of the case and in two folders beside it,
    // so the folder is not the first row below the library folder.
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (const std::string& folder : {std::string("A first\\"), Stored(Folder()), std::string("Z last\\")}) {
            ASSERT_TRUE(QDir().mkpath(LibraryFile(folder)));
            ASSERT_TRUE(AddItem(db, ItemRecord(folder + "item.url", 86400 * 400), Shortcut()));
        }
        ASSERT_TRUE(db.Close());
    }

    // Started as the program starts: the start-up step runs once the window shows.
    ::testing::AssertionResult Start()
    {
        if (::testing::AssertionResult started = StartProgram(); !started)
            return started;
        frame->ShowAndStart();
        picture->repaint();
        return ::testing::AssertionSuccess();
    }

    // Closed as the user closes it; the frame goes once the close has run.
    ::testing::AssertionResult CloseAsTheUserDoes()
    {
        frame->close();
        if (!WaitFor([&] { return frame.isNull(); }, 60000))
            return ::testing::AssertionFailure() << "the frame stayed";
        picture = nullptr;
        return ::testing::AssertionSuccess();
    }

    int Row(const std::string& path) const { return FolderRowOf(*picture, path); }
    QPoint RowPoint(int row, bool expander) const { return FolderRowPoint(*picture, row, expander); }

    // What the user sees: the row's label filled with the selection's colour, just
    // inside its frame and before its text.
    bool ShownSelected(int row)
    {
        const QImage shot = picture->grab().toImage();
        const QPoint corner = RowPoint(row, false) - QPoint(2, kFolderRowPitch / 2 - 1);
        return shot.pixelColor(QPointF(corner * shot.devicePixelRatio()).toPoint()) == QColor(0x00, 0x00, 0x99);
    }

    QTemporaryDir trash;
};

TEST_P(FolderPaneRestart, TheSelectedFolderIsSelectedAgainAfterARestart)
{
    MakeLibrary();
    const std::string library = ProgramDir() + "Favorites\\";
    const std::string folder = library + Stored(Folder());
    ASSERT_TRUE(Start());

    // The levels above the folder are opened with their expander boxes.
    const QStringList levels = Folder().split(u'/');
    for (qsizetype above = 1; above < levels.size(); ++above) {
        const int row = Row(library + Stored(levels.mid(0, above).join(u'/')));
        ASSERT_GE(row, 0);
        QTest::mouseClick(picture, Qt::LeftButton, {}, RowPoint(row, true));
    }
    const int row = Row(folder);
    ASSERT_GT(row, 0);
    QTest::mouseClick(picture, Qt::LeftButton, {}, RowPoint(row, false));
    ASSERT_EQ(picture->CurrentFolderPath(), folder);
    // The status line names the folder opened as the user reads paths.
    const QString said = frame->statusBar()->findChild<QLabel*>()->text();
    EXPECT_TRUE(said.contains(NativePath(folder))) << said.toStdString();
    EXPECT_FALSE(said.contains(u'\\')) << said.toStdString();
    if (GetParam().deleteItem) {
        const std::string item = Stored(Folder()) + "item.url";
        picture->repaint();
        QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(item));
        ClickInNextMenu(frame, QString::fromUtf8("削除(&D)"));
        QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(item));
        ASSERT_TRUE(WaitFor([&] { return picture->Db().FindPathLinear(item) < 0; }, 60000));
        ASSERT_EQ(picture->CurrentFolderPath(), folder);
    }
    ASSERT_TRUE(CloseAsTheUserDoes());

    ASSERT_TRUE(Start());
    EXPECT_EQ(FromCp932(picture->CurrentFolderPath()).toStdString(), FromCp932(folder).toStdString());
    const int shown = Row(folder);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(picture->FolderPaneNode(), shown);
    EXPECT_TRUE(ShownSelected(shown));
    EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages().front();
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderPaneRestart, ::testing::Values(
    ReopenedFolderCase{"Plain", "News", false},
    ReopenedFolderCase{"AfterItsItemWasDeleted", "News", true},
    ReopenedFolderCase{"OneLevelDown", "News/World", false},
    ReopenedFolderCase{"TrailBytesThatReadAsBackslash", "表示ソフト", false},
    ReopenedFolderCase{"Japanese", "日本語", false},
    ReopenedFolderCase{"AccentBeyondCp932", "Café", false},
    ReopenedFolderCase{"EmojiBeyondCp932", "Fun😀/Deeper😀", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
