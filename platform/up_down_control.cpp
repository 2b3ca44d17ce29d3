/*
 * Steps the whole number in a line edit, from two child buttons or from the Up and Down keys
 * caught by an event filter on that edit. Both ways end in Step(), which reads the number from the
 * text each time, so typed values count and no second copy can disagree. Steps do nothing until
 * SetBuddy() has been called.
 */
#include "platform/up_down_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Keeps the keyboard focus in the edit while an arrow is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    auto* up = MakeArrow(Qt::UpArrow, this);
    auto* down = MakeArrow(Qt::DownArrow, this);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    m_up = up;
    m_down = down;
}

void UpDownControl::SetBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
    buddy->installEventFilter(this);
}

void UpDownControl::SetRange(int lower, int upper)
{
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void UpDownControl::Step(int delta)
{
    if (!m_buddy || !isEnabled())
        return;
    bool ok = false;
    int value = m_buddy->text().toInt(&ok);
    if (!ok)
        value = m_lower;
    // With the range 0 to 100, "250" stepped up becomes 100, while "100" stepped up is not
    // rewritten and sends no change notice. Text that is no number counts as 0 and is always
    // replaced, even when the result is 0 again.
    const int next = std::clamp(value + delta, m_lower, m_upper);
    if (!ok || next != value)
        m_buddy->setText(QString::number(next));
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent*)
{
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
