/*
 * Gives the hover preview its window, while the model it holds makes the decisions. Requests go
 * straight to the model, which calls back through the private host methods to run the timer, read
 * the cursor and screen, and show or hide the window. Painting reads the picture and caption from
 * the model, so the window keeps no copy.
 */
#include "picture_view/preview_popup_dlg.h"

#include "platform/codepage.h"
#include "platform/window_timers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

PreviewPopupDlg::PreviewPopupDlg()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_timers(new WindowTimers(
          [this](int id) {
              if (id == PreviewPopupModel::kTimerId)
                  m_model.OnTimer();
          },
          this))
{
    // The pointer rests on a thumbnail or a tab: the keyboard stays where the user is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held, and a pointer merely passing
    // over would not hide the popup.
    setMouseTracking(true);
}

bool PreviewPopupDlg::ShowImage(const std::string& source, const LorixImage& image, const std::string& key,
                                int offsetX, int offsetY)
{
    // True means accepted, not visible: a new source still waits for the timer.
    return m_model.ShowImage(source, image, key, offsetX, offsetY);
}

bool PreviewPopupDlg::ShowFile(const std::string& path, const std::string& key, int offsetX, int offsetY)
{
    return m_model.ShowFile(path, key, offsetX, offsetY);
}

void PreviewPopupDlg::Hide()
{
    m_model.Hide();
}

void PreviewPopupDlg::HideIfShowing(const std::string& key)
{
    // The model remembers the key even when another picture shows, and refuses later requests for
    // it.
    m_model.HideIfShowing(key);
}

void PreviewPopupDlg::ShowAtCursor()
{
    m_model.ShowAtCursor();
}

// The caption stands over the picture's top, where a title bar would cover it. A
// picture larger than the work area came with a smaller window: it shows whole.
void PreviewPopupDlg::paintEvent(QPaintEvent*)
{
    const LorixImage& image = m_model.Image();
    if (!image.IsValid())
        return;
    QPainter painter(this);
    // A 3000 by 2000 picture on a 1920 by 1080 work area gets a 1620 by 1080 window and is drawn
    // scaled to it.
    if (size() == QSize(image.Width(), image.Height()))
        image.DrawAt(painter, QPoint(0, 0));
    else
        image.Draw(painter, rect(), true);
    const int strip = fontMetrics().height() + 4;
    painter.fillRect(QRect(0, 0, width(), strip), QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    const QString caption = fontMetrics().elidedText(FromCp932(m_model.Caption()), Qt::ElideRight, width() - 8);
    painter.drawText(QRect(4, 0, width() - 8, strip), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

void PreviewPopupDlg::mousePressEvent(QMouseEvent* event)
{
    m_model.Hide();
    QWidget::mousePressEvent(event);
}

void PreviewPopupDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_model.Hide();
    QWidget::mouseMoveEvent(event);
}

void PreviewPopupDlg::wheelEvent(QWheelEvent* event)
{
    m_model.Hide();
    QWidget::wheelEvent(event);
}

void PreviewPopupDlg::StartTimer(int milliseconds)
{
    // The tick returns through the constructor's callback, where the model kills the timer, so one
    // arming gives one tick.
    m_timers->SetTimer(PreviewPopupModel::kTimerId, milliseconds);
}

void PreviewPopupDlg::KillTimer()
{
    m_timers->KillTimer(PreviewPopupModel::kTimerId);
}

QPoint PreviewPopupDlg::CursorPos() const
{
    return QCursor::pos();
}

QRect PreviewPopupDlg::WorkArea(const QPoint& screenPoint) const
{
    // A point in a gap between screens belongs to none of them.
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void PreviewPopupDlg::ShowWindow(const QRect& frame, const std::string& caption)
{
    setWindowTitle(FromCp932(caption));
    setGeometry(frame);
    show();
    raise();
    // A window already showing at the same place and size would otherwise keep the old picture.
    update();
}

void PreviewPopupDlg::HideWindow()
{
    hide();
}
