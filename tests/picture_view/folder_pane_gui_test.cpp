/*
 * Paints the folder pane into an off-screen image and compares single pixels with the expected
 * colours. Painting also measures the labels and stores their widths in the tree, so the tests
 * draw first and only then ask LayoutFolderRow where the boxes are. With no scrolling, row i
 * starts at 16 * i, the offset passed to each layout call.
 */
#include "picture_view/folder_pane.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "tests/picture_view/folder_tree_fixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class FolderPaneDrawing : public OpenFolderTree {
protected:
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    QImage Draw(int selected, int flash, double scrollY = 0.0)
    {
        QImage image(200, 120, QImage::Format_RGB32);
        // Black is none of the expected colours, so a spot the pane failed to paint cannot pass
        // for a painted one.
        image.fill(Qt::black);
        FolderPaneView view;
        view.shown = true;
        view.width = 200;
        view.height = 120;
        view.scrollY = scrollY;
        view.selectedNode = selected;
        view.flash = flash;
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(12);
        painter.setFont(font);
        DrawFolderPane(painter, tree, view);
        return image;
    }

    // A pixel inside the box's frame, above and left of its text.
    static QRgb FillOf(const QImage& image, const FolderBox& box) { return image.pixel(box.left + 1, box.top + 1); }
    static QRgb FrameOf(const QImage& image, const FolderBox& box) { return image.pixel(box.left, box.top + 8); }
};

// The expected colours have red in the low byte and blue in the high one: 0x990000 is a dark blue
// and 0x00FFFF is yellow.
QRgb Rgb(unsigned colorRef)
{
    return qRgb(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

TEST_F(FolderPaneDrawing, MeasuresEveryLabelAndHitsWhatItDrew)
{
    // Clears the fixture's width of 20, so that a positive width afterwards can only come from
    // painting.
    for (int i = 0; i < tree.NodeCount(); ++i)
        SetLabelWidth(i, 0);
    Draw(0, 0);

    EXPECT_EQ(LayoutFolderRow(tree, 0, 0).label, Utf8ToCp932("お気に入り"));
    for (int i = 0; i < tree.NodeCount(); ++i) {
        FolderNode node;
        tree.GetNode(i, node);
        EXPECT_GT(node.labelWidth, 0) << i;
        const FolderRow row = LayoutFolderRow(tree, i, 16 * i);
        FolderPaneView view;
        view.shown = true;
        view.width = 200;
        // The box's right edge is exclusive, so right - 1 is its last column. A label's code is 2
        // * i + 1, which makes row 3 give 7.
        EXPECT_EQ(FolderPaneHitCode(tree, view, row.labelBox.right - 1, 16 * i + 8), 2 * i + 1) << i;
    }
}

struct FlashCase {
    int flash;
    unsigned fill;
    friend void PrintTo(const FlashCase& c, std::ostream* os) { *os << "flash " << c.flash; }
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SelectedRowFlash : public FolderPaneDrawing, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(SelectedRowFlash, FillsTheSelectedRowByFlashState)
{
    const QImage image = Draw(1, GetParam().flash);
    const FolderRow selected = LayoutFolderRow(tree, 1, 16);
    EXPECT_EQ(FillOf(image, selected.labelBox), Rgb(GetParam().fill));
    EXPECT_EQ(FillOf(image, selected.expander), Rgb(GetParam().fill));
    EXPECT_EQ(FrameOf(image, selected.labelBox), Rgb(0xFF0000));
}

INSTANTIATE_TEST_SUITE_P(States, SelectedRowFlash, ::testing::Values(
    FlashCase{0, 0x990000}, FlashCase{1, 0xFFFFFF}, FlashCase{2, 0x00FFFF}));

TEST_F(FolderPaneDrawing, RowsOnTheWayOrBelowTheSelectedRowAreWhiteTheOthersGrey)
{
    tree.MarkAncestors(3);  // the library folder and b
    const QImage image = Draw(1, 0);

    EXPECT_EQ(FillOf(image, LayoutFolderRow(tree, 0, 0).labelBox), Rgb(0xFFFFFF)) << "marked";
    EXPECT_EQ(FillOf(image, LayoutFolderRow(tree, 2, 32).labelBox), Rgb(0xFFFFFF)) << "child of the selected row";
    EXPECT_EQ(FillOf(image, LayoutFolderRow(tree, 3, 48).labelBox), Rgb(0xFFFFFF)) << "marked";
    EXPECT_EQ(FrameOf(image, LayoutFolderRow(tree, 3, 48).labelBox), Rgb(0xC8C8C8));

    // The new marks replace the old ones: b, white a moment ago, is now neither marked nor below
    // the selected A\x, and turns grey.
    tree.MarkAncestors(2);
    const QImage other = Draw(2, 0);
    EXPECT_EQ(FillOf(other, LayoutFolderRow(tree, 3, 48).labelBox), Rgb(0xF0F0F0));
}

TEST_F(FolderPaneDrawing, TheSplitterStripRunsDownTheRightEdge)
{
    const QImage image = Draw(0, 0);

    EXPECT_EQ(image.pixel(195, 60), Rgb(0x505050)) << "frame";
    EXPECT_EQ(image.pixel(197, 60), Rgb(0xE6E6E6)) << "fill";
    EXPECT_EQ(image.pixel(150, 100), Rgb(0xFFFFFF)) << "pane background";
}

TEST_F(FolderPaneDrawing, TreeLinesRunFromEachChildUpToItsParent)
{
    // Column 7 at y = 30 is beside A's row, left of its boxes, so only a line passing through can
    // colour it.
    const QImage image = Draw(0, 0);
    // b (row 3, indent 16) reaches up past A's children to the library folder's row.
    EXPECT_EQ(image.pixel(7, 30), Rgb(0xC8C8C8));
    EXPECT_EQ(image.pixel(11, 52), Rgb(0xC8C8C8)) << "the slant into b's row";
}

}  // namespace
