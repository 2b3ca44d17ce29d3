/*
 * Checks the texts the program shows: the string table, the weekday names taken from it, and the
 * lines of the about box. The string table is state shared by the whole process, filled by
 * installing the resources, then loading the strings, then setting the weekday names. The about
 * texts are compared whole or by their beginning.
 */
#include "app/about_dlg.h"
#include "app/ui_strings.h"

#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

TEST(UiStrings, EmptyUntilLoadedThenFromTheCurrentResources)
{
    // Has to come before the load: once the strings are loaded in this process, this id has a
    // text.
    EXPECT_EQ(UiString(62065), "");
    InstallBuiltInResources();
    LoadUiStrings();
    InitWeekdayNames();

    EXPECT_EQ(UiString(62000), ToCp932(QString::fromUtf8("日")));
    EXPECT_EQ(UiString(62067), " \x81\xa1");
    EXPECT_EQ(UiString(62074), "");  // an id without a text
    EXPECT_EQ(UiString(62250), "");  // an id without a global
    EXPECT_EQ(UiString(61999), "");
    EXPECT_EQ(UiString(62300), "");
    // The program's own messages, read by the same call.
    EXPECT_EQ(UiString(63340), CurrentResources().String(63340));
    // Two empty strings would also pass the comparison above.
    EXPECT_NE(UiString(63340), "");
    EXPECT_EQ(UiString(64000), "");
    // Index 0 is a blank, so the days run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(WeekdayNames[0], " ");
    EXPECT_EQ(WeekdayNames[1], UiString(62000));
    EXPECT_EQ(WeekdayNames[7], ToCp932(QString::fromUtf8("土")));
}

struct KernelCase {
    const char* kernel;
    const char* line;
    friend void PrintTo(const KernelCase& c, std::ostream* os) { case_name::PrintText(c.kernel, os); }
};

class SystemLineTest : public ::testing::TestWithParam<KernelCase> {};

TEST_P(SystemLineTest, ReadsMajorMinorAndBuild)
{
    EXPECT_EQ(SystemVersionLine(GetParam().kernel), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Kernels, SystemLineTest, ::testing::Values(
    KernelCase{"6.1.0-18-amd64", "Linux 6.1 Build0\r\n"},
    KernelCase{"5.15.133.1-microsoft-standard-WSL2", "Linux 5.15 Build133\r\n"},
    KernelCase{"6.8", "Linux 6.8 Build0\r\n"},
    KernelCase{"", "Linux 0.0 Build0\r\n"}));

TEST(AboutTexts, VersionFirstAndAtMostThreeDisplays)
{
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(AboutVersionText().rfind("Lorix(x64) ver.1.46\r\nBuild ", 0), 0u);
    EXPECT_EQ(DisplayLines({"A", "B", "C", "D"}), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(DisplayLines({}), "");
    EXPECT_EQ(AboutSystemText().rfind("GDI\r\nLinux ", 0), 0u);
}

}  // namespace
