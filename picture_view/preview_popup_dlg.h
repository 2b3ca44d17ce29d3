#pragma once
// The hover preview's window: a frameless tool-tip window that never takes the focus and
// shows a picture with its caption beside the pointer. One exists for the whole run;
// the web window holds it, and the picture window reaches it through the web window.
#include "common/hover_preview.h"
#include "picture_view/preview_popup_model.h"

#include <QWidget>

class WindowTimers;

class PreviewPopupDlg : public QWidget, public HoverPreview, private PreviewPopupHost {
public:
    PreviewPopupDlg();

    bool ShowImage(const std::string& source, const LorixImage& image, const std::string& key, int offsetX,
                   int offsetY) override;
    bool ShowFile(const std::string& path, const std::string& key, int offsetX, int offsetY) override;
    void Hide() override;
    void HideIfShowing(const std::string& key) override;
    void ShowAtCursor();

    const PreviewPopupModel& Model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A pointer that reaches the popup removes it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void StartTimer(int milliseconds) override;
    void KillTimer() override;
    QPoint CursorPos() const override;
    QRect WorkArea(const QPoint& screenPoint) const override;
    void ShowWindow(const QRect& frame, const std::string& caption) override;
    void HideWindow() override;

    PreviewPopupModel m_model{*this};
    WindowTimers* m_timers;
};
