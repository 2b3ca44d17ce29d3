// The keyword bulk replace rules and the compaction tool's progress reports.
#include "library/maintenance_tools.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/builtin_resources.h"
#include "tests/library/library_fixture.h"

#include <ostream>

namespace {

// One row of the table: ReplaceInKeywords gets keywords, from and to, must return changed and must
// leave the list equal to result. PrintTo makes a failing case show its name.
struct ReplaceCase {
    const char* name;
    std::vector<std::string> keywords;
    const char* from;
    const char* to;
    bool changed;
    std::vector<std::string> result;
    friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }
};

class KeywordReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(KeywordReplaceTest, ReplacesInsideKeywords)
{
    // A working copy, because the parameter is const and the replacement edits the list in place.
    std::vector<std::string> keywords = GetParam().keywords;
    EXPECT_EQ(ReplaceInKeywords(keywords, GetParam().from, GetParam().to), GetParam().changed);
    EXPECT_EQ(keywords, GetParam().result);
}

// The rows also fix two quieter rules. Where nothing matches, the list stays as it was, so " x "
// keeps its blanks although a replaced keyword would be trimmed. A double blank yields no empty
// keyword: "cat" becomes "big  cat" and then just "big" and "cat".
INSTANTIATE_TEST_SUITE_P(Cases, KeywordReplaceTest, ::testing::Values(
    // The emptied keyword goes, the third is trimmed after the replacement.
    ReplaceCase{"EmptyReplacementDeletes", {"a", "ab", "b a"}, "a", "", true, {"b", "b"}},
    ReplaceCase{"InsideAKeyword", {"blackcat", "cat"}, "cat", "dog", true, {"blackdog", "dog"}},
    ReplaceCase{"NoOccurrenceLeavesTheList", {"dog", " x "}, "cat", "", false, {"dog", " x "}},
    ReplaceCase{"LetterCaseCounts", {"Cat"}, "cat", "dog", false, {"Cat"}},
    ReplaceCase{"ABlankSplitsTheKeyword", {"cat", "pet"}, "cat", "big  cat", true, {"big", "cat", "pet"}},
    // 0x5C is the trail byte of the first character, not a backslash.
    ReplaceCase{"TrailBytesAreNoMatch", {"\x95\x5c\\"}, "\\", "/", true, {"\x95\x5c/"}},
    ReplaceCase{"OnlyATrailByte", {"\x95\x5c"}, "\\", "/", false, {"\x95\x5c"}}));

TEST(TrimWhiteSpaceTest, CutsBlanksTabsAndLineEndsAtBothEnds)
{
    // The blank between "a" and "b" stays, since cutting stops at the first other character from
    // each end.
    EXPECT_EQ(TrimWhiteSpace(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimWhiteSpace("   "), "");
}

class MaintenanceLibraryTest : public LibraryTest {
protected:
    // Runs once before the suite's first test, not before each one; the built-in resources go in
    // before the strings are loaded.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }
};

TEST_F(MaintenanceLibraryTest, AReplacementWithABlankReadsBackAsSeparateKeywords)
{
    const int index = AddItem("a.url", 1000);
    PictureRecord record;
    ASSERT_TRUE(db->GetRecord(index, record));
    std::vector<std::string> keywords = {"cat", "pet"};
    ASSERT_TRUE(ReplaceInKeywords(keywords, "cat", "black cat"));
    record.keywords = keywords;
    db->SetRecord(index, record);
    // Flushing and reopening makes the check below read the record from the files, not from the
    // memory of the library that stored it.
    ASSERT_TRUE(db->FlushDb());
    Reopen();
    ASSERT_EQ(db->Count(), 1);
    EXPECT_EQ(db->Record(0).keywords, (std::vector<std::string>{"black", "cat", "pet"}));
}

TEST_F(MaintenanceLibraryTest, CompactionOf120RecordsReportsEveryFiftiethAndTheEnd)
{
    for (int i = 0; i < 120; ++i)
        AddItem("item" + std::to_string(1000 + i) + ".url", 1000 + i);
    std::vector<int> reported;
    CompactionReport last;
    ASSERT_TRUE(db->Compaction(
        [&](const CompactionProgress& progress) {
            if (!CompactionReportDue(progress))
                return;
            reported.push_back(progress.done);
            // Overwritten at each due report, so after the run it holds the final one, for 120 of
            // 120.
            last = MakeCompactionReport(progress, false);
        },
        false));
    EXPECT_EQ(reported, (std::vector<int>{0, 50, 100, 120}));
    EXPECT_DOUBLE_EQ(last.percent, 100.0);
    // Without the drop of vanished files the end shows the sizes only.
    const std::string text = Cp932ToUtf8(last.text);
    // rfind with position 0 tests for a prefix, which leaves the sizes after the last label
    // uncompared.
    EXPECT_EQ(text.rfind("処理終了: 120/120(100.0%)\n\n\nlorix_dat.dat のファイルサイズ:\n元:", 0), 0u) << text;
}

TEST_F(MaintenanceLibraryTest, TheEndReportCountsVanishedFilesWhenTheyAreDropped)
{
    AddItem("kept.url", 1000);
    // The last argument keeps AddItem from creating the file, so this record counts as vanished
    // while "kept.url" has a file under Favorites.
    AddItem("gone.url", 1001, RgbColor{1, 2, 3}, false);
    std::vector<CompactionReport> reports;
    ASSERT_TRUE(db->Compaction(
        [&](const CompactionProgress& progress) {
            if (CompactionReportDue(progress))
                reports.push_back(MakeCompactionReport(progress, true));
        },
        true));
    ASSERT_FALSE(reports.empty());
    const std::string text = Cp932ToUtf8(reports.back().text);
    EXPECT_NE(text.find("元画像が元の場所から消失: 1\n"), std::string::npos) << text;
    EXPECT_EQ(db->Count(), 1);
    // With the leading counts at zero the percentage must be 0.0; a plain 0/0 would give NaN,
    // which equals nothing.
    EXPECT_EQ(MakeCompactionReport(CompactionProgress{0, 0, 0, 0, 1, 0}, false).percent, 0.0);
}

}  // namespace
