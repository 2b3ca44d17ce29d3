/*
 * Tests ExportList, a list of lines kept in memory and exchanged through a file in the program
 * folder that starts with a magic line. Load and Save move the whole list, while HandOver adds
 * lines to the file and TakeAll reads them and removes it, so separate writers can queue lines for
 * one reader. HandOverLines prepares command line arguments for that file by making each one fit
 * on a single line.
 */
#include "common/export_list.h"

#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

class ExportListTest : public ::testing::Test {
protected:
    // Both members exist before this body runs, so ProgramDir() already names the temporary folder
    // that WriteFile and ReadFile use.
    ExportListTest() { list.SetFile(ProgramDir(), "lorix"); }

    void WriteFile(const std::string& bytes)
    {
        QFile file(dir.File(QStringLiteral("lorix_exp_lorix.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string ReadFile()
    {
        QFile file(dir.File(QStringLiteral("lorix_exp_lorix.dat")));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string line;
        // GetAt returns false one past the last line, which ends the loop.
        for (int i = 0; list.GetAt(i, &line); ++i)
            lines.push_back(line);
        return lines;
    }

    TempProgramDir dir;
    ExportList list;
};

struct LoadCase {
    // Also used as the test name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string file;
    bool loads;
    std::vector<std::string> lines;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class ExportListLoadTest : public ExportListTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ExportListLoadTest, ReadsTheFile)
{
    // The line held beforehand shows both outcomes: a successful load replaces it, a refused one
    // leaves the list as it was.
    list.Add("held before");
    WriteFile(GetParam().file);
    EXPECT_EQ(list.Load(), GetParam().loads);
    std::vector<std::string> expected = GetParam().loads ? GetParam().lines : std::vector<std::string>{"held before"};
    EXPECT_EQ(Lines(), expected);
}

const std::string kLongLine(9000, 'u');

// The magic must match exactly and be followed by a line end, so the bare magic and the one with a
// trailing blank are refused. A carriage return inside a line cuts it: "before\rafter" loads as
// "before".
INSTANTIATE_TEST_SUITE_P(Files, ExportListLoadTest, ::testing::Values(
    LoadCase{"CrLfMagic", "LORIXEXPORT_001\r\na\r\nb\r\n", true, {"a", "b"}},
    LoadCase{"LfMagicAndLastLineWithoutEnd", "LORIXEXPORT_001\nx y\nlast", true, {"x y", "last"}},
    LoadCase{"BareMagic", "LORIXEXPORT_001", false, {}},
    LoadCase{"WrongMagic", "LORIXEXPORT_002\r\na\r\n", false, {}},
    LoadCase{"MagicWithTail", "LORIXEXPORT_001 \r\na\r\n", false, {}},
    LoadCase{"EmptyLinesSkipped", "LORIXEXPORT_001\r\n\r\na\r\n\r\n\nb\r\n", true, {"a", "b"}},
    LoadCase{"CarriageReturnInsideLine", "LORIXEXPORT_001\r\nbefore\rafter\r\n", true, {"before"}},
    LoadCase{"LongLineStaysWhole", "LORIXEXPORT_001\r\n" + kLongLine + "\r\n", true, {kLongLine}},
    LoadCase{"ShiftJisKept", "LORIXEXPORT_001\r\nC:\\\x95\x5c\\a.url\r\n", true, {"C:\\\x95\x5c\\a.url"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportListTest, MissingFileLoadsNothing)
{
    list.Add("kept");
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
}

// An empty list still writes the magic line.
TEST_F(ExportListTest, SaveWritesMagicAndCrLfLines)
{
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFile(), "LORIXEXPORT_001\r\n");
    list.Add("a b");
    list.Add("c");
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFile(), "LORIXEXPORT_001\r\na b\r\nc\r\n");
}

// With one line held, index 1 is the first one past the end. A refused index must not touch the
// output string.
TEST_F(ExportListTest, GetAtRefusesIndexesOutside)
{
    list.Add("only");
    std::string line = "unchanged";
    EXPECT_FALSE(list.GetAt(-1, &line));
    EXPECT_FALSE(list.GetAt(1, &line));
    EXPECT_EQ(line, "unchanged");
}

// The three ExportList objects share nothing but the file, so the lines can reach the reader
// through it alone. The second HandOver has to append, and TakeAll removes the file, which is why
// a repeated call finds nothing.
TEST_F(ExportListTest, TwoWritersInARowKeepBothLinesInOrder)
{
    ExportList first;
    first.SetFile(ProgramDir(), "lorix");
    ASSERT_TRUE(first.HandOver({"first start"}));
    ExportList second;
    second.SetFile(ProgramDir(), "lorix");
    ASSERT_TRUE(second.HandOver({"second start", "and its second address"}));

    ASSERT_TRUE(list.TakeAll());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"first start", "second start", "and its second address"}));
    EXPECT_FALSE(list.Exists());
    EXPECT_FALSE(list.TakeAll());
}

// Without the magic the old content is not kept, and the new file starts with the magic line.
TEST_F(ExportListTest, WriterReplacesAFileThatIsNotAHandOffFile)
{
    WriteFile("garbage\r\n");
    ASSERT_TRUE(list.HandOver({"line"}));
    EXPECT_EQ(ReadFile(), "LORIXEXPORT_001\r\nline\r\n");
}

struct LinesCase {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
    friend void PrintTo(const LinesCase& c, std::ostream* os) { case_name::PrintList(c.arguments, os); }
};

class HandOverLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(HandOverLinesTest, GivesEachArgumentALineOfItsOwn)
{
    EXPECT_EQ(HandOverLines(GetParam().arguments), GetParam().lines);
}

// A line feed inside an argument becomes a blank, since it would otherwise split one entry into
// two. Blank arguments are dropped, just as Load skips empty lines.
INSTANTIATE_TEST_SUITE_P(CommandLines, HandOverLinesTest, ::testing::Values(
    LinesCase{{"http://a/1", "http://a/2"}, {"http://a/1", "http://a/2"}},
    LinesCase{{"my page.url", "x"}, {"my page.url", "x"}},
    LinesCase{{"\"quoted\""}, {"quoted"}},
    LinesCase{{"  padded  "}, {"padded"}},
    LinesCase{{"a\nb"}, {"a b"}},
    LinesCase{{}, {}},
    LinesCase{{"", "  ", "z"}, {"z"}}));

}  // namespace
