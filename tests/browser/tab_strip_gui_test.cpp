/*
 * Drives the tab strip widget with simulated mouse events and checks the pixels it paints and the
 * actions it reports. TabStripTest fills the scene of a FakeStripOwner and shows a strip connected
 * to it; the strip reads that scene when painting and calls the owner back when the mouse acts.
 * The fake logs these calls in vectors, which the tests compare as whole sequences, so an extra or
 * missing call fails too. Thumbnails and gesture strokes are painted straight onto a QImage
 * without a widget, and the splitter bar is tested in a parent window of its own.
 */
#include "browser/tab_strip.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

// Stands in for the web window: keeps the snapshot the strip paints and records the
// actions the mouse asks for.
class FakeStripOwner : public TabStripOwner {
public:
    TabStripScene StripScene() const override { return scene; }
    // Makes the pressed tab current as well as logging it, so a picture taken during a drag shows
    // the dragged tab in the current tab's colours.
    bool PressTab(int index) override
    {
        presses.push_back(index);
        scene.current = index;
        return false;
    }
    void DropTab(int source, int drop) override { drops.emplace_back(source, drop); }
    void ResizeTabs(int minWidth, int height) override { sizes.emplace_back(minWidth, height); }
    void ShowTabMenu(int index, const QPoint&) override { menus.push_back(index); }
    void MiddleClickTab(int index) override { middles.push_back(index); }
    void WheelTabs(int delta) override { wheels.push_back(delta); }
    void DoubleClickTab(int index) override { doubles.push_back(index); }
    void HoverTabChanged(int index) override { hovers.push_back(index); }
    void HidePreview() override { ++hides; }

    // Tests edit this directly between steps; StripScene hands out its present state, so no setter
    // or notification is involved.
    TabStripScene scene;
    std::vector<int> presses;
    std::vector<std::pair<int, int>> drops;
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> menus;
    std::vector<int> middles;
    std::vector<int> wheels;
    std::vector<int> doubles;
    std::vector<int> hovers;
    int hides = 0;
};

// Converts to ColorRef so that pixels can be compared directly with the strip's colour constants.
ColorRef PixelAt(const QImage& image, int x, int y)
{
    return ToColorRef(image.pixelColor(x, y));
}

// Six tabs of 137 pixels in a strip 709 wide: five in the first row, one in the second.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            TabStripTab tab;
            // Serials run from 1 to 6 while indexes run from 0 to 5, so an OpenerSerial of 1 means
            // the tab at index 0.
            tab.Serial = i + 1;
            tab.Title = "about:blank";  // one short line, leaving the tab's right part plain
            tab.URL = "about:blank";
            owner.scene.tabs.push_back(tab);
        }
        owner.scene.current = 0;
        owner.scene.tabWidth = 137;
        // Differs from the drawn width of 137 on purpose for the size drag test: dragging the
        // corner starts from 140, not from 137.
        owner.scene.tabMinWidth = 140;
        owner.scene.tabHeight = 28;
        strip.SetLook(MakeTabStripLook(false, QImage()));
        strip.resize(709, 56);
        strip.show();
        // Mouse events and grabs need a window that is really on screen; a failure here ends the
        // test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    }

    // Grabbing makes the widget paint itself, so changes to the scene show up without an update
    // call.
    QImage Render() { return strip.grab().toImage(); }

    // Middle of a tab's slot in strip pixels. Five slots fit in a row, so tab 4 gives (616, 14)
    // and tab 5 wraps to (68, 42).
    static QPoint Centre(int tab) { return QPoint(137 * (tab % 5) + 68, 28 * (tab / 5) + 14); }

    FakeStripOwner owner;
    // Declared after the owner it points to, so it is destroyed first and never outlives it.
    TabStrip strip{&owner, nullptr};
};

TEST_F(TabStripTest, TheCurrentTabIsYellowTheOthersGreyEachInItsFrame)
{
    owner.scene.current = 1;
    const QImage image = Render();
    // Probes 120 pixels into the slot, to the right of the short title, where no text can cover
    // the gradient.
    EXPECT_EQ(PixelAt(image, 137 + 120, 2), kCurrentTabColor);  // top of the gradient
    EXPECT_EQ(PixelAt(image, 137, 0), kCurrentTabColor);       // its frame
    EXPECT_EQ(PixelAt(image, 120, 2), kOtherTabColor);
    EXPECT_EQ(PixelAt(image, 0, 0), MakeColorRef(0, 0, 0));
}

TEST_F(TabStripTest, ALockedTabHasAPurpleDoubleFrame)
{
    owner.scene.tabs[2].bLocked = true;
    const QImage image = Render();
    // Tab 2 starts at 2 * 137 = 274. Its outer frame is checked at the top left and at the bottom
    // right pixel (410, 27), and the inner frame one pixel further in.
    EXPECT_EQ(PixelAt(image, 274, 0), kLockedOuterFrame);
    EXPECT_EQ(PixelAt(image, 274 + 136, 27), kLockedOuterFrame);
    EXPECT_EQ(PixelAt(image, 275, 1), kLockedInnerFrame);
    EXPECT_EQ(PixelAt(image, 137, 0), MakeColorRef(0, 0, 0));  // its unlocked neighbour
}

TEST_F(TabStripTest, AFreshLoadEventShowsTheFullOrangeBusyBar)
{
    owner.scene.tabs[3].bBusy = true;
    // Eight ticks is the full count, at which the bar has its pure colour; with fewer it blends
    // towards the tab behind it.
    owner.scene.tabs[3].SpinnerTicks = 8;
    const QImage image = Render();
    for (int y = 23; y <= 26; ++y)
        EXPECT_EQ(PixelAt(image, 411 + 60, y), kBusyFullColor) << y;
    EXPECT_NE(PixelAt(image, 411 + 60, 21), kBusyFullColor);  // five rows high only
    EXPECT_NE(PixelAt(image, 60, 25), kBusyFullColor);        // an idle tab has none
}

TEST_F(TabStripTest, WithoutTabsOnlyTheBackgroundShows)
{
    owner.scene.tabs.clear();
    owner.scene.current = -1;
    strip.resize(709, 28);
    const QImage image = Render();
    // Takes the background colour from the picture itself, so the test demands an even area and
    // not one particular colour.
    const ColorRef band = PixelAt(image, 0, 0);
    for (const QPoint& probe : {QPoint(68, 14), QPoint(300, 2), QPoint(708, 27)})
        EXPECT_EQ(PixelAt(image, probe.x(), probe.y()), band);
}

TEST_F(TabStripTest, AFamilyIsIndentedAndJoinedToItsRootByGreyLines)
{
    // Tabs 1 and 2 name serial 1 as their opener, which makes tab 0 the root of a family of three;
    // tab 3 stays outside and keeps the plain black frame.
    owner.scene.tabs[1].OpenerSerial = 1;
    owner.scene.tabs[2].OpenerSerial = 1;
    owner.scene.current = 1;
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 0, 0), MakeColorRef(192, 192, 32));  // the root's frame
    EXPECT_EQ(PixelAt(image, 137 + 5, 1), kCurrentTabColor);       // indented frame of tab 1
    // Two pixels into the slot lies left of the indented frame, in the space where the joining
    // line runs at half height.
    EXPECT_EQ(PixelAt(image, 137 + 2, 14), MakeColorRef(180, 180, 180));
    EXPECT_NE(PixelAt(image, 137 + 2, 3), kCurrentTabColor);
    EXPECT_EQ(PixelAt(image, 137 * 3, 0), MakeColorRef(0, 0, 0));  // not of the family
}

TEST_F(TabStripTest, TheCountdownSitsOnItsOwnBackgroundAtTheBottomRight)
{
    owner.scene.tabs[0].AutoRefreshSeconds = 90;
    owner.scene.tabs[1].AutoRefreshSeconds = 90;
    const QImage image = Render();
    // Counts the pixels of one colour in a single slot of the first row. Text covers an unknown
    // part of the countdown's box, so the checks ask for more than 20 matching pixels instead of
    // probing one fixed point.
    auto count = [&](int left, ColorRef colour) {
        int found = 0;
        for (int y = 0; y < 28; ++y)
            for (int x = left; x < left + 137; ++x)
                found += PixelAt(image, x, y) == colour;
        return found;
    };
    EXPECT_GT(count(0, MakeColorRef(230, 230, 120)), 20);  // the current tab's
    // One row of the grey gradient has that colour too; the box adds its own.
    EXPECT_GT(count(137, MakeColorRef(230, 230, 230)), count(137 * 2, MakeColorRef(230, 230, 230)) + 20);
    EXPECT_EQ(PixelAt(image, 120, 2), kCurrentTabColor);  // the top right stays free
}

TEST(TabStripPaintTest, QuickTabModeShowsBigFramedThumbnailsWithoutFavicons)
{
    // Uses no widget or owner: DrawTabs gets the scene directly, and two tabs of 200 fill the
    // 400-pixel image.
    TabStripScene scene;
    scene.tabWidth = 200;
    scene.tabHeight = 136;
    TabStripTab tab;
    tab.Title = "Quick";
    tab.URL = "http://127.0.0.1/";
    tab.Thumbnail = QImage(128, 128, QImage::Format_RGB32);
    tab.Thumbnail.fill(QColor(0, 128, 0));
    // Red and green differ clearly from the strip's own colours, so one pixel tells favicon,
    // thumbnail and frame apart.
    tab.Favicon = QImage(16, 16, QImage::Format_RGB32);
    tab.Favicon.fill(QColor(255, 0, 0));
    scene.tabs = {tab, tab};
    scene.current = 0;
    auto paint = [&](bool quick) {
        scene.quickTab = quick;
        QImage image(400, 136, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawTabs(painter, image.size(), scene, MakeTabStripLook(false, QImage()));
        return image;
    };
    const QImage quick = paint(true);
    // Pixels 2 to 121 make up the 120 square, with its frame at 1 and 122; probing both sides of
    // the edge pins down size and position.
    EXPECT_EQ(PixelAt(quick, 60, 60), MakeColorRef(0, 128, 0));  // 120 square
    EXPECT_EQ(PixelAt(quick, 121, 121), MakeColorRef(0, 128, 0));
    EXPECT_EQ(PixelAt(quick, 1, 60), MakeColorRef(0, 0, 0));      // its frame
    EXPECT_EQ(PixelAt(quick, 60, 122), MakeColorRef(0, 0, 0));
    EXPECT_NE(PixelAt(quick, 130, 8), MakeColorRef(255, 0, 0));   // no favicon
    const QImage normal = paint(false);
    EXPECT_EQ(PixelAt(normal, 131, 60), MakeColorRef(0, 128, 0));  // 132 square, no frame
    EXPECT_EQ(PixelAt(normal, 140, 8), MakeColorRef(255, 0, 0));   // favicon right of it
}

TEST_F(TabStripTest, DraggingMarksTheGapAndDrawsTheDraggedTabAtTheMouse)
{
    // The pointer is 50 pixels right of the centre of tab 1, at (255, 14), so the dragged tab does
    // not cover the gap where the marks are checked.
    const QPoint overTab1 = Centre(1) + QPoint(50, 0);
    // The button stays down while the picture is taken, since the marks and the moving tab exist
    // only during a drag.
    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(4));
    QTest::mouseMove(&strip, overTab1);
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 135, 14), kDropMarkColor);  // right edge of tab 0
    EXPECT_EQ(PixelAt(image, 138, 14), kDropMarkColor);  // left edge of tab 1
    EXPECT_NE(PixelAt(image, 300, 14), kDropMarkColor);
    // Tab 4, current since the press, rides under the mouse and leaves its slot empty.
    const int draggedLeft = 137 * 4 + overTab1.x() - Centre(4).x();
    // The tab keeps its offset from the pointer: 548 + 255 - 616 puts its left edge at 187, and
    // the probe lies 100 pixels further, at 287.
    EXPECT_EQ(PixelAt(image, draggedLeft + 100, 2), kCurrentTabColor);
    EXPECT_NE(PixelAt(image, 137 * 4 + 100, 2), kCurrentTabColor);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, overTab1);
    EXPECT_EQ(owner.drops, (std::vector<std::pair<int, int>>{{4, 1}}));
}

struct DropCase {
    const char* name;
    int from;
    QPoint release;
    // Expected (source, drop) pairs; an empty list means the owner must not be told of a drop at
    // all.
    std::vector<std::pair<int, int>> drops;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};
class TabStripDropTest : public TabStripTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TabStripDropTest, ReleasingPicksTheDropPosition)
{
    const DropCase& c = GetParam();
    QTest::mousePress(&strip, Qt::LeftButton, {}, Centre(c.from));
    // Passes a point halfway first, so the drop position has to come from where the button is
    // released and not from where the drag began.
    QTest::mouseMove(&strip, (Centre(c.from) + c.release) / 2);
    QTest::mouseMove(&strip, c.release);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(owner.presses, std::vector<int>{c.from});
    EXPECT_EQ(owner.drops, c.drops);
    EXPECT_EQ(strip.DragState(), kDragIdle);
}

// A drop of -1 means that no tab was under the pointer. This holds for the empty end of the strip
// and also for x 136, the single pixel between tab 0, which covers 0 to 135, and tab 1, which
// starts at 137.
INSTANTIATE_TEST_SUITE_P(Drops, TabStripDropTest, ::testing::Values(
    DropCase{"first_onto_the_third", 0, {137 * 2 + 68, 14}, {{0, 2}}},
    DropCase{"onto_the_empty_strip", 0, {600, 42}, {{0, -1}}},
    DropCase{"onto_the_gap_pixel", 2, {136, 10}, {{2, -1}}},
    DropCase{"onto_itself_only_selects", 1, {137 + 20, 5}, {}}));

TEST_F(TabStripTest, TheFirstTabsCornerDragsTheTabSizeWithItsFloors)
{
    // With no button down, the move over the corner changes just the cursor.
    QTest::mouseMove(&strip, QPoint(133, 25));
    EXPECT_EQ(strip.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(133, 25));
    EXPECT_EQ(strip.DragState(), kDragTabSize);
    QTest::mouseMove(&strip, QPoint(200, 40));
    QTest::mouseMove(&strip, QPoint(2, 1));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(2, 1));
    // Each move is measured from the press at (133, 25) and a starting size of 140 by 28. The
    // first gives 140 + 67 and 28 + 15; the second would give 9 by 4 and is raised to 30 by 10.
    // The release reports nothing more.
    EXPECT_EQ(owner.sizes, (std::vector<std::pair<int, int>>{{207, 43}, {30, 10}}));
    EXPECT_TRUE(owner.drops.empty());
}

TEST_F(TabStripTest, OtherTabsHaveNoSizeCorner)
{
    // The same spot inside tab 1, one slot further right, where a press begins an ordinary tab
    // drag.
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(137 + 133, 25));
    EXPECT_EQ(strip.DragState(), kDragTab);
    QTest::mouseMove(&strip, QPoint(0, 0));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_TRUE(owner.sizes.empty());
    owner.scene.quickTab = true;  // nor has the first tab in quick-tab mode
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(133, 25));
    EXPECT_EQ(strip.DragState(), kDragTab);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(133, 25));
}

// The second move stays in tab 3 and is not reported. Moving on to the empty part gives -1, tab 0
// gives 0, and the leave event gives -1 again.
TEST_F(TabStripTest, HoverIsToldOncePerTabAndOnLeaving)
{
    QTest::mouseMove(&strip, Centre(3));
    QTest::mouseMove(&strip, Centre(3) + QPoint(5, 0));
    QTest::mouseMove(&strip, QPoint(600, 42));
    QTest::mouseMove(&strip, Centre(0));
    // Sent by hand, so the test does not depend on where the real pointer goes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&strip, &leave);
    EXPECT_EQ(owner.hovers, (std::vector<int>{3, -1, 0, -1}));
    EXPECT_EQ(strip.HoverTab(), -1);
}

TEST_F(TabStripTest, OnlyTheHoveredFirstTabShowsTheSizeGrip)
{
    // Qt drops a move to where the pointer already is, as the last test may have left it.
    QTest::mouseMove(&strip, QPoint(600, 42));
    QTest::mouseMove(&strip, Centre(0));
    QImage image = Render();
    // The grip shows white and black pixels in the lower right corner of tab 0. Hovering over tab
    // 1 must remove it there without drawing one in tab 1.
    EXPECT_EQ(PixelAt(image, 132, 24), MakeColorRef(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 129, 20), MakeColorRef(0, 0, 0));
    QTest::mouseMove(&strip, Centre(1));
    image = Render();
    EXPECT_NE(PixelAt(image, 137 + 132, 24), MakeColorRef(255, 255, 255));
    EXPECT_NE(PixelAt(image, 132, 24), MakeColorRef(255, 255, 255));
}

TEST_F(TabStripTest, OtherButtonsAndTheWheelReachTheOwner)
{
    QTest::mouseClick(&strip, Qt::MiddleButton, {}, Centre(2));
    // This point is beyond the sixth tab; the owner is still told, with index -1, as it is for the
    // double click below.
    QTest::mouseClick(&strip, Qt::MiddleButton, {}, QPoint(600, 42));
    QTest::mouseClick(&strip, Qt::RightButton, {}, Centre(5));
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(600, 42));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(600, 42));  // as a real mouse does
    // Built by hand with the turn in the angle delta and an empty pixel delta; the owner must
    // receive the -120 unchanged.
    QWheelEvent wheel(QPointF(Centre(1)), QPointF(strip.mapToGlobal(Centre(1))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&strip, &wheel);
    EXPECT_EQ(owner.middles, (std::vector<int>{2, -1}));
    EXPECT_EQ(owner.menus, std::vector<int>{5});
    EXPECT_EQ(owner.doubles, std::vector<int>{-1});
    EXPECT_EQ(owner.wheels, std::vector<int>{-120});
    // A lower bound, because how often the preview is told to hide is not fixed here, only that
    // these actions do so.
    EXPECT_GE(owner.hides, 3);
}

TEST(SplitterBarTest, DraggingReportsThePointerInTheParentsCoordinates)
{
    QWidget parent;
    parent.resize(800, 300);
    std::vector<int> splits;
    SplitterBar bar([&](int x) { splits.push_back(x); }, &parent);
    bar.setGeometry(300, 0, 5, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Places the pointer on the bar first, so that the next move without a button is a real change
    // of position.
    QTest::mouseMove(&bar, QPoint(2, 100));
    QTest::mouseMove(&bar, QPoint(2, 150));  // no button: no drag
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(2, 150));
    QTest::mouseMove(&bar, QPoint(102, 150));
    QTest::mouseMove(&bar, QPoint(-150, 160));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(-150, 160));
    QTest::mouseMove(&bar, QPoint(50, 160));
    // The bar starts at x 300, so its own 102 becomes 402 and -150 becomes 150. Moves before the
    // press and after the release add nothing.
    EXPECT_EQ(splits, (std::vector<int>{402, 150}));
}

struct GestureProbe {
    QPoint point;
    ColorRef colour;
};
struct GestureCase {
    const char* name;
    const char* command;
    const char* stroke;
    std::vector<GestureProbe> probes;
    friend void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }
};
class GestureOverlayTest : public ::testing::TestWithParam<GestureCase> {};

// A 400 x 300 page: the square spans x 290-399 and y 0-109 with its centre at (345, 55).
TEST_P(GestureOverlayTest, DrawsTheStrokeInTheTopRightSquare)
{
    QImage image(400, 300, QImage::Format_RGB32);
    // Starts all white, so a pixel that is still white was not painted by the overlay.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read, so that drawing is complete
        // by then.
        QPainter painter(&image);
        DrawGestureOverlay(painter, QRect(0, 0, 400, 300), GetParam().command, GetParam().stroke,
                           MakeTabStripLook(false, QImage()).normalFont);
    }
    for (const GestureProbe& probe : GetParam().probes)
        EXPECT_EQ(PixelAt(image, probe.point.x(), probe.point.y()), probe.colour) << probe.point.x() << ","
                                                                                  << probe.point.y();
}

constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);

// Digit 6 draws to the right and 2 downwards, starting from the centre (345, 55). In the first
// case the line turns down at x 365, 20 pixels along; x 289 lies just outside the square and (300,
// 100) shows its black background. Three such steps would reach 405, beyond the last column 399,
// so that stroke ends early and leaves x 392 black. A named command draws green and an empty one
// red. An empty stroke does not even paint the square.
INSTANTIATE_TEST_SUITE_P(Strokes, GestureOverlayTest, ::testing::Values(
    GestureCase{"right_then_down_points_down", "back", "62",
                {{{355, 55}, kGreen}, {{365, 65}, kGreen}, {{365, 84}, kGreen}, {{289, 50}, kWhite}, {{300, 100}, kBlack}}},
    GestureCase{"no_command_draws_red", "", "6", {{{355, 55}, kRed}, {{374, 55}, kRed}}},
    GestureCase{"leaving_the_square_stops_without_arrowhead", "x", "666",
                {{{375, 55}, kGreen}, {{392, 55}, kBlack}}},
    GestureCase{"empty_stroke_draws_nothing", "x", "", {{{345, 55}, kWhite}, {{300, 5}, kWhite}}}));

}  // namespace
