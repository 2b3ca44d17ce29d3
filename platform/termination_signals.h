#pragma once
// A logout, `kill` or Ctrl+C asks the program to end. The signal handler only writes
// a byte to a pipe; the event loop reads it and calls onSignal, which ends the program
// the way closing its window does, so the settings and the library are saved.
#include <functional>

class QWidget;

// Watches SIGTERM, SIGHUP and SIGINT for the rest of the run. Call once, after the
// application object exists.
bool WatchTerminationSignals(std::function<void()> onSignal);

// Closes the window that `window` gives once no dialog, menu, prompt or long loop runs
// its own event loop over it: such a loop is cancelled (a long loop stopped as Esc stops
// it) first, since closing the window under it would destroy what the running code
// still uses. A window that does not exist yet
// or is not shown yet is waited for.
void CloseOnceNoLoopRuns(std::function<QWidget*()> window);
