#include "picture_view/folder_pane.h"

#include "tests/picture_view/folder_tree_fixture.h"

#include <gtest/gtest.h>

namespace {

class FolderPaneLayout : public OpenFolderTree {
protected:
    FolderPaneView View(double scrollY = 0.0) const
    {
        FolderPaneView view;
        view.shown = true;
        view.width = 200;
        view.height = 300;
        view.scrollY = scrollY;
        return view;
    }
};

TEST_F(FolderPaneLayout, RowsIndentOncePerLevelBelowTheLibraryFolder)
{
    struct Expected {
        const char* sign;
        const char* label;
        int indent;
    };
    const Expected rows[] = {{"-", "", 0}, {"-", "A", 16}, {" ", "x", 32}, {" ", "b", 16}};
    for (int i = 0; i < 4; ++i) {
        const FolderRow row = LayoutFolderRow(tree, i, 16 * i);
        EXPECT_EQ(row.sign, rows[i].sign) << i;
        if (i > 0) {
            EXPECT_EQ(row.label, rows[i].label) << i;
        }
        EXPECT_EQ(row.indent, rows[i].indent) << i;
    }
    const FolderRow a = LayoutFolderRow(tree, 1, 16);
    EXPECT_EQ(a.expander, (FolderBox{16, 16, 29, 33}));
    EXPECT_EQ(a.labelBox, (FolderBox{28, 16, 54, 33}));
}

TEST_F(FolderPaneLayout, OtherKindsShowTheirLastFolderIndentedByTheirDepth)
{
    FolderNode node;
    tree.GetNode(3, node);
    node.kind = 6;
    node.path = "D:\\lists\\\x95\x5c\\";  // the last name ends in a 0x5C trail byte
    tree.SetNode(3, node);
    FolderRow row = LayoutFolderRow(tree, 3, 48);
    EXPECT_EQ(row.label, "\x95\x5c");
    EXPECT_EQ(row.indent, 32);

    node.path = "lists\\";
    tree.SetNode(3, node);
    row = LayoutFolderRow(tree, 3, 48);
    EXPECT_EQ(row.label, "lists");
    EXPECT_EQ(row.indent, 0);
}

struct HitCase {
    int x;
    int y;
    double scrollY;
    int code;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.x << "," << c.y << " scrolled " << c.scrollY; }
};

class FolderPaneHits : public FolderPaneLayout, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FolderPaneHits, GivesTheBoxUnderThePoint)
{
    const HitCase& hit = GetParam();
    EXPECT_EQ(FolderPaneHitCode(tree, View(hit.scrollY), hit.x, hit.y), hit.code);
}

INSTANTIATE_TEST_SUITE_P(Points, FolderPaneHits, ::testing::Values(
    HitCase{5, 5, 0, 0},          // the library folder's expander
    HitCase{20, 5, 0, 1},         // its label
    HitCase{20, 20, 0, 2},        // A's expander
    HitCase{30, 20, 0, 3},        // A's label, right of the expander
    HitCase{53, 20, 0, 3},        // the label box's last column
    HitCase{54, 20, 0, -1},       // just right of it
    HitCase{40, 40, 0, 4},        // A\x one level further in
    HitCase{100, 5, 0, -1},       // beside the rows
    HitCase{5, 100, 0, -1},       // below them
    HitCase{195, 5, 0, -2},       // the splitter strip, over a row's height
    HitCase{199, 290, 0, -2},     // and anywhere down the pane
    HitCase{200, 5, 0, -1},       // right of the pane
    HitCase{40, 5, 32, 4},        // scrolled: A\x at the top
    HitCase{5, -20, 32, 0}));     // rows above the top are still hit

TEST_F(FolderPaneLayout, AHiddenPaneHitsNothing)
{
    FolderPaneView view = View();
    view.shown = false;
    for (int x : {5, 197})
        EXPECT_EQ(FolderPaneHitCode(tree, view, x, 5), kFolderHitNothing) << x;
}

}  // namespace
