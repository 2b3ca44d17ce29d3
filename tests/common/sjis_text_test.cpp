#include "common/sjis_text.h"

#include "common/ui_strings.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include "tests/support/case_name.h"

namespace {

// 0x95 0x5C and 0xFA 0x5C are characters whose second byte is a backslash;
// 0x83 0x61 and 0x83 0x41 are characters whose second byte is a letter.
const std::string kHyo = "\x95\x5c";
const std::string kIbm = "\xFA\x5c";

struct BackslashCase {
    std::string path;
    int last;
    int count;
    friend void PrintTo(const BackslashCase& c, std::ostream* os) { case_name::PrintText(c.path, os); }
};
class BackslashWalkTest : public ::testing::TestWithParam<BackslashCase> {};

TEST_P(BackslashWalkTest, FindsOnlySeparatorsThatStartACharacter)
{
    EXPECT_EQ(FindLastBackslash(GetParam().path), GetParam().last);
    EXPECT_EQ(CountBackslashes(GetParam().path), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Paths, BackslashWalkTest, ::testing::Values(
    BackslashCase{"", -1, 0},
    BackslashCase{"x.jpg", -1, 0},
    BackslashCase{"D:\\a\\b\\x.jpg", 6, 3},
    BackslashCase{"D:\\a" + kHyo + "\\x.jpg", 6, 2},  // trail 0x5C before a real backslash
    BackslashCase{"D:\\a" + kHyo, 2, 1},             // ends on the character, not a separator
    BackslashCase{"D:\\" + std::string("\xF6\x5c"), 2, 1},  // user-defined rows are characters too
    BackslashCase{"D:\\" + std::string("\xFC\x5c") + "\\", 5, 2},
    BackslashCase{"D:\\" + kIbm + "x", 2, 1},
    BackslashCase{"a\\\x95", 1, 1}));                // a lead byte at the end stands alone

struct FolderLabelCase {
    std::string path;
    std::string label;
    friend void PrintTo(const FolderLabelCase& c, std::ostream* os) { case_name::PrintText(c.path, os); }
};
class FolderLabelTest : public ::testing::TestWithParam<FolderLabelCase> {};

TEST_P(FolderLabelTest, TakesTheLastFolderName)
{
    EXPECT_EQ(GetFolderLabel(GetParam().path), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderLabelTest, ::testing::Values(
    FolderLabelCase{"D:\\a\\b\\x.jpg", "b"},
    FolderLabelCase{"D:\\x.jpg", "D:"},
    FolderLabelCase{"x.jpg", "ROOT"},
    FolderLabelCase{"", "ROOT"},
    FolderLabelCase{"D:\\" + kHyo + "\\x.jpg", kHyo},
    FolderLabelCase{"D:\\a\\" + kIbm + "\\x.jpg", kIbm}));

TEST(PathParts, DirectoryPartKeepsItsSeparator)
{
    EXPECT_EQ(GetDirectoryPart("D:\\a\\b\\x.jpg"), "D:\\a\\b\\");
    EXPECT_EQ(GetDirectoryPart("D:\\" + kHyo), "D:\\");
    EXPECT_EQ(GetDirectoryPart("x.jpg"), "x.jpg");
    EXPECT_EQ(GetDirectoryPart(""), "");
}

TEST(PathParts, SplitsParentAndName)
{
    std::string parent = "unchanged", name = "unchanged";
    EXPECT_FALSE(SplitParentAndName("\\", &parent, &name));
    EXPECT_FALSE(SplitParentAndName("ab\\", &parent, &name));
    EXPECT_EQ(parent, "unchanged");
    EXPECT_EQ(name, "unchanged");

    ASSERT_TRUE(SplitParentAndName("D:\\a\\b\\", &parent, &name));
    EXPECT_EQ(parent, "D:\\a");
    EXPECT_EQ(name, "b");
    // A folder name ending in a 0x5C trail byte keeps its whole last character.
    ASSERT_TRUE(SplitParentAndName("D:\\a\\" + kHyo, &parent, &name));
    EXPECT_EQ(parent, "D:\\a");
    EXPECT_EQ(name, kHyo);
}

struct SplitPathCase {
    std::string path;
    std::string folder, name, ext;
    friend void PrintTo(const SplitPathCase& c, std::ostream* os) { case_name::PrintText(c.path, os); }
};
class SplitPathTest : public ::testing::TestWithParam<SplitPathCase> {};

TEST_P(SplitPathTest, SplitsFolderNameAndExtension)
{
    PathParts parts = SplitPath(GetParam().path);
    EXPECT_EQ(parts.folder, GetParam().folder);
    EXPECT_EQ(parts.name, GetParam().name);
    EXPECT_EQ(parts.ext, GetParam().ext);
}

INSTANTIATE_TEST_SUITE_P(Paths, SplitPathTest, ::testing::Values(
    SplitPathCase{"D:\\a\\b.c\\x.tar.gz", "D:\\a\\b.c\\", "x.tar", ".gz"},
    SplitPathCase{"D:x.url", "D:", "x", ".url"},
    SplitPathCase{"a/b\\name", "a/b\\", "name", ""},
    SplitPathCase{"D:\\" + kHyo + ".url", "D:\\", kHyo, ".url"},
    SplitPathCase{"", "", "", ""},
    // Paths are not cut short: the whole of a long path is taken apart.
    SplitPathCase{"D:\\" + std::string(300, 'f') + "\\" + std::string(300, 'n') + ".url",
                  "D:\\" + std::string(300, 'f') + "\\", std::string(300, 'n'), ".url"}));

// "\x88\x9f\x88\xa0" are two double-byte characters (bytes 0-1 and 2-3).
const std::string kTwoKanji = "a\x88\x9f\x88\xa0z";

struct MidCase {
    std::string text;
    int n, k;
    std::string mid;
    friend void PrintTo(const MidCase& c, std::ostream* os) { case_name::PrintText(c.text, os); *os << " from " << c.n << " take " << c.k; }
};
class MbcsMidTest : public ::testing::TestWithParam<MidCase> {};

TEST_P(MbcsMidTest, NeverCutsACharacterAtEitherEnd)
{
    EXPECT_EQ(MbcsMid(GetParam().text, GetParam().n, GetParam().k), GetParam().mid);
}

INSTANTIATE_TEST_SUITE_P(Text, MbcsMidTest, ::testing::Values(
    MidCase{kTwoKanji, 0, 2, "a\x88\x9f"},
    MidCase{kTwoKanji, 1, 1, "\x88\x9f"},
    MidCase{kTwoKanji, 2, 1, "\x88\xa0"},  // starts after the half character, adds no blank
    MidCase{kTwoKanji, 1, 0, "\x88\x9f"},  // k below one still gives one character
    MidCase{kTwoKanji, 3, 9, "\x88\xa0z"},
    MidCase{kTwoKanji, 5, 3, ""},
    MidCase{"ab\x88", 0, 5, "ab\x88"}));   // a lead byte cut off by the end stands alone

TEST(MakeSafeFileName, RemovesBlanksAndReplacesReservedCharacters)
{
    struct Case { std::string title, name; } cases[] = {
        {"Page: one two", "Page_onetwo"},
        {"  a*b/c|d?e\"f\\g<h>  ", "a_b_c_d_e_fg<h>"},
        {"x\x81\x40y", "xy"},                           // full-width blank
        {"\x83\x5c:", "\x83\x5c_"},                     // a 0x5C trail byte is not a backslash
        {"\x81\x7c", "\x81\x7c"},                       // 0x7C trail byte is not a "|"
        {"\t \n", ""},
    };
    for (auto& c : cases) {
        std::string name = c.title;
        MakeSafeFileName(name);
        EXPECT_EQ(name, c.name) << c.title;
    }
}

TEST(MakeSafeFileName, CutsLongTitlesOnACharacterBoundary)
{
    std::string kanji;
    for (int i = 0; i < 100; ++i)
        kanji += "\x88\x9f";  // 200 bytes
    std::string name = kanji;
    MakeSafeFileName(name);
    EXPECT_EQ(name, kanji.substr(0, 130));

    name = "a" + kanji;  // an odd start puts byte 130 inside a character
    MakeSafeFileName(name);
    EXPECT_EQ(name.size(), 129u);
    EXPECT_EQ(name, ("a" + kanji).substr(0, 129));

    name = std::string(200, 'x');
    MakeSafeFileName(name);
    EXPECT_EQ(name, std::string(130, 'x'));

    // A character reference is one letter: a cut through it would leave its digits as text.
    name = std::string(126, 'x') + "&#233;";
    MakeSafeFileName(name);
    EXPECT_EQ(name, std::string(126, 'x'));
    name = std::string(124, 'x') + "&#233;&#233;";  // the first fits exactly
    MakeSafeFileName(name);
    EXPECT_EQ(name, std::string(124, 'x') + "&#233;");
}

TEST(StripLineEnd, RemovesOnlyTheLineEnd)
{
    struct Case { std::string text, stripped; } cases[] = {
        {"line\r\n", "line"}, {"line\n", "line"}, {"line\r", "line"}, {"line", "line"},
        // A quoted CSV field may hold a line end: a carriage return inside the line
        // belongs to the text, and cutting there would lose the rest of the record.
        {"a\rb\r\n", "a\rb"},
        {"\"x\ry\",z\n", "\"x\ry\",z"},
        {"\r\n", ""}, {"", ""},
    };
    for (auto& c : cases) {
        std::string text = c.text;
        StripLineEnd(text);
        EXPECT_EQ(text, c.stripped);
    }
}

TEST(GetImageTypeFromExt, MapsExtensionsToFormatIds)
{
    struct Case { const char* path; int id; } cases[] = {
        {"photo.JpEg", 3}, {"a.jpg", 3}, {"a.cur", 0}, {"noext", 0}, {"x.ppm", 14},
        {"x.bmp", 1}, {"x.gif", 2}, {"x.png", 4}, {"x.ico", 5}, {"x.tiff", 6},
        {"x.tga", 7}, {"x.pcx", 8}, {"x.wbmp", 9}, {"x.wmf", 10}, {"x.jp2", 11},
        {"x.j2k", 12}, {"x.jpc", 12}, {"x.pgx", 13}, {"x.pbm", 14}, {"x.ras", 15},
        {"x.url", 0}, {"d.jpg\\x", 0}, {"x.jpg.txt", 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(GetImageTypeFromExt(c.path), c.id) << c.path;
}

TEST(CaseFolding, TouchesAsciiLettersButNeverATrailByte)
{
    // ビ is 0x83 0x72; 0x83 0x61 and 0x83 0x41 are different katakana.
    EXPECT_EQ(SjisToUpper("ab\x83\x72z\x83\x61"), "AB\x83\x72Z\x83\x61");
    EXPECT_EQ(SjisToLower("AB\x83\x41Z\x83\x5a"), "ab\x83\x41z\x83\x5a");
    EXPECT_EQ(SjisToUpper("\x83"), "\x83");
    EXPECT_EQ(SjisToUpper("\x83" "a"), "\x83" "a");  // the letter is a trail byte here
}

TEST(CaseFolding, CompareIgnoresAsciiCaseOnly)
{
    struct Case { std::string a, b; int sign; } cases[] = {
        {"Favorites\\A.url", "favorites\\a.URL", 0},
        {"\x83\x72", "\x83\x72", 0},
        {"\x83\x61", "\x83\x41", 1},    // never folded into each other
        {"x\x83\x41", "X\x83\x61", -1},
        {"abc", "ABCD", -1},
        {"b", "A", 1},
        {"_", "a", -1},                 // letters fold to lower case, as the runtime's compare does
        {"\x83\x72", "z", 1},
        {"", "", 0},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (auto& c : cases) {
        EXPECT_EQ(sign(SjisCompareNoCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(sign(SjisCompareNoCase(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

TEST(SjisFind, MatchesOnlyAtCharacterBoundaries)
{
    EXPECT_EQ(SjisFind("\x83\x41" "A", "A"), 2u);  // not inside the katakana
    EXPECT_EQ(SjisFind("\x95\x5c", "\\"), std::string::npos);
    EXPECT_EQ(SjisFind("a,b,c", ",", 2), 3u);
    EXPECT_EQ(SjisFind("abc", "", 1), 1u);
    EXPECT_EQ(SjisFind("abc", "c", 4), std::string::npos);
}

TEST(SjisTruncate, EndsOnACharacterBoundary)
{
    EXPECT_EQ(SjisTruncate("a\x88\x9f" "b", 2), "a");
    EXPECT_EQ(SjisTruncate("a\x88\x9f" "b", 3), "a\x88\x9f");
    EXPECT_EQ(SjisTruncate("ab", 9), "ab");
    EXPECT_EQ(SjisTruncate("ab", 0), "");
}

struct ByteSearchCase {
    std::string text;
    unsigned char byte;
    int first, last;
    friend void PrintTo(const ByteSearchCase& c, std::ostream* os) { case_name::PrintText(c.text, os); *os << " for "; case_name::PrintHexByte(c.byte, os); }
};
class ByteSearchTest : public ::testing::TestWithParam<ByteSearchCase> {};

TEST_P(ByteSearchTest, FindsBytesOnlyWhereACharacterStarts)
{
    EXPECT_EQ(FindFirstByteMbcs(GetParam().text, GetParam().byte), GetParam().first);
    EXPECT_EQ(FindLastByteMbcs(GetParam().text, GetParam().byte), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Text, ByteSearchTest, ::testing::Values(
    ByteSearchCase{"a.b.c", '.', 1, 3},
    ByteSearchCase{"abc", '.', -1, -1},
    ByteSearchCase{"", '.', -1, -1},
    ByteSearchCase{"\\" + kHyo + "\\x" + kHyo, '\\', 0, 3},  // 0x5C trail bytes are skipped
    ByteSearchCase{"\x83\x61" "a", 'a', 2, 2},
    ByteSearchCase{kHyo, 0x95, 0, 0},                       // a lead byte starts its character
    ByteSearchCase{"ab", 0, 2, 2},                         // the end of the text stands for 0
    ByteSearchCase{"", 0, 0, 0}));

TEST(PathParts, AppendsOneBackslash)
{
    struct Case { std::string folder, withSeparator, joined; } cases[] = {
        {"D:\\a", "D:\\a\\", "D:\\a\\x.jpg"},
        {"D:\\a\\", "D:\\a\\", "D:\\a\\x.jpg"},
        {"D:\\" + kHyo, "D:\\" + kHyo + "\\", "D:\\" + kHyo + "\\x.jpg"},  // a trail 0x5C ends no folder
        {"", "", "x.jpg"},                                               // no folder is not the root
    };
    for (auto& c : cases) {
        std::string folder = c.folder;
        AppendBackslash(folder);
        EXPECT_EQ(folder, c.withSeparator) << c.folder;
        EXPECT_EQ(JoinPath(c.folder, "x.jpg"), c.joined) << c.folder;
    }
}

TEST(GetExtFromImageType, NamesAnExtensionThatMapsBackToTheId)
{
    for (int id = 1; id <= 15; ++id) {
        std::string ext = GetExtFromImageType(id);
        ASSERT_FALSE(ext.empty()) << id;
        EXPECT_EQ(GetImageTypeFromExt("x." + ext), id) << ext;
    }
    EXPECT_EQ(GetExtFromImageType(3), "jpg");
    EXPECT_EQ(GetExtFromImageType(0), "");
    EXPECT_EQ(GetExtFromImageType(16), "");
    EXPECT_EQ(GetExtFromImageType(-1), "");
}

}  // namespace
