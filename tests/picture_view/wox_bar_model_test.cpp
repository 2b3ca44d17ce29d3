#include "picture_view/bar_effects.h"
#include "picture_view/wox_bar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr RgbColor kGrey{127, 127, 127};
constexpr RgbColor kFaceColour{200, 100, 50};

// A skin from rows of text, the top row first: G pure green, M magenta,
// f the face colour, anything else a dark grey.
LorixImage SkinFromRows(const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    LorixImage skin(width, height);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[row][x];
            const RgbColor colour = c == 'G' ? RgbColor{0, 255, 0}
                                  : c == 'M' ? RgbColor{255, 0, 255}
                                  : c == 'f' ? kFaceColour
                                             : RgbColor{30, 30, 30};
            skin.SetPixel(x, height - 1 - row, colour);
        }
    }
    return skin;
}

LorixImage Plain(int width, int height, RgbColor colour)
{
    LorixImage image(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.SetPixel(x, y, colour);
    return image;
}

woxBarModel ModelOf(const std::vector<std::string>& rows, bool byRows = false, RgbColor background = kGrey)
{
    woxBarModel model;
    LorixImage skin = SkinFromRows(rows);
    const int width = skin.Width(), height = skin.Height();
    model.SetSkin(std::move(skin), Plain(width, height, background), byRows);
    return model;
}

struct Frame {
    int left, top, right, bottom;
    friend bool operator==(const Frame&, const Frame&) = default;
};

std::vector<Frame> FramesOf(const woxBarModel& model)
{
    std::vector<Frame> frames;
    for (const woxBarButton& b : model.Buttons())
        frames.push_back({b.frameLeft, b.frameTop, b.frameRight, b.frameBottom});
    return frames;
}

// Four frames: A and B share column 0, C starts at column 5 level with A, D
// at column 6 level with B.
const std::vector<std::string> kTwoRows = {
    "GGGG.GGGG...",
    "G..G.G..G...",
    "GGGG.G..G...",
    ".....GGGG...",
    "GGGG........",
    "G..G..GGG...",
    "G..G..G.G...",
    "GGGG..GGG...",
    "............",
};

TEST(BarScan, ColumnsMeetTheHigherFrameFirst)
{
    const woxBarModel model = ModelOf(kTwoRows);
    EXPECT_EQ(FramesOf(model), (std::vector<Frame>{{0, 8, 3, 6}, {0, 4, 3, 1}, {5, 8, 8, 5}, {6, 3, 8, 1}}));
}

TEST(BarScan, RowsMeetTheLeftFrameFirst)
{
    const woxBarModel model = ModelOf(kTwoRows, true);
    EXPECT_EQ(FramesOf(model), (std::vector<Frame>{{0, 8, 3, 6}, {5, 8, 8, 5}, {0, 4, 3, 1}, {6, 3, 8, 1}}));
}

// The hit rectangle holds the frame's left column and bottom row, not its top
// row or right column; the face is that area, its frame pixels see-through.
// This frame's bottom edge lies on the bottom row.
TEST(BarScan, HitRectangleAndFaceFollowTheFrame)
{
    const woxBarModel model = ModelOf({
        "......",
        ".GGGG.",
        ".GffG.",
        ".GGGG.",
    });
    ASSERT_EQ(model.Buttons().size(), 1u);
    const woxBarButton& b = model.Buttons()[0];
    EXPECT_EQ(FramesOf(model)[0], (Frame{1, 2, 4, 0}));
    EXPECT_EQ(b.hit, (BarHitRect{1, 2, 4, 4}));
    ASSERT_EQ(b.face.Width(), 3);
    ASSERT_EQ(b.face.Height(), 2);
    EXPECT_EQ(b.face.GetAlpha(0, 1), 0);  // left frame column
    EXPECT_EQ(b.face.GetAlpha(1, 0), 0);  // bottom frame row
    EXPECT_EQ(b.face.GetAlpha(1, 1), 255);
    EXPECT_EQ(b.face.GetPixel(1, 1), kFaceColour);
    EXPECT_EQ(model.HitTest({1, 2}), 0);
    EXPECT_EQ(model.HitTest({3, 3}), 0);
    EXPECT_EQ(model.HitTest({4, 2}), -1);
    EXPECT_EQ(model.HitTest({1, 1}), -1);
    EXPECT_EQ(model.HitTest({1, 4}), -1);
}

// A stray pixel takes an index and shifts the buttons after it, yet is never
// hit and draws nothing; green inside a face starts a button of its own.
TEST(BarScan, StrayGreenBecomesAZeroSizeButton)
{
    const woxBarModel model = ModelOf({
        "G.......",
        "..GGGGGG",
        "..GfGGfG",
        "..GfGGfG",
        "..GGGGGG",
        "........",
    });
    ASSERT_EQ(model.Buttons().size(), 3u);
    const woxBarButton& stray = model.Buttons()[0];
    EXPECT_EQ(stray.hit.right - stray.hit.left, 0);
    EXPECT_EQ(stray.hit.bottom - stray.hit.top, 0);
    EXPECT_FALSE(stray.face.IsValid());
    EXPECT_EQ(FramesOf(model)[1], (Frame{2, 4, 7, 1}));
    EXPECT_EQ(FramesOf(model)[2], (Frame{4, 3, 5, 2}));
    EXPECT_EQ(model.HitTest({0, 0}), -1);
    EXPECT_EQ(model.HitTest({0, 1}), -1);
    EXPECT_EQ(model.HitTest({3, 3}), 1);
}

TEST(BarScan, ColumnsSkipTheBottomRow)
{
    const std::vector<std::string> rows = {"...", "...", ".G."};
    EXPECT_EQ(ModelOf(rows).Buttons().size(), 0u);
    EXPECT_EQ(ModelOf(rows, true).Buttons().size(), 1u);
}

TEST(BarStates, OutOfRangeIndicesChangeNothing)
{
    woxBarModel model = ModelOf(kTwoRows);
    for (int index : {-1, 4})
        EXPECT_FALSE(model.SetCheck(index, true) || model.SetEnable(index, false) || model.SetFramed(index, false));
    EXPECT_TRUE(model.SetCheck(3, true));
    EXPECT_TRUE(model.SetEnable(3, false));
    EXPECT_TRUE(model.SetFramed(3, false));
    EXPECT_TRUE(model.Buttons()[3].checked);
    EXPECT_FALSE(model.Buttons()[3].enabled);
    EXPECT_FALSE(model.Buttons()[3].framed);

    woxBarModel empty = ModelOf({"...", "..."});
    EXPECT_FALSE(empty.SetCheck(0, true));
    empty.Render();
    EXPECT_EQ(empty.Composed().GetPixel(1, 1), kGrey);
}

// One button: frame columns 2..7, image rows 6 (top) to 2 (bottom), inside
// the face colour, with a magenta hole at image (4, 4).
const std::vector<std::string> kOneButton = {
    "............",
    "..GGGGGG....",
    "..GffffG....",
    "..GfMffG....",
    "..GffffG....",
    "..GGGGGG....",
    "............",
    "............",
};

RgbColor Dimmed(RgbColor colour, double saturation, double value)
{
    LorixImage pixel = Plain(1, 1, {0, 0, 0});
    LorixImage face = Plain(1, 1, colour);
    PasteDimmed(pixel, 0, 1, face, saturation, value);
    return pixel.GetPixel(0, 0);
}

TEST(BarRender, UncheckedToggleIsDimmedInPlace)
{
    woxBarModel model = ModelOf(kOneButton);
    model.SetFramed(0, false);
    model.Render();
    const LorixImage& c = model.Composed();
    EXPECT_EQ(c.GetPixel(3, 3), Dimmed(kFaceColour, 0.8, 0.6));
    EXPECT_EQ(c.GetPixel(6, 5), Dimmed(kFaceColour, 0.8, 0.6));
    EXPECT_EQ(c.GetPixel(4, 4), kGrey);  // magenta is see-through
    EXPECT_EQ(c.GetPixel(2, 4), kGrey);  // the frame is gone
    EXPECT_EQ(c.GetPixel(7, 4), kGrey);
    EXPECT_EQ(c.GetPixel(4, 6), kGrey);
}

// A checked toggle sits one pixel right and down in a white outline.
TEST(BarRender, CheckedToggleIsSunkInAWhiteOutline)
{
    woxBarModel model = ModelOf(kOneButton);
    model.SetFramed(0, false);
    model.SetCheck(0, true);
    model.Render();
    const LorixImage& c = model.Composed();
    EXPECT_EQ(c.GetPixel(4, 2), kFaceColour);  // face pixel (3, 3), moved
    EXPECT_EQ(c.GetPixel(7, 4), kFaceColour);
    for (QPoint white : {QPoint(3, 5), QPoint(8, 5), QPoint(8, 1), QPoint(3, 1), QPoint(3, 3), QPoint(6, 5)})
        EXPECT_EQ(c.GetPixel(white.x(), white.y()), (RgbColor{255, 255, 255})) << white.x() << "," << white.y();
    EXPECT_EQ(c.GetPixel(5, 3), (RgbColor{0, 0, 0}));  // the hole shows the black box
    EXPECT_EQ(c.GetPixel(2, 4), kGrey);
}

TEST(BarRender, DisabledButtonIsGreyWithoutBurst)
{
    woxBarModel model = ModelOf(kOneButton, false, {150, 150, 150});
    model.SetCheck(0, true);
    model.SetEnable(0, false);
    model.Render();
    const RgbColor face = model.Composed().GetPixel(3, 3);
    EXPECT_EQ(face, Dimmed(kFaceColour, 0.0, 0.8));
    EXPECT_EQ(face.red, face.blue);
    EXPECT_EQ(model.Composed().GetPixel(10, 4), (RgbColor{150, 150, 150}));
}

// A grey of 127 is the burst's fixed point, so only its tint shows.
TEST(BarRender, PressedPushButtonGlowsBlue)
{
    woxBarModel model = ModelOf(kOneButton);
    model.Press({4, 3});
    model.Render();
    const LorixImage& c = model.Composed();
    EXPECT_EQ(c.GetPixel(10, 4), (RgbColor{127, 123, 190}));
    EXPECT_EQ(c.GetPixel(2, 6), (RgbColor{160, 160, 160}));
    EXPECT_EQ(c.GetPixel(3, 3), (RgbColor{240, 120, 60}));
    EXPECT_EQ(c.GetPixel(4, 4), (RgbColor{255, 255, 255}));
}

TEST(BarRender, HotToggleGetsTheGrownBlueBox)
{
    woxBarModel model = ModelOf(kOneButton);
    model.SetFramed(0, false);
    model.MoveInside({4, 3});
    model.Render();
    const LorixImage& c = model.Composed();
    EXPECT_EQ(c.GetPixel(1, 7), (RgbColor{0, 0, 128}));
    EXPECT_EQ(c.GetPixel(8, 1), (RgbColor{0, 0, 128}));
    EXPECT_EQ(c.GetPixel(4, 4), (RgbColor{192, 192, 224}));
    EXPECT_EQ(c.GetPixel(3, 3), (RgbColor{197, 127, 102}));  // 0.7 of the face over the box
}

}  // namespace
