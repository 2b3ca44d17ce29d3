#include "picture_view/wox_bar.h"

#include "platform/prompter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

woxBar::woxBar()
{
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The window is exactly as large as the skin, so every face is drawn at its
// own pixels and hit rectangles match the picture.
bool woxBar::CreateWin(int x, int y, const std::string& skinPath, const std::string& backgroundPath,
                       woxBarCallback callback, QWidget* parent, int* outWidth, int* outHeight, bool byRows)
{
    std::string errorText;
    if (!m_model.Load(skinPath, backgroundPath, byRows, &errorText)) {
        Prompter().MessageBox(errorText, PromptButtons::kOk, PromptIcon::kNone);
        return false;
    }
    m_model.SetCallback(std::move(callback));
    *outWidth = m_model.Width();
    *outHeight = m_model.Height();
    if (parent)
        setParent(parent);
    else
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setGeometry(x, y, m_model.Width(), m_model.Height());
    setFixedSize(m_model.Width(), m_model.Height());
    m_created = true;
    return true;
}

void woxBar::paintEvent(QPaintEvent*)
{
    if (!m_model.IsReady())
        return;
    m_model.Render();
    QPainter painter(this);
    m_model.Composed().Draw(painter, rect());
}

QString woxBar::TipText(int index) const
{
    return index >= 0 && index < int(m_tips.size()) ? m_tips[size_t(index)] : QString();
}

bool woxBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TipText(HitTest(help->pos()));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

// The bar takes its presses: passed on, they would land in the window beneath it.
void woxBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Apply(m_model.Press(event->position().toPoint()));
    event->accept();
}

void woxBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Apply(m_model.Release(event->position().toPoint()));
    event->accept();
}

// While a button is held Qt keeps sending moves from outside the window; the
// bar treats them as the pointer leaving.
void woxBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    Apply(rect().contains(point) ? m_model.MoveInside(point) : m_model.MoveOutside());
    event->accept();
}

void woxBar::leaveEvent(QEvent* event)
{
    Apply(m_model.MoveOutside());
    QWidget::leaveEvent(event);
}

// The highlight must follow the pointer at once, so a changed hot or pressed
// button repaints synchronously.
void woxBar::Apply(BarRepaint repaint)
{
    if (repaint == BarRepaint::kNow)
        this->repaint();
    else if (repaint == BarRepaint::kLater)
        update();
}
