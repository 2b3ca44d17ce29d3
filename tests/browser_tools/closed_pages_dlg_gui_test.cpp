/*
 * Checks the text form of a closing time and the behaviour of the dialog that shows closed pages:
 * opening place, cell layout, clicks and wheel scrolling. The dialog tests share a fixture that
 * fills a fresh five-page list, and the dialog gets a pointer to it. The dialog writes its layout
 * into that same list, so the tests read cell rectangles from the list rather than from the
 * window. Tests that send input or measure the frame first wait until the window is exposed.
 */
#include "browser_tools/closed_pages_dlg.h"

#include "common/ui_strings.h"
#include "resources/builtin_resources.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date, so the
    // expected texts hold in the machine's own time zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(ClosedTimeTextTest, YearInTwoDigitsTheRestWithoutLeadingZerosButMinutesAndSeconds)
{
    EXPECT_EQ(ClosedTimeText(LocalTime(2006, 12, 27, 21, 5, 9)), "06.12.27 21:05:09");
    EXPECT_EQ(ClosedTimeText(LocalTime(2007, 1, 3, 9, 5, 9)), "07.1.3 9:05:09");
}

class ClosedPagesDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallBuiltInResources(); }

    void SetUp() override
    {
        for (int i = 0; i < 5; ++i)
            list.Add("http://p" + std::to_string(i) + "/", "P", QImage(300, 200, QImage::Format_RGB32));
    }

    // Declared in the fixture so that it outlives the dialogs, which are locals of the test
    // bodies.
    ClosedPageList list;
};

// A saved place from a larger screen: the window opens wholly inside the work area,
// keeping its size where that fits and shrunk to the area where it does not.
TEST_F(ClosedPagesDlgTest, ASavedPlaceBeyondTheScreenOpensInsideTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect pastTheBottom(work.left() + 20, work.bottom() - 100, 300, 250);
    const QRect tallerThanTheScreen(work.left() + 20, work.top() + 80, 300, work.height() + 200);
    for (const QRect& saved : {pastTheBottom, tallerThanTheScreen}) {
        ClosedPagesDlg dialog(&list, saved);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The frame geometry includes the title bar and borders, so a client area that just fits
        // is not enough.
        EXPECT_TRUE(work.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().y() << "+" << dialog.frameGeometry().height() << " in " << work.height();
        EXPECT_EQ(dialog.width(), 300);
    }
}

TEST_F(ClosedPagesDlgTest, CellsSpreadOverTheWidthAndANarrowWindowKeepsOneColumn)
{
    ClosedPagesDlg wide(&list, QRect(50, 50, 700, 400));
    const int client = wide.ClientWidth();
    // With a client width of 700, 694 / 146 gives 4 columns and (700 - 560 - 6) / 4 gives a margin
    // of 33; the second cell then starts at 206 and the second row at 270.
    const int columns = (client - 6) / 146;
    const int margin = (client - columns * 140 - 6) / columns;
    EXPECT_EQ(list.Pages()[0].cell, QRect(margin, margin, 140, 204));
    EXPECT_EQ(list.Pages()[1].cell.left(), 2 * margin + 140);
    EXPECT_EQ(list.Pages()[size_t(columns)].cell.topLeft(), QPoint(margin, 2 * margin + 204));
    EXPECT_EQ(list.Pages()[0].capture.size(), QSize(140, 140));

    // Here the column formula would give zero, and the margin would divide by it, so the layout
    // has to hold at one column even though a 140-pixel cell is wider than the window.
    ClosedPagesDlg narrow(&list, QRect(50, 50, 120, 400));
    EXPECT_EQ(list.Pages()[1].cell.left(), list.Pages()[0].cell.left());
    EXPECT_GT(list.Pages()[1].cell.top(), list.Pages()[0].cell.bottom());
}

TEST_F(ClosedPagesDlgTest, ClicksChooseAPageOrCloseTheWindow)
{
    struct Case {
        Qt::MouseButton button;
        bool onCell;
        int result;  // -1: still open
        int action;
    };
    for (const Case& c : {Case{Qt::LeftButton, true, kIdOk, ClosedPagesDlg::kLeftClick},
                          Case{Qt::LeftButton, false, kIdCancel, ClosedPagesDlg::kNone},
                          Case{Qt::MiddleButton, true, kIdOk, ClosedPagesDlg::kMiddleClick},
                          Case{Qt::MiddleButton, false, -1, ClosedPagesDlg::kNone},
                          Case{Qt::RightButton, true, kIdCancel, ClosedPagesDlg::kRightClick}}) {
        SCOPED_TRACE(std::to_string(int(c.button)) + (c.onCell ? " on a cell" : " on empty space"));
        ClosedPagesDlg dialog(&list, QRect(50, 50, 700, 800));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        int result = -1;
        QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
        // The margin formula leaves at least 6 pixels right of the last column, so a point 2
        // pixels from the edge misses the cells.
        const QPoint at = c.onCell ? list.Pages()[1].cell.center() : QPoint(dialog.ClientWidth() - 2, 790);
        QTest::mouseClick(&dialog, c.button, {}, at);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.ChosenAction(), c.action);
        // Pages are listed newest first: p4 was added last and has index 0, so index 1 is p3.
        EXPECT_EQ(dialog.ChosenUrl(), c.action >= ClosedPagesDlg::kMiddleClick ? "http://p3/" : "");
    }
}

TEST_F(ClosedPagesDlgTest, WheelScrollsTwentyPixelsANotchAndNeverAboveTheTop)
{
    ClosedPagesDlg dialog(&list, QRect(50, 50, 200, 300));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int top = list.Pages()[0].cell.top();
    auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(20, 20), dialog.mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&dialog, &wheel);
    };
    turn(-120);
    EXPECT_EQ(dialog.VerticalOffset(), -20);
    EXPECT_EQ(list.Pages()[0].cell.top(), top - 20);
    // Two notches up from -20 would reach +20; the offset must stop at 0.
    turn(240);
    EXPECT_EQ(dialog.VerticalOffset(), 0);
    EXPECT_EQ(list.Pages()[0].cell.top(), top);
}

}  // namespace
