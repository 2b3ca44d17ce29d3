/*
 * Covers splitting text at a delimiter and the CSV functions that join, split, trim and check
 * lines. Several inputs hold Shift_JIS text, whose second byte can equal an ASCII character such
 * as the backslash, so the functions have to step over whole characters. Joining and splitting are
 * also tested as a pair, since what one quotes the other must restore.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/case_name.h"

namespace {

using Fields = std::vector<std::string>;

struct SplitCase {
    std::string text;
    std::string delimiter;
    Fields fields;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { case_name::PrintText(c.text, os); *os << " by "; case_name::PrintText(c.delimiter, os); }
};
class SplitStringTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, KeepsEveryFieldBetweenDelimiters)
{
    EXPECT_EQ(SplitString(GetParam().text, GetParam().delimiter), GetParam().fields);
}

// Empty text gives no fields at all, not one empty field, while a delimiter at either end does add
// an empty field there.
INSTANTIATE_TEST_SUITE_P(Text, SplitStringTest, ::testing::Values(
    SplitCase{"", " ", {}},
    SplitCase{"a", " ", {"a"}},
    SplitCase{"a b", " ", {"a", "b"}},
    SplitCase{" a", " ", {"", "a"}},
    SplitCase{"a,,b,", ",", {"a", "", "b", ""}},
    SplitCase{"D:\\\x95\x5c\\x", "\\", {"D:", "\x95\x5c", "x"}}));  // 0x5C trail is no delimiter

// A comma, a quote, a carriage return or a line feed calls for quotes, and inner quotes are
// doubled. An empty field is written as nothing.
TEST(JoinCsvLine, QuotesFieldsThatNeedIt)
{
    EXPECT_EQ(JoinCsvLine({"a", "b,c", "x\"y"}), "a,\"b,c\",\"x\"\"y\"");
    EXPECT_EQ(JoinCsvLine({"a\r\nb", "c\nd", ""}), "\"a\r\nb\",\"c\nd\",");
    EXPECT_EQ(JoinCsvLine({"\x83\x72", "plain"}), "\x83\x72,plain");
    EXPECT_EQ(JoinCsvLine({}), "");
}

struct CsvLineCase {
    std::string line;
    Fields fields;
    friend void PrintTo(const CsvLineCase& c, std::ostream* os) { case_name::PrintText(c.line, os); }
};
class SplitCsvLineTest : public ::testing::TestWithParam<CsvLineCase> {};

TEST_P(SplitCsvLineTest, ReadsStandardCsv)
{
    EXPECT_EQ(SplitCsvLine(GetParam().line), GetParam().fields);
}

// In the fifth row the four quotes are an opening one, a doubled one that stands for a single
// quote, and a closing one.
INSTANTIATE_TEST_SUITE_P(Lines, SplitCsvLineTest, ::testing::Values(
    CsvLineCase{"", {}},
    CsvLineCase{"a,b,c", {"a", "b", "c"}},
    CsvLineCase{"\"x\"\"y\",z", {"x\"y", "z"}},
    CsvLineCase{"a,\"b,c\",\"x\"\"y\"", {"a", "b,c", "x\"y"}},
    CsvLineCase{"\"\"\"\",\"\"", {"\"", ""}},
    CsvLineCase{",", {"", ""}},
    CsvLineCase{"ab\"c,d", {"ab\"c", "d"}},      // a stray quote inside a plain field stays
    CsvLineCase{"\"open,end", {"open,end"}},     // an unclosed quote runs to the end
    CsvLineCase{"\"a\nb\",c", {"a\nb", "c"}}));

// A field that is a single quote is written as four quotes and must come back as one.
TEST(CsvRoundTrip, KeepsEveryFieldAndEveryQuote)
{
    const std::vector<Fields> lists = {
        {"a", "b,c", "x\"y", "", "z"},
        {"\"\"", "\"", ",\",", "\x83\x72\x83\x41"},
        {"", "", ""},
        {"line\r\nbreak", "tail"},
    };
    for (const Fields& fields : lists)
        EXPECT_EQ(SplitCsvLine(JoinCsvLine(fields)), fields) << JoinCsvLine(fields);
}

TEST(TrimCsvFields, DropsEmptyFieldsAndTrimsTheOthers)
{
    struct Case { std::string text, trimmed; } cases[] = {
        {"a, b,,c ", "a,b,c"},
        {",,a,,", "a"},
        {"", ""},
        {",,", ""},
        {"a, ,b", "a,,b"},                   // blanks only are not empty until trimmed
        {" \x83\x72 \x83\x41 ,x", "\x83\x72 \x83\x41,x"},
    };
    for (auto& c : cases) {
        // TrimCsvFields changes its argument in place, so a copy keeps the original for the
        // failure message.
        std::string text = c.text;
        TrimCsvFields(text);
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
}

// The doubled quote in the fourth check is a literal quote, so that field is still open. The third
// check is the second one continued past its line break, which closes it.
TEST(CsvRecordOpen, TellsWhenALineEndsInsideQuotes)
{
    EXPECT_FALSE(CsvRecordOpen("a,\"b,c\",d"));
    EXPECT_TRUE(CsvRecordOpen("a,\"line"));
    EXPECT_FALSE(CsvRecordOpen("a,\"line\nbreak\""));
    EXPECT_TRUE(CsvRecordOpen("\"x\"\""));
    EXPECT_FALSE(CsvRecordOpen("ab\"c"));
}

}  // namespace
