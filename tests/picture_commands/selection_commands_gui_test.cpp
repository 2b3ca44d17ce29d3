// Selecting the library item of a page that finished loading.
#include "app/ui_strings.h"
#include "image/lorix_image.h"
#include "library/db_format.h"
#include "picture_view/picture_wnd.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "resources/builtin_resources.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SelectByUrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
        InstallFontSubstitutions();
    }

    void SetUp() override
    {
        const QDir bin(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN")));
        for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
            QFile::copy(bin.filePath(QString::fromLatin1(skin)), dir.File(QString::fromLatin1(skin)));
        Profile().Open(dir.File(QStringLiteral("Lorix.ini")));
        window = std::make_unique<PictureWnd>(nullptr, nullptr);
        ASSERT_EQ(window->OnCreate(), 0);
        AddItem("__LORIX_FUSEN_1", kKindFusen, "");  // no URL: must never match
        AddItem("site.url", kKindFile, "http://127.0.0.1/site/");
        AddItem("page.url", kKindFile, "http://127.0.0.1/site/page.html");
    }

    void AddItem(const std::string& path, uint8_t kind, const std::string& url)
    {
        PictureRecord record;
        record.path = path;
        record.url = url;
        record.entry.kind = kind;
        record.entry.time = 86400 * 400;
        std::vector<uint8_t> payload = MakeFusenPayload(FusenHeader{}, "x");
        if (kind != kKindFusen) {
            QByteArray jpeg;
            LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(jpeg, kFormatJpg, 90);
            payload.assign(jpeg.begin(), jpeg.end());
        }
        ASSERT_TRUE(window->Db.Add(path, payload, record, 1, 1, 128, 128, -1, false));
    }

    int IndexOf(const std::string& path) const { return window->Db.FindPathLinear(path); }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<PictureWnd> window;
};

struct UrlCase {
    const char* url;
    const char* selected;  // nullptr: nothing found
};
class SelectByUrlCases : public SelectByUrlTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(SelectByUrlCases, SelectsTheExactItemElseTheSiteItem)
{
    const bool found = window->SelectPictureByUrl(GetParam().url, false, true);
    EXPECT_EQ(found, GetParam().selected != nullptr);
    EXPECT_EQ(window->bWhiteBackground, found);
    if (found) {
        EXPECT_EQ(window->Selection, std::vector<int>{IndexOf(GetParam().selected)});
        EXPECT_EQ(window->CurrentItem, IndexOf(GetParam().selected));
    } else {
        EXPECT_TRUE(window->Selection.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SelectByUrlCases, ::testing::Values(
    UrlCase{"http://127.0.0.1/site/page.html", "page.url"},
    UrlCase{"http://127.0.0.1/site/other.html", "site.url"},
    UrlCase{"http://127.0.0.1/elsewhere", nullptr}));

TEST_F(SelectByUrlTest, KeepsTheOneSelectedItemThatAlreadyMatches)
{
    // The site item covers the page too; being the selection, it stays chosen.
    window->Selection = {IndexOf("site.url")};
    EXPECT_TRUE(window->SelectPictureByUrl("http://127.0.0.1/site/page.html", false, true));
    EXPECT_EQ(window->Selection, std::vector<int>{IndexOf("site.url")});
}

TEST_F(SelectByUrlTest, AnEmptyUrlChangesNothing)
{
    window->Selection = {IndexOf("page.url")};
    window->bWhiteBackground = false;
    EXPECT_FALSE(window->SelectPictureByUrl("", false, true));
    EXPECT_EQ(window->Selection, std::vector<int>{IndexOf("page.url")});
    EXPECT_FALSE(window->bWhiteBackground);
}

TEST_F(SelectByUrlTest, WithoutShowAMissLeavesSelectionAndBackgroundAlone)
{
    window->Selection = {IndexOf("page.url")};
    window->bWhiteBackground = true;
    EXPECT_FALSE(window->SelectPictureByUrl("http://127.0.0.1/none", false, false));
    EXPECT_EQ(window->Selection, std::vector<int>{IndexOf("page.url")});
    EXPECT_TRUE(window->bWhiteBackground);
}

}  // namespace
