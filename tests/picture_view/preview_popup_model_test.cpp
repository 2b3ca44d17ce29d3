// The hover preview's timer, states and placement, on a clock of the test's own.
#include "picture_view/preview_popup_model.h"

#include "platform/native_path.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

// Replaces the screen and the timer with plain values. A timer is just the time it is due, so
// starting it again replaces the earlier one, and tests read `due` to see whether one is running.
class FakePopupHost : public PreviewPopupHost {
public:
    void StartTimer(int milliseconds) override { due = now + milliseconds; }
    void KillTimer() override { due.reset(); }
    QPoint CursorPos() const override { return cursor; }
    QRect WorkArea(const QPoint&) const override { return workArea; }
    void ShowWindow(const QRect& frame, const std::string& caption) override { shown.push_back({frame, caption}); }
    void HideWindow() override { ++hides; }

    struct Shown {
        QRect frame;
        std::string caption;
    };
    int now = 0;
    // On the same clock as `now`; empty while no timer runs.
    std::optional<int> due;
    QPoint cursor{100, 200};
    QRect workArea{0, 0, 1920, 1080};
    std::vector<Shown> shown;
    int hides = 0;
};

class PreviewPopupTest : public ::testing::Test {
protected:
    // Moves the clock on and lets the timer tick when its time has come.
    void Advance(int milliseconds)
    {
        host.now += milliseconds;
        // The timer ticks at most once per call, however far the clock moves. It is cleared before
        // the tick so that a timer the model starts inside OnTimer is not lost.
        if (host.due && *host.due <= host.now) {
            host.due.reset();
            model.OnTimer();
        }
    }

    // Returns the path in stored form, as ShowFile takes it. The file is closed when the function
    // returns, so its bytes are there for the model to read.
    std::string WriteFile(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return StoredPath(path);
    }

    std::string WritePicture(const char* name, int width, int height)
    {
        QByteArray jpeg;
        EXPECT_TRUE(LorixImage(width, height).Encode(jpeg, kFormatJpg, 90));
        return WriteFile(name, jpeg);
    }

    QTemporaryDir dir;
    // Declared before the model, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the host outlives the model.
    FakePopupHost host;
    PreviewPopupModel model{host};
    // The two sizes differ so that the frame of a shown popup tells which picture it holds.
    LorixImage small{300, 200};
    LorixImage large{400, 300};
};

// The second request comes at 300 and must start the delay anew. At 700 the first one's time would
// be up, yet the second has waited only 400, so nothing shows; at 1000 it has waited its 700.
TEST_F(PreviewPopupTest, TwoSourcesWithinTheDelayShowOnlyTheSecondAfterItsOwnDelay)
{
    EXPECT_TRUE(model.ShowImage("http://a/", small, "A - http://a/", 48, -32));
    Advance(300);
    EXPECT_TRUE(model.ShowImage("http://b/", large, "B - http://b/", 48, -32));
    Advance(400);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kPending);
    Advance(300);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "B - http://b/");
    EXPECT_EQ(host.shown[0].frame.size(), QSize(400, 300));
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kShown);
}

// The repeated request at 500 must not restart the delay, or nothing would show at 700. Its
// offsets still replace the first ones: pointer (100, 200) plus (8, 20) gives (108, 220).
TEST_F(PreviewPopupTest, TheSameSourceKeepsTheTimerAndTakesTheLastOffsets)
{
    model.ShowImage("http://a/", small, "A", 48, -32);
    Advance(500);
    EXPECT_TRUE(model.ShowImage("http://a/", small, "A", 8, 20));
    Advance(200);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].frame.topLeft(), QPoint(108, 220));
}

TEST_F(PreviewPopupTest, AMissingFileHidesThePopupAndIsRefused)
{
    const std::string picture = WritePicture("page.jpg", 300, 200);
    ASSERT_TRUE(model.ShowFile(picture, "page - http://p/", 48, -32));
    Advance(700);
    ASSERT_EQ(host.shown.size(), 1u);

    // The refusal also takes down the popup already on screen, once, and leaves neither a timer
    // nor a source behind.
    EXPECT_FALSE(model.ShowFile(StoredPath(dir.filePath(QStringLiteral("gone.jpg"))), "gone - x", 48, -32));
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kHidden);
    EXPECT_EQ(host.hides, 1);
    EXPECT_FALSE(host.due.has_value());
    EXPECT_TRUE(model.Source().empty());
}

// The source is forgotten, so the file is tried again at its next request.
TEST_F(PreviewPopupTest, AFileThatDoesNotLoadHidesAtTheTickAndIsTriedAgain)
{
    const std::string broken = WriteFile("broken.jpg", "not a picture");
    // The file exists, so the request is taken; whether it holds a picture comes out when the
    // timer ticks and it is loaded.
    ASSERT_TRUE(model.ShowFile(broken, "broken", 48, -32));
    Advance(700);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kHidden);
    EXPECT_TRUE(model.ShowFile(broken, "broken", 48, -32));
    EXPECT_TRUE(host.due.has_value());
}

// Leaving a key hides its popup and remembers the key, so a repeated request for it is refused and
// starts no timer.
TEST_F(PreviewPopupTest, AKeyJustLeftIsRefusedUntilAnotherIsLeft)
{
    model.ShowImage("http://a/", small, "A", 48, -32);
    Advance(700);
    model.HideIfShowing("A");
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kHidden);
    EXPECT_FALSE(model.ShowImage("http://a/", small, "A", 48, -32));
    EXPECT_FALSE(host.due.has_value());

    // "B" was never shown, but leaving it replaces the remembered key, which frees "A" again.
    model.HideIfShowing("B");
    EXPECT_TRUE(model.ShowImage("http://a/", small, "A", 48, -32));
    EXPECT_TRUE(host.due.has_value());
}

// A picture handed over directly is treated like a file that does not load: taken at the request,
// dropped at the tick without a window.
TEST_F(PreviewPopupTest, AnInvalidImageIsTakenButHidesAtTheTick)
{
    EXPECT_TRUE(model.ShowImage("http://a/", LorixImage(), "A", 48, -32));
    Advance(700);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(model.CurrentState(), PreviewPopupModel::kHidden);
}

struct PlacementCase {
    const char* name;
    QPoint cursor;
    QSize size;
    QRect workArea;
    QRect expected;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The offset is (48, -32) for all cases. The separate containment check keeps a wrong expected
// frame in the table from passing unnoticed.
TEST_P(PlacementTest, StaysInTheWorkArea)
{
    const PlacementCase& c = GetParam();
    const QRect placed = PlacePreview(c.cursor, QPoint(48, -32), c.size, c.workArea);
    EXPECT_EQ(placed, c.expected) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_TRUE(c.workArea.contains(placed));
}

// Too far right, the frame flips to the other side of the pointer: 1800 + 48 + 300 passes 1920, so
// it starts at 1800 - 48 - 300 = 1452, while ending exactly at 1920 does not flip. A flip past the
// left edge is clamped, as 200 - 48 - 300 becomes 0. Shrinking takes the smaller ratio, for
// 1024x768 in 960x540 the height's, giving 720x540. Edges are those of the work area, so on the
// left screen the right edge is 0 and -100 flips to -448.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::Values(
    PlacementCase{"BesideThePointer", {100, 200}, {300, 200}, {0, 0, 1920, 1080}, {148, 168, 300, 200}},
    PlacementCase{"FlipsLeftNearTheRightEdge", {1800, 500}, {300, 200}, {0, 0, 1920, 1080}, {1452, 468, 300, 200}},
    PlacementCase{"TouchesTheRightEdgeWithoutFlipping", {1572, 500}, {300, 200}, {0, 0, 1920, 1080},
                  {1620, 468, 300, 200}},
    PlacementCase{"LiftedAtTheBottom", {100, 1000}, {300, 200}, {0, 0, 1920, 1080}, {148, 880, 300, 200}},
    PlacementCase{"ClampedAtTheTop", {100, 10}, {300, 200}, {0, 40, 1920, 1040}, {148, 40, 300, 200}},
    // Larger than the work area: shrunk to it, its proportions kept, never past its bottom.
    PlacementCase{"TallerThanTheWorkAreaIsShrunkToIt", {100, 100}, {300, 1200}, {0, 0, 1920, 1080},
                  {148, 0, 270, 1080}},
    PlacementCase{"ACaptureLargerThanAScaledScreen", {400, 300}, {1024, 768}, {0, 0, 960, 540},
                  {0, 0, 720, 540}},
    PlacementCase{"WiderThanTheWorkAreaIsShrunkToIt", {300, 300}, {1600, 400}, {0, 30, 800, 570},
                  {0, 268, 800, 200}},
    PlacementCase{"FlippedPastTheLeftEdgeIsClamped", {200, 300}, {300, 200}, {0, 0, 400, 600}, {0, 268, 300, 200}},
    PlacementCase{"ScreenLeftOfThePrimary", {-100, 500}, {300, 200}, {-1280, 0, 1280, 1024}, {-448, 468, 300, 200}},
    PlacementCase{"ScreenAboveThePrimary", {100, -100}, {300, 200}, {0, -1080, 1920, 1080}, {148, -200, 300, 200}}));

}  // namespace
