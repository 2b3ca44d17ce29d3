#pragma once
// The web window's mouse gestures: a right-button drag over a page is followed on the
// page's input widget, drawn on a transparent overlay and turned into a browser
// command at the release; the wheel turned meanwhile switches tabs. The engine's own
// context menu waits for the release and comes only when the mouse did not move far
// enough to make a stroke.
#include "browser_tools/gesture_recognizer.h"
#include "browser_tools/gesture_tracker.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class GestureOverlay;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class WebDlg;

class MouseGestures : public QObject {
    Q_OBJECT
public:
    explicit MouseGestures(WebDlg& web);
    ~MouseGestures() override;

    GestureRecognizer& Gestures() { return m_gestures; }
    // kCmdGestureSettings: the settings dialog.
    void OnGestureSettings();
    // Flashes a red mark at the cursor: 0 a cross (refused), 1 no way back, 2 no way forward.
    void ShowRefusalMark(int kind);
    bool IsTracking() const { return m_tracker.Tracking(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPageInput(QObject* watched) const;
    bool Gate(const QPoint& screenPoint) const;
    void StartTracking(QWidget* input, const QMouseEvent& press);
    void TrackMove(const QMouseEvent& move);
    void TrackWheel(const QWheelEvent& wheel);
    void FinishTracking();
    void EndStroke();
    void ReplayRightClick();
    void RunAction(GestureAction action);
    void RunWebCommand(int id);
    void ShowStatus(const std::string& text);
    void EndRefusalMark();

    WebDlg& m_web;
    GestureRecognizer m_gestures;
    GestureTracker m_tracker{m_gestures};
    GestureOverlay* m_overlay;
    // The press the stroke began with, handed on to the page when it was only a click.
    QPointer<QWidget> m_input;
    QPointF m_pressAt;
    QPointF m_pressAtScreen;
    bool m_replaying = false;
    // The refusal mark shows for a moment with the cursor hidden.
    QTimer m_markTimer;
    bool m_cursorHidden = false;
};
