#pragma once
// Long operations run on the user-interface thread and keep the window alive by
// pumping events after each unit of work. While such a loop runs (a BusyState lives):
//  - window timers and commands are dropped, not queued, so no timer handler or menu
//    command runs half-way through the loop's work;
//  - an Esc key press sets the abort flag the loop polls;
//  - a request to close a main window stops the loop as Esc does and is carried out
//    once the loop has ended, so nothing the loop works on (the picture database above
//    all) is destroyed under it, and the close does not wait for the rest of the work.
class QWidget;

class BusyState {
public:
    BusyState();
    ~BusyState();
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;
};

bool IsBusy();

// True once Esc was pressed since the outermost BusyState began.
bool AbortRequested();
// True once a request to close a main window stopped the long loop since the outermost
// BusyState began: what the loop left undone was cut short, not given up by the user.
bool CloseStoppedTheLoop();
// Stops a long loop as Esc does, for a close of the program that waits for its end;
// CloseStoppedTheLoop then says so. Does nothing outside a long loop.
void StopTheLoopForAClose();
// Sets the abort flag from the loop's own window, for the ways to stop a loop other
// than Esc (a click into its window). Does nothing outside a long loop.
void RequestAbort();

// Handles every waiting event. Call it inside a BusyState: without one, a close
// deferred during the pump would run as soon as the pump returns, under the loop.
void PumpMessages();

// Closes the window once no long loop runs: from the event loop when idle, else after
// the outermost BusyState has ended; a dialog or prompt opened meanwhile is cancelled
// first (CloseOnceNoLoopRuns). A window destroyed meanwhile is skipped.
void CloseWhenIdle(QWidget* window);
