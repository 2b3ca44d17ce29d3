// The program's main window over a library in a program folder of its own, driven
// only by mouse, wheel and key events as a user gives them: long libraries scroll to
// their end, a rating chosen from the item menu is still there after a restart, an
// item dragged and arranged on the free view's time axis is found there again, and
// the window's own clicks reach the commands the program wires to it.
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/numbered_name.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class PictureWindowEndToEnd : public PictureFrameTest {
protected:
    // Shortcut files with their library records from day 400, a minute apart unless told.
    void MakeLibrary(int count, int secondsApart = 60)
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (int i = 0; i < count; ++i) {
            PictureRecord record = ItemRecord(Name(i), 86400 * 400 + secondsApart * i);
            record.url = NumberedName("http://127.0.0.1/", i);
            ASSERT_TRUE(AddItem(db, record, Shortcut(record.url.Str())));
        }
        ASSERT_TRUE(db.Close());
    }

    static std::string Name(int i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "u%03d.url", i);
        return name;
    }

    bool LastRecordDrawn() { return Drawn(picture->Db().Count() - 1); }

    void TurnWheelDown(const QPoint& point)
    {
        QWheelEvent wheel(QPointF(point), QPointF(picture->mapToGlobal(point)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &wheel);
    }
};

TEST_F(PictureWindowEndToEnd, ALibraryOf300ItemsScrollsToItsLastRowByTheWheel)
{
    MakeLibrary(300);
    ASSERT_TRUE(StartProgram());
    ClickBarButton(kNewestViewButton);
    ASSERT_EQ(picture->ViewMode(), kViewNewest);
    QTest::keyClick(picture, Qt::Key_Home);  // the switch kept the oldest item, at the end, in sight
    ASSERT_FALSE(picture->VerticalScrollBar()->isHidden());
    ASSERT_FALSE(LastRecordDrawn());
    const QPoint inList(picture->FreeCamera().marginLeft + 100, picture->height() / 2);
    for (int turn = 0; turn < 400 && !LastRecordDrawn(); ++turn)
        TurnWheelDown(inList);
    EXPECT_TRUE(LastRecordDrawn());
    EXPECT_GT(picture->VerticalScrollBar()->value(), 0);
    for (int turn = 0; turn < 40; ++turn)
        TurnWheelDown(inList);
    EXPECT_TRUE(LastRecordDrawn());
    EXPECT_EQ(picture->VerticalScrollBar()->value(), picture->VerticalScrollBar()->maximum());
}

TEST_F(PictureWindowEndToEnd, ALibraryOf300ItemsScrollsToItsLastRowByTheScrollBar)
{
    MakeLibrary(300);
    ASSERT_TRUE(StartProgram());
    ClickBarButton(kNewestViewButton);
    QTest::keyClick(picture, Qt::Key_Home);
    QScrollBar* bar = picture->VerticalScrollBar();
    ASSERT_FALSE(bar->isHidden());
    ASSERT_FALSE(LastRecordDrawn());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_TRUE(thumb.isValid());
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    for (int y = thumb.center().y(); y <= bar->height() + 50; y += 20)
        QTest::mouseMove(bar, QPoint(thumb.center().x(), y));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), bar->height() + 50));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(LastRecordDrawn());
}

TEST_F(PictureWindowEndToEnd, ThreeStarsFromTheItemMenuSurviveARestart)
{
    MakeLibrary(5);
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(picture->ViewMode(), kViewFolder);
    picture->repaint();
    ASSERT_GE(picture->DrawnItems().size(), 4u);
    const int first = picture->DrawnItems()[1];
    const int second = picture->DrawnItems()[3];
    const std::string firstPath = picture->Db().Record(first).path.Str();
    const std::string secondPath = picture->Db().Record(second).path.Str();
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf(first));
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, CentreOf(second));
    ASSERT_EQ(picture->Selection().size(), 2u);

    ChooseFromNextMenu({QString::fromUtf8("評価"), QString::fromUtf8("★★★")});
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(second));
    EXPECT_EQ(picture->Db().Record(first).Stars(), 3);
    EXPECT_EQ(picture->Db().Record(second).Stars(), 3);
    EXPECT_TRUE(web->urls.empty());

    CloseProgram();
    ASSERT_TRUE(StartProgram());
    for (const std::string& path : {firstPath, secondPath}) {
        const int index = picture->Db().FindPathLinear(path);
        ASSERT_GE(index, 0) << path;
        EXPECT_EQ(picture->Db().Record(index).Stars(), 3) << path;
    }
    int rated = 0;
    for (int i = 0; i < picture->Db().Count(); ++i)
        rated += picture->Db().Record(i).Stars() != 0;
    EXPECT_EQ(rated, 2);
}

// Entering the free view centres the time axis on the item at the top of the list:
// the items stand where their dates put them, a drag moves one three hours on and
// the item menu puts it on the row below the axis. A restart finds it there.
TEST_F(PictureWindowEndToEnd, AnItemDraggedOnTheTimeAxisKeepsItsPlaceAfterARestart)
{
    MakeLibrary(5, 6 * 3600);
    ASSERT_TRUE(StartProgram());
    ChooseFromNextMenu({QString::fromUtf8("サムネイルを自由に配置できるビューにします")});
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(picture->width() - 60, picture->height() - 20));
    ASSERT_EQ(picture->ViewMode(), kViewFree);
    ASSERT_TRUE(picture->VerticalScrollBar()->isHidden());
    picture->repaint();
    const int first = 0;
    const std::string path = picture->Db().Record(first).path.Str();
    const double date = picture->Db().Record(first).Date();
    EXPECT_DOUBLE_EQ(picture->FreeCamera().centerX, date);
    // Six hours apart, the day after the first is in sight to its right.
    ASSERT_EQ(picture->DrawnItems(), (std::vector<int>{0, 1, 2, 3, 4}));
    const QPoint from = CentreOf(first);
    EXPECT_NEAR(from.x(), picture->FreeCamera().WorldToPixelX(date), 2);
    EXPECT_NEAR(from.y(), picture->FreeCamera().WorldToPixelY(0.0), 2);
    EXPECT_NEAR(CentreOf(1).x() - from.x(), picture->FreeCamera().WorldWidthToPixels(0.25), 2);

    // Half way to the next item, so that it still stands alone.
    const int distance = int(picture->FreeCamera().WorldWidthToPixels(0.125));
    QTest::mousePress(picture, Qt::LeftButton, {}, from);
    for (int x = 10; x <= distance; x += 10)
        QTest::mouseMove(picture, from + QPoint(x, 0));
    QTest::mouseMove(picture, from + QPoint(distance, 0));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, from + QPoint(distance, 0));
    const double moved = picture->Db().Record(first).Date() - date;
    EXPECT_NEAR(moved, picture->FreeCamera().PixelsToWorldWidth(distance), 1e-4);
    EXPECT_NEAR(CentreOf(first).x(), from.x() + distance, 2);

    ChooseFromNextMenu({QString::fromUtf8("配置(&A)"), QString::fromUtf8("軸上に揃える(&Z)")});
    QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(first));
    EXPECT_FLOAT_EQ(picture->Db().Record(first).entry.y, -0.2f);

    CloseProgram();
    ASSERT_TRUE(StartProgram());
    const int index = picture->Db().FindPathLinear(path);
    ASSERT_GE(index, 0);
    EXPECT_NEAR(picture->Db().Record(index).Date() - date, moved, 1e-4);
    EXPECT_FLOAT_EQ(picture->Db().Record(index).entry.y, -0.2f);
}

// The frame's own "<-" button stands clear of the band's bars at the sizes people use,
// and a click on it steps the free view back past the day behind its centre.
TEST_F(PictureWindowEndToEnd, TheFramesBackButtonStepsTheFreeViewBackAtEverySize)
{
    MakeLibrary(2, 3 * 86400);
    for (const QSize size : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ASSERT_TRUE(StartProgram(size));
        ChooseFromNextMenu({QString::fromUtf8("サムネイルを自由に配置できるビューにします")});
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(picture->width() - 60, picture->height() - 20));
        ASSERT_EQ(picture->ViewMode(), kViewFree);
        picture->FreeCamera().centerX = 403.5;

        auto* toolBar = frame->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
        ASSERT_NE(toolBar, nullptr);
        QWidget* button = toolBar->widgetForAction(toolBar->actions().value(0));
        ASSERT_NE(button, nullptr);
        const QPoint centre = button->mapTo(frame, button->rect().center());
        ASSERT_TRUE(WaitFor([button] { return button->isVisible() && button->isEnabled(); }));
        // A user can only click what nothing else covers.
        EXPECT_EQ(frame->childAt(centre), button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_DOUBLE_EQ(picture->FreeCamera().centerX, picture->Db().Record(0).Date());
        CloseProgram();
    }
}

}  // namespace

// The window's own input reaches the commands the program wires to it: the colour tool
// the last run left open is back at the start, a double click opens the item's page,
// and the button bar's colour button orders the library by the selected item.
TEST_F(PictureWindowEndToEnd, TheWindowsOwnInputRunsTheWiredCommands)
{
    MakeLibrary(5);
    Profile().WriteInt("ProgramData", "m_colorPickDlg", 1);
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(picture->IsColorPickToolOpen());

    picture->repaint();
    ASSERT_GE(picture->DrawnItems().size(), 3u);
    const int item = picture->DrawnItems()[2];
    QTest::mouseDClick(picture, Qt::LeftButton, {}, CentreOf(item));
    ASSERT_EQ(web->urls.size(), 1u);
    EXPECT_EQ(web->urls[0].url, picture->Db().Record(item).url);

    QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(item));
    ASSERT_EQ(picture->Selection(), std::vector<int>{item});
    ClickBarButton(8);
    EXPECT_EQ(picture->ViewMode(), kViewColorSimilar);
}
