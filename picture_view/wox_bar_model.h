#pragma once
// The button bar without its window: the buttons found in a skin, their
// states, the mouse state machine and the composed picture.
#include "image/lorix_image.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

// Events the bar reports with a button index.
enum BarEvent : int {
    kBarClick = 0,
    // The hot button changed; index -1 when the pointer left for bare bar area.
    kBarHotChange = 1,
};

// Receives (button index, BarEvent); its result is not used.
using woxBarCallback = std::function<bool(int index, int event)>;

// A rectangle in window client coordinates (rows from the top), right and
// bottom exclusive.
struct BarHitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    friend bool operator==(const BarHitRect&, const BarHitRect&) = default;
};

struct woxBarButton {
    bool checked = false;
    bool enabled = true;
    // true: push look, false: toggle look.
    bool framed = true;
    // The green frame in the skin's bottom-up coordinates, edges inclusive,
    // frameTop >= frameBottom.
    int frameLeft = 0;
    int frameTop = 0;
    int frameRight = 0;
    int frameBottom = 0;
    BarHitRect hit;
    // The skin inside the hit rectangle with its alpha; invalid for a frame
    // without width or height.
    LorixImage face;
};

// What the window has to do after a mouse event.
enum class BarRepaint { kNone, kLater, kNow };

class woxBarModel {
public:
    // Loads both bitmaps (stored paths, any format the image detects) and cuts
    // the buttons out of the skin. On failure errorText receives the message
    // for the user and the model stays unready.
    bool Load(const std::string& skinPath, const std::string& backgroundPath, bool byRows,
              std::string* errorText);
    // Cuts buttons out of a skin already in memory (it is consumed).
    void SetSkin(LorixImage skin, LorixImage background, bool byRows);

    bool IsReady() const { return m_ready; }
    int Width() const { return m_skin.Width(); }
    int Height() const { return m_skin.Height(); }
    const std::vector<woxBarButton>& Buttons() const { return m_buttons; }
    void SetCallback(woxBarCallback callback) { m_callback = std::move(callback); }

    bool SetCheck(int index, bool value);
    bool SetEnable(int index, bool value);
    bool SetFramed(int index, bool value);
    bool SetHot(int index);
    int HitTest(QPoint point) const;
    int HotIndex() const { return m_hot; }
    int PressedIndex() const { return m_pressed; }

    // Mouse handling; points are in window client coordinates.
    BarRepaint Press(QPoint point);
    BarRepaint Release(QPoint point);
    BarRepaint MoveInside(QPoint point);
    BarRepaint MoveOutside();

    // Rebuilds the composed picture from the background and the faces.
    void Render();
    const LorixImage& Composed() const { return m_composed; }

private:
    bool IsButton(int index) const { return index >= 0 && index < static_cast<int>(m_buttons.size()); }
    void MakeMagentaTransparent();
    void FindButtons(bool byRows);
    void AddButtonAt(int left, int top);
    bool IsFrameGreen(int x, int y) const;
    void PaintFrameTransparent(int left, int top, int right, int bottom);
    LorixImage CutFace(const BarHitRect& hit) const;
    void PaintBursts();
    void PaintButton(const woxBarButton& button, int index);
    void PaintToggle(const woxBarButton& button, bool pressed, bool hot, int x, int y);
    void PaintPush(const woxBarButton& button, bool pressed, bool hot, int x, int y);
    void ReportHotChange();
    void Report(int index, int event);

    std::vector<woxBarButton> m_buttons;
    LorixImage m_skin;
    LorixImage m_composed;
    LorixImage m_background;
    woxBarCallback m_callback;
    int m_pressed = -1;
    int m_hot = -1;
    int m_lastHot = -2;
    int m_lastPressed = -2;
    bool m_ready = false;
};
