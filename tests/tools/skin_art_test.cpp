#include "picture_view/wox_bar_model.h"
#include "platform/native_path.h"
#include "tools/skin_art/skin_layout.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The skins are drawn by the build into the program folder.
std::string BuiltFile(const char* name)
{
    const char* bin = std::getenv("LORIX_BUILD_BIN");
    return StoredPath(QDir(QString::fromLocal8Bit(bin ? bin : ".")).filePath(QString::fromLatin1(name)));
}

woxBarModel LoadGeneratedBar(const char* background)
{
    woxBarModel model;
    std::string error;
    EXPECT_TRUE(model.Load(BuiltFile("lorix_ui_1.bmp"), BuiltFile(background), false, &error)) << error;
    return model;
}

// Buttons 0 to 19 must come out of the scan in the order of the picture
// window's button table, which the layout's slots follow.
TEST(GeneratedSkin, YieldsTheTwentyButtonsInTableOrder)
{
    const woxBarModel model = LoadGeneratedBar("lorix_ui_1_bg_jp.bmp");
    ASSERT_EQ(model.Buttons().size(), skin_art::kSlots.size());
    for (size_t i = 0; i < model.Buttons().size(); ++i) {
        const woxBarButton& b = model.Buttons()[i];
        const skin_art::FrameSlot& slot = skin_art::kSlots[i];
        EXPECT_EQ(static_cast<int>(slot.pictogram), static_cast<int>(i));
        // The hit rectangle runs from below the top edge through the bottom edge.
        EXPECT_EQ(b.hit, (BarHitRect{slot.left, slot.top + 1, slot.left + slot.width - 1, slot.top + slot.height}))
            << "button " << i;
        EXPECT_TRUE(b.face.IsValid());
    }
}

TEST(GeneratedSkin, BackgroundsMatchTheSkin)
{
    LorixImage skin, japanese, english;
    ASSERT_TRUE(skin.Load(NativePath(BuiltFile("lorix_ui_1.bmp"))));
    ASSERT_TRUE(japanese.Load(NativePath(BuiltFile("lorix_ui_1_bg_jp.bmp"))));
    ASSERT_TRUE(english.Load(NativePath(BuiltFile("lorix_ui_1_bg_en.bmp"))));
    EXPECT_LE(skin.Width(), 520);
    EXPECT_LE(skin.Height(), 48);
    for (const LorixImage* background : {&japanese, &english}) {
        EXPECT_EQ(background->Width(), skin.Width());
        EXPECT_EQ(background->Height(), skin.Height());
    }
}

// Only the frames are green: every pure green pixel lies on a slot's outline.
TEST(GeneratedSkin, GreenOnlyOnTheFrames)
{
    LorixImage skin;
    ASSERT_TRUE(skin.Load(NativePath(BuiltFile("lorix_ui_1.bmp"))));
    int green = 0;
    for (int x = 0; x < skin.Width(); ++x)
        for (int y = 0; y < skin.Height(); ++y)
            green += skin.GetPixel(x, y) == RgbColor{0, 255, 0};
    int outlines = 0;
    for (const skin_art::FrameSlot& slot : skin_art::kSlots)
        outlines += 2 * (slot.width + slot.height) - 4;
    EXPECT_EQ(green, outlines);
}

// Not an assertion on looks: a picture of the bar for a person to check that
// the faces stay legible. Rows: as loaded; the picture window's toggles with
// 2 and 6 checked and 8 hot; then 11, 12 and 18 disabled and 16 pressed; the
// English background.
TEST(GeneratedSkin, SavesAPictureOfTheStates)
{
    woxBarModel model = LoadGeneratedBar("lorix_ui_1_bg_jp.bmp");
    woxBarModel english = LoadGeneratedBar("lorix_ui_1_bg_en.bmp");
    const int height = model.Height();
    QImage sheet(model.Width(), height * 4, QImage::Format_RGB888);
    QPainter painter(&sheet);
    auto draw = [&](woxBarModel& bar, int row) {
        bar.Render();
        painter.drawImage(0, row * height, bar.Composed().ToQImage());
    };
    draw(model, 0);
    for (int i : {17, 15, 1, 3, 5, 6, 7, 8, 9, 10, 4, 0, 2})
        model.SetFramed(i, false);
    model.SetCheck(2, true);
    model.SetCheck(6, true);
    model.MoveInside({model.Buttons()[8].hit.left + 3, model.Buttons()[8].hit.top + 3});
    draw(model, 1);
    for (int i : {11, 12, 18})
        model.SetEnable(i, false);
    model.MoveInside({model.Buttons()[16].hit.left + 3, model.Buttons()[16].hit.top + 3});
    model.Press({model.Buttons()[16].hit.left + 3, model.Buttons()[16].hit.top + 3});
    draw(model, 2);
    draw(english, 3);
    painter.end();
    const QString path = QDir(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN"))).filePath(
        QStringLiteral("../picture_bar_states.png"));
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

}  // namespace
