// The renderer's commands in the real main window: the credits entry stays greyed
// while the renderer is off, and the video-card dialog, driven by clicks, changes only
// its three settings in "Lorix.ini" or, cancelled, nothing at all.
#include "picture_view/video_card_dlg.h"
#include "platform/dialog_builder.h"
#include "platform/up_down_control.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "tests/picture_view/real_gl.h"
#include "tests/support/picture_frame_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QToolButton* Arrow(QDialog* dialog, Qt::ArrowType type)
{
    for (auto* button : ControlById(dialog, kVideoShiftSpin)->findChildren<QToolButton*>()) {
        if (button->arrowType() == type)
            return button;
    }
    return nullptr;
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ClickButton(QDialog* dialog, int id)
{
    Click(ControlById(dialog, id));
}

QString InfoText(QDialog* dialog)
{
    return qobject_cast<QPlainTextEdit*>(ControlById(dialog, kVideoInfoText))->toPlainText();
}

class GlCommandsEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        ASSERT_TRUE(StartProgram());
        // What start-up wrote, so the file is as a running program leaves it.
        picture->SaveSettings();
    }

    QByteArray Ini() const { return ProgramFile("Lorix.ini"); }
};

TEST_F(GlCommandsEndToEnd, TheCreditsEntryIsGreyedAndAClickPlaysNothing)
{
    QMenuBar* bar = frame->menuBar();
    QAction* help = FindAction(bar->actions(), "ヘルプ(&H)");
    ASSERT_NE(help, nullptr);
    QMenu* menu = ClickOpen(bar, bar->actionGeometry(help), help);
    ASSERT_NE(menu, nullptr);
    QAction* credits = FindAction(menu->actions(), "クレジットを見る(&C)...");
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(credits).center());
    EXPECT_FALSE(picture->IsCreditsPlaying());
    EXPECT_TRUE(bar->isVisible());
    menu->close();
}

// The scene cannot be started while the renderer is off; the tests stand in for its
// run by raising the flag the command raises around it.
TEST_F(GlCommandsEndToEnd, WhileTheCreditsPlayAClickOnlyAsksThemToStop)
{
    picture->SetCreditsPlaying(true);
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(picture->width() / 2, picture->height() / 2));
    EXPECT_TRUE(picture->CreditsStopRequested());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no item menu opened
    picture->SetCreditsPlaying(false);
}

TEST_F(GlCommandsEndToEnd, WhileTheCreditsPlayClosingTheFrameOnlyAsksThemToStop)
{
    picture->SetCreditsPlaying(true);
    frame->close();
    QApplication::processEvents();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(picture->CreditsStopRequested());
    picture->SetCreditsPlaying(false);
}

// With the renderer set up by hand, the command plays the scene on the window's own
// context until a key press, then gives the window its camera, panes and bars back.
TEST_F(GlCommandsEndToEnd, CreditsPlayUntilAKeyAndGiveTheWindowBack)
{
    if (!picture->InitOpenGL()) {
        ASSERT_FALSE(RealGlRequired()) << "no OpenGL context on Xvfb";
        GTEST_SKIP() << "no OpenGL context here; run under Xvfb (xvfb-run -a) to play the scene";
    }
    picture->FreeCamera().centerX = 400;
    picture->FreeCamera().Update();
    const double centre = picture->FreeCamera().centerX;
    const int panes = picture->Settings().m_PaneMode;
    bool playing = false;
    double playingCentre = -1;
    QTimer::singleShot(300, picture, [&] {
        playing = picture->IsCreditsPlaying();
        playingCentre = picture->FreeCamera().centerX;
        QTest::keyClick(picture, Qt::Key_Space);
    });
    PictureCommandsOf(*picture)->gl.OnViewCredits();
    EXPECT_TRUE(playing);
    EXPECT_EQ(playingCentre, 0.0);
    EXPECT_FALSE(picture->IsCreditsPlaying());
    EXPECT_FALSE(picture->CreditsStopRequested());
    EXPECT_EQ(picture->FreeCamera().centerX, centre);
    EXPECT_EQ(picture->Settings().m_PaneMode, panes);
    EXPECT_TRUE(frame->menuBar()->isVisible());
}

// The settings the user changed in this run but did not save yet stay as they are:
// the dialog carries only its three values, and OK saves the live settings with them.
TEST_F(GlCommandsEndToEnd, OkWritesTheVideoSettingsAndKeepsUnsavedChanges)
{
    picture->Settings().m_JPEGQUALITY = 70;
    ASSERT_FALSE(Ini().contains("m_JPEGQUALITY=70"));
    bool driven = false;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* smaller = qobject_cast<QCheckBox*>(ControlById(dialog, kVideoSmallerTextures));
        EXPECT_FALSE(ControlById(dialog, kVideoShiftSpin)->isEnabled());
        Click(smaller);
        EXPECT_TRUE(ControlById(dialog, kVideoShiftSpin)->isEnabled());
        Click(Arrow(dialog, Qt::UpArrow));
        Click(Arrow(dialog, Qt::UpArrow));
        Click(ControlById(dialog, kVideoSyncDrawing));
        ClickButton(dialog, kIdOk);
        driven = true;
    });
    ASSERT_TRUE(frame->Router().Execute(kCmdVideoCardSettings));
    ASSERT_TRUE(driven);
    const QByteArray ini = Ini();
    EXPECT_TRUE(ini.contains("m_CHECK_CONFIG_VIDEO=1\r\n"));
    EXPECT_TRUE(ini.contains("m_CONFIG_VIDEO_NUM=3\r\n"));
    EXPECT_TRUE(ini.contains("m_CHECK_CONFIG_VIDEOSYNC=1\r\n"));
    EXPECT_TRUE(ini.contains("m_JPEGQUALITY=70\r\n"));
    EXPECT_EQ(picture->Settings().m_JPEGQUALITY, 70);
}

TEST_F(GlCommandsEndToEnd, CancelLeavesTheIniByteForByte)
{
    const QByteArray before = Ini();
    ASSERT_FALSE(before.isEmpty());
    picture->Settings().m_JPEGQUALITY = 70;
    WhenDialogOpens([&](QDialog* dialog) {
        Click(ControlById(dialog, kVideoSmallerTextures));
        Click(Arrow(dialog, Qt::UpArrow));
        ClickButton(dialog, kIdCancel);
    });
    ASSERT_TRUE(frame->Router().Execute(kCmdVideoCardSettings));
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(picture->Settings().m_CHECK_CONFIG_VIDEO, 0);
    EXPECT_EQ(picture->Settings().m_JPEGQUALITY, 70);
}

// The third number is the size the next start would take, the shift applied only
// while smaller textures are asked for, and the up-down stops at 1 and 4.
TEST_F(GlCommandsEndToEnd, TheInformationFollowsTheCheckAndTheShift)
{
    VideoCardDlg dialog(1024, 8192);
    dialog.m_CONFIG_VIDEO_NUM = 1;
    WhenDialogOpens([&](QDialog* shown) {
        EXPECT_TRUE(InfoText(shown).contains(QString::fromUtf8("= 8192\n次回の起動時から 8192 ピクセル")));
        Click(ControlById(shown, kVideoSmallerTextures));
        EXPECT_TRUE(InfoText(shown).contains(QString::fromUtf8("次回の起動時から 4096 ピクセル")));
        for (int i = 0; i < 5; ++i)
            Click(Arrow(shown, Qt::UpArrow));
        EXPECT_TRUE(InfoText(shown).contains(QString::fromUtf8("次回の起動時から 512 ピクセル")));
        for (int i = 0; i < 5; ++i)
            Click(Arrow(shown, Qt::DownArrow));
        EXPECT_TRUE(InfoText(shown).contains(QString::fromUtf8("次回の起動時から 4096 ピクセル")));
        Click(ControlById(shown, kVideoSmallerTextures));
        EXPECT_FALSE(ControlById(shown, kVideoShiftSpin)->isEnabled());
        EXPECT_TRUE(InfoText(shown).contains(QString::fromUtf8("次回の起動時から 8192 ピクセル")));
        EXPECT_TRUE(InfoText(shown).startsWith(QString::fromUtf8("現在のテクスチャサイズは 1024 ピクセル")));
        ClickButton(shown, kIdOk);
    });
    EXPECT_EQ(dialog.RunModal(), kIdOk);
    EXPECT_EQ(dialog.m_CHECK_CONFIG_VIDEO, 0);
    EXPECT_EQ(dialog.m_CONFIG_VIDEO_NUM, 1);
}

}  // namespace
