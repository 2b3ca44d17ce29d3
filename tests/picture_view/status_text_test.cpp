/*
 * Checks the status line's texts for the view name, the record counts and the extraction progress,
 * including the inputs that must give a shorter or empty text.
 */
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "picture_view/status_text.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>

namespace {

class StatusTextTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }
};

struct ViewCase { int mode; int matches; int records; const char* text; };

TEST_F(StatusTextTest, ViewNameCarriesTheMatchesOnlyWhenTheyNarrowTheSearch)
{
    // Only the search view adds a count, and only for a match number other than zero and the
    // total: 3 of 10 adds it, 10 of 10 does not.
    const ViewCase cases[] = {
        {kViewFree, 3, 10, "履歴ビュー"},
        {kViewFolder, 3, 10, "ディレクトリビュー"},
        {kViewNewest, 0, 10, "新しい/降順ビュー"},
        {kViewOldest, 0, 10, "古い/昇順ビュー"},
        {kViewColorSimilar, 3, 10, "カラー類似順ビュー"},
        {kViewSearch, 3, 10, "検索ビュー(3)"},
        {kViewSearch, 10, 10, "検索ビュー"},
        {kViewSearch, 0, 10, "検索ビュー"},
        {1, 3, 10, ""},
    };
    for (const ViewCase& c : cases)
        EXPECT_EQ(ViewStatusText(c.mode, c.matches, c.records), Utf8ToCp932(c.text)) << c.mode << " " << c.matches;
}

TEST_F(StatusTextTest, CountsShowTheLoadedThumbnailsOneHigh)
{
    EXPECT_EQ(CountStatusText(2, 40), "2/40");
    EXPECT_EQ(CountStatusTextWithLoaded(2, 40, 0), "2/40 TC1");
    EXPECT_EQ(CountStatusTextWithLoaded(0, 0, 17), "0/0 TC18");
}

TEST_F(StatusTextTest, ProgressNeedsATotal)
{
    // 1 / 8 is 12.5%; a total of 0 has no percentage and gives an empty text.
    EXPECT_EQ(ProgressStatusText(1, 8), Utf8ToCp932("カラー情報抽出中... 1/8(12.5%)"));
    EXPECT_EQ(ProgressStatusText(0, 0), "");
}

}  // namespace
