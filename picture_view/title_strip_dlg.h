#pragma once
// The title strip: a borderless child of the main frame with a zoom slider and a
// caption box for the selected items. Its template shows only the slider and nothing
// shows the strip itself, so it stays hidden for the whole run; the picture window
// still empties, disables and flashes its caption box.
#include "platform/dialog_builder.h"

#include <string>

class PictureWnd;
class QLineEdit;
class QSlider;

class TitleStripDlg : public TemplateDialog {
    Q_OBJECT
public:
    // Its slider and caption box work on the picture window.
    TitleStripDlg(PictureWnd& window, QWidget* parent);

    QLineEdit* CaptionBox() const;
    QSlider* ZoomSlider() const;
    // Empties the caption and disables the box and its update button.
    void ResetCaption();
    // Selects the box's text and then not, each state painted at once and held 100 ms,
    // so the user sees which caption was written.
    void FlashCaptionBox();
    // The update button: the box's text becomes the caption of the selected items.
    void OnUpdateCaption();
    // True while the user works in the caption box: the picture window then leaves the
    // keyboard focus where it is when the mouse passes over it, so typing goes on.
    bool IsEditingCaption() const { return m_editingCaption; }

protected:
    void OnButton(int id) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartEditing();

    PictureWnd& m_window;
    std::string m_caption;
    bool m_editingCaption = false;
};
