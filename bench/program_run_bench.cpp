// The real program as a user meets it, beside another Qt WebEngine browser (Falkon,
// when installed) in the same run: from the start to a window titled by a loopback
// page, the main process's memory then, and from the close (SIGTERM, which runs the
// exit work of the frame's close) to the process's end. Lorix runs on an empty library
// and on one of 100 000 bookmark items with their shortcut files. Every case starts
// once untimed, so both programs' profiles and caches are made before the timed runs.
// Each case runs three times; on a shared machine the median tells more than the mean.
// Runs under a display (xvfb-run): the window is found in the X window tree.
#include "bench/shared_for_run.h"
#include "tests/library/big_library.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kBigLibrary = 100000;
constexpr char kTitle[] = "Probe page for the start";

enum Program { kLorixEmpty, kLorixBig, kFalkon };

struct Folders {
    QTemporaryDir empty;
    QTemporaryDir big;
    QTemporaryDir home;
    QTemporaryDir temp;
    LoopbackHttpServer server;

    Folders()
    {
        server.Serve("/probe.html", std::string("<html><head><title>") + kTitle + "</title></head>"
                                    "<body><h1>Probe</h1><p>text</p></body></html>");
        PrepareProgramFolder(empty.path());
        PrepareProgramFolder(big.path());
        if (!MakeBigLibrary(big.path(), kBigLibrary))
            std::abort();
    }
};

Folders& Shared()
{
    return SharedForRun<Folders>::Get();
}

// True once a window whose title holds the probe page's title is in the X tree.
bool ProbeWindowShown()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    tree.waitForFinished(10000);
    return tree.readAllStandardOutput().contains(kTitle);
}

double ResidentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0.0;
}

void StartProgram(QProcess& run, Program program)
{
    Folders& folders = Shared();
    // Kept for a failed run's message.
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(folders.temp.filePath(QStringLiteral("last_run.log")));
    const QString url = QString::fromStdString(folders.server.Url("/probe.html"));
    if (program == kFalkon) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folders.home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folders.home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folders.home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral("falkon"), {QStringLiteral("--no-extensions"), url});
    } else {
        const QString programDir = program == kLorixBig ? folders.big.path() : folders.empty.path();
        QProcessEnvironment environment = ProgramEnvironment(programDir, folders.home.path(), folders.temp.path(),
                                                             QDir(programDir).filePath(QStringLiteral("prompts.log")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.start(BuiltProgram(), {url});
    }
}

// One run: start, wait for the titled window, close, wait for the end. The seconds to
// the window and from the close to the end, or negative ones when a step failed.
struct RunTimes {
    double start = -1.0;
    double close = -1.0;
    double residentMb = 0.0;
};

RunTimes RunOnce(Program program)
{
    RunTimes times;
    QProcess run;
    QElapsedTimer clock;
    clock.start();
    StartProgram(run, program);
    if (!run.waitForStarted(30000))
        return times;
    while (!ProbeWindowShown()) {
        if (run.state() == QProcess::NotRunning || clock.elapsed() > 120000) {
            run.kill();
            run.waitForFinished(10000);
            return times;
        }
        run.waitForFinished(5);
    }
    times.start = double(clock.nsecsElapsed()) / 1e9;
    // What the page and the library hold once the window stands.
    QThread::msleep(500);
    times.residentMb = ResidentMegabytes(run.processId());
    clock.restart();
    ::kill(pid_t(run.processId()), SIGTERM);
    if (!run.waitForFinished(120000)) {
        run.kill();
        run.waitForFinished(10000);
        return times;
    }
    times.close = double(clock.nsecsElapsed()) / 1e9;
    return times;
}

void Measure(benchmark::State& state, bool closing)
{
    const auto program = Program(state.range(0));
    if (program == kFalkon && QStandardPaths::findExecutable(QStringLiteral("falkon")).isEmpty()) {
        state.SkipWithError("falkon is not installed");
        return;
    }
    auto failed = [&state] {
        QFile log(Shared().temp.filePath(QStringLiteral("last_run.log")));
        log.open(QIODevice::ReadOnly);
        const QByteArray text = log.readAll().right(600);
        state.SkipWithError(("the program did not start or end: " + text.toStdString()).c_str());
    };
    if (RunOnce(program).close < 0.0)
        return failed();
    double resident = 0.0;
    for (auto _ : state) {
        const RunTimes times = RunOnce(program);
        if (times.close < 0.0)
            return failed();
        state.SetIterationTime(closing ? times.close : times.start);
        resident = std::max(resident, times.residentMb);
    }
    state.counters["rss_MB"] = resident;
}

// Argument: 0 Lorix with an empty library, 1 Lorix with 100 000 items, 2 Falkon.
void StartToPage(benchmark::State& state)
{
    Measure(state, false);
}
BENCHMARK(StartToPage)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void CloseToEnd(benchmark::State& state)
{
    Measure(state, true);
}
BENCHMARK(CloseToEnd)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("LORIX_BUILD_BIN"))
        qputenv("LORIX_BUILD_BIN", LORIX_TEST_BUILD_BIN);
    return RunBenchmarksThenRelease<Folders>(argc, argv);
}
