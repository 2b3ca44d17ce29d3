#pragma once
// One right-button stroke over a page, from the press to the release, fed with the
// input widget's events. It decides what the release means; the caller acts on it.
#include "browser_tools/gesture_recognizer.h"

#include <QPoint>

#include <string>

// What a gesture command does once recognised.
enum class GestureAction { kNone, kBack, kForward, kUp, kClose, kRefresh, kCopy, kNew, kStop, kLeftTab, kRightTab,
                           kRefuse, kRefuseLeft, kRefuseRight };

// The page shows a picture: its URL ends, from its last ".", in ".jpg", ".jpeg",
// ".gif" or ".png", in any case.
bool IsImageUrl(const std::string& url);
// The recognised command, lower-cased, on a page that is a picture or not. Closing the
// tab and switching tabs are refused on a picture page; unknown commands do nothing.
GestureAction ActionOf(const std::string& command, bool imagePage);

class GestureTracker {
public:
    enum class Outcome {
        kClick,    // the mouse never moved far enough: an ordinary right click
        kWheel,    // the wheel switched tabs; nothing more runs
        kRefused,  // a stroke that matches nothing
        kCommand,  // a recognised stroke: Command() holds its command
    };

    explicit GestureTracker(GestureRecognizer& gestures) : m_gestures(gestures) {}

    bool Tracking() const { return m_tracking; }
    void Start();
    // A point inside the page area, in the web window's client coordinates; the stroke
    // so far is recognised again.
    void Move(const QPoint& point, int sensitivity);
    void Wheel() { m_wheel = true; }
    Outcome Finish(int sensitivity);

    // The last recognition's command and 4-way string.
    const std::string& Command() const { return m_command; }
    const std::string& Stroke() const { return m_stroke; }

private:
    GestureRecognizer& m_gestures;
    bool m_tracking = false;
    bool m_wheel = false;
    std::string m_command;
    std::string m_stroke;
};
