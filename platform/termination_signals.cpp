/*
 * Turns termination signals into an ordinary call from the event loop, and closes a window only
 * when nothing runs nested above it. The handler writes to one end of a socket pair; the notifier
 * on the other end drains it and runs the callback. CloseOnceNoLoopRuns() works separately,
 * retrying by timer until the window can be closed.
 */
#include "platform/termination_signals.h"

#include "platform/message_pump.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Global because a signal handler is passed no context: [0] is the handler's end, [1] the
// notifier's.
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    // Nothing else is safe inside a signal handler; a full pipe already holds a request.
    [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

bool WatchTerminationSignals(std::function<void()> onSignal)
{
    // Both ends must not block: the handler would hang on a full buffer, and the draining loop
    // below would never return from its last read.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char bytes[16];
        // Emptied completely, so several signals that arrive before this runs lead to one
        // onSignal() call.
        while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    // The call stands before "&& ok" so that one failure does not skip the remaining signals.
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

void CloseOnceNoLoopRuns(std::function<QWidget*()> window)
{
    constexpr int kRetryMs = 100;
    // A long loop stops as for Esc; a cancelled loop still has to return through its
    // caller: the close waits a turn.
    StopTheLoopForAClose();
    bool cancelled = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        cancelled = true;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        cancelled = true;
    }
    QWidget* target = window();
    if (cancelled || !target || !target->isVisible() || PromptIsOpen()) {
        QTimer::singleShot(kRetryMs, qApp, [window = std::move(window)]() mutable {
            CloseOnceNoLoopRuns(std::move(window));
        });
        return;
    }
    target->close();
}
