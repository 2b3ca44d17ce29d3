// The about box's texts: the program and build first, then the system and displays.
#include "shell/about_dlg.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

namespace {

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
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // varying build text open.
    EXPECT_EQ(AboutVersionText().rfind("Lorix(x64) ver.1.46\r\nBuild ", 0), 0u);
    // The fourth display is dropped, and each line kept ends in a line break, the last included.
    EXPECT_EQ(DisplayLines({"A", "B", "C", "D"}), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(DisplayLines({}), "");
    EXPECT_EQ(AboutSystemText().rfind("GDI\r\nLinux ", 0), 0u);
}

}  // namespace
