// A first start over favourites of which two in different folders have the same file
// name, with their pages captured: the hover preview of each shows its own page, and
// a shortcut whose name no other item has keeps the plain capture name.
#include "picture_view/preview_popup_dlg.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>

namespace {

struct PreviewPage {
    const char* shortcut;  // below ~/Favorites
    const char* path;      // the item's path in the library
    RgbColor colour;
};

const std::array<PreviewPage, 3> kPreviewPages{{
    {"News/a.url", "News\\a.url", {200, 40, 40}},
    {"Deep/a.url", "Deep\\a.url", {40, 40, 200}},
    {"Top.url", "Top.url", {40, 200, 40}},
}};

class CapturePreviewEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        PictureFrameTest::SetUp();
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("dalweb_cui")), dir.File(QStringLiteral("dalweb_cui"))));
        for (size_t page = 0; page < kPreviewPages.size(); ++page) {
            const RgbColor c = kPreviewPages[page].colour;
            const std::string url = "/page" + std::to_string(page) + ".html";
            server.Serve(url, "<html><body style='margin:0;background:rgb(" + std::to_string(c.red) + "," +
                                  std::to_string(c.green) + "," + std::to_string(c.blue) + ")'></body></html>");
            const QString file = home.filePath(QStringLiteral("Favorites/") + QLatin1String(kPreviewPages[page].shortcut));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            QFile shortcut(file);
            ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
            shortcut.write(Shortcut(server.Url(url)));
        }
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        ASSERT_TRUE(db.Close());
    }
    void TearDown() override
    {
        PictureFrameTest::TearDown();
        qputenv("HOME", previousHome);
    }

    // The colour at the middle of the picture the preview shows with the pointer over
    // the item.
    RgbColor PreviewedColour(PreviewPopupDlg& popup, const std::string& path)
    {
        QTest::mouseMove(picture, EmptySpace());
        EXPECT_TRUE(WaitFor([&] { return !popup.isVisible(); }));
        QTest::mouseMove(picture, CentreOf(path));
        if (!WaitFor([&] { return popup.isVisible(); }, kWaitMs)) {
            ADD_FAILURE() << "no preview over " << path;
            return {};
        }
        const QImage shown = popup.grab().toImage();
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return RgbColor{uint8_t(centre.red()), uint8_t(centre.green()), uint8_t(centre.blue())};
    }

    QTemporaryDir home;
    QByteArray previousHome;
    LoopbackHttpServer server;
};

bool NearPreviewColour(RgbColor a, RgbColor b)
{
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 && std::abs(a.blue - b.blue) <= 24;
}

TEST_F(CapturePreviewEndToEnd, EachShortcutPreviewsItsOwnPage)
{
    prompts.AnswerButton(kIdYes);  // import the favourites
    prompts.AnswerButton(kIdYes);  // and capture their pages
    ASSERT_TRUE(StartProgram());
    frame->ShowAndStart();
    ASSERT_EQ(picture->Db().Count(), int(kPreviewPages.size()));
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("ScreenShots/Top.jpg"))).isFile());

    PreviewPopupDlg popup;
    web->preview = &popup;
    web->previewOn = true;
    ClickBarButton(kNewestViewButton);
    for (const PreviewPage& page : kPreviewPages) {
        const RgbColor shown = PreviewedColour(popup, page.path);
        EXPECT_TRUE(NearPreviewColour(shown, page.colour))
            << page.path << " previews " << int(shown.red) << "," << int(shown.green) << "," << int(shown.blue);
    }
}

}  // namespace
