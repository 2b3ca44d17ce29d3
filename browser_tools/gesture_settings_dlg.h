#pragma once
// The mouse-gesture settings: the switch, the sensitivity, the table as text, and a
// test pad where a right-button drag shows what the table makes of it.
#include "platform/dialog_builder.h"

#include <string>

class GestureRecognizer;

class GestureSettingsDlg : public TemplateDialog {
    Q_OBJECT
public:
    // The sensitivity range the spin keeps to; values outside it are brought into it.
    static constexpr int kMinSense = 5;
    static constexpr int kMaxSense = 200;

    explicit GestureSettingsDlg(GestureRecognizer& gestures, QWidget* parent = nullptr);

    // Fills the controls from the members and runs the dialog; on OK the members hold
    // the controls' values and the table is parsed and written to its file.
    int RunModal();

    int m_CHECK_MOUSE_GESTURE = 1;
    int m_CHECK_MOUSE_GESTURE_SENSE = 30;

protected:
    void OnButton(int id) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillControls();
    void ReadControls();
    void ShowResult();
    QRect PadRect() const;
    void PaintPad(QWidget* pad);

    GestureRecognizer& m_gestures;
    // The test pad thins strokes by the sensitivity the dialog opened with.
    int m_padSense = 30;
    bool m_tracking = false;
    bool m_padUsed = false;  // the pad shows its grey fill and the last stroke
};
