/*
 * Shows a field of hue against lightness at one saturation and turns a mouse position in it into a
 * colour. FillField redraws the field's image when the saturation changes, and PickAt reads the
 * colour back from its pixels, so the image must be refilled before the next pick. Dragging
 * updates only m_color and the display; a finished action emits ColorPicked. Closing passes
 * through closeEvent, which reports the window's place before the dialog is deleted.
 */
#include "picture_commands/color_pick_dlg.h"

#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cstdio>

namespace {

// The client rectangle of a control shrunk by one pixel on every side, in dialog
// coordinates, right and bottom exclusive.
QRect InnerRect(const QWidget* control)
{
    if (!control)
        return {};
    const QRect outer = control->geometry();
    return QRect(outer.left() + 1, outer.top() + 1, outer.width() - 2, outer.height() - 2);
}

// A square frame from (x0, y0) to (x1, y1), right and bottom exclusive.
void DrawFrame(QPainter& painter, int x0, int y0, int x1, int y1, Qt::GlobalColor color)
{
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
}

}  // namespace

// COLORREF keeps red in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
ColorPickDlg::ColorPickDlg(uint32_t colorref, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kColorPickDialog), parent),
      m_color{uint8_t(colorref & 0xFF), uint8_t((colorref >> 8) & 0xFF), uint8_t((colorref >> 16) & 0xFF)}
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // Mouse events pass through these two controls to the dialog, whose own handlers do the
    // picking.
    for (int id : {kColorPickField, kColorPickSwatch}) {
        if (QWidget* control = Control(id))
            control->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_fieldRect = InnerRect(Control(kColorPickField));
    // Both sizes stay at least 1, because FillField divides by them and PickAt clamps against
    // them.
    m_width = std::max(1, m_fieldRect.width() - 1);
    m_height = std::max(1, m_fieldRect.height() - 1);
    m_field.Create(m_width, m_height);

    const HslColor hsl = LorixImage::RgbToHsl(m_color);
    // The inverse of FillField's scale: in a field 100 wide, hue 128 gives x 50, which reads back
    // as hue 127. The given colour itself is kept until a pick replaces it.
    m_x = hsl.hue * m_width / 255;
    m_y = hsl.lightness * m_height / 255;
    m_saturation = hsl.saturation;
    FillField();
    if (QSlider* slider = SaturationSlider()) {
        // Range and value are set before connecting, so the opening position does not run
        // OnSaturation.
        slider->setRange(0, 255);
        slider->setValue(m_saturation);
        connect(slider, &QSlider::valueChanged, this, &ColorPickDlg::OnSaturation);
        connect(slider, &QSlider::sliderReleased, this, [this] { emit ColorPicked(CurrentColor()); });
    }
    ShowRgbText();
}

uint32_t ColorPickDlg::CurrentColor() const
{
    return uint32_t(m_color.blue) << 16 | uint32_t(m_color.green) << 8 | m_color.red;
}

QSlider* ColorPickDlg::SaturationSlider() const
{
    return qobject_cast<QSlider*>(Control(kColorPickSaturation));
}

QRect ColorPickDlg::SwatchRect() const
{
    return InnerRect(Control(kColorPickSwatch));
}

// Rows count from the bottom of the image: the top row on screen is the darkest.
void ColorPickDlg::FillField()
{
    for (int i = 0; i < m_height; ++i) {
        // With a height of 200, row 0 gets lightness 255, row 100 gets 128 and row 199 gets 2.
        const auto lightness = uint8_t(255 - i * 255 / m_height);
        for (int j = 0; j < m_width; ++j)
            m_field.SetPixel(j, i, LorixImage::HslToRgb({uint8_t(j * 255 / m_width), m_saturation, lightness}));
    }
}

// The position is clamped into the field first, so a press on its border never
// reads a pixel outside the image.
void ColorPickDlg::PickAt(int x, int y)
{
    m_x = std::clamp(x, 0, m_width - 1);
    m_y = std::clamp(y, 0, m_height);
    if (m_y == 0)
        m_y = 1;
    // m_y is 1 to m_height here, which keeps the row between m_height - 1 and 0. With a height of
    // 200, y 0 became 1 and reads row 199.
    m_color = m_field.GetPixel(m_x, m_height - m_y);
    ShowRgbText();
    update();
}

void ColorPickDlg::OnSaturation(int position)
{
    m_saturation = uint8_t(std::clamp(position, 0, 255));
    FillField();
    // The mark stays where it is; its colour is read again from the refilled image.
    PickAt(m_x, m_y);
    repaint();
    // While the thumb is dragged the field only previews; its release searches.
    const QSlider* slider = SaturationSlider();
    if (slider && !slider->isSliderDown())
        emit ColorPicked(CurrentColor());
}

void ColorPickDlg::ShowRgbText()
{
    char text[32];
    std::snprintf(text, sizeof text, "R:%3d G:%3d B:%3d", m_color.red, m_color.green, m_color.blue);
    if (auto* box = qobject_cast<QLineEdit*>(Control(kColorPickRgbText)))
        box->setText(QString::fromLatin1(text));
}

void ColorPickDlg::paintEvent(QPaintEvent* event)
{
    TemplateDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(SwatchRect(), QColor(m_color.red, m_color.green, m_color.blue));
    m_field.Draw(painter, m_fieldRect);
    // Cuts the mark off just below the field: at height 200 and y 200 all three frames end at 203
    // instead of 206, 207 and 208.
    const int limit = m_height + 3;
    DrawFrame(painter, m_x - 5, m_y - 5, m_x + 6, std::min(m_y + 6, limit), Qt::black);
    DrawFrame(painter, m_x - 6, m_y - 6, m_x + 7, std::min(m_y + 7, limit), Qt::white);
    DrawFrame(painter, m_x - 7, m_y - 7, m_x + 8, std::min(m_y + 8, limit), Qt::black);
}

void ColorPickDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && SwatchRect().contains(point)) {
        m_dragging = false;
        emit ColorPicked(CurrentColor());
        return;
    }
    if (event->button() != Qt::LeftButton || !m_fieldRect.contains(point)) {
        m_dragging = false;
        TemplateDialog::mousePressEvent(event);
        return;
    }
    // The point serves as a field position without any offset, which relies on the field lying at
    // the dialog's origin.
    PickAt(point.x(), point.y());
    m_dragging = true;
}

void ColorPickDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        PickAt(event->position().toPoint().x(), event->position().toPoint().y());
    TemplateDialog::mouseMoveEvent(event);
}

void ColorPickDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        emit ColorPicked(CurrentColor());
        return;
    }
    TemplateDialog::mouseReleaseEvent(event);
}

void ColorPickDlg::closeEvent(QCloseEvent* event)
{
    emit Closing(pos());
    event->accept();
}

void ColorPickDlg::done(int)
{
    close();
}
