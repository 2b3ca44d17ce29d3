#include "platform/codepage.h"
#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

struct Cp932Case {
    const char* cp932;
    const char16_t* text;
    friend void PrintTo(const Cp932Case& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
class Cp932RoundTrip : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932RoundTrip, DecodesAndEncodesTheSameCharacters)
{
    QString expected = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(FromCp932(GetParam().cp932), expected);
    EXPECT_EQ(ToCp932(expected), GetParam().cp932);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp932RoundTrip, ::testing::Values(
    Cp932Case{"abc\\~", u"abc\\~"},            // CP932 keeps backslash and tilde as ASCII
    Cp932Case{"\x83\x72", u"\u30D3"},          // katakana bi
    Cp932Case{"\x81\x60", u"\uFF5E"},          // wave dash maps to the full-width tilde
    Cp932Case{"\x87\x40", u"\u2460"},          // NEC row: circled one
    Cp932Case{"\x95\x5C", u"\u8868"},          // trail byte 0x5C
    Cp932Case{"\xB1", u"\uFF71"}));            // half-width katakana

TEST(Cp932, InvalidBytesBecomeReplacementCharactersAndTheRestStillConverts)
{
    EXPECT_EQ(FromCp932("a\x80" "b"), QString::fromUtf16(u"a\uFFFDb"));
    EXPECT_EQ(FromCp932("a\x83"), QString::fromUtf16(u"a\uFFFD"));
}

TEST(Cp932, UnmappableCharactersBecomeQuestionMarksOrAreRefused)
{
    QString text = QString::fromUtf16(u"a\U0001F600b\u00E9");
    EXPECT_EQ(ToCp932(text), "a?b?");
    std::string strict = "untouched";
    EXPECT_FALSE(ToCp932Strict(text, &strict));
    EXPECT_EQ(strict, "untouched");
    ASSERT_TRUE(ToCp932Strict(QString::fromUtf16(u"\u8868"), &strict));
    EXPECT_EQ(strict, "\x95\x5C");
}

TEST(Cp932, ConvertEncodingStopsAtTheFirstBadSequence)
{
    std::string out;
    EXPECT_TRUE(ConvertEncoding("\xB0\xA1", "EUC-JP", "CP932", &out));
    EXPECT_EQ(out, "\x88\x9F");
    EXPECT_FALSE(ConvertEncoding("a\xA4", "EUC-JP", "CP932", &out));
    EXPECT_FALSE(ConvertEncoding("x", "NO-SUCH-ENCODING", "CP932", &out));
}

TEST(NativePathTest, TurnsSeparatorsButNeverATrailByte)
{
    EXPECT_EQ(NativePath("Favorites\\\x95\x5C\\a.url"), QString::fromUtf16(u"Favorites/\u8868/a.url"));
    EXPECT_EQ(StoredPath(QString::fromUtf16(u"Favorites/\u8868/a.url")), "Favorites\\\x95\x5C\\a.url");
}

TEST(NativePathTest, ProgramDirFollowsTheTestOverrideWithATrailingBackslash)
{
    TempProgramDir dir;
    std::string stored = ProgramDir();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), '\\');
    EXPECT_EQ(NativePath(stored), dir.Path() + QLatin1Char('/'));
    EXPECT_EQ(ProgramFile("Lorix.ini"), dir.File(QStringLiteral("Lorix.ini")));
}
