// The picture window's folder pane and prefetch timer, in a program folder of its own.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "picture_view/picture_wnd.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/picture_view/picture_wnd_probe.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/wait_for_value.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {


// A library of three shortcuts in Favorites\Work, beside an empty Favorites\News.
class PictureWndFolders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    PictureWndFolders()
    {
        PreparePictureWindowFolder(dir);
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites/News"));
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites/Work"));
        MakeLibrary();
        window = std::make_unique<PictureWnd>(nullptr, nullptr);
    }

    void MakeLibrary()
    {
        LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
        QByteArray bytes;
        image.Encode(bytes, kFormatJpg, 90);
        const std::vector<uint8_t> jpeg(bytes.begin(), bytes.end());
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.CreateDbFiles());
        ASSERT_TRUE(db.Connect());
        for (const char* path : {"Work\\a.url", "Work\\b.url", "Work\\c.url"}) {
            PictureRecord record;
            record.path = path;
            record.entry.kind = kKindFile;
            ASSERT_TRUE(db.Add(path, jpeg, record, 1, 1, 128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
    }

    void FreeAll()
    {
        for (int i = 0; i < window->Db().Count(); ++i)
            window->Db().FreeThumbnail(i);
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<PictureWnd> window;
};

TEST_F(PictureWndFolders, CreationOpensTheLibraryFolderInThePane)
{
    ASSERT_EQ(window->OnCreate(), 0);

    ASSERT_EQ(window->Folders().NodeCount(), 3);
    FolderNode node;
    window->Folders().GetNode(0, node);
    EXPECT_EQ(node.path, window->FavoritesFolder());
    EXPECT_EQ(node.children, (std::vector<int>{1, 2}));
    EXPECT_EQ(node.mark, 1);
    window->Folders().GetNode(2, node);
    EXPECT_EQ(node.path, window->FavoritesFolder() + "Work\\");
}

// The folder selected at the end of a run is the one the next start reopens; the
// list starts on a light grey background until a lookup finds the page's item.
TEST_F(PictureWndFolders, TheEndOfTheRunRemembersTheSelectedFolder)
{
    ASSERT_EQ(window->OnCreate(), 0);
    EXPECT_FALSE(window->WhiteBackground());
    PictureWndProbe::FolderPaneNode(*window) = 2;
    const std::string work = window->FavoritesFolder() + "Work\\";
    window.reset();
    EXPECT_EQ(Profile().GetString("ProgramData", "ReopenTreeItemDirName", ""), work);
}

TEST_F(PictureWndFolders, TheFolderPaneIsHitOnlyWhileShown)
{
    ASSERT_EQ(window->OnCreate(), 0);
    window->resize(600, 400);
    window->Settings().windowPoint1_x = 150;

    window->Settings().m_PaneMode = 0;
    window->ApplyPaneMargins();
    const int y = window->ClientTop() + 5;
    EXPECT_EQ(window->HitTestFolderPane(147, y), -1);

    window->Settings().m_PaneMode = 1;
    window->ApplyPaneMargins();
    EXPECT_EQ(window->HitTestFolderPane(147, y), -2);
    EXPECT_EQ(window->HitTestFolderPane(5, y), 0);
    EXPECT_EQ(window->HitTestFolderPane(5, window->ClientTop() - 1), -1);  // under the bar
    window->grab();  // the paint measures the labels that the hit test reads
    FolderNode root;
    window->Folders().GetNode(0, root);
    EXPECT_GT(root.labelWidth, 0);
    EXPECT_EQ(window->HitTestFolderPane(12 + root.labelWidth, y), 1);
}

TEST_F(PictureWndFolders, ThePrefetchTimerLoadsAroundTheDrawnRecords)
{
    ASSERT_EQ(window->OnCreate(), 0);
    FreeAll();
    PictureWndProbe::DrawnItems(*window) = {0, 1};

    EXPECT_TRUE(WaitForValue([&] { return window->Db().LoadedThumbnailCount(); }, 3));
}

TEST_F(PictureWndFolders, NoTickLoadsWhileAMouseOperationRuns)
{
    ASSERT_EQ(window->OnCreate(), 0);
    FreeAll();
    PictureWndProbe::DrawnItems(*window) = {0, 1};

    PictureWndProbe::MouseMode(*window) = 3;
    window->OnTimer(126);
    EXPECT_EQ(window->Db().LoadedThumbnailCount(), 0);

    // A tick decodes only for its time budget, so a busy machine may need a few.
    PictureWndProbe::MouseMode(*window) = 0;
    for (int tick = 0; tick < 100 && window->Db().LoadedThumbnailCount() < 3; ++tick)
        window->OnTimer(126);
    EXPECT_EQ(window->Db().LoadedThumbnailCount(), 3);
}

}  // namespace
