// The colour searches of the picture window: the colour-similar view and its precise
// form, and the single-colour tool driven with the mouse and the keyboard.
#include "library/color_histogram.h"
#include "picture_commands/color_pick_dlg.h"
#include "platform/command_router.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/slider_driving.h"
#include "tests/support/numbered_name.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

QByteArray StripedJpeg(int stripe, RgbColor light)
{
    LorixImage image(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, (x / stripe) % 2 ? light : RgbColor{0, 0, 0});
    QByteArray bytes;
    image.Encode(bytes, kFormatJpg, 90);
    return bytes;
}

class ColorSearchTest : public PictureWndFixture {
protected:
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        const RgbColor colours[] = {{250, 20, 20}, {20, 250, 20}, {240, 30, 30}, {20, 20, 250}};
        for (int i = 0; i < 4; ++i)
            Add(NumberedName("p", i, ".jpg"), StripedJpeg(1 + i, colours[i]));
        router.SetTargets({window.get()});
    }

    void Add(const std::string& path, const QByteArray& jpeg)
    {
        PictureRecord record;
        record.path = path;
        record.entry.kind = kKindPicture;
        record.entry.time = 86400 * 400;
        ASSERT_TRUE(window->Db().Add(path, std::vector<uint8_t>(jpeg.begin(), jpeg.end()), record, 1, 1, 128, 128, -1,
                                   false));
    }

    CommandRouter router;
};

// The plain view orders by colour distance; the precise one re-ranks by spectrum, the
// reference scoring 0 and staying first, and the selection still names it.
TEST_F(ColorSearchTest, ColourAndPreciseSearchesStartTheColourView)
{
    window->Selection() = {IndexOf("p2.jpg")};
    ASSERT_TRUE(router.Execute(kCmdColorSimilarView));
    EXPECT_EQ(window->ViewMode(), kViewColorSimilar);
    EXPECT_FALSE(window->PreciseSearch());
    EXPECT_EQ(Record(0).path, "p2.jpg");
    EXPECT_EQ(Record(1).path, "p0.jpg");  // the other red one comes next
    EXPECT_GT(Record(1).similarityKey, 1000u);

    ASSERT_TRUE(router.Execute(kCmdPreciseColorSearch));
    EXPECT_TRUE(window->PreciseSearch());
    EXPECT_EQ(Record(0).path, "p2.jpg");
    EXPECT_EQ(Record(0).similarityKey, 0u);
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(Record(i).similarityKey, 20000u) << Record(i).path;  // spectrum scores, all refined
    ASSERT_EQ(window->Selection().size(), 1u);
    EXPECT_EQ(Record(window->Selection().front()).path, "p2.jpg");
    EXPECT_TRUE(router.Query(kCmdColorSimilarOfSelected).IsChecked());

    ASSERT_TRUE(router.Execute(kCmdColorSimilarOfSelected));
    EXPECT_FALSE(window->PreciseSearch());
}

class ColorPickToolTest : public ColorSearchTest {
protected:
    ColorPickDlg* OpenTool()
    {
        EXPECT_TRUE(router.Execute(kCmdColorPickTool));
        ColorPickDlg* tool = commands->colorSearch.SingleColorTool();
        if (tool) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(tool));
            // An earlier test may have left simulated buttons down; a slider ignores a
            // press while another button is held.
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
                if (QApplication::mouseButtons() & button)
                    QTest::mouseRelease(tool, button, {}, QPoint(0, 0));
            }
        }
        return tool;
    }

    // A press soon after one of an earlier test near the same screen point would
    // count as the second click of a double click.
    static int FirstPressDelay() { return QApplication::doubleClickInterval() + 10; }

    QString RgbText(ColorPickDlg* tool) const
    {
        return qobject_cast<QLineEdit*>(tool->Control(kColorPickRgbText))->text();
    }
};

TEST_F(ColorPickToolTest, OpensOnceWithTheDefaultColourAndChecksItsEntry)
{
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(RgbText(tool), QStringLiteral("R: 75 G:172 B:178"));
    EXPECT_TRUE(router.Query(kCmdColorPickTool).IsChecked());
    EXPECT_EQ(OpenTool(), tool);
    EXPECT_EQ(window->findChildren<ColorPickDlg*>().size(), 1);
}

// Dragging previews the colour; only letting go searches, with the colour reached.
TEST_F(ColorPickToolTest, DraggingInTheFieldSearchesOnlyAtTheRelease)
{
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    QSignalSpy picks(tool, &ColorPickDlg::ColorPicked);
    const QRect field = tool->FieldRect();
    const QPoint start = field.center();
    QTest::mousePress(tool, Qt::LeftButton, {}, start, FirstPressDelay());
    const QString first = RgbText(tool);
    QTest::mouseMove(tool, start + QPoint(field.width() / 4, 0));
    EXPECT_NE(RgbText(tool), first);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_NE(window->ViewMode(), kViewColorSimilar);
    QTest::mouseRelease(tool, Qt::LeftButton, {}, start + QPoint(field.width() / 4, 0));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(window->ViewMode(), kViewColorSimilar);
    EXPECT_EQ(uint32_t(window->Settings().CurrentSingleColor), tool->CurrentColor());
}

// A press on the field's last pixels is clamped into the field: the bottom row is white.
TEST_F(ColorPickToolTest, PressOnTheFieldsEdgeReadsInsideIt)
{
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    const QRect field = tool->FieldRect();
    QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(field.right(), field.bottom()), FirstPressDelay());
    EXPECT_LT(tool->PickPosition().x(), field.width() - 1);
    EXPECT_EQ(tool->CurrentColor(), 0xFFFFFFu);
}

TEST_F(ColorPickToolTest, DraggingTheSaturationThumbSearchesOnceAtTheRelease)
{
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    QSignalSpy picks(tool, &ColorPickDlg::ColorPicked);
    QSlider* slider = tool->SaturationSlider();
    const QPoint handle = SliderHandleCentre(slider);
    const int before = slider->value();
    QTest::mousePress(slider, Qt::LeftButton, {}, handle, FirstPressDelay());
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, handle + QPoint(3 * step, 0));
    EXPECT_NE(slider->value(), before);
    EXPECT_EQ(picks.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(12, 0));
    EXPECT_EQ(picks.count(), 1);
}

// White has no hue to weigh: the tone-weighted distance orders the library.
TEST_F(ColorPickToolTest, ClickOnTheSwatchSearchesWithItsColour)
{
    window->Settings().CurrentSingleColor = 0xFFFFFF;
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    window->SetPreciseSearch(true);
    QTest::mouseClick(tool, Qt::LeftButton, {}, tool->Control(kColorPickSwatch)->geometry().center(),
                      FirstPressDelay());
    EXPECT_FALSE(window->PreciseSearch());
    const ColorHistogram white = SingleColorHistogram(0xFFFFFF);
    for (int i = 0; i < window->Db().Count(); ++i)
        EXPECT_EQ(Record(i).similarityKey, HistogramDistance2(white, Record(i).histogram)) << Record(i).path;
}

// Esc closes the tool as its close box does; it comes back where it stood, with the
// last searched colour.
TEST_F(ColorPickToolTest, ClosingRemembersThePlaceAndTheColour)
{
    ColorPickDlg* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    tool->move(120, 90);
    QTest::mouseClick(tool, Qt::LeftButton, {}, tool->FieldRect().center(), FirstPressDelay());
    const uint32_t colour = tool->CurrentColor();
    const QPoint place = tool->pos();
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_FALSE(window->IsColorPickToolOpen());
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_colorPickDlgPosX", -1), place.x());
    EXPECT_EQ(Profile().GetInt("ProgramData", "m_colorPickDlgPosY", -1), place.y());

    ColorPickDlg* again = OpenTool();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pos(), place);
    EXPECT_EQ(again->CurrentColor(), colour);
}

}  // namespace
