// The list as painted: frames by selection and lock, the background by the page
// look-up, the hot bar, the unscaled top-left corner of a thumbnail; and a paint
// that re-sorts keeps the selection on its records.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "library/le_bytes.h"
#include "picture_view/group_label.h"
#include "picture_view/list_painter.h"
#include "picture_view/picture_wnd.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "tests/picture_view/picture_wnd_probe.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/numbered_name.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <set>

namespace {

const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Top-left quadrant green, the rest blue: a cell that showed the bottom rows or a
// scaled-down picture would show blue where the corner is green.
std::vector<uint8_t> QuadrantJpeg()
{
    QImage picture(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide, QImage::Format_RGB32);
    picture.fill(kBlue);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is read below.
    QPainter(&picture).fillRect(0, 0, 64, 64, kGreen);
    LorixImage image;
    image.FromQImage(picture);
    QByteArray bytes;
    // JPEG loses some colour even at quality 100, which is why the pixel checks allow a tolerance.
    image.Encode(bytes, kFormatJpg, 100);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool AddPicture(PictureDb& db, const std::string& path, int32_t time, int stars, bool locked)
{
    // The records share one thumbnail and differ only in path, time, stars and lock, so a
    // difference in how two cells are painted comes from their state and not from their picture.
    PictureRecord record;
    record.path = path;
    record.title = path;
    record.entry.time = time;
    record.entry.kind = kKindPicture;
    record.SetStars(stars);
    record.SetLocked(locked);
    return db.Add(path, QuadrantJpeg(), record, 128, 128, 128, 128, -1, false);
}

bool Near(QColor actual, QColor expected, int tolerance = 12)
{
    // The tolerance applies to each channel on its own and is inclusive: a green of 243 still
    // passes for 255, 242 does not.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

::testing::AssertionResult PixelIs(const QImage& image, int x, int y, QColor expected)
{
    // Returning an AssertionResult instead of a bool puts the position and both colours into the
    // failure message.
    const QColor actual = image.pixelColor(x, y);
    if (Near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << actual.name().toStdString()
                                         << ", expected " << expected.name().toStdString();
}

class ListPainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    ListPainterTest()
    {
        // The files must exist before Connect, and the connection before pictures are added. The
        // checks are EXPECT because gtest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        db.SetDbFolder(ProgramDir());
        EXPECT_TRUE(db.CreateDbFiles());
        EXPECT_TRUE(db.Connect());
        // 0 plain, 1 selected, 2 selected and locked.
        EXPECT_TRUE(AddPicture(db, "a.jpg", 100, 0, false));
        EXPECT_TRUE(AddPicture(db, "b.jpg", 200, 0, false));
        EXPECT_TRUE(AddPicture(db, "c.jpg", 300, 0, true));
    }

    // A 400-wide grid of 47-pixel cells: seven columns from x 17, the first row at y 0.
    QImage Paint(bool whiteBackground, int hotItem = -1)
    {
        const ListGeometry geometry = ComputeListGeometry(0.9, 400, false, false);
        // The feed loads each thumbnail while the layout is being made, so the pixels are in db by
        // the time PaintListLayout draws from it.
        const ListLayout layout = LayOutList(geometry, 0, db.Count(), 300, [this](int index) {
            ListEntry entry;
            entry.loaded = db.LoadThumbnail(index);
            return entry;
        });
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        // A new QImage has undefined content, so the background has to cover it first, and the
        // cells go on top.
        PaintListBackground(painter, ItemRect{0, 0, 400, 300}, whiteBackground);
        ListPaintState state;
        // The state holds only a pointer, so the selection must outlive the paint call; here it is
        // a member of the fixture.
        state.selection = &selection;
        state.hotItem = hotItem;
        state.whiteBackground = whiteBackground;
        PaintListLayout(painter, layout, db, state);
        return image;
    }

    // Declared before db, so it is built first and destroyed last, and db never outlives it.
    TempProgramDir dir;
    ScriptedPrompter prompts;
    PictureDb db;
    std::vector<int> selection{1, 2};
};

TEST_F(ListPainterTest, FramesShowSelectionAndLockHidesTheFrame)
{
    const QImage image = Paint(true);
    // Cells start 53 apart, at x 17, 70 and 123. Cell 0 covers x 17 to 63 and y 0 to 46, so 17 +
    // 46 is its last column, while y 47 and x 64 are the first pixels outside it, where the shadow
    // falls.
    EXPECT_TRUE(PixelIs(image, 17, 0, ToQColor(kFrameColor)));
    EXPECT_TRUE(PixelIs(image, 17 + 46, 20, ToQColor(kFrameColor)));  // the frame lies inside the cell
    EXPECT_TRUE(PixelIs(image, 18, 47, ToQColor(kShadowColor)));
    EXPECT_TRUE(PixelIs(image, 17 + 47, 1, ToQColor(kShadowColor)));
    EXPECT_TRUE(PixelIs(image, 70, 0, ToQColor(kSelectedFrameColor)));
    EXPECT_TRUE(PixelIs(image, 71, 47, ToQColor(kSelectedShadowColor)));
    EXPECT_TRUE(PixelIs(image, 123, 0, kGreen));  // locked and selected: the picture reaches the edge
    // The locked cell drops its shadow along with its frame, so the background shows directly
    // below it.
    EXPECT_TRUE(PixelIs(image, 124, 47, Qt::white));
}

TEST_F(ListPainterTest, CellShowsTheThumbnailsTopLeftCornerUnscaled)
{
    const QImage image = Paint(true);
    // The points lie 3 pixels inside the cell's edges, clear of the frame. The green area is 64
    // pixels wide, more than the 47 of the cell, so a cut from the corner is green throughout,
    // while a scaled copy would turn blue about halfway.
    for (const QPoint point : {QPoint(17 + 3, 3), QPoint(17 + 43, 3), QPoint(17 + 3, 43), QPoint(17 + 43, 43)})
        EXPECT_TRUE(PixelIs(image, point.x(), point.y(), kGreen));
}

// Every pixel a distinct colour, stored bottom-up as blue, green, red: the painted
// part must show each stored pixel in its place and colour, whatever width the cell
// cuts the rows to (the rows are converted four pixels at a time, and a cut width
// leaves some over).
TEST(ThumbnailBlit, EveryPixelKeepsItsColourAndPlace)
{
    constexpr int side = LorixImage::kThumbnailSide;
    ThumbnailBuffer pixels(size_t(side) * side * 3);
    // Green alone fixes y, since multiplying by the odd number 3 never repeats within 256, and red
    // then fixes x in the same way through 7. While the side is at most 256, a pixel read from the
    // wrong place cannot match by chance.
    const auto stored = [](int x, int y) { return qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ (y * 5)) & 0xFF); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Bottom-up storage puts picture row 0 into the last stored row, side - 1.
            uint8_t* at = pixels.data() + (size_t(side - 1 - y) * side + size_t(x)) * 3;
            at[0] = uint8_t(qBlue(stored(x, y)));
            at[1] = uint8_t(qGreen(stored(x, y)));
            at[2] = uint8_t(qRed(stored(x, y)));
        }
    // 127 leaves three pixels after 31 groups of four, 6 leaves two after one group, and 3 and 1
    // never fill a group.
    for (const QSize cut : {QSize(side, side), QSize(127, 5), QSize(6, 3), QSize(3, 2), QSize(1, 1)}) {
        // The target is 4 pixels larger than the thumbnail and the blit starts at 2, 2, so even
        // the full size has a black border that shows any pixel written outside the cell.
        QImage target(side + 4, side + 4, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            // The block ends the painter before the pixels are read back.
            QPainter painter(&target);
            BlitThumbnail128(painter, ItemRect{2, 2, 2 + cut.width(), 2 + cut.height()}, &pixels);
        }
        // Wrong pixels are counted and checked once per size, so a broken conversion gives one
        // message rather than thousands.
        int wrong = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const bool inside = x >= 2 && y >= 2 && x < 2 + cut.width() && y < 2 + cut.height();
                const QRgb expected = inside ? stored(x - 2, y - 2) : qRgb(0, 0, 0);
                // The mask leaves out the top byte, which carries no colour in an RGB32 image.
                wrong += (target.pixel(x, y) & 0xFFFFFFu) != (expected & 0xFFFFFFu);
            }
        EXPECT_EQ(wrong, 0) << cut.width() << " x " << cut.height();
    }
}

TEST_F(ListPainterTest, BackgroundShowsWhetherThePageWasFound)
{
    // The three cells end at x 170 and y 47, so this point shows nothing but background.
    EXPECT_TRUE(PixelIs(Paint(true), 300, 250, Qt::white));
    EXPECT_TRUE(PixelIs(Paint(false), 300, 250, ToQColor(kPageNotFoundBackground)));
}

TEST_F(ListPainterTest, HotItemGetsItsBarAroundTheCell)
{
    // The point lies left of the cell's first column, 17, and below its last row, 46, so the
    // colour there can only come from the bar. Without a hot item the same point is white.
    EXPECT_TRUE(PixelIs(Paint(true, 0), 14, 55, ToQColor(kHotBarColor)));
    EXPECT_TRUE(PixelIs(Paint(true, -1), 14, 55, Qt::white));
}

// The site's favicon, cached as the browser writes it: 2 x 2 yellow pixels.
void CacheYellowFavicon(const TempProgramDir& dir, const std::string& faviconUrl)
{
    // The length is given because the tag ends in a zero byte, which would otherwise be taken for
    // the end of the string and dropped.
    QByteArray file("FV0\0", 4);
    uint8_t field[4];
    // Numbers are stored as four little-endian bytes. The buffer is reused for the sides below,
    // which is fine because append copies it.
    le::PutI32(field, int32_t(faviconUrl.size()));
    file.append(reinterpret_cast<char*>(field), 4).append(faviconUrl.data(), qsizetype(faviconUrl.size()));
    for (int32_t side : {2, 2}) {
        le::PutI32(field, side);
        file.append(reinterpret_cast<char*>(field), 4);
    }
    // One group of four bytes per pixel, in the order red, green, blue, alpha: full red and green
    // without blue give an opaque yellow.
    for (int i = 0; i < 4; ++i)
        file.append(QByteArray::fromHex("ffff00ff"));
    QDir(dir.Path()).mkdir(QStringLiteral("FaviconCache"));
    // The file name carries the CRC-32 of the icon's address as eight upper-case hex digits, so
    // the checksum must cover exactly the bytes stored in the file. The cast below fits the value
    // to %X, as uLong can be wider than unsigned.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(faviconUrl.data()), uInt(faviconUrl.size()));
    QFile out(dir.File(QString::asprintf("FaviconCache/002_%08X.dat", unsigned(crc))));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
}

TEST_F(ListPainterTest, CompactListShowsAFaviconScaledIntoTheCellWithoutAFrame)
{
    CacheYellowFavicon(dir, "http://site.example/favicon.ico");
    PictureRecord record;
    ASSERT_TRUE(db.GetRecord(0, record));
    // The page is on the same host as the cached icon. Only record 0 gets an address, so the rows
    // after it still show thumbnails.
    record.url = "http://site.example/page.html";
    db.SetRecord(0, record);
    const ListGeometry geometry = ComputeListGeometry(0.9, 400, true, false);
    const ListLayout layout = LayOutList(geometry, 0, db.Count(), 300, [this](int index) {
        ListEntry entry;
        // Only the thumbnail decides whether the entry counts as loaded; the favicon is fetched
        // alongside for the painter.
        entry.loaded = db.LoadThumbnail(index);
        db.LoadFavicon(index);
        return entry;
    });
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintListBackground(painter, ItemRect{0, 0, 400, 300}, true);
    ListPaintState state;
    state.selection = &selection;
    PaintListLayout(painter, layout, db, state);
    // Ends the painting before the image is read.
    painter.end();
    // The compact cell covers x 8 to 23 and y 0 to 15. Yellow in both its first and last pixel
    // means that the 2 x 2 icon was enlarged to fill it and that no frame was drawn over it.
    EXPECT_TRUE(PixelIs(image, 8, 0, Qt::yellow));
    EXPECT_TRUE(PixelIs(image, 8 + 15, 15, Qt::yellow));
    EXPECT_TRUE(PixelIs(image, 9, 16, Qt::white));  // no shadow
    EXPECT_TRUE(PixelIs(image, 8, 18, ToQColor(kSelectedFrameColor)));  // the next row: a thumbnail with its frame
    EXPECT_TRUE(PixelIs(image, 12, 22, kGreen));
}

// The window around the list: a paint that re-sorts the library.
class ListPaintWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    ListPaintWindowTest()
    {
        PreparePictureWindowFolder(dir);
        // The library is written through its own PictureDb and closed before the window exists,
        // because the window has its own database object and must find the records on disk.
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        EXPECT_TRUE(db.CreateDbFiles());
        EXPECT_TRUE(db.Connect());
        // The ratings run 0, 1, 2, 0, 1, 2, so exactly two records have no stars, which the rating
        // test relies on.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(AddPicture(db, NumberedName("r", i, ".jpg"), 1000 + i, i % 3, false));
        EXPECT_TRUE(db.Close());
        window = std::make_unique<PictureWnd>(nullptr, nullptr);
        EXPECT_EQ(window->OnCreate(), 0);
        // The same size as the image in PaintOnce, and the 700 that the hit test below uses to
        // work out the list's width.
        window->FreeCamera().SetClientSize(700, 500);
    }

    std::set<std::string> SelectedPaths() const
    {
        // Indexes change when the library is sorted again, but paths do not. A set also makes the
        // comparison independent of the order of the selection.
        std::set<std::string> paths;
        for (int index : window->Selection())
            paths.emplace(window->Db().Record(index).path);
        return paths;
    }

    void PaintOnce()
    {
        // The image is thrown away. What the tests need is the side effect: painting sorts stale
        // records and fills the list of drawn items that hit testing uses.
        QImage image(700, 500, QImage::Format_RGB32);
        QPainter painter(&image);
        window->PaintItems(painter);
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    // Declared last, so the window is destroyed before the prompter and the folder it works with.
    std::unique_ptr<PictureWnd> window;
};

TEST_F(ListPaintWindowTest, RatingInAViewGroupedByRatingKeepsTheSelectionOnItsRecords)
{
    // The grouping is set before the view is chosen, and the first paint then puts the records in
    // order, so the indexes collected next are those of the sorted list.
    window->Settings().ViewDivideMode = kSeparatorRating;
    window->SetViewMode(kViewNewest);
    PaintOnce();
    // The two least-rated records: rating them highest moves both to the front.
    std::vector<int> lowest;
    for (int i = 0; i < window->Db().Count(); ++i)
        if (window->Db().Record(i).Stars() == 0)
            lowest.push_back(i);
    ASSERT_EQ(lowest.size(), 2u);
    window->Selection() = lowest;
    window->SetCurrentItem(lowest[0]);
    PictureWndProbe::HotItem(*window) = lowest[1];
    // Taken before the ratings change, as the record of which pictures must still be selected
    // after the sort.
    const std::set<std::string> selected = SelectedPaths();
    // The loop changes records by index and relies on the indexes staying put until the next
    // paint.
    for (int index : window->Selection()) {
        PictureRecord record;
        ASSERT_TRUE(window->Db().GetRecord(index, record));
        record.SetStars(5);
        window->Db().SetRecord(index, record);
    }
    // Marks the order as stale, which is what makes the next paint sort again.
    window->Db().SetDirty();

    PaintOnce();
    EXPECT_EQ(SelectedPaths(), selected);
    EXPECT_NE(window->Selection(), lowest);  // the records really moved
    // Unlike the selection, the current and the hot item are not carried over to the new indexes
    // but reset to -1.
    EXPECT_EQ(window->CurrentItem(), -1);
    EXPECT_EQ(window->HotItem(), -1);

    window->SetCurrentItem(window->Selection()[0]);
    PaintOnce();  // nothing stale: nothing moves and nothing is forgotten
    EXPECT_EQ(window->CurrentItem(), window->Selection()[0]);
}

TEST_F(ListPaintWindowTest, HitTestAndBandSeeTheCellsBesideTheFolderPane)
{
    window->SetViewMode(kViewNewest);
    PictureWndProbe::CompactList(*window) = false;  // the grid, whatever the slider rule made of the starting zoom
    PaintOnce();
    ASSERT_FALSE(window->DrawnItems().empty());
    const int pane = window->FreeCamera().marginLeft;
    // The list gets only the width right of the folder pane, so x positions from this geometry
    // need the pane's width added to become window positions.
    const ListGeometry geometry = ComputeListGeometry(window->FreeCamera().zoom, 700 - pane, false, false);
    const int firstX = pane + geometry.leftX + 5;
    const int firstY = window->ClientTop() + 35 + 5;  // below the bar and the first header
    EXPECT_EQ(window->HitTestItem(firstX, firstY), window->DrawnItems().front());
    // One pixel further left belongs to the pane, so it hits no item even though the height is
    // right.
    EXPECT_EQ(window->HitTestItem(pane - 1, firstY), -1);
    std::vector<int> band;
    // firstX is 5 pixels inside the first cell, so a band one stride wide from there ends 5 pixels
    // inside the second.
    window->CollectBandItems(band, firstX + geometry.stride / 2, firstY, geometry.stride, 4);
    EXPECT_EQ(band, (std::vector<int>{window->DrawnItems()[0], window->DrawnItems()[1]}));
    // The centre is inside the first cell, yet a band only 1 pixel wide selects nothing, however
    // tall it is. The old contents of the vector are cleared as well.
    window->CollectBandItems(band, firstX, firstY, 1, 40);
    EXPECT_TRUE(band.empty());
}

TEST_F(ListPaintWindowTest, SliderAtZeroGivesTheCompactListOfEighteenPixelRows)
{
    window->SetViewMode(kViewNewest);
    // Starting from the top end makes sure the list is not compact before the slider goes to zero.
    window->SetZoomFromSlider(100);
    EXPECT_DOUBLE_EQ(window->FreeCamera().zoom, 10.0);
    EXPECT_FALSE(window->IsCompactList());
    window->SetZoomFromSlider(0);
    EXPECT_DOUBLE_EQ(window->FreeCamera().zoom, 0.9);
    EXPECT_TRUE(window->IsCompactList());
    PaintOnce();
    ASSERT_GE(window->DrawnItems().size(), 2u);
    // 8 is the left edge of the compact list, and 2 more lands inside the 16-pixel cell.
    const int x = window->FreeCamera().marginLeft + 8 + 2;
    const int top = window->ClientTop() + 35;
    EXPECT_EQ(window->HitTestItem(x, top + 2), window->DrawnItems()[0]);
    EXPECT_EQ(window->HitTestItem(x, top + 18 + 2), window->DrawnItems()[1]);
    // A cell covers offsets 0 to 15 and the next row starts at 18, so 16 and 17 belong to neither.
    EXPECT_EQ(window->HitTestItem(x, top + 17), -1);  // between the rows
}

TEST_F(ListPaintWindowTest, OpeningAFolderImportsItsPicturesAndStartsTheDirectoryViewThere)
{
    // mkpath also creates the missing parents, so the folder for the shortcut exists before the
    // file is opened.
    QDir(dir.Path()).mkpath(QStringLiteral("Favorites/zz/empty"));
    QFile shortcut(dir.File(QStringLiteral("Favorites/zz/new.url")));
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.write("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    // Closing writes the buffered text out, so the import finds the complete file.
    shortcut.close();
    const int before = window->Db().Count();

    EXPECT_TRUE(window->OpenFolderView(window->FavoritesFolder() + "zz\\"));
    EXPECT_EQ(window->ViewMode(), kViewFolder);
    EXPECT_EQ(window->Db().Count(), before + 1);
    // The start index points at the imported record, whose path is stored relative to the
    // favorites folder.
    EXPECT_EQ(window->Db().Record(window->Settings().PicStartIndex).path, "zz\\new.url");

    // A folder without pictures is refused, and the number of records stays as it was.
    EXPECT_FALSE(window->OpenFolderView(window->FavoritesFolder() + "zz\\empty\\"));
    EXPECT_EQ(window->Db().Count(), before + 1);
}

}  // namespace
