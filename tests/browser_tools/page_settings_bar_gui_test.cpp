#include "browser_tools/page_settings_bar.h"

#include "common/ui_strings.h"
#include "browser_tools/zone_settings.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/slider_driving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The bar in a stand-in status bar, with an owner that records each call and, for the
// cookie list, leaves the level a reading of the zone would give.
class PageSettingsBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    void SetUp() override
    {
        m_statusBar.resize(640, 40);
        bar = new PageSettingsBar(&m_statusBar, nullptr);
        bar->OwnerCallback = [this](int code) {
            calls.push_back(code);
            if (code == PageSettingsBar::kZoneChanged)
                bar->CookieIndex = zoneLevel;
            return true;
        };
        bar->m_JavaScript = 1;
        bar->Sync();
        m_statusBar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_statusBar));
    }

    static int FirstPressDelay() { return QApplication::doubleClickInterval() + 10; }

    QWidget m_statusBar;
    PageSettingsBar* bar = nullptr;
    std::vector<int> calls;
    int zoneLevel = 3;
};

TEST_F(PageSettingsBarTest, DraggingShowsTheZoomAndZoomsOnceOnRelease)
{
    QSlider* slider = bar->ZoomSlider();
    ASSERT_TRUE(slider->isEnabled());
    const QPoint handle = SliderHandleCentre(slider);
    std::vector<QString> labels;
    QTest::mousePress(slider, Qt::LeftButton, {}, handle, FirstPressDelay());
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(slider, handle + QPoint(4 * step, 0));
        labels.push_back(bar->ZoomLabel()->text());
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(labels.front(), labels.back());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(20, 0));

    EXPECT_EQ(calls, std::vector<int>{PageSettingsBar::kZoomChanged});
    EXPECT_GT(bar->Zoom(), 10);
    EXPECT_EQ(bar->ZoomLabel()->text(), Utf8("ズーム:%1%").arg(bar->Zoom() * 10));
    EXPECT_EQ(labels.back(), bar->ZoomLabel()->text());
}

// A key moves the slider by a step and zooms at once.
TEST_F(PageSettingsBarTest, AKeyZoomsAtOnce)
{
    bar->ZoomSlider()->setFocus();
    QTest::keyClick(bar->ZoomSlider(), Qt::Key_Right);
    EXPECT_EQ(bar->Zoom(), 11);
    EXPECT_EQ(calls, std::vector<int>{PageSettingsBar::kZoomChanged});
}

// With JavaScript unchecked the slider cannot be moved, and a click on the label still
// returns the page to 100 per cent.
TEST_F(PageSettingsBarTest, TheLabelResetsTheZoomWhileTheSliderIsOff)
{
    bar->SetZoom(15);
    QTest::mouseClick(bar->Control(kPageJavaScriptCheck), Qt::LeftButton, {}, QPoint(5, 5), FirstPressDelay());
    EXPECT_EQ(bar->m_JavaScript, 0);
    EXPECT_FALSE(bar->ZoomSlider()->isEnabled());
    QTest::mouseClick(bar->ZoomLabel(), Qt::LeftButton, {}, QPoint(3, 3), FirstPressDelay());

    EXPECT_EQ(calls, (std::vector<int>{PageSettingsBar::kZoneChanged, PageSettingsBar::kZoomChanged}));
    EXPECT_EQ(bar->Zoom(), 10);
    EXPECT_EQ(bar->ZoomSlider()->value(), 10);
    EXPECT_EQ(bar->ZoomLabel()->text(), Utf8("ズーム:100%"));
}

// The list shows what the zone holds after the owner read it back: a chosen level that
// the zone did not take snaps back, and a level without a row selects none.
TEST_F(PageSettingsBarTest, TheCookieListShowsTheLevelTheOwnerLeaves)
{
    QComboBox* list = bar->CookieList();
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentIndex(), 0);
    zoneLevel = 3;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(calls, std::vector<int>{PageSettingsBar::kZoneChanged});
    EXPECT_EQ(list->currentIndex(), 3);
    zoneLevel = kCookieLevelAdvanced;
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), -1);
}

struct LabelCase {
    const char* format;
    int percent;
    const char* text;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.percent << "_" << c.text; }
};

class ZoomLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ZoomLabelTest, FillsOnlyThePercent)
{
    EXPECT_EQ(FormatZoomLabel(GetParam().format, GetParam().percent), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Formats, ZoomLabelTest, ::testing::Values(
    LabelCase{"Zoom:%d%%", 150, "Zoom:150%"},
    LabelCase{"%d%", 20, "20%"},
    LabelCase{"%s %n %d", 200, "%s %n 200"}));  // a module's stray directives stay text

}  // namespace
