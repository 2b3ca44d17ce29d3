// The real program as a user meets it, beside another Qt WebEngine browser (Falkon,
// when installed) in the same run: from the start to a shown window titled by a
// loopback page, what the run then holds (the main process's memory and the processes it
// started), and from the window manager's close request, as the window's close
// button sends it, to the process's end. Lorix runs on an empty library and on one
// of 100 000 bookmark items with their shortcut files.
//
// Every run starts in a fresh copy of its program folder, with a home and a
// temporary folder of its own: a folder used before would hold the earlier runs'
// tabs, profiles and caches, and each start would have more to reopen than the one
// before. The programs take turns run by run, the first of each round moving on by
// one, so that a load on the shared machine falls on all of them alike. One untimed
// round first brings the executables into memory. Each case reports the median of
// its runs, with the fastest and the slowest beside it.
// Runs under a display (xvfb-run), with or without a window manager: the window is
// found in the X window tree. A run that fails says which program, at which step,
// and what it printed.
#include "bench/shared_for_run.h"
#include "tests/library/big_library.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/window_manager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kBigLibrary = 100000;
constexpr int kRounds = 5;
constexpr char kTitle[] = "Probe page for the start";

enum Program { kLorixEmpty, kLorixBig, kFalkon, kProgramCount };

bool FalkonInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("falkon")).isEmpty();
}

// A connection to the X display for one run, given up with it.
struct XcbConnection {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ~XcbConnection() { xcb_disconnect(connection); }
};

// One run: the seconds to the window and from the close request to the end, or
// negative ones when a step failed; what the run held once its window stood.
struct RunTimes {
    double start = -1.0;
    double close = -1.0;
    double residentMb = 0.0;
    int processes = 0;
};

// The folders every run is copied from, the loopback page, and every run's times.
struct Runs {
    QTemporaryDir emptyTemplate;
    QTemporaryDir bigTemplate;
    QTemporaryDir runsRoot;
    LoopbackHttpServer server;
    std::array<std::vector<RunTimes>, kProgramCount> times;
    std::string failure;
    int runCount = 0;

    Runs();
    bool RunRound(int round, bool timed);
    RunTimes RunOnce(Program program);
    std::string TimeRun(QProcess& run, Program program, const QDir& folder, const QString& log, RunTimes& times);
};

Runs& TheRuns()
{
    return SharedForRun<Runs>::Get();
}

bool ShownProbeWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, xcb_atom_t nameAtom,
                      qint64 pid)
{
    const XcbReply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
        *static_cast<uint32_t*>(xcb_get_property_value(owner.get())) != uint32_t(pid))
        return false;
    const XcbReply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, nameAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!name || !QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()))
                      .contains(kTitle))
        return false;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The shown window of the process whose title holds the probe page's title, at any
// depth of the X tree: a window manager puts each client window into a frame of its
// own. A title alone is not enough: a program may name its window before it maps it,
// and a close request to a window not yet shown is lost with nothing to say so.
xcb_window_t ProbeWindowOf(xcb_connection_t* connection, qint64 pid)
{
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
    const xcb_atom_t nameAtom = Atom(connection, "_NET_WM_NAME");
    std::vector<xcb_window_t> level{xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t parent : level) {
            const XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        for (xcb_window_t window : next)
            if (ShownProbeWindow(connection, window, pidAtom, nameAtom, pid))
                return window;
        level = std::move(next);
    }
    return XCB_WINDOW_NONE;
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

// The process and every process it started, however deep: a web engine's renderers
// and helpers are the browser's children or grandchildren.
int ProcessTreeSize(qint64 pid)
{
    QProcess list;
    list.start(QStringLiteral("ps"), {QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("pid=,ppid=")});
    list.waitForFinished(10000);
    std::vector<std::pair<qint64, qint64>> parents;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            parents.emplace_back(fields[0].toLongLong(), fields[1].toLongLong());
    }
    std::vector<qint64> tree{pid};
    for (size_t at = 0; at < tree.size(); ++at)
        for (const auto& [child, parent] : parents)
            if (parent == tree[at])
                tree.push_back(child);
    return int(tree.size());
}

bool CopyFolder(const QString& from, const QString& to)
{
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to});
    return copy.waitForFinished(600000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

Runs::Runs()
{
    server.Serve("/probe.html", std::string("<html><head><title>") + kTitle + "</title></head>"
                                "<body><h1>Probe</h1><p>text</p></body></html>");
    // Said as every case's error rather than an abort: a temporary folder that cannot
    // be made (TMPDIR names no folder) left the run with no word of why it died.
    if (!emptyTemplate.isValid() || !bigTemplate.isValid() || !runsRoot.isValid()) {
        failure = "no temporary folder could be made under " + QDir::tempPath().toStdString();
        return;
    }
    PrepareProgramFolder(emptyTemplate.path());
    PrepareProgramFolder(bigTemplate.path());
    if (!MakeBigLibrary(bigTemplate.path(), kBigLibrary))
        failure = "the library of " + std::to_string(kBigLibrary) + " items could not be written";
}

// A fresh program folder (Lorix) or profile (Falkon), home and temporary folder.
void StartProgram(QProcess& run, Program program, const QDir& folder, const QString& url, const QString& log)
{
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(log);
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString temp = folder.filePath(QStringLiteral("temp"));
    if (program == kFalkon) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // On the display like Lorix, whatever platform the caller's shell names.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral("falkon"), {QStringLiteral("--no-extensions"), url});
        return;
    }
    const QString programDir = folder.filePath(QStringLiteral("program"));
    QProcessEnvironment environment =
        ProgramEnvironment(programDir, home, temp, folder.filePath(QStringLiteral("prompts.log")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(environment);
    run.start(BuiltProgram(), {url});
}

void EndRun(QProcess& run)
{
    run.kill();
    run.waitForFinished(10000);
}

const char* ProgramName(Program program)
{
    return program == kFalkon ? "Falkon" : program == kLorixBig ? "Lorix on 100 000 items" : "Lorix";
}

// The last lines the run printed, and for Lorix the prompts it answered.
std::string RunOutput(const QDir& folder, const QString& log)
{
    QFile printed(log);
    QFile prompts(folder.filePath(QStringLiteral("prompts.log")));
    std::string output;
    if (printed.open(QIODevice::ReadOnly))
        output += " Printed: " + printed.readAll().right(600).toStdString();
    if (prompts.open(QIODevice::ReadOnly))
        output += " Prompts: " + prompts.readAll().right(300).toStdString();
    return output;
}

// Polls until the process shows the probe page in a window; none when it ended
// first or the bound passed.
xcb_window_t WaitForProbeWindow(xcb_connection_t* connection, QProcess& run, const QElapsedTimer& clock)
{
    constexpr int kStartBoundMs = 120000;
    while (run.state() == QProcess::Running && clock.elapsed() < kStartBoundMs) {
        const xcb_window_t window = ProbeWindowOf(connection, run.processId());
        if (window != XCB_WINDOW_NONE)
            return window;
        run.waitForFinished(10);
    }
    return XCB_WINDOW_NONE;
}

// Why the run came to nothing, or empty when it started, showed the page, took the
// close request and ended by itself with 0.
std::string Runs::TimeRun(QProcess& run, Program program, const QDir& folder, const QString& log, RunTimes& times)
{
    XcbConnection x;
    if (xcb_connection_has_error(x.connection))
        return "had no X display to show its window on";
    QElapsedTimer clock;
    clock.start();
    StartProgram(run, program, folder, QString::fromStdString(server.Url("/probe.html")), log);
    if (!run.waitForStarted(30000))
        return "did not start";
    const xcb_window_t window = WaitForProbeWindow(x.connection, run, clock);
    if (window == XCB_WINDOW_NONE)
        return run.state() == QProcess::Running ? "showed no window with the page within 120 s"
                                                : "ended before its window showed the page";
    times.start = double(clock.nsecsElapsed()) / 1e9;
    // What the page and the library hold once the window stands.
    QThread::msleep(500);
    times.residentMb = ResidentMegabytes(run.processId());
    times.processes = ProcessTreeSize(run.processId());
    clock.restart();
    if (!SendCloseRequest(x.connection, window))
        return "refused the close request (the X server reported an error)";
    if (!run.waitForFinished(120000))
        return "did not end within 120 s of the close request";
    times.close = double(clock.nsecsElapsed()) / 1e9;
    if (run.exitStatus() != QProcess::NormalExit)
        return "ended by signal " + std::to_string(run.exitCode()) + " after the close request";
    if (run.exitCode() != 0)
        return "ended with code " + std::to_string(run.exitCode()) + " after the close request";
    return {};
}

RunTimes Runs::RunOnce(Program program)
{
    RunTimes times;
    const QDir folder(runsRoot.filePath(QStringLiteral("run_%1").arg(++runCount)));
    for (const char* sub : {"home", "temp", "program"})
        folder.mkpath(QLatin1String(sub));
    if (program != kFalkon &&
        !CopyFolder(program == kLorixBig ? bigTemplate.path() : emptyTemplate.path(),
                    folder.filePath(QStringLiteral("program")))) {
        failure = "the program folder could not be copied";
        return times;
    }
    const QString log = runsRoot.filePath(QStringLiteral("last_run.log"));
    QProcess run;
    const std::string failed = TimeRun(run, program, folder, log, times);
    if (!failed.empty()) {
        EndRun(run);
        failure = std::string(ProgramName(program)) + " " + failed + "." + RunOutput(folder, log);
        times.close = -1.0;
        return times;
    }
    QDir(folder).removeRecursively();
    return times;
}

// The programs in turn, starting one further on each round.
bool Runs::RunRound(int round, bool timed)
{
    const int programs = FalkonInstalled() ? kProgramCount : kFalkon;
    for (int turn = 0; turn < programs; ++turn) {
        const auto program = Program((round + turn) % programs);
        const RunTimes run = RunOnce(program);
        if (!failure.empty())
            return false;
        if (timed)
            times[size_t(program)].push_back(run);
    }
    return true;
}

// Every round is run by the first case that asks; the later cases read its times.
const std::vector<RunTimes>* TimesOf(Program program, std::string& failure)
{
    Runs& runs = TheRuns();
    if (runs.times[size_t(kLorixEmpty)].empty() && runs.failure.empty()) {
        bool ran = runs.RunRound(0, false);
        for (int round = 0; ran && round < kRounds; ++round)
            ran = runs.RunRound(round, true);
    }
    failure = runs.failure;
    return runs.failure.empty() ? &runs.times[size_t(program)] : nullptr;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

template <typename Field> std::vector<double> Column(const std::vector<RunTimes>& runs, Field field)
{
    std::vector<double> values;
    for (const RunTimes& run : runs)
        values.push_back(double(run.*field));
    return values;
}

void Report(benchmark::State& state, double RunTimes::*phase)
{
    const auto program = Program(state.range(0));
    if (program == kFalkon && !FalkonInstalled())
        return state.SkipWithError("falkon is not installed");
    std::string failure;
    const std::vector<RunTimes>* runs = TimesOf(program, failure);
    if (runs == nullptr)
        return state.SkipWithError(failure.c_str());
    const std::vector<double> seconds = Column(*runs, phase);
    for (auto _ : state)
        state.SetIterationTime(Median(seconds));
    state.counters["fastest_ms"] = *std::min_element(seconds.begin(), seconds.end()) * 1000.0;
    state.counters["slowest_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000.0;
    state.counters["rss_MB"] = Median(Column(*runs, &RunTimes::residentMb));
    state.counters["processes"] = Median(Column(*runs, &RunTimes::processes));
    state.counters["runs"] = double(runs->size());
}

// Argument: 0 Lorix with an empty library, 1 Lorix with 100 000 items, 2 Falkon.
void StartToPage(benchmark::State& state)
{
    Report(state, &RunTimes::start);
}
BENCHMARK(StartToPage)->DenseRange(0, 2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void CloseToEnd(benchmark::State& state)
{
    Report(state, &RunTimes::close);
}
BENCHMARK(CloseToEnd)->DenseRange(0, 2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("LORIX_BUILD_BIN"))
        qputenv("LORIX_BUILD_BIN", LORIX_TEST_BUILD_BIN);
    return RunBenchmarksThenRelease<Runs>(argc, argv);
}
