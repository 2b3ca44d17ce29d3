#pragma once
// The hover preview's states: a request arms a 700 ms timer, and only its tick shows
// the picture beside the pointer. The popup window owns this model and does what the
// host interface asks; tests drive it with a fake host and a clock of their own.
#include "image/lorix_image.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

// What the model needs of its window.
class PreviewPopupHost {
public:
    virtual ~PreviewPopupHost() = default;
    // Timer 137; starting it again re-arms it, so at most one tick is pending.
    virtual void StartTimer(int milliseconds) = 0;
    virtual void KillTimer() = 0;
    // Screen coordinates.
    virtual QPoint CursorPos() const = 0;
    // The available geometry of the screen that holds the point.
    virtual QRect WorkArea(const QPoint& screenPoint) const = 0;
    virtual void ShowWindow(const QRect& frame, const std::string& caption) = 0;
    virtual void HideWindow() = 0;
};

// Where a picture of that size shows beside the pointer: offset from it, flipped to
// its other side where it would leave the work area on the right, lifted where it
// would leave at the bottom, and wholly inside the work area, a picture larger than
// the area shrunk to it with its proportions kept.
QRect PlacePreview(const QPoint& cursor, const QPoint& offset, QSize size, const QRect& workArea);

class PreviewPopupModel {
public:
    enum State { kPending = 0, kShown = 1, kHidden = 2 };
    static constexpr int kTimerId = 137;
    static constexpr int kDelayMs = 700;

    explicit PreviewPopupModel(PreviewPopupHost& host) : m_host(host) {}

    // Refused (false) while the key is the one just left. A request for the source
    // already pending or shown only takes the new offsets and lets the timer run on.
    bool ShowImage(const std::string& source, const LorixImage& image, const std::string& key, int offsetX,
                   int offsetY);
    // Also false for a missing file, which hides the popup.
    bool ShowFile(const std::string& path, const std::string& key, int offsetX, int offsetY);
    void Hide();
    void HideIfShowing(const std::string& key);
    void OnTimer();
    void ShowAtCursor();

    State CurrentState() const { return m_state; }
    const std::string& Source() const { return m_source; }
    const std::string& Caption() const { return m_caption; }
    const LorixImage& Image() const { return m_image; }

private:
    void Arm(const std::string& source, const std::string& key, bool fromFile);

    PreviewPopupHost& m_host;
    QPoint m_offset;
    std::string m_source;  // a file path, or the identity of an image request; empty when nothing
    LorixImage m_image;
    bool m_fromFile = false;  // the image is loaded from the source when the timer fires
    State m_state = kHidden;
    std::string m_keyLeft;
    std::string m_caption;
};
