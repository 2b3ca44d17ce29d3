// The executable's options, answered before anything starts: no window, no display,
// nothing in the program folder, nothing handed to a running copy.
#include "tests/support/program_process.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built program once for each row of a table of command lines and compares what a caller
// sees: exit code, standard output and standard error. Each run gets temporary program, home and
// temp folders of its own, so no row depends on another. The program folder is looked at last,
// once the process has ended.
struct OptionCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class OptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTest, IsAnsweredWithoutStartingAnything)
{
    TempProgramDir dir;
    QTemporaryDir home, temp;
    QProcessEnvironment environment =
        ProgramEnvironment(dir.Path(), home.path(), temp.path(), dir.File(QStringLiteral("prompts.log")));
    // With no display to reach, a start that went on would fail at once.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(BuiltProgram(), GetParam().arguments);
    // The exit code and the complete output are there only once the process has ended; a timeout
    // stops the test here.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), GetParam().exitCode);
    const QByteArray out = run.readAllStandardOutput();
    const QByteArray err = run.readAllStandardError();
    EXPECT_TRUE(out.startsWith(GetParam().out)) << out.toStdString();
    EXPECT_TRUE(err.startsWith(GetParam().err)) << err.toStdString();
    // A prefix check passes on longer text too, so the newlines are counted: one for a row that
    // expects an error, as with -x, none otherwise.
    EXPECT_EQ(err.count('\n'), *GetParam().err ? 1 : 0) << err.toStdString();
    // Without the Hidden flag a dot file left behind would go unnoticed. The prompt log's path is
    // in this folder too, so a logged prompt also fails here.
    EXPECT_TRUE(QDir(dir.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The row names become test name suffixes, so they must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTest,
    ::testing::Values(
        OptionCase{"Help", {QStringLiteral("--help")}, 0, "Usage: lorix", ""},
        OptionCase{"Version", {QStringLiteral("--version")}, 0, "Lorix 1.", ""},
        OptionCase{"HelpAfterAnAddress", {QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("--help")}, 0, "Usage: lorix", ""},
        OptionCase{"Unknown", {QStringLiteral("--bogus")}, 2, "", "lorix: unknown option '--bogus'"},
        OptionCase{"UnknownAfterAnAddress", {QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("-x")}, 2, "",
                   "lorix: unknown option '-x'"},
        OptionCase{"QtOption", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, 2, "",
                   "lorix: unknown option '-platform'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
