// A caption under a thumbnail as the program's window shows it, in English and in
// Japanese: after the user turns the zoom slider up to the thumbnail grid and
// Ctrl-clicks the item, the ink of the caption's descenders ("J", "y") is all there
// and lies inside the caption's box, a line of the font tall. A second CTest entry
// runs it at scale 2.
#include "common/ui_strings.h"
#include "picture_view/list_painter.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "resources/builtin_resources.h"
#include "tests/picture_view/picture_wnd_probe.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/slider_driving.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kCaption = "Jade Cyan Sky";

struct LanguageCase {
    const char* name;
    bool english;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The rows of an image that hold ink: pixels covered at least a quarter by the pen, so
// that both pictures count the same smoothed edges whatever their colours.
struct InkRows {
    int top = -1;
    int bottom = -1;
};

InkRows FindInk(const QImage& image, const QRect& area, QColor background, QColor pen)
{
    const int quarter = Distance(pen, background) / 4;
    InkRows ink;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (Distance(image.pixelColor(x, y), background) > quarter) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                break;
            }
    return ink;
}

// The text's ink as the font draws it with nothing in the way, from the top of its line.
InkRows FreeInk(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage free(metrics.horizontalAdvance(text) + 8, 4 * metrics.height(), QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter painter(&free);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, free.width(), free.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         text);
    }
    return FindInk(free, free.rect(), Qt::white, Qt::black);
}

class CaptionInk : public PictureFrameTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        if (GetParam().english) {
            const QDir bin(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN")));
            ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("lorix_en.dll")), dir.File(QStringLiteral("lorix_en.dll"))));
            ASSERT_EQ(InstallEnglishResources(), 1);
            LoadUiStrings();
        }
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        PictureRecord record = ItemRecord("jade.txt", 86400 * 400);
        record.title = std::string(kCaption);
        ASSERT_TRUE(AddItem(db, record, "jade"));
        ASSERT_TRUE(db.Close());
    }

    void TearDown() override
    {
        PictureFrameTest::TearDown();
        InstallPictureWindowResources();
    }
};

TEST_P(CaptionInk, DescendersOfACaptionAreWholeInsideItsBox)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(picture->Db().Count(), 1);
    // The zoom slider of the bar at its top shows the thumbnail grid with its largest cells.
    QSlider* zoom = picture->SortSearchBar() ? picture->SortSearchBar()->ZoomSlider() : nullptr;
    ASSERT_NE(zoom, nullptr);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, SliderHandleCentre(zoom));
    QTest::keyClick(zoom, Qt::Key_End);
    ASSERT_EQ(zoom->value(), zoom->maximum());
    const QPoint centre = CentreOf(0);
    // Ctrl adds the item to the selection without opening it.
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, centre);
    ASSERT_EQ(picture->Selection(), std::vector<int>{0});

    // The thumbnail's box in the window, and the caption's box below it.
    const HitRect& hit = picture->HitRects().at(0);
    const QPoint origin(picture->FreeCamera().marginLeft, picture->ClientTop());
    const QRect image = QRect(QPoint(hit.rect.left, hit.rect.top), QPoint(hit.rect.right - 1, hit.rect.bottom - 1))
                            .translated(origin);
    const QFont font = PictureWndProbe::FontNormal(*picture);
    const int lineHeight = QFontMetrics(font).height();
    const QRect box(image.left(), image.bottom() + 3, image.width(), lineHeight);

    const QImage shot = picture->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    if (const char* folder = std::getenv("LORIX_CAPTION_SHOTS"))
        shot.save(QStringLiteral("%1/caption_%2_x%3.png")
                      .arg(QString::fromLocal8Bit(folder), QString::fromLatin1(GetParam().name))
                      .arg(scale));
    const auto device = [scale](int logical) { return int(logical * scale); };
    // The background where the caption ends, in its right part the short text leaves free.
    const QColor background = shot.pixelColor(device(box.right() - 2), device(box.top() + 1));
    const QRect below(device(box.left()), device(box.top()), device(box.width()), device(3 * lineHeight));
    const InkRows shown = FindInk(shot, below, background, ToQColor(kSelectedCaptionColor));
    ASSERT_GE(shown.bottom, 0) << "no caption under the thumbnail";
    const int shownBottom = int(shown.bottom / scale);

    const InkRows free = FreeInk(font, QString::fromLatin1(kCaption));
    ASSERT_GT(free.bottom, font.pixelSize() * 3 / 4) << "the face has no descenders to show";
    EXPECT_GE(shownBottom, box.top() + free.bottom) << "the descenders are cut off";
    EXPECT_LE(shownBottom, box.bottom()) << "ink below the caption's box";
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionInk,
                         ::testing::Values(LanguageCase{"English", true}, LanguageCase{"Japanese", false}));

}  // namespace
