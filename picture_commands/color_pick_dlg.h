#pragma once
// The single-colour search tool: a modeless field of hue (across) against lightness
// (down), a saturation slider and a swatch of the current colour. A finished pick
// asks for a search; dragging only previews.
#include "image/lorix_image.h"
#include "platform/dialog_builder.h"

#include <QRect>

#include <cstdint>

class QSlider;

class ColorPickDlg : public TemplateDialog {
    Q_OBJECT
public:
    // The colour as the settings keep it, COLORREF 0x00BBGGRR.
    ColorPickDlg(uint32_t colorref, QWidget* parent);

    uint32_t CurrentColor() const;
    // Dialog client coordinates: the field lies at the client origin.
    QRect FieldRect() const { return m_fieldRect; }
    QPoint PickPosition() const { return {m_x, m_y}; }
    QSlider* SaturationSlider() const;

signals:
    // A finished pick: the button released in the field, the slider let go, the swatch clicked.
    void ColorPicked(uint32_t colorref);
    // The user closed the tool; its window stood at that screen position.
    void Closing(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter and Esc reach the tiny OK and Cancel buttons: both close the tool as its
    // close box does, so no hidden tool is left counted as open.
    void done(int result) override;

private:
    void FillField();
    void PickAt(int x, int y);
    void OnSaturation(int position);
    void ShowRgbText();
    QRect SwatchRect() const;

    LorixImage m_field;
    int m_width = 0;
    int m_height = 0;
    uint8_t m_saturation = 0;
    int m_x = 0;
    int m_y = 0;
    QRect m_fieldRect;
    bool m_dragging = false;
    RgbColor m_color{0, 0, 255};
};
