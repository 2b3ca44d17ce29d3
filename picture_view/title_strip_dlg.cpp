/*
 * Connects a caption box and a zoom slider to the picture window. Slider moves go straight to the
 * window, while a caption travels from the box through DataExchange into m_caption and from there
 * to the selection. Typing, focus in the box or a left press on the strip raises m_editingCaption,
 * and OnUpdateCaption lowers it again.
 */
#include "picture_view/title_strip_dlg.h"

#include "common/ui_strings.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "resources/resource_ids.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QThread>

namespace {

constexpr int kUiCaptionPlaceholder = 62247;
constexpr int kUiZoomSliderTip = 62282;
constexpr int kCaptionLimit = 256;
constexpr int kFlashMs = 100;

}  // namespace

TitleStripDlg::TitleStripDlg(PictureWnd& window, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kTitleStripDialog), parent), m_window(window)
{
    setWindowFlags(Qt::Widget);
    if (QLineEdit* box = CaptionBox()) {
        box->setMaxLength(kCaptionLimit);
        // Focus events go to the box and not to the strip, so the filter is how the strip learns
        // that the user entered it.
        box->installEventFilter(this);
        // Only the user's typing counts as editing; the program's own writes do not.
        connect(box, &QLineEdit::textEdited, this, [this] { m_editingCaption = true; });
    }
    // During actionTriggered the slider's position is already the new one while its value is still
    // the old, so the handler reads sliderPosition().
    if (QSlider* slider = ZoomSlider()) {
        slider->setRange(0, 100);
        slider->setToolTip(FromCp932(UiString(kUiZoomSliderTip)));
        // The user's moves only: the picture window sets the slider from its zoom too.
        connect(slider, &QSlider::actionTriggered, this,
                [this, slider] { m_window.SetZoomFromSlider(slider->sliderPosition()); });
    }
}

QLineEdit* TitleStripDlg::CaptionBox() const
{
    return qobject_cast<QLineEdit*>(Control(kTitleStripCaptionBox));
}

QSlider* TitleStripDlg::ZoomSlider() const
{
    return qobject_cast<QSlider*>(Control(kTitleStripZoomSlider));
}

void TitleStripDlg::ResetCaption()
{
    // The member is emptied first because the load copies it into the box.
    m_caption.clear();
    DataExchange(this, DataExchange::kLoad).Text(kTitleStripCaptionBox, m_caption);
    for (int id : {kTitleStripCaptionBox, kTitleStripUpdateButton})
        if (QWidget* control = Control(id))
            control->setEnabled(false);
}

void TitleStripDlg::FlashCaptionBox()
{
    QLineEdit* box = CaptionBox();
    if (!box)
        return;
    box->selectAll();
    // Sleeping blocks the event loop, so a queued update would not appear in time; repaint() draws
    // the state before the wait. The whole flash holds the interface for at least 200 ms.
    repaint();
    QThread::msleep(kFlashMs);
    box->deselect();
    // Moves the cursor to the end without marking text, which would bring a selection back.
    box->end(false);
    repaint();
    QThread::msleep(kFlashMs);
}

void TitleStripDlg::OnUpdateCaption()
{
    QLineEdit* box = CaptionBox();
    // An untouched placeholder is cleared before the save, so the selection gets an empty caption
    // and not the invitation itself. The box's text is converted to CP932 to match the string
    // table.
    if (box && ToCp932(box->text()) == UiString(kUiCaptionPlaceholder))
        box->clear();
    // The save fills m_caption from the box and so has to come before the window is handed it.
    DataExchange(this, DataExchange::kSave).Text(kTitleStripCaptionBox, m_caption);
    m_window.SetCaptionOfSelection(m_caption);
    m_editingCaption = false;
}

void TitleStripDlg::OnButton(int id)
{
    if (id == kTitleStripUpdateButton)
        OnUpdateCaption();
    else
        TemplateDialog::OnButton(id);
}

void TitleStripDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        StartEditing();
    TemplateDialog::mousePressEvent(event);
}

bool TitleStripDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here and still goes on to the base class.
    if (watched == CaptionBox() && event->type() == QEvent::FocusIn)
        StartEditing();
    return TemplateDialog::eventFilter(watched, event);
}

// The placeholder invites a caption; the user's first touch clears it.
void TitleStripDlg::StartEditing()
{
    m_editingCaption = true;
    QLineEdit* box = CaptionBox();
    // Only text equal to the placeholder is cleared; a caption already in the box stays for
    // editing.
    if (box && ToCp932(box->text()) == UiString(kUiCaptionPlaceholder))
        box->clear();
}
