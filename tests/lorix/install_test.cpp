// The run script's install step: the program's own files go from a build into a program
// folder of the user's data, the program runs from there, and neither a run nor an
// update nor the loss of the build tree touches the user's files.
#include "library/le_bytes.h"
#include "tests/library/library_fixture.h"
#include "tests/support/program_process.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <csignal>

namespace {

constexpr int kItems = 4;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid() && temp.isValid() && builds.isValid()); }

    // A copy of the build's program folder, as "rm -rf build" and a fresh build make it.
    // A stray settings file in it stands for a run started from the build tree.
    QString CopyOfBuild(const QString& name)
    {
        const QString copy = builds.filePath(name);
        QDir().mkpath(copy);
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        for (const QString& file : bin.entryList(QDir::Files))
            QFile::copy(bin.filePath(file), QDir(copy).filePath(file));
        WriteAll(QDir(copy).filePath(QStringLiteral("Lorix.ini")), "[Build]\r\nstray=1\r\n");
        return copy;
    }

    // Runs the install step with a fresh HOME; its output is the program folder.
    QString Install(const QString& from, const QStringList& options, int expectedExit = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("LORIX_HOME"));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral("bash"), QStringList{qEnvironmentVariable("LORIX_SOURCE_DIR") + QStringLiteral("/scripts/install-program.sh"),
                                                      QStringLiteral("--from"), from} + options);
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), expectedExit);
        return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
    }

    // Starts the installed program as a user does (no program folder given) and ends it
    // once its window is up.
    void RunInstalled(const QString& folder)
    {
        QProcess run;
        run.setProcessEnvironment(ProgramEnvironment({}, home.path(), temp.path(), QDir(temp.path()).filePath(QStringLiteral("prompts.log"))));
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QDir(folder).filePath(QStringLiteral("lorix")), {});
        ASSERT_TRUE(run.waitForStarted(10000));
        ASSERT_TRUE(WaitUntilListening(run, temp.path()));
        ASSERT_TRUE(EndBySignal(run, SIGTERM));
    }

    static std::map<QString, QByteArray> Files(const QString& folder)
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
        }
        return files;
    }

    static void MakeLibrary(const QString& folder)
    {
        const QByteArray kept = qgetenv("LORIX_PROGRAM_DIR");
        qputenv("LORIX_PROGRAM_DIR", QFile::encodeName(folder));
        PictureDb db;
        db.SetDbFolder(ProgramDir());
        ASSERT_TRUE(db.Connect());
        for (int i = 0; i < kItems; ++i) {
            const std::string path = "mine" + std::to_string(i) + ".url";
            WriteAll(QDir(folder).filePath(QStringLiteral("Favorites/") + QString::fromStdString(path)), "[InternetShortcut]\r\n");
            ASSERT_TRUE(db.Add(path, JpegOfColor({uint8_t(50 * i), 20, 90}), MakeRecord(path, 1000 + i), 640, 480,
                               128, 128, -1, false));
        }
        ASSERT_TRUE(db.Close());
        qputenv("LORIX_PROGRAM_DIR", kept);
    }

    static uint32_t IndexCount(const QString& folder)
    {
        const QByteArray index = ReadAll(QDir(folder).filePath(QStringLiteral("lorix_idx.dat")));
        return index.size() >= 16 ? le::GetU32(reinterpret_cast<const uint8_t*>(index.constData()) + 12) : 0;
    }

    QTemporaryDir home;
    QTemporaryDir temp;
    QTemporaryDir builds;
};

TEST_F(InstallTest, TheProgramRunsFromTheUsersDataFolderAndAnUpdateAfterLosingTheBuildKeepsTheLibrary)
{
    const QString firstBuild = CopyOfBuild(QStringLiteral("first"));
    const QString folder = Install(firstBuild, {});
    ASSERT_EQ(folder, home.path() + QStringLiteral("/.local/share/lorix"));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Lorix.ini"))));  // the build's stray one stays there
    // The user's settings: no feed is fetched, no test reaches beyond this machine.
    PrepareProgramFolder(folder);
    const auto buildBefore = Files(firstBuild);

    RunInstalled(folder);
    EXPECT_TRUE(ReadAll(QDir(folder).filePath(QStringLiteral("Lorix.ini"))).contains("[ProgramData]"));
    for (const char* name : {"lorix_idx.dat", "lorix_dat.dat", "lorix_dat.csv"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QLatin1String(name)))) << name;
    EXPECT_EQ(Files(firstBuild), buildBefore);

    MakeLibrary(folder);
    const auto userFiles = Files(folder);
    ASSERT_TRUE(QDir(firstBuild).removeRecursively());
    EXPECT_EQ(Install(CopyOfBuild(QStringLiteral("second")), {}), folder);
    // The same build again: the program's files come back equal, the user's stay as they were.
    EXPECT_EQ(Files(folder), userFiles);

    RunInstalled(folder);
    EXPECT_EQ(IndexCount(folder), uint32_t(kItems));
}

// The English module decides the language: it is installed, removed or kept.
TEST_F(InstallTest, TheLanguageIsChosenOnceAndKeptByUpdates)
{
    const QString build = CopyOfBuild(QStringLiteral("build"));
    const QString folder = builds.filePath(QStringLiteral("my lorix"));
    auto english = [&] { return QFile::exists(QDir(folder).filePath(QStringLiteral("lorix_en.dll"))); };
    struct Step {
        QStringList options;
        bool english;
    };
    const Step steps[] = {
        {{}, true},                              // a first install is English
        {{QStringLiteral("--lang"), QStringLiteral("ja")}, false},
        {{}, false},                             // an update keeps Japanese
        {{QStringLiteral("--lang"), QStringLiteral("en")}, true},
        {{}, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Install(build, QStringList{QStringLiteral("--dir"), folder} + step.options), folder);
        EXPECT_EQ(english(), step.english) << step.options.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("ReadMe.txt"))));
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("ReadMe_en.txt"))));
    }
    Install(build, {QStringLiteral("--dir"), folder, QStringLiteral("--lang"), QStringLiteral("fr")}, 2);
    EXPECT_TRUE(english());
}

}  // namespace
