#include "platform/codepage_text.h"

#include "tests/support/case_name.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Inputs live in heap buffers of exactly their own length, so that a conversion
// reading past the end is caught under AddressSanitizer.
class HeapBytes {
public:
    explicit HeapBytes(std::string_view bytes) : bytes_(new char[bytes.size()]), size_(bytes.size())
    {
        std::copy(bytes.begin(), bytes.end(), bytes_.get());
    }
    std::string_view View() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

// A std::string shorter than this lives inside the object, out of the sanitizer's
// sight; the in-place conversion gets a head that puts its text on the heap.
const std::string kHeapHead(32, '-');

struct ConversionCase {
    const char* what;
    std::string input;
    std::string sjis;
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.what; }

class EucToSjisTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(EucToSjisTest, ConvertsInPlace)
{
    std::string text = kHeapHead + GetParam().input;
    text.shrink_to_fit();
    EucToSjis(text);
    EXPECT_EQ(text, kHeapHead + GetParam().sjis) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Euc, EucToSjisTest, ::testing::Values(
    ConversionCase{"kanji", "\xB0\xA1", "\x88\x9F"},
    ConversionCase{"hiragana and ASCII", "a\xA4\xA2z", "a\x82\xA0z"},
    ConversionCase{"odd row, high cell", "\xA1\xE0", "\x81\x80"},
    ConversionCase{"half-width katakana", "\x8E\xB1x", "\xB1x"},
    ConversionCase{"lone trailing lead", "ab\xA4", "ab "},
    ConversionCase{"lead before ASCII", "\xA4z", " z"},
    ConversionCase{"shift 2 cut off", "\x8E", " "},
    ConversionCase{"shift 2 without katakana", "\x8E" "a", " a"},
    ConversionCase{"JIS X 0212 that CP932 holds", "\x8F\xA2\xB7", "\x81\x60"},
    ConversionCase{"JIS X 0212 that CP932 lacks", "\x8F\xB0\xA1" "a", "&#19970;a"},
    ConversionCase{"shift 3 cut off", "\x8F\xB0", "  "},
    ConversionCase{"C1 controls are invalid", "\x80\x90\x9F\xA0\xFF", "     "},
    ConversionCase{"empty", "", ""}));

class Utf8ToAnsiTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8ToAnsiTest, ConvertsEachCharacterAndBlanksInvalidSequences)
{
    HeapBytes input(GetParam().input);
    EXPECT_EQ(Utf8ToAnsi(input.View()), GetParam().sjis) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8ToAnsiTest, ::testing::Values(
    ConversionCase{"ASCII", "abc", "abc"},
    ConversionCase{"hiragana", "\xE3\x81\x82", "\x82\xA0"},
    ConversionCase{"byte-order mark skipped", "\xEF\xBB\xBF\xE3\x81\x82", "\x82\xA0"},
    ConversionCase{"half-width katakana", "\xEF\xBD\xB1", "\xB1"},
    ConversionCase{"two-byte form", "\xC3\x97", "\x81\x7E"},  // multiplication sign
    ConversionCase{"truncated E3 at the end", "a\xE3", "a "},
    ConversionCase{"truncated E3 81 at the end", "a\xE3\x81", "a "},
    ConversionCase{"four-byte emoji", "a\xF0\x9F\x98\x80z", "a&#128512;z"},
    ConversionCase{"truncated emoji", "\xF0\x9F\x98", " "},
    ConversionCase{"lone continuation byte", "a\x80z", "a z"},
    ConversionCase{"overlong slash", "\xC0\xAF", "  "},
    ConversionCase{"encoded surrogate", "\xED\xA0\x80", "   "},
    ConversionCase{"no CP932 form", "a\xC3\xA9z", "a&#233;z"},  // e with acute accent
    ConversionCase{"typed reference", "&#233;", "&#38;#233;"},
    ConversionCase{"empty", "", ""}));

TEST(Utf16ToAnsi, SkipsTheByteOrderMarkAndBlanksLoneSurrogates)
{
    EXPECT_EQ(Utf16ToAnsi(u"\uFEFF\u3042a"), "\x82\xA0" "a");
    EXPECT_EQ(Utf16ToAnsi(u"\uFFFE" "a"), "a");
    EXPECT_EQ(Utf16ToAnsi(u"a\u00E9b"), "a&#233;b");
    EXPECT_EQ(Utf16ToAnsi(u"a\U0001F600b"), "a&#128512;b");  // one character, one reference
    const char16_t loneHigh[] = {u'a', 0xD83D};
    EXPECT_EQ(Utf16ToAnsi(std::u16string_view(loneHigh, 2)), "a ");
    const char16_t loneLow[] = {0xDE00, u'a'};
    EXPECT_EQ(Utf16ToAnsi(std::u16string_view(loneLow, 2)), " a");
    EXPECT_EQ(Utf16ToAnsi(u""), "");
}

TEST(AnsiToUtf8, ConvertsShiftJis)
{
    EXPECT_EQ(AnsiToUtf8("a\x82\xA0"), "a\xE3\x81\x82");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST(AnsiToUtf16, ConvertsShiftJis)
{
    EXPECT_EQ(AnsiToUtf16("a\x82\xA0\x88\x9F"), u"a\u3042\u4E9C");
    EXPECT_EQ(AnsiToUtf16(""), u"");
}

struct LooseUtf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};
void PrintTo(const LooseUtf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8ToUtf16Test : public ::testing::TestWithParam<LooseUtf8Case> {};

TEST_P(Utf8ToUtf16Test, DecodesOneUnitPerSequenceInEitherByteOrder)
{
    HeapBytes input(GetParam().utf8);
    EXPECT_EQ(Utf8ToUtf16(input.View(), true), GetParam().utf16);
    std::u16string swapped;
    for (char16_t unit : GetParam().utf16)
        swapped += static_cast<char16_t>((unit >> 8) | (unit << 8));
    EXPECT_EQ(Utf8ToUtf16(input.View(), false), swapped);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8ToUtf16Test, ::testing::Values(
    LooseUtf8Case{"ASCII", "ab", u"ab"},
    LooseUtf8Case{"two and three bytes", "\xC3\x97\xE3\x81\x82", u"\u00D7\u3042"},
    LooseUtf8Case{"byte-order mark kept", "\xEF\xBB\xBF" "a", u"\uFEFFa"},
    LooseUtf8Case{"two-byte lead cut off", "a\xC3", u"a "},
    LooseUtf8Case{"three-byte lead cut off", "a\xE3\x81", u"a "},
    LooseUtf8Case{"empty", "", u""}));

TEST(Utf16ToUtf8, WritesOneToThreeBytesPerUnit)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\u00D7\u3042"), "a\xC3\x97\xE3\x81\x82");
    EXPECT_EQ(Utf16ToUtf8(u"\u007F\u0080\u07FF\u0800"), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80");
    // Each half of a pair on its own, as Utf8ToUtf16 reads it back.
    std::string pair = Utf16ToUtf8(u"\U0001F600");
    EXPECT_EQ(pair, "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(Utf8ToUtf16(pair, true), u"\U0001F600");
}

struct JisCase {
    std::uint16_t sjis;
    std::uint16_t euc;
    friend void PrintTo(const JisCase& c, std::ostream* os) { *os << "sjis " << std::hex << std::uppercase << c.sjis << std::dec << std::nouppercase; }
};
class SjisEucTest : public ::testing::TestWithParam<JisCase> {};

TEST_P(SjisEucTest, ConvertsBothWays)
{
    EXPECT_EQ(SjisCodeToEuc(GetParam().sjis), GetParam().euc);
    unsigned char c1 = GetParam().euc >> 8, c2 = GetParam().euc & 0xFF;
    EXPECT_EQ(EucPairToSjis(c1, c2), GetParam().sjis >> 8);
    EXPECT_EQ(c1 << 8 | c2, GetParam().sjis);
}

INSTANTIATE_TEST_SUITE_P(Jis0208, SjisEucTest, ::testing::Values(
    JisCase{0x889F, 0xB0A1},  // first kanji, odd row
    JisCase{0x82A0, 0xA4A2},  // hiragana a, even row
    JisCase{0x8140, 0xA1A1},  // first cell of the first row
    JisCase{0x8180, 0xA1E0},  // cell after the 0x7F gap
    JisCase{0x81FC, 0xA2FE},  // last cell of a row pair
    JisCase{0x9FFC, 0xDEFE},  // last lead before the gap
    JisCase{0xE040, 0xDFA1},  // first lead after the gap
    JisCase{0xEAA4, 0xF4A6}));  // last JIS X 0208 character

TEST(SjisToEuc, ConvertsDoubleByteCharactersOnly)
{
    std::string text = "a\x88\x9F\xB1\x82\xA0z\x88";
    SjisToEuc(text);
    // Half-width katakana and a lead byte cut off by the end stay as they are.
    EXPECT_EQ(text, "a\xB0\xA1\xB1\xA4\xA2z\x88");
}

// Text from another program's file: UTF-8 where it says so or the bytes show it, CP932
// byte for byte otherwise; a reference it holds stays one, and whatever the stored
// files cannot hold (control characters, bytes that are no character) becomes a
// reference to what FromCp932 shows. Half-width kana in CP932 are often well-formed
// UTF-8 as well, and stay CP932 unless the text shows otherwise.
struct OutsideTextCase {
    std::string bytes;
    std::string cp932;
    const char16_t* shown;
    friend void PrintTo(const OutsideTextCase& c, std::ostream* os) { case_name::PrintText(c.bytes, os); }
};
class OutsideText : public ::testing::TestWithParam<OutsideTextCase> {};

TEST_P(OutsideText, ComesInAsCp932ThatShowsTheSameText)
{
    const std::string cp932 = OutsideTextToCp932(GetParam().bytes);
    EXPECT_EQ(cp932, GetParam().cp932);
    EXPECT_EQ(FromCp932(cp932), QString::fromUtf16(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Texts, OutsideText, ::testing::Values(
    OutsideTextCase{"plain & &#233;", "plain & &#233;", u"plain & \u00E9"},
    OutsideTextCase{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E voil\xC3\xA0", "\x93\xFA\x96\x7B\x8C\xEA voil&#224;",
                    u"\u65E5\u672C\u8A9E voil\u00E0"},
    OutsideTextCase{"\xEF\xBB\xBF" "a,b", "a,b", u"a,b"},                       // the byte-order mark says UTF-8
    OutsideTextCase{"\xEF\xBB\xBF" "a\xFF", "a&#65533;", u"a\uFFFD"},            // and is believed
    OutsideTextCase{"\xF0\x9F\x98\x80 \xE2\x80\x8B", "&#128512; &#8203;", u"\U0001F600 \u200B"},
    OutsideTextCase{std::string("a\0b\x1B\t\r\n\x7F", 8), "a&#65533;b&#27;\t\r\n&#127;", u"a\uFFFDb\u001B\t\r\n\u007F"},
    OutsideTextCase{"\x93\xFA\x96\x7B \xB1", "\x93\xFA\x96\x7B \xB1", u"\u65E5\u672C \uFF71"},  // CP932
    OutsideTextCase{"\xED\x40 \xFA\x5C", "\xED\x40 \xFA\x5C", u"\u7E8A \u7E8A"},  // both codes of one kanji kept
    OutsideTextCase{"\x82\xA0\x01\x80\xA0\xFD\x83", "\x82\xA0&#1;&#65533;&#65533;&#65533;&#65533;",
                    u"\u3042\u0001\uFFFD\uFFFD\uFFFD\uFFFD"},
    // A CSV line of half-width kana fields, and a JPEG comment the program wrote: UTF-8
    // would read them as "ʲø" and "н".
    OutsideTextCase{"a.jpg,\xCA\xB2\xC3\xB8,\xD0\xBD\r\n", "a.jpg,\xCA\xB2\xC3\xB8,\xD0\xBD\r\n",
                    u"a.jpg,\uFF8A\uFF72\uFF83\uFF78,\uFF90\uFF7D\r\n"},
    OutsideTextCase{"\xD0\xBD k", "\xD0\xBD k", u"\uFF90\uFF7D k"},
    // Accented letters in words of plain ones, which CP932 would read as kana too.
    OutsideTextCase{"caf\xC3\xA9 na\xC3\xAFve", "caf&#233; na&#239;ve", u"caf\u00E9 na\u00EFve"},
    OutsideTextCase{"Gr\xC3\xB6\xC3\x9F" "e", "Gr&#246;&#223;e", u"Gr\u00F6\u00DFe"},
    OutsideTextCase{"\xEF\xBB\xBF\xD0\xBD k", "\x84\x7E k", u"\u043D k"},  // the mark outweighs the kana
    // A three-byte sequence settles nothing: "ʲø" is no likelier beside a kanji.
    OutsideTextCase{"\xCA\xB2\xC3\xB8 \xE6\x97\xA5", "\xCA\xB2\xC3\xB8 \xE6\x97\xA5", u"\uFF8A\uFF72\uFF83\uFF78 \u8B4C\uFF65"},
    OutsideTextCase{"\xCA\xB2\xC3\xB8 \x93\xFA", "\xCA\xB2\xC3\xB8 \x93\xFA", u"\uFF8A\uFF72\uFF83\uFF78 \u65E5"},  // a kanji UTF-8 lacks
    OutsideTextCase{"\xD0\xBC\xD0\xB8\xD1\x80", "\x84\x7D\x84\x79\x84\x82", u"\u043C\u0438\u0440"},  // pairs CP932 lacks
    // The lone letter of another alphabet outweighs the accent.
    OutsideTextCase{"caf\xC3\xA9 \xD0\xBD", "caf\xC3\xA9 \xD0\xBD", u"caf\uFF83\uFF69 \uFF90\uFF7D"}));

// Texts as people write them, each brought in once in UTF-8 and once in CP932 (a letter
// CP932 lacks as the reference a CP932 writer leaves): both read as the letters
// written. Many are well-formed in both code pages, and only how plausible each
// reading is as text tells which one the writer meant.
// Letters as someone wrote them, named by their UTF-8 per-cent encoded.
struct Letters {
    const char16_t* letters;
    friend void PrintTo(const Letters& c, std::ostream* os) { *os << QString::fromUtf16(c.letters).toUtf8().toPercentEncoding().toStdString(); }
};
class WrittenText : public ::testing::TestWithParam<Letters> {};

TEST_P(WrittenText, ReadsAsWrittenInUtf8AndInCp932)
{
    const QString text = QString::fromUtf16(GetParam().letters);
    const QByteArray utf8 = text.toUtf8();
    const HeapBytes utf8Bytes(std::string_view(utf8.constData(), size_t(utf8.size())));
    EXPECT_EQ(FromCp932(OutsideTextToCp932(utf8Bytes.View())), text) << "UTF-8";
    const HeapBytes cp932Bytes(ToCp932(text));
    EXPECT_EQ(FromCp932(OutsideTextToCp932(cp932Bytes.View())), text) << "CP932";
}

INSTANTIATE_TEST_SUITE_P(Texts, WrittenText, ::testing::Values(
    Letters{u"25\u00B0C"}, Letters{u"caf\u00E9 (\u00A33)"}, Letters{u"10 \u00B5m"},
    Letters{u"\u00B15"}, Letters{u"\u00A92024 M\u00FCller"}, Letters{u"x\u00B2"},
    Letters{u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"}, Letters{u"\u041A\u0438\u0457\u0432"},
    Letters{u"\u05E2\u05D1\u05E8\u05D9\u05EA"}, Letters{u"\u00E9"},
    Letters{u"Z\u00FCrich 19\u00B0C\r\nZ\u00FCrich 21\u00B0C\r\nZ\u00FCrich 18\u00B0C\r\n"
            u"Z\u00FCrich 17\u00B0C\r\nZ\u00FCrich 20\u00B0C\r\nZ\u00FCrich 22\u00B0C\r\n"},
    Letters{u"\u00BD \u00BFQu\u00E9? \u00A1S\u00ED! \u00A73"}, Letters{u"\u00ABMa\u00F1ana\u00BB"},
    Letters{u"na\u00EFve Gr\u00F6\u00DFe"}, Letters{u"\u041C\u043E\u0441\u043A\u0432\u0430 \u0438 \u041A\u0438\u0457\u0432"},
    // Half-width kana in CP932, which UTF-8 would read as "ʲø", "н" and "н k".
    Letters{u"\uFF8A\uFF72\uFF83\uFF78"}, Letters{u"\uFF90\uFF7D"}, Letters{u"\uFF90\uFF7D k"},
    Letters{u"\u8868\u793A\uFF83\uFF7D\uFF84"}, Letters{u"Windows\u7528\uFF82\uFF70\uFF99"},
    Letters{u"a.jpg,\uFF8A\uFF72\uFF83\uFF78,\uFF90\uFF7D\r\n"}, Letters{u"\uFF8A\uFF9E\uFF72\uFF78"},
    Letters{u"\uFF7B\uFF70\uFF8A\uFF9E 2"}, Letters{u"\u65E5\u672C\u8A9E \uFF83\uFF7D\uFF84"}));

// Texts whose bytes both code pages read, each in the code page it was written in and
// named by its letters: CP932 kanji make well-formed three-byte UTF-8 as often as UTF-8
// kanji make CP932 pairs, and half-width kana two-byte UTF-8; only how plausible each
// reading is tells which one the writer meant. Each reads so as a text and as a name.
enum class CodePage { kCp932, kUtf8 };
struct AmbiguousCase {
    const char16_t* letters;
    CodePage written;
    friend void PrintTo(const AmbiguousCase& c, std::ostream* os)
    {
        *os << (c.written == CodePage::kCp932 ? "CP932 " : "UTF-8 ");
        PrintTo(Letters{c.letters}, os);
    }
};
class AmbiguousText : public ::testing::TestWithParam<AmbiguousCase> {};

TEST_P(AmbiguousText, ReadsInTheCodePageItWasWrittenIn)
{
    const QString text = QString::fromUtf16(GetParam().letters);
    const QByteArray utf8 = text.toUtf8();
    const std::string bytes =
        GetParam().written == CodePage::kCp932 ? ToCp932(text) : std::string(utf8.constData(), size_t(utf8.size()));
    std::string other;
    ASSERT_TRUE(GetParam().written == CodePage::kCp932 ? IsUtf8(bytes) : ConvertEncoding(bytes, "CP932", "UTF-8", &other))
        << "the other code page reads these bytes too";
    const HeapBytes input(bytes);
    EXPECT_EQ(FromCp932(OutsideTextToCp932(input.View())), text) << "text";
    EXPECT_EQ(OutsideFileName(bytes + ".url"), text + QStringLiteral(".url")) << "name";
}

constexpr CodePage kCp932 = CodePage::kCp932;
constexpr CodePage kUtf8 = CodePage::kUtf8;
INSTANTIATE_TEST_SUITE_P(Texts, AmbiguousText, ::testing::Values(
    // Level-2 kanji before kana or level-1 kanji, which UTF-8 reads as rare ideographs
    // ("苺大福" as "䕑啟"), letters of seldom used blocks or odd changes of case.
    AmbiguousCase{u"苺大福", kCp932}, AmbiguousCase{u"苺大福 sweets", kCp932}, AmbiguousCase{u"鮨店", kCp932},
    AmbiguousCase{u"鮨写真", kCp932}, AmbiguousCase{u"隕石写真", kCp932}, AmbiguousCase{u"菫色", kCp932},
    AmbiguousCase{u"繪本", kCp932}, AmbiguousCase{u"凜子", kCp932}, AmbiguousCase{u"鼈甲", kCp932},
    AmbiguousCase{u"苺ｶﾌｪ", kCp932}, AmbiguousCase{u"ﾌｫﾄ一覧", kCp932}, AmbiguousCase{u"ﾒｰﾙ一覧", kCp932},
    AmbiguousCase{u"ﾏｲﾎｰ", kCp932}, AmbiguousCase{u"DVDﾄｷ", kCp932}, AmbiguousCase{u"ﾃｽﾄ鶏", kCp932},
    AmbiguousCase{u"苺写真", kCp932}, AmbiguousCase{u"苺一覧", kCp932}, AmbiguousCase{u"苺色", kCp932},
    AmbiguousCase{u"苺模様", kCp932}, AmbiguousCase{u"苺画像", kCp932}, AmbiguousCase{u"苺の写真", kCp932},
    AmbiguousCase{u"苺の色", kCp932}, AmbiguousCase{u"苺姫", kCp932}, AmbiguousCase{u"苺駅", kCp932},
    AmbiguousCase{u"苺ｼﾞｬﾑ写真", kCp932}, AmbiguousCase{u"鮨一覧", kCp932}, AmbiguousCase{u"鮨画像", kCp932},
    AmbiguousCase{u"鮨の写真", kCp932}, AmbiguousCase{u"隕石一覧", kCp932},
    AmbiguousCase{u"隕石画像", kCp932}, AmbiguousCase{u"隕石の写真", kCp932}, AmbiguousCase{u"隕石模様", kCp932},
    AmbiguousCase{u"菫の色", kCp932}, AmbiguousCase{u"菫子", kCp932}, AmbiguousCase{u"凜の写真", kCp932},
    AmbiguousCase{u"筍写真", kCp932}, AmbiguousCase{u"筍の色", kCp932}, AmbiguousCase{u"螢写真", kCp932},
    AmbiguousCase{u"龜写真", kCp932}, AmbiguousCase{u"笙写真", kCp932},
    AmbiguousCase{u"苺大福 2024", kCp932}, AmbiguousCase{u"ﾏｲ苺大福", kCp932},
    // Half-width kana pairs, which UTF-8 reads as Greek symbols, Latin letters that
    // change case or a lone letter beside a mark.
    AmbiguousCase{u"ﾏｲﾎｰﾑ写真", kCp932}, AmbiguousCase{u"ﾏｲﾎｰﾑ一覧", kCp932}, AmbiguousCase{u"ﾎｰﾑ写真", kCp932},
    AmbiguousCase{u"ﾎｰﾑ一覧", kCp932}, AmbiguousCase{u"ﾎｰﾑ画像", kCp932}, AmbiguousCase{u"ﾒｰﾙ写真", kCp932},
    AmbiguousCase{u"ﾒｰﾙ画像", kCp932}, AmbiguousCase{u"ﾃｽﾄ写真", kCp932}, AmbiguousCase{u"ﾃｽﾄ画像", kCp932},
    AmbiguousCase{u"ﾌｫﾄ画像", kCp932}, AmbiguousCase{u"ﾏｲﾌｫﾄ一覧", kCp932}, AmbiguousCase{u"ﾏｲﾄｷ", kCp932},
    AmbiguousCase{u"ﾄｷ", kCp932}, AmbiguousCase{u"ﾎｰ", kCp932},
    // UTF-8 that CP932 reads as rare kanji and lone half-width kana ("日本" as "譌･譛ｬ").
    AmbiguousCase{u"写真", kUtf8}, AmbiguousCase{u"日本", kUtf8}, AmbiguousCase{u"入力用", kUtf8},
    AmbiguousCase{u"実行前", kUtf8}, AmbiguousCase{u"秋田", kUtf8}, AmbiguousCase{u"監視用", kUtf8},
    AmbiguousCase{u"辞書", kUtf8}, AmbiguousCase{u"sはsql", kUtf8}, AmbiguousCase{u"COPYのFORCE", kUtf8},
    AmbiguousCase{u"菜单", kUtf8}, AmbiguousCase{u"版权", kUtf8}, AmbiguousCase{u"下载", kUtf8},
    AmbiguousCase{u"选择", kUtf8}, AmbiguousCase{u"捕获", kUtf8}, AmbiguousCase{u"키", kUtf8},
    AmbiguousCase{u"NULL허용", kUtf8}, AmbiguousCase{u"मुंदा", kUtf8}, AmbiguousCase{u"ป้อนชื่อแฟ้ม", kUtf8},
    AmbiguousCase{u"İç Hata", kUtf8}, AmbiguousCase{u"Žádný", kUtf8}, AmbiguousCase{u"küçük", kUtf8},
    AmbiguousCase{u"đã", kUtf8}));

// A URL keeps opening the page it names: UTF-8 goes percent-encoded, as the browser
// sends it, CP932 keeps its characters, and a byte that is no character of either is
// percent-encoded as it stands.
struct OutsideUrlCase {
    std::string bytes;
    std::string stored;
    friend void PrintTo(const OutsideUrlCase& c, std::ostream* os) { case_name::PrintText(c.bytes, os); }
};
class OutsideUrl : public ::testing::TestWithParam<OutsideUrlCase> {};

TEST_P(OutsideUrl, ComesInAsTheAddressOfTheSamePage)
{
    const std::string stored = OutsideUrlToCp932(GetParam().bytes);
    EXPECT_EQ(stored, GetParam().stored);
    if (OutsideTextIsUtf8(GetParam().bytes)) {
        EXPECT_EQ(QUrl(FromCp932(stored)).toEncoded(), QUrl(QString::fromStdString(GetParam().bytes)).toEncoded());
    }
}

INSTANTIATE_TEST_SUITE_P(Urls, OutsideUrl, ::testing::Values(
    OutsideUrlCase{"http://h/p3.html?q=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E&x=voil\xC3\xA0",
                   "http://h/p3.html?q=%E6%97%A5%E6%9C%AC%E8%AA%9E&x=voil%C3%A0"},
    OutsideUrlCase{"http://h/a b?q=%E6&r=~", "http://h/a b?q=%E6&r=~"},
    OutsideUrlCase{"http://h/a\x01\tb\x7F", "http://h/a%01\tb%7F"},
    OutsideUrlCase{"http://h/\x93\xFA\x96\x7B\xB1", "http://h/\x93\xFA\x96\x7B\xB1"},
    OutsideUrlCase{"http://h/\x93\xFA\x80\xA0\xFF\x83", "http://h/\x93\xFA%80%A0%FF%83"},
    OutsideUrlCase{"http://h/\xCA\xB2\xC3\xB8?q=\xD0\xBD", "http://h/\xCA\xB2\xC3\xB8?q=\xD0\xBD"},  // kana
    OutsideUrlCase{"http://h/w?t=25\xC2\xB0" "C", "http://h/w?t=25%C2%B0C"}));

// A file name another system wrote comes in as letters whatever its code page.
struct OutsideNameCase {
    std::string bytes;
    const char16_t* name;
    friend void PrintTo(const OutsideNameCase& c, std::ostream* os) { case_name::PrintText(c.bytes, os); }
};
class OutsideName : public ::testing::TestWithParam<OutsideNameCase> {};

TEST_P(OutsideName, ReadsAsTheLikeliestOfUtf8Cp932AndLatin1)
{
    EXPECT_EQ(OutsideFileName(GetParam().bytes), QString(reinterpret_cast<const QChar*>(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Names, OutsideName, ::testing::Values(
    OutsideNameCase{"plain.url", u"plain.url"},
    OutsideNameCase{"caf\xC3\xA9.url", u"caf\u00E9.url"},
    OutsideNameCase{"\xCA\xB2.url", u"\uFF8A\uFF72.url"},  // UTF-8 would read "ʲ", a letter no name is made of
    OutsideNameCase{"\x93\xFA\x96\x7B\x8C\xEA.url", u"\u65E5\u672C\u8A9E.url"},
    OutsideNameCase{"\x83\x5C\x83\x74\x83\x67", u"\u30BD\u30D5\u30C8"},  // a trail byte 0x5C
    OutsideNameCase{"caf\xE9.url", u"caf\u00E9.url"},
    OutsideNameCase{"na\xEFve", u"na\u00EFve"},  // 0xEF 0x76 is a pair CP932 has no character for
    OutsideNameCase{"\x80\xA0\xFF", u"\u0080\u00A0\u00FF"},
    OutsideNameCase{"\xEF\xBB\xBF", u"\uFEFF"}));  // U+FEFF is a letter of a name, no byte-order mark

// Names as people give them, each written in UTF-8, in CP932 where CP932 holds its
// letters and in Latin-1 where Latin-1 does: every way reads as the name given, though
// CP932 reads most Latin-1 names and UTF-8 most half-width kana as something.
class WrittenName : public ::testing::TestWithParam<Letters> {};

TEST_P(WrittenName, ReadsAsGivenInEachCodePageThatHoldsIt)
{
    const QString name = QString::fromUtf16(GetParam().letters);
    const QByteArray utf8 = name.toUtf8();
    EXPECT_EQ(OutsideFileName(std::string_view(utf8.constData(), size_t(utf8.size()))), name) << "UTF-8";
    const std::string cp932 = ToCp932(name);
    if (FromCp932(cp932) == name && cp932.find("&#") == std::string::npos) {
        EXPECT_EQ(OutsideFileName(cp932), name) << "CP932";
    }
    const QByteArray latin1 = name.toLatin1();
    if (QString::fromLatin1(latin1) == name) {
        EXPECT_EQ(OutsideFileName(std::string_view(latin1.constData(), size_t(latin1.size()))), name) << "Latin-1";
    }
}

INSTANTIATE_TEST_SUITE_P(Names, WrittenName, ::testing::Values(
    Letters{u"Fran\u00E7ais.url"}, Letters{u"Cr\u00E8me br\u00FBl\u00E9e.url"},
    Letters{u"M\u00E9nage.url"}, Letters{u"Gen\u00E8ve.url"}, Letters{u"P\u00E2tisserie.url"},
    Letters{u"\u00C9lys\u00E9e.url"}, Letters{u"\u00DCber uns.url"}, Letters{u"Bj\u00F6rk.url"},
    Letters{u"Ma\u00F1ana.url"}, Letters{u"Se\u00F1or.url"}, Letters{u"Caf\u00E9.url"},
    Letters{u"Na\u00EFve.url"}, Letters{u"Z\u00FCrich"}, Letters{u"S\u00E3o Paulo.url"},
    Letters{u"\u00C5ngstr\u00F6m.url"}, Letters{u"Sm\u00F6rg\u00E5sbord.url"},
    Letters{u"\u00DCn\u00EFc\u00F6d\u00E9"}, Letters{u"\u00E0 la carte.url"},
    Letters{u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1.url"}, Letters{u"\u041A\u0438\u0457\u0432.url"},
    Letters{u"\uFF8A\uFF72\uFF83\uFF78.url"}, Letters{u"\uFF90\uFF7D.url"},
    Letters{u"\uFF83\uFF7D\uFF84.url"}, Letters{u"\uFF71\uFF72\uFF73"},
    Letters{u"\u8868\u793A\uFF83\uFF7D\uFF84.url"}, Letters{u"Windows\u7528\uFF82\uFF70\uFF99.url"},
    Letters{u"\u65E5\u672C\u8A9E.url"}, Letters{u"\u30C7\u30FC\u30BF.url"}, Letters{u"\u00E0_la_carte.url"},
    // Short CP932 names that Latin-1 reads too, as a lone accented letter beside a sign
    // ("é½"), a word that changes case ("åKåN") or pairs of an accent and a letter ("épék").
    Letters{u"鮨.url"}, Letters{u"珈琲.url"}, Letters{u"薔薇.url"}, Letters{u"凜.url"}, Letters{u"菫.url"},
    Letters{u"苺.url"}, Letters{u"鶯.url"}, Letters{u"鰤.url"}, Letters{u"筍.url"}, Letters{u"鴉.url"},
    Letters{u"螢.url"}, Letters{u"鶫.url"}, Letters{u"餡.url"}, Letters{u"饂飩.url"}, Letters{u"駱駝.url"},
    Letters{u"躑躅.url"}, Letters{u"檸檬.url"}, Letters{u"葡萄.url"}, Letters{u"蕎麦.url"}, Letters{u"麒麟.url"},
    Letters{u"牡蠣.url"}, Letters{u"鼈甲.url"}, Letters{u"苺大福.url"}, Letters{u"紫陽花.url"},
    Letters{u"珈琲店.url"}, Letters{u"鰻重.url"}, Letters{u"ﾌｫﾄ一覧"}));

// Every one-kanji name in CP932 reads as CP932, though Latin-1 reads each whose first
// byte is a letter too ("鮨.url" as "é½.url"): a word of an accent and a letter is no
// likelier a name than a kanji. The one exception is a kanji whose second byte is "_",
// which Latin-1 reads as an accented letter standing free ("à_la_carte.url").
TEST(OutsideName, ReadsEveryOneKanjiNameAsCp932)
{
    int names = 0;
    for (int lead = 0x88; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string kanji{static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8;
            if (trail == '_' || !IsSjisLeadByte(static_cast<unsigned char>(lead))
                || !ConvertEncoding(kanji, "CP932", "UTF-8", &utf8) || utf8.size() != 3 || (lead >= 0xF0 && lead <= 0xF9))
                continue;
            ++names;
            EXPECT_EQ(OutsideFileName(kanji + ".url"), FromCp932(kanji) + QStringLiteral(".url")) << utf8;
        }
    }
    EXPECT_GT(names, 6000);  // both levels of JIS and the vendors' rows
}

struct Utf8CutCase {
    std::string text;
    size_t limit;
    size_t cut;
    friend void PrintTo(const Utf8CutCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
class Utf8Cut : public ::testing::TestWithParam<Utf8CutCase> {};

TEST_P(Utf8Cut, EndsBetweenCharactersOrSaysTheTextIsNoUtf8)
{
    EXPECT_EQ(Utf8CutLength(GetParam().text, GetParam().limit), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Cut, ::testing::Values(
    Utf8CutCase{"abc", 2, 2},
    Utf8CutCase{"abc", 5, 3},
    Utf8CutCase{"a\xE6\x97\xA5", 3, 1},
    Utf8CutCase{"a\xE6\x97\xA5", 4, 4},
    Utf8CutCase{"a\xE6\x97", 2, 1},                     // the character the limit cuts off is not looked into
    Utf8CutCase{"a\x93\xFA", 3, std::string::npos},
    Utf8CutCase{"ab\x93", 2, 2}));                      // nor anything after the limit

}  // namespace
