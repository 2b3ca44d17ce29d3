// Keys typed into the library's search box, each timed as the program's window runs
// it: the real frame and picture window over the big library of 100 000 bookmarks
// (the one the big-library tests start), the search view grouped by folder as a fresh
// program folder has it, and the time from the key's press until the window has
// handled it, repainted, and has no event left waiting. The first key after the
// directory view also switches into the search view; every key of the sequence is
// its own case, so no fast key hides a slow one. Each round begins in the directory
// view with an empty box and types the keys before the timed one untimed, as a user
// would have typed them. Beside the time, cpu_ms gives the processor time the key took
// in all the program's threads: on a busy machine the time waits for a processor too.
// Run it on an X display (xvfb-run) to time the window as the program shows it: there
// the frame is composed through OpenGL at every repaint, as the web views need, and
// without a graphics card that composing is done by the processor. Without a display
// it runs on the offscreen platform, which leaves the composing out; the counter
// on_x_display says which of the two a figure is.
#include "bench/shared_for_run.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "picture_view/wox_bar.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "common/ui_strings.h"
#include "resources/builtin_resources.h"
#include "tests/library/big_library.h"
#include "tests/picture_view/program_window.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/test_environment.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kItems = 100000;
// Rounds of each case: a key that searches nothing takes next to no time, and a
// run until the time adds up would replay the keys before it thousands of times.
constexpr int kRounds = 10;

// A word typed letter by letter, a blank that starts no term, a second word begun,
// then taken back with Backspace.
struct TypedKey {
    const char* name;  // the case's name: the key and the box's text after it
    Qt::Key key;
    char letter;  // 0 for a key that types nothing
};
constexpr TypedKey kKeys[] = {
    {"01_first_after_folder_view/r", Qt::Key_R, 'r'},
    {"02/ri", Qt::Key_I, 'i'},
    {"03/riv", Qt::Key_V, 'v'},
    {"04/rive", Qt::Key_E, 'e'},
    {"05/river", Qt::Key_R, 'r'},
    {"06_trailing_space/river_", Qt::Key_Space, ' '},
    {"07/river_m", Qt::Key_M, 'm'},
    {"08/river_mu", Qt::Key_U, 'u'},
    {"09_backspace/river_m", Qt::Key_Backspace, 0},
    {"10_backspace/river_", Qt::Key_Backspace, 0},
    {"11_backspace/river", Qt::Key_Backspace, 0},
    {"12_backspace/rive", Qt::Key_Backspace, 0},
};

// The program's window on its program folder, started once for the whole run.
struct SearchWindow {
    TempProgramDir dir;
    ScriptedPrompter prompts;  // a prompt would wait for a user; none is expected
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    PictureWnd* picture = nullptr;
    QLineEdit* box = nullptr;

    SearchWindow()
    {
        InstallBuiltInResources();
        LoadUiStrings();
        InstallFontSubstitutions();
        const QDir bin(qEnvironmentVariable("LORIX_BUILD_BIN"));
        for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
            QFile::copy(bin.filePath(QString::fromLatin1(skin)), dir.File(QString::fromLatin1(skin)));
        Profile().Open(dir.File(QStringLiteral("Lorix.ini")));
        if (!MakeBigLibrary(dir.Path(), kItems) || !StartMainFrame(frame, web, picture, QSize(1920, 1080), true) ||
            picture->Db().Count() != kItems || !picture->SortSearchBar() || !prompts.Records().empty()) {
            std::fputs("the program's window did not come up on the big library\n", stderr);
            std::abort();
        }
        box = picture->SortSearchBar()->KeywordBox()->lineEdit();
    }

    ~SearchWindow() { delete frame.data(); }

    // Everything the key set off, up to the last event it left waiting.
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The directory view with an empty search box holding the keyboard, as a user
    // finds the window before searching again.
    void BackToFolderView()
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        const BarHitRect& hit = picture->PictureBar()->Model().Buttons().at(5).hit;
        QTest::mouseClick(picture->PictureBar(), Qt::LeftButton, {},
                          QPoint((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2));
        QTest::mouseClick(box, Qt::LeftButton);
        Settle();
    }

    static double ProcessorSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    // The wall time of the key; its processor time is added to cpuSeconds.
    double Type(const TypedKey& typed, double& cpuSeconds)
    {
        const double cpuStart = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (typed.letter != 0)
            QTest::keyClick(box, typed.letter);
        else
            QTest::keyClick(box, typed.key);
        Settle();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessorSeconds() - cpuStart;
        return seconds;
    }
};

SearchWindow& Window()
{
    return SharedForRun<SearchWindow>::Get();
}

void TypeKey(benchmark::State& state, size_t timed)
{
    SearchWindow& window = Window();
    double untimedCpu = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        window.BackToFolderView();
        if (window.picture->ViewMode() != kViewFolder || !window.box->text().isEmpty())
            return state.SkipWithError("the round did not start in the directory view with an empty box");
        for (size_t key = 0; key < timed; ++key)
            window.Type(kKeys[key], untimedCpu);
        state.SetIterationTime(window.Type(kKeys[timed], cpuSeconds));
        if (window.picture->ViewMode() != kViewSearch)
            return state.SkipWithError("the key did not show the search view");
    }
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / double(state.iterations());
    state.counters["listed_on_screen"] = double(window.picture->DrawnItems().size());
    state.counters["on_x_display"] = QGuiApplication::platformName() == QLatin1String("xcb") ? 1.0 : 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    SetTestEnvironment();
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    for (size_t key = 0; key < std::size(kKeys); ++key)
        benchmark::RegisterBenchmark((std::string("SearchKey/") + kKeys[key].name).c_str(),
                                     [key](benchmark::State& state) { TypeKey(state, key); })
            ->UseManualTime()
            ->Iterations(kRounds)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarksThenRelease<SearchWindow>(argc, argv);
}
