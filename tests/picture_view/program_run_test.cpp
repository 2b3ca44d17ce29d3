// The real program on a library of its own, ended by a signal as a logout or `kill`
// ends it: its exit work must run, and a damaged library must come through its runs
// without losing more than the damage took.
#include "tests/library/library_fixture.h"

#include "common/ui_strings.h"
#include "resources/builtin_resources.h"

#include "tests/support/program_process.h"
#include "tests/support/wait_for_value.h"

#include <QDirIterator>
#include <QProcess>

#include <csignal>

namespace {

constexpr int kItems = 25;
const char* const kLibraryFiles[] = {"lorix_idx.dat", "lorix_dat.dat", "lorix_kwd.dat", "lorix_fnm.dat",
                                     "lorix_url.dat", "lorix_ttl.dat", "lorix_col.dat"};

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && temp.isValid());
        program = BuiltProgram();
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        PrepareProgramFolder(dir.Path());
        environment = ProgramEnvironment(dir.Path(), home.path(), temp.path(), File("prompts.log"));
    }

    QString File(const char* name) const { return dir.File(QString::fromLatin1(name)); }

    // Starts the program and, once it listens for other copies, sends the signal.
    // True when its window came up and the run then ended normally with 0.
    // A prompt named, it waits for that prompt too before the signal.
    bool RunAndEnd(int signal, int awaitedPrompt = 0)
    {
        QProcess run;
        if (!Start(run))
            return false;
        const bool listened = WaitUntilListening(run, temp.path());
        const bool prompted = awaitedPrompt == 0 || WaitFor([&] { return PromptShown(awaitedPrompt); }, 60000);
        return EndBySignal(run, signal) && listened && prompted;
    }

    // Starts the program and waits for the end it comes to by itself, its prompts
    // answered from the log. True when it ended normally with 0.
    bool RunToItsOwnEnd()
    {
        QProcess run;
        return Start(run) && EndedWell(run);
    }

    bool Start(QProcess& run) const
    {
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(program, {});
        return run.waitForStarted(10000);
    }

    // The log holds each prompt on one line: its first line is enough to know it.
    bool PromptShown(int id) const
    {
        InstallBuiltInResources();
        LoadUiStrings();
        const std::string text = UiString(id);
        return QFile::exists(File("prompts.log")) &&
               ReadAll(File("prompts.log")).contains(QByteArray::fromStdString(text.substr(0, text.find('\n'))));
    }

    QStringList Prompts() const
    {
        const QString log = QString::fromLocal8Bit(ReadAll(File("prompts.log")));
        return log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList DamagedCopies(const char* name) const
    {
        return QDir(dir.Path()).entryList({QLatin1String(name) + QStringLiteral(".damaged-*")}, QDir::Files);
    }

    std::map<std::string, QByteArray> LibraryFiles() const
    {
        std::map<std::string, QByteArray> files;
        for (const char* name : kLibraryFiles)
            files[name] = ReadAll(File(name));
        files["lorix_dat.csv"] = ReadAll(File("lorix_dat.csv"));
        return files;
    }

    TempProgramDir dir;
    QTemporaryDir home;
    QTemporaryDir temp;
    QProcessEnvironment environment;
    QString program;
};

struct SignalCase {
    const char* name;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class EndBySignalTest : public ProgramRunTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndBySignalTest, RunsTheExitWorkOfAClose)
{
    MakeShortcutLibrary(dir, kItems);
    ASSERT_TRUE(RunAndEnd(GetParam().signal));
    const QByteArray ini = ReadAll(File("Lorix.ini"));
    EXPECT_TRUE(ini.contains("[ProgramData]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[WebDlg]")) << ini.toStdString();
    EXPECT_TRUE(QFile::exists(File("lorix_dat.csv")));
    EXPECT_EQ(IndexFileCount(dir), uint32_t(kItems));
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndBySignalTest,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedRunCase {
    const char* name;
    const char* file;  // the file damaged
    void (*damage)(QByteArray& bytes);
    friend void PrintTo(const DamagedRunCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedLibraryRunTest : public ProgramRunTest, public ::testing::WithParamInterface<DamagedRunCase> {};

// One message, the damaged files kept byte for byte under names of its own (the data
// file only where it was what lost carriers), and a second run that finds nothing
// more to lose.
TEST_P(DamagedLibraryRunTest, KeepsTheDamagedFilesAndLosesNothingMore)
{
    MakeShortcutLibrary(dir, kItems);
    QByteArray damaged = ReadAll(File(GetParam().file));
    GetParam().damage(damaged);
    WriteAll(File(GetParam().file), damaged);
    const QByteArray index = ReadAll(File("lorix_idx.dat"));
    const QByteArray data = ReadAll(File("lorix_dat.dat"));

    ASSERT_TRUE(RunAndEnd(SIGTERM));
    EXPECT_EQ(Prompts().size(), 1) << Prompts().join(QLatin1Char('|')).toStdString();
    const QStringList indexCopies = DamagedCopies("lorix_idx.dat");
    const QStringList dataCopies = DamagedCopies("lorix_dat.dat");
    const bool dataDamaged = GetParam().file == std::string_view("lorix_dat.dat");
    ASSERT_EQ(indexCopies.size(), 1);
    ASSERT_EQ(dataCopies.size(), dataDamaged ? 1 : 0);
    EXPECT_EQ(ReadAll(dir.File(indexCopies[0])), index);
    if (dataDamaged) {
        EXPECT_EQ(ReadAll(dir.File(dataCopies[0])), data);
    }
    const uint32_t kept = IndexFileCount(dir);

    ASSERT_TRUE(RunAndEnd(SIGTERM));
    EXPECT_EQ(Prompts().size(), 1);
    EXPECT_EQ(IndexFileCount(dir), kept);
    EXPECT_EQ(DamagedCopies("lorix_idx.dat").size(), 1);
}

void CutTo(QByteArray& bytes, int size)
{
    bytes.truncate(size);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedLibraryRunTest, ::testing::Values(
    DamagedRunCase{"IndexCutAt256", "lorix_idx.dat", [](QByteArray& b) { CutTo(b, 256); }},
    DamagedRunCase{"IndexCutAt300", "lorix_idx.dat", [](QByteArray& b) { CutTo(b, 300); }},
    DamagedRunCase{"IndexCutInsideAnEntry", "lorix_idx.dat", [](QByteArray& b) { CutTo(b, 1000); }},
    DamagedRunCase{"IndexHeaderBytes8And9Flipped", "lorix_idx.dat",
                   [](QByteArray& b) {
                       b[8] = char(~b[8]);
                       b[9] = char(~b[9]);
                   }},
    DamagedRunCase{"DataCutAt0", "lorix_dat.dat", [](QByteArray& b) { CutTo(b, 0); }},
    DamagedRunCase{"DataCutAt200", "lorix_dat.dat", [](QByteArray& b) { CutTo(b, 200); }},
    DamagedRunCase{"DataCutAt5000", "lorix_dat.dat", [](QByteArray& b) { CutTo(b, 5000); }},
    DamagedRunCase{"DataCutInHalf", "lorix_dat.dat", [](QByteArray& b) { CutTo(b, int(b.size() / 2)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A library that does not open is left exactly as it was, even when the user has
// favourites to import and says yes to everything.
TEST_F(ProgramRunTest, ALibraryThatDoesNotOpenIsLeftByteIdentical)
{
    MakeShortcutLibrary(dir, kItems);
    QDir(home.path()).mkdir(QStringLiteral("Favorites"));
    WriteAll(QDir(home.path()).filePath(QStringLiteral("Favorites/site.url")),
             "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    // A damaged index is recovered from the data file; without a data file that can be
    // opened nothing can be.
    ASSERT_TRUE(QFile::remove(File("lorix_dat.dat")));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("lorix_dat.dat")));
    const auto before = LibraryFiles();

    // Its window is never made, so the run ends once its messages are answered.
    ASSERT_TRUE(RunToItsOwnEnd());
    EXPECT_EQ(LibraryFiles(), before);
    EXPECT_FALSE(QFile::exists(File("Favorites/site.url")));
    InstallBuiltInResources();
    LoadUiStrings();
    const QByteArray notOpened = QByteArray::fromStdString(UiString(62083));
    ASSERT_FALSE(notOpened.isEmpty());
    EXPECT_TRUE(ReadAll(File("prompts.log")).contains(notOpened)) << Prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_LE(Prompts().size(), 3);
}

// A first start with favourites at home, every offer answered yes: the copies in the
// library keep their files' dates, and so do the items made from them.
TEST_F(ProgramRunTest, TheFavoritesImportKeepsTheShortcutsDates)
{
    const QDateTime dates[] = {QDateTime::fromSecsSinceEpoch(1262304000), QDateTime::fromSecsSinceEpoch(1500000000)};
    const QString names[] = {QStringLiteral("Favorites/top.url"), QStringLiteral("Favorites/sub/inner.url")};
    QDir(home.path()).mkpath(QStringLiteral("Favorites/sub"));
    for (int i = 0; i < 2; ++i) {
        QFile file(QDir(home.path()).filePath(names[i]));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=http://127.0.0.1:1/\r\n");
        ASSERT_TRUE(file.flush());  // a write left for the close would date the file again
        ASSERT_TRUE(file.setFileTime(dates[i], QFileDevice::FileModificationTime));
    }

    // A close during the import stops it as its Cancel does, so the signal waits for
    // the question that follows the import: whether to capture the pages.
    ASSERT_TRUE(RunAndEnd(SIGTERM, 62033));
    PictureDb db;
    db.SetDbFolder(ProgramDir());
    ASSERT_TRUE(db.Connect());
    ASSERT_EQ(db.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(QFileInfo(dir.File(names[i])).lastModified(), dates[i]) << names[i].toStdString();
        const std::string relative = names[i].mid(10).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString();
        int index = 0;
        while (index < db.Count() && db.Record(index).path != relative)
            ++index;
        ASSERT_LT(index, db.Count()) << relative;
        EXPECT_EQ(db.Record(index).entry.time, dates[i].toSecsSinceEpoch()) << relative;
    }
}

}  // namespace
