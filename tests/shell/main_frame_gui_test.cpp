/*
 * Drives a real CMainFrame with fake web and picture panes through commands, key presses, showing
 * and closing, then looks at its widgets, at what the fakes recorded and at the ini file on disk.
 * The fixture opens the profile in a temporary program folder and hands the frame two factories,
 * which also keep pointers to the panes they make. Those pointers are null until the factories
 * have run, so each frame test calls Create() before it touches a pane or its settings. A separate
 * test at the end builds the about box without a frame.
 */
#include "resources/command_ids.h"
#include "shell/main_frame.h"

#include "shell/about_dlg.h"

#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <vector>

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
        InstallFontSubstitutions();
    }

    // The profile is opened before the frame exists, so whatever the frame reads or writes lands
    // in this test's folder. The factories capture the fixture and fill web and picture as they
    // run; the picture pane is made as a child of the web pane's widget.
    MainFrameTest()
    {
        Profile().Open(dir.File(QStringLiteral("Lorix.ini")));
        FramePanes panes;
        panes.makeWebWindow = [this](ShellServices& shell) -> WebPane* { return web = new FakeWebPane(shell.MainWindow()); };
        panes.makePictureWindow = [this](WebPane* w, ShellServices&) -> PicturePane* {
            picture = new FakePicturePane(w->Widget());
            picture->savesToProfile = true;
            return picture;
        };
        frame = new CMainFrame(panes);
    }

    // Runs before the members are destroyed, so the folder still exists while the frame goes down.
    // Should the frame have deleted itself already, the QPointer is null and the delete does
    // nothing.
    ~MainFrameTest() override { delete frame.data(); }

    // Reads the file itself, not the profile object, so only what has reached the disk counts. A
    // file that is absent gives an empty array.
    QByteArray IniBytes() const
    {
        QFile file(dir.File(QStringLiteral("Lorix.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProgramDir dir;
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    FakePicturePane* picture = nullptr;
};

TEST_F(MainFrameTest, BuildsMenusToolbarAndStatusBar)
{
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Welcome - Lorix"));
    const QList<QAction*> top = frame->menuBar()->actions();
    ASSERT_EQ(top.size(), 8);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(top[6]->text(), QString::fromUtf8("ヘルプ(&H)"));
    ASSERT_EQ(frame->ToolBar()->actions().size(), 1);
    // Both texts come from the button's one string, "前に移動\n前[←]": the part before the line break
    // is the status text, the part after it the tool tip.
    EXPECT_EQ(frame->ToolBar()->actions()[0]->toolTip(), QString::fromUtf8("前[←]"));
    EXPECT_EQ(frame->ToolBar()->actions()[0]->statusTip(), QString::fromUtf8("前に移動"));
    EXPECT_EQ(web->picture, picture);
    EXPECT_EQ(picture->parentWidget(), web);

    frame->SetStatusText("ready", 0);
    // Text for any part but the first must leave the label alone; the check below still finds
    // "ready".
    frame->SetStatusText("ignored", 1);
    EXPECT_FALSE(frame->statusBar()->findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>()[0]->text(), QStringLiteral("ready"));

    EXPECT_TRUE(frame->SetMenuHeadline("News & more", true));
    // A single ampersand would be taken for a mnemonic mark and vanish from the display, so the
    // frame doubles it.
    EXPECT_EQ(top[7]->text(), QStringLiteral("News && more"));
    EXPECT_FALSE(top[7]->isEnabled());

    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // The headline is drawn bold, so its entry holds the bold text whole with the
    // margins every entry has.
    QMenuBar* bar = frame->menuBar();
    // What an entry has beyond its text is measured on the first one: if it were 70 wide with a
    // text of 50, the margins would be 20, and the headline would need its bold width plus 20.
    // TextShowMnemonic keeps mnemonic marks out of the measured width.
    const int margins = bar->actionGeometry(top[0]).width() - bar->fontMetrics().size(Qt::TextShowMnemonic, top[0]->text()).width();
    QFont bold = bar->font();
    bold.setBold(true);
    EXPECT_GE(bar->actionGeometry(top[7]).width(), QFontMetrics(bold).size(Qt::TextShowMnemonic, top[7]->text()).width() + margins);
    // The picture is for looking at; whether it could be saved is not checked.
    const QString shot = qEnvironmentVariable("LORIX_BUILD_BIN") + QStringLiteral("/../main_frame.png");
    frame->grab().save(shot);
}

TEST_F(MainFrameTest, CommandOfBothPanesReachesOnlyTheWebWindow)
{
    int webRuns = 0, pictureRuns = 0;
    ASSERT_TRUE(frame->Create());
    // Both panes answer the same command, and the router must stop at the web window: a second run
    // would close something twice for one request.
    web->table.On(kCmdCloseTab, [&] { ++webRuns; });
    picture->table.On(kCmdCloseTab, [&] { ++pictureRuns; });
    EXPECT_TRUE(frame->Router().Execute(kCmdCloseTab));
    EXPECT_EQ(webRuns, 1);
    EXPECT_EQ(pictureRuns, 0);

    // The frame's own view-mode entry works on the picture window.
    EXPECT_TRUE(frame->Router().Execute(kCmdFolderView2));
    EXPECT_EQ(picture->settings.PictureDrawMode, kViewFolder);
    EXPECT_TRUE(frame->Router().Execute(kCmdNewestView));
    EXPECT_EQ(picture->settings.PictureDrawMode, kViewNewest);
    EXPECT_TRUE(frame->Router().Query(kCmdNewestView).IsChecked());
}

TEST_F(MainFrameTest, DisabledCommandRunsNeitherFromMenuNorFromAccelerator)
{
    int runs = 0;
    bool allowed = true;
    ASSERT_TRUE(frame->Create());
    web->table.On(kCmdNewTab, [&] { ++runs; });
    // The lambda holds allowed by reference, so changing the variable later changes the answer
    // without registering again.
    web->table.OnUpdate(kCmdNewTab, [&](CommandUi& ui) { ui.Enable(allowed); });
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    QAction* item = nullptr;
    // The menu bar is searched through all its submenus. An action whose parent is the frame is
    // passed over, so that the one triggered below is the menu's own.
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (CommandRouter::CommandId(action) == kCmdNewTab && action->parent() != frame)
            item = action;
    ASSERT_NE(item, nullptr);

    // Shows that the key works while the command is allowed; without this the unchanged count
    // further down would prove nothing.
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);

    allowed = false;
    // Nothing tells the actions that the state has changed, so menu item and key must each find
    // the command refused by themselves.
    item->trigger();
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);

    EXPECT_FALSE(frame->Router().Query(kCmdFullScreen).IsEnabled());
    EXPECT_FALSE(frame->Router().Execute(kCmdFullScreen));
}

// The first start puts the whole frame, title bar included, on the screen, where it
// can be taken and moved.
TEST_F(MainFrameTest, FirstStartPlacesTheWholeFrameOnTheScreen)
{
    ASSERT_TRUE(frame->Create());
    // With the setting at 0 there is no placement to bring back. It must be set after Create(),
    // which gives the pane, and before the restore reads it.
    picture->settings.m_LAST_WINDOW_SIZE_AND_POS = 0;
    frame->RestoreWindowPlacement();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const QRect available = frame->screen()->availableGeometry();
    // The window system may add the title bar and move the window after it is first exposed, so
    // the outer rectangle is polled and not read once.
    ASSERT_TRUE(WaitFor([&] { return available.contains(frame->frameGeometry()); }, kWaitMs))
        << "the whole frame within the screen's work area";
    EXPECT_EQ(frame->frameGeometry().topLeft(), available.topLeft());
}

TEST_F(MainFrameTest, TheStartUpImportRunsWithTheFrameOnTheScreen)
{
    ASSERT_TRUE(frame->Create());
    frame->ShowAndStart();
    // The fake noted this at the moment of the import, so it tells the order even though it is
    // read after the start has finished.
    EXPECT_TRUE(picture->frameShownAtImport);
}

// There is no help site: F1 says so instead of opening a tab that cannot load.
TEST_F(MainFrameTest, OnlineHelpSaysThereIsNoneAndOpensNoTab)
{
    ScriptedPrompter prompter;
    ASSERT_TRUE(frame->Create());
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{CurrentResources().String(kNoOnlineHelpString)});
    // Were the string absent and read as empty, the comparison above could match an empty message;
    // this rules that out.
    EXPECT_FALSE(prompter.Messages().front().empty());
    EXPECT_TRUE(web->opened.empty());
    EXPECT_TRUE(web->urls.empty());
}

TEST_F(MainFrameTest, ClosingWithoutRememberingWritesNoPlacement)
{
    ASSERT_TRUE(frame->Create());
    picture->settings.m_LAST_WINDOW_SIZE_AND_POS = 0;
    frame->show();
    EXPECT_TRUE(frame->close());
    // Looks for the prefix the placement keys share, so a single one of them would fail the test.
    // No file at all passes as well.
    EXPECT_FALSE(IniBytes().contains("m_LW_"));
}

TEST_F(MainFrameTest, ClosingWhileRememberingSavesThePlacement)
{
    ASSERT_TRUE(frame->Create());
    FakePicturePane* pictureWindow = picture;
    pictureWindow->settings.m_LAST_WINDOW_SIZE_AND_POS = 1;
    // This sets the area inside the window's borders, which is why the expected values are taken
    // later from frameGeometry().
    frame->setGeometry(40, 60, 640, 480);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // The stored rectangle is the frame's outer one, title bar included.
    const QRect geometry = frame->frameGeometry();
    // The count so far is kept because earlier steps may have saved already; closing must add
    // exactly one.
    int savesBefore = pictureWindow->saves;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(pictureWindow->saves, savesBefore + 1);
    const QByteArray ini = IniBytes();
    EXPECT_TRUE(ini.contains("m_LW_SHOWCMD=1\r\n"));
    // The right edge is stored as x plus width, one more than QRect::right() gives: a frame at 40
    // and 640 wide is written as 680, not 679.
    EXPECT_TRUE(ini.contains("m_LW_PTNORMALPOSITIONRIGHT=" + QByteArray::number(geometry.x() + geometry.width()) + "\r\n"));
}

TEST_F(MainFrameTest, ClosingDuringTheCreditsOnlyStopsThem)
{
    ASSERT_TRUE(frame->Create());
    frame->show();
    // The first close is used up in stopping the credits: it is refused, clears the flag and
    // leaves the frame visible. Only the second one closes.
    picture->creditsPlaying = true;
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(picture->creditsPlaying);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->close());
}

}  // namespace

namespace {

TEST(AboutBox, IsBuiltFromItsTemplate)
{
    // This test has no fixture, so it installs the tables itself and does not depend on the frame
    // tests having run before it.
    InstallBuiltInResources();
    AboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Lorix について"));
    EXPECT_NE(dialog.Control(1185), nullptr);
    EXPECT_NE(dialog.Control(1186), nullptr);
}

}  // namespace
