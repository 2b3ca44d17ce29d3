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

// Text CP932 cannot hold travels as character references; everything else keeps the
// bytes it always had, and a typed "&" stays distinct from the escape.
struct ReferenceCase {
    const char16_t* text;
    const char* cp932;
    friend void PrintTo(const ReferenceCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
class Cp932References : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(Cp932References, WritesTheExpectedBytesAndReadsTheTextBack)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(ToCp932(text), GetParam().cp932);
    EXPECT_EQ(FromCp932(GetParam().cp932), text);
    EXPECT_EQ(FromCp932(Utf8ToCp932(text.toStdString())), text);
    EXPECT_EQ(Cp932ToUtf8(GetParam().cp932), text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp932References, ::testing::Values(
    ReferenceCase{u"plain ASCII", "plain ASCII"},
    ReferenceCase{u"\u3072\u30AB\u8868\uFF71", "\x82\xD0\x83\x4A\x95\x5C\xB1"},  // kana, kanji, half-width
    ReferenceCase{u"caf\u00E9", "caf&#233;"},
    ReferenceCase{u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", "\x83\xA3\x83\xC9\x83\xC9&#940;\x83\xC2\x83\xBF"},
    ReferenceCase{u"\uD55C\uAE00", "&#54620;&#44544;"},          // Hangul
    ReferenceCase{u"\U0001F600!", "&#128512;!"},                  // beyond the BMP
    ReferenceCase{u"\u00A5 \u301C", "&#165; &#12316;"},          // iconv would write them as "\\" and a tilde of another code
    ReferenceCase{u"a & b", "a & b"},
    ReferenceCase{u"&#", "&#"},
    ReferenceCase{u"&#x;", "&#x;"},
    ReferenceCase{u"&#1234", "&#1234"},                           // no ";"
    ReferenceCase{u"&#65; &#0233; &#12345678;", "&#65; &#0233; &#12345678;"},  // read as text, so kept as typed
    ReferenceCase{u"&#233;", "&#38;#233;"},                       // typed: its "&" is escaped
    ReferenceCase{u"&#38;", "&#38;#38;"},
    ReferenceCase{u"&#92;&#10;", "&#38;#92;&#38;#10;"},
    ReferenceCase{u"&\u00E9&&#233;", "&&#233;&&#38;#233;"},
    ReferenceCase{u"\\ \r\n\t", "\\ \r\n\t"},                       // kept as bytes outside file names
    ReferenceCase{u"a\u0001b\u001F\u007F", "a&#1;b&#31;&#127;"}));  // the stored files hold no other control

TEST(Cp932, EveryUnicodeScalarValueRoundTrips)
{
    for (char32_t block = 0; block <= 0x10FFFF; block += 0x10000) {
        std::u32string chars;
        for (char32_t c = block; c < block + 0x10000; ++c)
            if (c != 0 && (c < 0xD800 || c > 0xDFFF))
                chars += c;
        const QString text = QString::fromUcs4(chars.data(), qsizetype(chars.size()));
        const std::string cp932 = ToCp932(text);
        ASSERT_EQ(FromCp932(cp932), text) << "block " << std::hex << std::uint32_t(block);
        ASSERT_EQ(FromCp932(CharsToCp932(chars)), text);
        std::string unused;
        ASSERT_TRUE(ConvertEncoding(cp932, "CP932", "UTF-8", &unused)) << "the result is valid CP932";
    }
}

TEST(Cp932, ALoneSurrogateIsNoCharacterAndBecomesAQuestionMark)
{
    const QChar units[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    EXPECT_EQ(ToCp932(QString(units, 3)), "a?b");
}

TEST(Cp932, ConvertEncodingStopsAtTheFirstBadSequence)
{
    std::string out;
    EXPECT_TRUE(ConvertEncoding("\xB0\xA1", "EUC-JP", "CP932", &out));
    EXPECT_EQ(out, "\x88\x9F");
    EXPECT_FALSE(ConvertEncoding("a\xA4", "EUC-JP", "CP932", &out));
    EXPECT_FALSE(ConvertEncoding("x", "NO-SUCH-ENCODING", "CP932", &out));
}

struct PathCase {
    const char16_t* native;
    const char* stored;
    friend void PrintTo(const PathCase& c, std::ostream* os) { case_name::PrintText(c.native, os); }
};
class StoredPathForm : public ::testing::TestWithParam<PathCase> {};

TEST_P(StoredPathForm, MapsBothWaysToTheSameFile)
{
    const QString native = QString::fromUtf16(GetParam().native);
    EXPECT_EQ(StoredPath(native), GetParam().stored);
    EXPECT_EQ(NativePath(GetParam().stored), native);
}

INSTANTIATE_TEST_SUITE_P(Paths, StoredPathForm, ::testing::Values(
    PathCase{u"Favorites/\u8868/a.url", "Favorites\\\x95\x5C\\a.url"},  // trail byte 0x5C is no separator
    PathCase{u"/home/me/caf\u00E9/export.csv", "\\home\\me\\caf&#233;\\export.csv"},
    PathCase{u"/tmp/a\\b/c", "\\tmp\\a&#92;b\\c"},              // a "\\" inside a Linux name
    PathCase{u"/tmp/line\nend\t.txt", "\\tmp\\line&#10;end&#9;.txt"},
    PathCase{u"/tmp/&#233;/&#92;", "\\tmp\\&#38;#233;\\&#38;#92;"},
    PathCase{u"rel/\u00A5", "rel\\&#165;"},
    PathCase{u"/tmp/a b~c/x.url", "\\tmp\\a b~c\\x.url"},  // plain ASCII, "~" included, keeps its bytes
    PathCase{u"/\uFEFFname/\uFEFF", "\\&#65279;name\\&#65279;"}));  // a name may begin with U+FEFF: no byte-order mark

TEST(NativePathTest, ProgramDirFollowsTheTestOverrideWithATrailingBackslash)
{
    TempProgramDir dir;
    std::string stored = ProgramDir();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), '\\');
    EXPECT_EQ(NativePath(stored), dir.Path() + QLatin1Char('/'));
    EXPECT_EQ(ProgramFile("Lorix.ini"), dir.File(QStringLiteral("Lorix.ini")));
}
