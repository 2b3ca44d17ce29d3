#pragma once
// A logout, `kill` or Ctrl+C asks the program to end. The signal handler only writes
// a byte to a pipe; the event loop reads it and calls onSignal, which ends the program
// the way closing its window does, so the settings and the library are saved.
#include <functional>

// Watches SIGTERM, SIGHUP and SIGINT for the rest of the run. Call once, after the
// application object exists.
bool WatchTerminationSignals(std::function<void()> onSignal);
