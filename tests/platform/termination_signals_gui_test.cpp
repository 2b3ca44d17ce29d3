// A request to end arrives while a menu, a dialog or a prompt runs its own event loop
// over the window: that loop is cancelled and ends first, and only then does the
// window close, so nothing is destroyed under running code.
#include "platform/prompter.h"
#include "platform/termination_signals.h"
#include "tests/support/wait_for_value.h"

#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct LoopCase {
    const char* name;
    std::function<void(QWidget* window)> runLoop;  // returns once its loop ended
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class CloseOnceNoLoopRunsTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(CloseOnceNoLoopRunsTest, EndsTheLoopBeforeTheWindowCloses)
{
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool visibleWhenTheLoopEnded = false;
    QTimer::singleShot(50, &window, [&] { CloseOnceNoLoopRuns([&]() -> QWidget* { return &window; }); });
    GetParam().runLoop(&window);
    visibleWhenTheLoopEnded = window.isVisible();
    EXPECT_TRUE(visibleWhenTheLoopEnded);
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }, kWaitMs)) << "the window closed";
}

INSTANTIATE_TEST_SUITE_P(Loops, CloseOnceNoLoopRunsTest, ::testing::Values(
    LoopCase{"ContextMenu",
             [](QWidget* window) {
                 QMenu menu(window);
                 menu.addAction(QStringLiteral("item"));
                 menu.exec(window->mapToGlobal(QPoint(10, 10)));
             }},
    LoopCase{"Dialog",
             [](QWidget* window) {
                 QDialog dialog(window);
                 EXPECT_EQ(dialog.exec(), QDialog::Rejected);
             }},
    LoopCase{"Prompt",
             [](QWidget*) {
                 // A prompt of the program holds the end back until it is answered.
                 OpenPromptScope open;
                 QTest::qWait(300);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseOnceNoLoopRuns, WaitsForAWindowThatIsNotThereYet)
{
    QPointer<QMainWindow> window;
    CloseOnceNoLoopRuns([&]() -> QWidget* { return window; });
    QTest::qWait(150);
    window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_TRUE(WaitFor([&] { return window.isNull(); }, kWaitMs)) << "the window closed and deleted";
}

}  // namespace
