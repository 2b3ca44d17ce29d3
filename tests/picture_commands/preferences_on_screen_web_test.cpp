// Tools > Preferences in English, opened by clicks on the menu bar of the running
// program on a real display: the dialog opens wholly inside its screen's work area
// with OK and Cancel in reach. A second CTest entry runs it at scale 2, where on a
// 1920 x 1080 screen the dialog is taller than the screen and must scroll.
#include "common/ui_strings.h"
#include "platform/dialog_builder.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PreferencesOnScreen : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        const QDir bin(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN")));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("lorix_en.dll")), dir.File(QStringLiteral("lorix_en.dll"))));
        InstallPictureWindowResources();
        ASSERT_EQ(InstallEnglishResources(), 1);
        LoadUiStrings();
        ASSERT_TRUE(StartProgram());
    }

    void TearDown() override
    {
        PictureFrameTest::TearDown();
        InstallPictureWindowResources();
    }
};

TEST_F(PreferencesOnScreen, OpensWhollyInsideTheWorkArea)
{
    QRect workArea, placed;
    bool buttonsInReach = false;
    WhenDialogOpens([&](QDialog* dialog) {
        workArea = dialog->screen()->availableGeometry();
        placed = dialog->frameGeometry();
        buttonsInReach = true;
        for (int id : {kIdOk, kIdCancel}) {
            QWidget* button = ControlById(dialog, id);
            // In reach without scrolling: wholly inside the dialog and not under another widget.
            const QRect shown = button ? QRect(button->mapTo(dialog, QPoint()), button->size()) : QRect();
            buttonsInReach = buttonsInReach && button && button->isVisibleTo(dialog) && dialog->rect().contains(shown)
                             && dialog->childAt(shown.center()) == button;
        }
        // Set LORIX_DIALOG_SHOTS to a folder to look at the screen as the user sees it.
        if (const char* folder = std::getenv("LORIX_DIALOG_SHOTS"); folder && QTest::qWaitForWindowExposed(dialog))
            dialog->screen()->grabWindow(0).save(QStringLiteral("%1/preferences_on_screen_x%2.png")
                                                     .arg(QString::fromLocal8Bit(folder)).arg(dialog->devicePixelRatio()));
        QTest::mouseClick(ControlById(dialog, kIdCancel), Qt::LeftButton);
    });
    QMenuBar* bar = frame->menuBar();
    QAction* tools = FindAction(bar->actions(), "T&ools");
    ASSERT_NE(tools, nullptr);
    ChooseFromNextMenu({QStringLiteral("&Preferences...")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools).center());
    ASSERT_TRUE(WaitFor([&] { return placed.isValid(); }, 60000));
    EXPECT_TRUE(workArea.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height() << " on " << workArea.width() << "x" << workArea.height();
    EXPECT_TRUE(buttonsInReach);
}

}  // namespace
