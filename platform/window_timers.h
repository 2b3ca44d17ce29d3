#pragma once
// A window's timers under the fixed ids the program uses (126 prefetch, 127 tab
// animation, ...). Setting an id that runs re-arms it; each tick calls the window's
// OnTimer(id). Ticks that come while a long loop runs are dropped, not queued.
#include <QObject>

#include <functional>
#include <map>

class WindowTimers : public QObject {
public:
    explicit WindowTimers(std::function<void(int)> onTimer, QObject* parent = nullptr);

    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsRunning(int id) const { return m_qtIds.count(id) != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<void(int)> m_onTimer;
    std::map<int, int> m_qtIds;  // program id -> Qt timer id
};
