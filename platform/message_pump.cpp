#include "platform/message_pump.h"

#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

int busyDepth = 0;
int busyLoopLevel = 0;
bool abortRequested = false;
bool closeStoppedTheLoop = false;
std::vector<QPointer<QWidget>> closesWaiting;

// Esc in a dialog that the loop itself opened modally (an error box, a question) is
// that dialog's own key and does not stop the loop.
bool IsEscapeForTheLoop(QEvent* event)
{
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
           && QThread::currentThread()->loopLevel() <= busyLoopLevel;
}

// A dialog's own close is left alone: only main windows carry what the loop works on.
bool IsMainWindowClose(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return event->type() == QEvent::Close && widget && widget->windowType() == Qt::Window;
}

class BusyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && IsEscapeForTheLoop(event)) {
            // Accepting the override turns an Esc bound to a shortcut into a key press.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && IsEscapeForTheLoop(event)) {
            abortRequested = true;
            return true;
        }
        if (IsMainWindowClose(watched, event)) {
            // The user wants to leave: the loop stops as it does for Esc, so the close
            // waits only for the unit of work at hand, not for all that was left to do.
            StopTheLoopForAClose();
            CloseWhenIdle(static_cast<QWidget*>(watched));
            event->ignore();
            return true;
        }
        return false;
    }
};

BusyFilter* filter = nullptr;

// A loop's caller may go on to ask a question or start another loop before the event
// loop runs again: the close cancels those as a close clicked over them does.
void PostClose(QWidget* window)
{
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        CloseOnceNoLoopRuns([window]() -> QWidget* { return window; });
    });
}

void PostWaitingCloses()
{
    std::vector<QPointer<QWidget>> waiting;
    waiting.swap(closesWaiting);
    for (const QPointer<QWidget>& window : waiting) {
        if (window)
            PostClose(window);
    }
}

}  // namespace

BusyState::BusyState()
{
    if (busyDepth++ > 0)
        return;
    abortRequested = false;
    closeStoppedTheLoop = false;
    busyLoopLevel = QThread::currentThread()->loopLevel();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        filter = new BusyFilter;
        app->installEventFilter(filter);
    }
}

BusyState::~BusyState()
{
    if (--busyDepth > 0)
        return;
    delete filter;
    filter = nullptr;
    PostWaitingCloses();
}

bool IsBusy()
{
    return busyDepth > 0;
}

bool AbortRequested()
{
    return abortRequested;
}

bool CloseStoppedTheLoop()
{
    return closeStoppedTheLoop;
}

void StopTheLoopForAClose()
{
    if (!IsBusy())
        return;
    abortRequested = true;
    closeStoppedTheLoop = true;
}

void RequestAbort()
{
    if (IsBusy())
        abortRequested = true;
}

void PumpMessages()
{
    BusyState busy;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CloseWhenIdle(QWidget* window)
{
    if (IsBusy())
        closesWaiting.emplace_back(window);
    else
        PostClose(window);
}
