#pragma once
// The window manager's close button on a main window that a modal dialog blocks (an
// import's progress, a question). Qt drops such a request unseen, before any close
// event is made, so a close asked for during an import was lost for good. The watch
// takes the request first and hands it on; a request to a window no modal dialog
// blocks goes its ordinary way, to the window's close event.
#include <functional>

void WatchBlockedCloseRequests(std::function<void()> onRequest);
