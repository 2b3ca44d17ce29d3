#include "platform/codepage_text.h"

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

}  // namespace
