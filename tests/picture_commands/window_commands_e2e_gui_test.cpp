// The preferences reached from the menu bar of the running program, typed into and
// confirmed with the mouse: what lands in the settings file is what a user would find.
#include "app/main_frame.h"
#include "picture_view/picture_wnd.h"
#include "platform/dialog_builder.h"
#include "resources/resource_ids.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/picture_view/program_window.h"
#include "tests/support/fake_panes.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PreferencesEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }
    void SetUp() override
    {
        PreparePictureWindowFolder(dir);
        ASSERT_TRUE(StartMainFrame(frame, web, picture, QSize(900, 640), true));
    }
    void TearDown() override { delete frame.data(); }

    void ChooseFromMenuBar(const char* menuText, const char* entry)
    {
        QMenuBar* bar = frame->menuBar();
        for (QAction* action : bar->actions()) {
            if (action->text() != QString::fromUtf8(menuText))
                continue;
            ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return;
        }
        ADD_FAILURE() << "no menu " << menuText;
    }

    QByteArray Ini() const
    {
        QFile file(dir.File(QStringLiteral("Lorix.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    PictureWnd* picture = nullptr;
};

TEST_F(PreferencesEndToEnd, TypedCacheCountIsBroughtIntoRangeAndSaved)
{
    bool sawHiddenCapture = true;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* cache = qobject_cast<QLineEdit*>(ControlById(dialog, kPrefsCacheCount));
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->text(), QStringLiteral("500"));
        QTest::mouseDClick(cache, Qt::LeftButton);
        cache->selectAll();
        QTest::keyClicks(cache, QStringLiteral("200"));
        auto* placement = qobject_cast<QCheckBox*>(ControlById(dialog, kPrefsLastPlacement));
        ASSERT_NE(placement, nullptr);
        QTest::mouseClick(placement, Qt::LeftButton, {}, QPoint(6, placement->height() / 2));
        sawHiddenCapture = ControlById(dialog, kPrefsCapture)->isVisible();
        // The drop-down list of the visit history at exit offers its two choices.
        auto* history = qobject_cast<QComboBox*>(ControlById(dialog, kPrefsDeleteHistory));
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->count(), 2);
        QTest::mouseClick(ControlById(dialog, kIdOk), Qt::LeftButton);
    });
    ChooseFromMenuBar("ツール(&T)", "環境設定(&C)...");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Ini().contains("m_NUMBEROFCACHE=400"); }, 4000)) << Ini().toStdString();
    EXPECT_TRUE(Ini().contains("m_LAST_WINDOW_SIZE_AND_POS=1"));
    EXPECT_FALSE(sawHiddenCapture);
    EXPECT_EQ(picture->Settings().m_NUMBEROFCACHE, 400);
}

}  // namespace
