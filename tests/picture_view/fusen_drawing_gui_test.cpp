// A sticky note of several lines as the free view paints it, in both languages' cell
// faces and at scale 1 and 2: every line shows inside the note's box and no text
// runs out below it.
#include "library/fusen_note.h"
#include "library/picture_db.h"
#include "picture_view/free_view_painter.h"
#include "picture_view/free_view_rules.h"
#include "picture_view/glyph_atlas.h"
#include "platform/fonts.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Red text on a white note: nothing else the free view draws is red.
constexpr ColorRef kRedText = 0x0000FF;

bool IsInk(QColor c)
{
    return c.red() - c.green() > 60 && c.red() - c.blue() > 60;
}

int InkIn(const QImage& image, const QRect& rect)
{
    int ink = 0;
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), image.width() - 1); ++x)
            ink += IsInk(image.pixelColor(x, y));
    return ink;
}

struct NoteCase {
    const char* name;
    bool englishUi;
    int scale;
    friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

class FusenDrawingTest : public ::testing::TestWithParam<NoteCase> {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    TempProgramDir dir;
};

TEST_P(FusenDrawingTest, EveryLineShowsInsideTheBox)
{
    // The longest line last, Japanese in the middle, as a user types a shopping list.
    const std::string text = "Milk\r\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\r\neggs\r\nbread and butter, WWW";
    constexpr int kLines = 4;
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.CreateDbFiles());
    ASSERT_TRUE(db.Connect());
    FusenNote note;
    note.text = text;
    PictureRecord record;
    record.path = "__LORIX_FUSEN_1";
    record.entry.kind = kKindFusen;
    record.entry.time = 100 * 86400;
    record.entry.y = 0.3f;  // above the axis line
    record.entry.scale = 1.0f;
    const QSize measured = GlyphAtlas::MeasureText(text);
    record.entry.sourceWidth = FusenSourceSide(measured.width());
    record.entry.sourceHeight = FusenSourceSide(measured.height());
    ASSERT_TRUE(db.Add(record.path, MakeFusenNotePayload(note), record, record.entry.sourceWidth,
                       record.entry.sourceHeight, 128, 128, -1, false));
    ASSERT_TRUE(db.LoadThumbnail(0));

    ViewCamera camera;
    camera.SetClientSize(640, 480);
    camera.Update();
    FreeViewPaintState state;
    state.items = {0};
    state.area = QRect(0, 0, 640, 480);
    state.whiteBackground = true;
    state.noteFont = GlyphAtlas::Font(GetParam().englishUi);
    state.noteBack = 0xFFFFFF;
    state.noteText = kRedText;

    const int s = GetParam().scale;
    QImage image(640 * s, 480 * s, QImage::Format_RGB32);
    image.setDevicePixelRatio(s);
    {
        QPainter painter(&image);
        PaintFreeView(painter, db, camera, state);
    }

    const FreeItemQuad quad = ItemQuad(db.Record(0), camera, state.timeStepDays);
    const QRect box(int(std::lround((quad.centerX - quad.halfWidth) * s)), int(std::lround((quad.centerY - quad.halfHeight) * s)),
                    int(std::lround(2 * quad.halfWidth * s)), int(std::lround(2 * quad.halfHeight * s)));
    ASSERT_EQ(box.height(), (kLines * GlyphAtlas::kCellHeight + 2) * s);
    for (int line = 0; line < kLines; ++line) {
        const QRect cell(box.left() + 2 * s, box.top() + (1 + line * GlyphAtlas::kCellHeight) * s, box.width() - 4 * s,
                         GlyphAtlas::kCellHeight * s);
        EXPECT_GT(InkIn(image, cell), 4 * s * s) << "line " << line + 1 << " is blank";
    }
    // The last line's right half: a face wider than the cells would be cut or spill here.
    const QRect lastRight(box.center().x(), box.top() + (1 + (kLines - 1) * GlyphAtlas::kCellHeight) * s,
                          box.width() / 2 - 2 * s, GlyphAtlas::kCellHeight * s);
    EXPECT_GT(InkIn(image, lastRight), 4 * s * s);
    const QRect around = box.adjusted(-12 * s, -12 * s, 12 * s, 12 * s);
    EXPECT_EQ(InkIn(image, QRect(around.left(), box.bottom() + 1, around.width(), around.bottom() - box.bottom())), 0)
        << "text below the box";
    EXPECT_EQ(InkIn(image, QRect(box.right() + 1, around.top(), around.right() - box.right(), around.height())), 0)
        << "text right of the box";
}

INSTANTIATE_TEST_SUITE_P(Faces, FusenDrawingTest, ::testing::Values(
    NoteCase{"JapaneseAtScaleOne", false, 1},
    NoteCase{"JapaneseAtScaleTwo", false, 2},
    NoteCase{"EnglishAtScaleOne", true, 1},
    NoteCase{"EnglishAtScaleTwo", true, 2}));

}  // namespace
