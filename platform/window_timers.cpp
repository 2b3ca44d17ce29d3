#include "platform/window_timers.h"

#include "platform/message_pump.h"
#include "platform/prompter.h"

#include <QTimerEvent>

#include <algorithm>

namespace {

// A shorter period would tick on every turn of the event loop and starve it.
constexpr int kShortestPeriodMs = 10;

}  // namespace

WindowTimers::WindowTimers(std::function<void(int)> onTimer, QObject* parent)
    : QObject(parent), m_onTimer(std::move(onTimer))
{
}

void WindowTimers::SetTimer(int id, int milliseconds)
{
    KillTimer(id);
    m_qtIds[id] = startTimer(std::max(milliseconds, kShortestPeriodMs));
}

void WindowTimers::KillTimer(int id)
{
    const auto running = m_qtIds.find(id);
    if (running == m_qtIds.end())
        return;
    killTimer(running->second);
    m_qtIds.erase(running);
}

void WindowTimers::timerEvent(QTimerEvent* event)
{
    const auto running = std::find_if(m_qtIds.begin(), m_qtIds.end(),
                                      [event](const auto& entry) { return entry.second == event->timerId(); });
    // A tick inside a long loop or under a prompt is dropped; the next one comes.
    if (running == m_qtIds.end() || IsBusy() || PromptIsOpen())
        return;
    m_onTimer(running->first);
}
