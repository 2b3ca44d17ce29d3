/*
 * Edits the gesture switch, sensitivity and table, and lets the user try strokes on a pad.
 * RunModal loads the controls from the members, and OK reads them back before the base dialog
 * handles the button. The strokes go through the caller's own GestureRecognizer, so its table and
 * trail are the live ones, not copies. Mouse events collect the trail, ShowResult writes the
 * outcome, and the event filter paints the pad.
 */
#include "browser_tools/gesture_settings_dlg.h"

#include "browser_tools/gesture_recognizer.h"
#include "platform/data_exchange.h"
#include "platform/up_down_control.h"
#include "resources/resource_ids.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GestureSettingsDlg::GestureSettingsDlg(GestureRecognizer& gestures, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kGestureSettingsDialog), parent), m_gestures(gestures)
{
    // The dialog itself follows the stroke; the pad only shows it.
    if (QWidget* pad = Control(kGesturePad)) {
        pad->setAttribute(Qt::WA_TransparentForMouseEvents);
        pad->installEventFilter(this);
    }
    if (auto* spin = dynamic_cast<UpDownControl*>(Control(kGestureSenseSpin)))
        spin->SetRange(kMinSense, kMaxSense);
}

int GestureSettingsDlg::RunModal()
{
    m_padSense = m_CHECK_MOUSE_GESTURE_SENSE;
    m_tracking = false;
    m_padUsed = false;
    // The trail belongs to the shared recogniser and may still hold an earlier stroke.
    m_gestures.Clear();
    FillControls();
    return TemplateDialog::RunModal();
}

void GestureSettingsDlg::FillControls()
{
    DataExchange exchange(this, DataExchange::kLoad);
    exchange.Check(kGestureEnableCheck, m_CHECK_MOUSE_GESTURE);
    exchange.Int(kGestureSenseEdit, m_CHECK_MOUSE_GESTURE_SENSE, kMinSense, kMaxSense);
    std::string table = m_gestures.TableText();
    exchange.Text(kGestureTableEdit, table);
}

// A sensitivity typed outside the spin's range is brought to its nearest end; text
// that is no number leaves the value as it was.
void GestureSettingsDlg::ReadControls()
{
    DataExchange exchange(this, DataExchange::kSave);
    exchange.Check(kGestureEnableCheck, m_CHECK_MOUSE_GESTURE);
    if (auto* sense = qobject_cast<QLineEdit*>(Control(kGestureSenseEdit))) {
        bool number = false;
        const qlonglong typed = sense->text().trimmed().toLongLong(&number);
        // 500 becomes 200 and 2 becomes 5.
        if (number)
            m_CHECK_MOUSE_GESTURE_SENSE = int(std::clamp<qlonglong>(typed, kMinSense, kMaxSense));
    }
    std::string table;
    exchange.Text(kGestureTableEdit, table);
    m_gestures.ParseText(table);
}

void GestureSettingsDlg::OnButton(int id)
{
    if (id == kGestureDefaultsButton) {
        // LoadDefaults writes the file at once, so Cancel does not bring the former table back.
        // Refilling also sets the switch and the sensitivity back to the members' values.
        m_gestures.LoadDefaults();
        FillControls();
        return;
    }
    if (id == kIdOk) {
        // The controls are read before the base class gets the button, so the members are up to
        // date when RunModal returns.
        ReadControls();
        m_gestures.SaveFile();
    }
    TemplateDialog::OnButton(id);
}

QRect GestureSettingsDlg::PadRect() const
{
    const QWidget* pad = Control(kGesturePad);
    return pad ? pad->geometry() : QRect();
}

void GestureSettingsDlg::ShowResult()
{
    std::string command;
    std::string stroke;
    m_gestures.Recognize(&command, &stroke, m_padSense);
    // A stroke that matches reads like "righttab,68"; one that does not has nothing before the
    // comma.
    std::string result = command + "," + stroke;
    DataExchange(this, DataExchange::kLoad).Text(kGestureResultEdit, result);
    if (QWidget* pad = Control(kGesturePad))
        pad->update();
}

void GestureSettingsDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !PadRect().contains(event->position().toPoint())) {
        TemplateDialog::mousePressEvent(event);
        return;
    }
    m_gestures.Clear();
    m_tracking = true;
    m_padUsed = true;
    if (QWidget* pad = Control(kGesturePad))
        pad->update();
}

void GestureSettingsDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Points off the pad are left out but the stroke goes on, and the trail is joined straight
    // across the gap.
    if (!m_tracking || !PadRect().contains(point))
        return;
    m_gestures.AddPoint(point);
    ShowResult();
}

void GestureSettingsDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::RightButton) {
        TemplateDialog::mouseReleaseEvent(event);
        return;
    }
    m_tracking = false;
    ShowResult();
}

bool GestureSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* pad = Control(kGesturePad);
    if (watched == pad && event->type() == QEvent::Paint && m_padUsed) {
        PaintPad(pad);
        // Returning true keeps the pad's own painting from running; before the first stroke the
        // pad still paints itself.
        return true;
    }
    return TemplateDialog::eventFilter(watched, event);
}

// The trail is kept in dialog coordinates, as the strokes came.
void GestureSettingsDlg::PaintPad(QWidget* pad)
{
    QPainter painter(pad);
    painter.fillRect(pad->rect(), QColor(128, 128, 128));
    // For a pad at (20, 30) the trail point (25, 40) lands at (5, 10) on it.
    painter.translate(-pad->pos());
    std::string command;
    std::string stroke;
    m_gestures.Recognize(&command, &stroke, m_padSense);
    m_gestures.DrawTrail(painter, !command.empty());
}
