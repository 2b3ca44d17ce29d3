/*
 * Prepares a run of the executable and judges how it ends. BuiltProgram and PrepareProgramFolder
 * both find the build through LORIX_BUILD_BIN, which must be set first. The folder and environment
 * have to be ready before the caller starts the process. WaitUntilListening then polls the folder
 * given as TMPDIR, and EndBySignal leaves the verdict on the exit to EndedWell.
 */
#include "tests/support/program_process.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>

QString BuiltProgram()
{
    return QDir(qEnvironmentVariable("LORIX_BUILD_BIN")).filePath(QStringLiteral("lorix"));
}

QProcessEnvironment ProgramEnvironment(const QString& programDir, const QString& home, const QString& temp,
                                       const QString& promptLog)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts from a copy of the test's own variables, so an inherited LORIX_PROGRAM_DIR
    // has to be taken out, not just left unset here.
    if (programDir.isEmpty())
        environment.remove(QStringLiteral("LORIX_PROGRAM_DIR"));
    else
        environment.insert(QStringLiteral("LORIX_PROGRAM_DIR"), programDir);
    // Without this variable the XDG rules fall back to .local/share under HOME, which is the
    // test's own.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), temp);
    environment.insert(QStringLiteral("LORIX_PROMPT_LOG"), promptLog);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return environment;
}

void CopyFolderTree(const QString& from, const QString& to)
{
    // Only files are listed, so an empty subfolder is not carried over.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // With from "/a" and to "/b", "/a/Favorites/x.jpg" goes to "/b/Favorites/x.jpg".
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QFileInfo(target).dir().mkpath(QStringLiteral("."));
        // QFile::copy never overwrites: a file already at the target stays as it is.
        QFile::copy(source, target);
    }
}

void PrepareProgramFolder(const QString& programDir)
{
    const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
    for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
        QFile::copy(bin.filePath(QLatin1String(skin)), QDir(programDir).filePath(QLatin1String(skin)));
    QDir(programDir).mkdir(QStringLiteral("Favorites"));
    QFile ini(QDir(programDir).filePath(QStringLiteral("Lorix.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[WebDlg]\r\nm_CHECK_RSS=0\r\n[QuickLink]\r\nU0=http://127.0.0.1:1/\r\nT0=loopback\r\n");
}

bool WaitUntilListening(QProcess& run, const QString& temp, int timeoutMs)
{
    const QString socket = QDir(temp).filePath(QStringLiteral("jmnxr_wcnfj"));
    QElapsedTimer clock;
    clock.start();
    // The short wait paces the polling and also lets QProcess notice an early exit, which ends the
    // loop before the time is up.
    while (!QFile::exists(socket) && run.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
        run.waitForFinished(50);
    return QFile::exists(socket) && run.state() == QProcess::Running;
}

bool EndBySignal(QProcess& run, int signal)
{
    // QProcess gives id 0 for a process that is not running, and kill with 0 would signal the
    // test's own process group.
    if (run.state() == QProcess::Running)
        ::kill(pid_t(run.processId()), signal);
    return EndedWell(run);
}

bool EndedWell(QProcess& run)
{
    // A run already ended has its exit read; waiting on it again would say it failed.
    if (run.state() != QProcess::NotRunning && !run.waitForFinished(120000)) {
        run.kill();
        run.waitForFinished(10000);
        return false;
    }
    // A run killed by a signal it does not handle reports CrashExit, so the program must catch the
    // signal and return 0 to pass.
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}
