/*
 * Shows the pages of a ClosedPageList as a grid and reports which one was clicked; opening it is
 * left to the caller. The constructor prepares pictures and favicons inside the list's own
 * records, and Layout writes each record's cell, which paintEvent and HitTest then read. Wheel,
 * scroll bar and resizing all go through Layout, so the cells already contain the scroll offset. A
 * click on a page stores its URL and the action, then ends the dialog.
 */
#include "browser_tools/closed_pages_dlg.h"

#include "common/window_helpers.h"
#include "image/lorix_image.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"
#include "platform/native_path.h"
#include "resources/resource_ids.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kEdge = 6;
constexpr int kColumnStep = ClosedPagesDlg::kCellWidth + kEdge;

}  // namespace

std::string ClosedTimeText(int64_t closeTime)
{
    const std::time_t time = static_cast<std::time_t>(closeTime);
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0: March 2024 arrives as 124 and 2 and prints as 24
    // and 3.
    std::snprintf(text, sizeof text, "%02d.%d.%d %d:%02d:%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

ClosedPagesDlg::ClosedPagesDlg(ClosedPageList* list, const QRect& windowRect, QWidget* parent, bool englishUi)
    : TemplateDialog(DialogTemplateOf(kClosedPagesDialog), parent), m_list(list), m_windowRect(windowRect),
      m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // The window has a sizing border: the template's size is only where it starts.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without tracking, Qt sends move events only while a button is down, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must fill the whole area beside the scroll
    // bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ClosedPagesDlg::ScrollTo);
    if (m_list) {
        const std::string programDir = ProgramDir();
        for (ClosedPage& page : m_list->Pages()) {
            // The resampled picture replaces the capture in the list itself, so it outlasts this
            // window.
            if (!page.capture.isNull())
                page.capture = page.capture.scaled(kCellWidth, kCellWidth, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
            std::string key;
            LorixImage favicon;
            page.hasFavicon = FindCachedFavicon(programDir, page.URL, key, favicon);
            page.favicon = page.hasFavicon ? favicon.ToQImage() : QImage();
        }
    }
    m_font = QFont(englishUi ? QStringLiteral("Tahoma") : QStringLiteral("MS UI Gothic"));
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
    PlaceOnScreen(this, m_windowRect);
    Layout();
}

// Uses the bar's size hint, not its geometry, so the width is right even before a resize event has
// placed the bar.
int ClosedPagesDlg::ClientWidth() const { return width() - m_scrollBar->sizeHint().width(); }

void ClosedPagesDlg::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    Layout();
}

// The cells spread over the width: the gaps grow with what the columns leave.
void ClosedPagesDlg::Layout()
{
    if (!m_list)
        return;
    const int client = ClientWidth();
    // A client width of 620 gives (620 - 6) / 146 = 4 columns and a gap of (620 - 560 - 6) / 4 =
    // 13.
    const int columns = std::max(1, (client - kEdge) / kColumnStep);
    // A window narrower than one cell would give a negative gap and overlapping rows.
    m_margin = std::max(0, (client - columns * kCellWidth - kEdge) / columns);
    int x = m_margin;
    int y = m_margin + m_verticalOffset;
    int bottom = y;
    for (ClosedPage& page : m_list->Pages()) {
        page.cell = QRect(x, y, kCellWidth, kCellHeight);
        bottom = y + kCellHeight;
        // Asks whether one more cell fits to the right. With width 620 and gap 13, the third cell
        // at x = 319 needs 612 and passes; the fourth at 472 needs 765 and wraps.
        if (x + m_margin + 2 * kCellWidth <= client) {
            x += m_margin + kCellWidth;
        } else {
            x = m_margin;
            y += m_margin + kCellHeight;
        }
    }
    // Setting the range or value could emit valueChanged and come back here through ScrollTo.
    const QSignalBlocker quiet(m_scrollBar);
    // Taking off the offset, which is zero or negative, gives the grid's full height however far
    // it is scrolled.
    m_scrollBar->setRange(0, std::max(0, bottom - m_verticalOffset + kEdge - height()));
    m_scrollBar->setPageStep(height());
    m_scrollBar->setSingleStep(20);
    m_scrollBar->setValue(-m_verticalOffset);
}

void ClosedPagesDlg::ScrollTo(int position)
{
    m_verticalOffset = -std::max(0, position);
    Layout();
    update();
}

void ClosedPagesDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client(0, 0, ClientWidth(), height());
    painter.fillRect(client, Qt::white);
    if (!m_list)
        return;
    painter.setFont(m_font);
    const std::vector<ClosedPage>& pages = m_list->Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        const ClosedPage& page = pages[i];
        // Tops never decrease along the list, so the first cell below the window ends the
        // painting.
        if (page.cell.top() > client.bottom())
            break;
        QRect picture(page.cell.left(), page.cell.top(), kCellWidth, kCellWidth);
        const bool hovered = int(i) == m_hover;
        if (hovered) {
            picture.adjust(-2, -4, 2, 0);
            painter.fillRect(picture.translated(3, 3), QColor(255, 128, 128));
        } else {
            painter.fillRect(picture.translated(2, 2), QColor(192, 192, 192));
        }
        painter.drawImage(picture, page.capture);
        painter.setPen(hovered ? QColor(255, 0, 0) : QColor(Qt::black));
        painter.drawRect(picture.adjusted(0, 0, -1, -1));
        if (page.hasFavicon)
            painter.drawImage(QRect(page.cell.left() - 2, page.cell.top() + 142, 16, 16), page.favicon);
        painter.setPen(Qt::black);
        const QRect textBox(QPoint(page.cell.left() + 16, page.cell.bottom() - 60), page.cell.bottomRight());
        const QString text = FromCp932(page.title) + u'\n' + FromCp932(page.URL) + u'\n' +
                             QString::fromStdString(ClosedTimeText(page.closeTime));
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
}

// Gives an index into Pages(), or -1 over a gap; a cell's text area counts as well as its picture.
int ClosedPagesDlg::HitTest(const QPoint& point) const
{
    if (!m_list)
        return -1;
    const std::vector<ClosedPage>& pages = m_list->Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].cell.contains(point))
            return int(i);
    }
    return -1;
}

void ClosedPagesDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_hover = HitTest(event->position().toPoint());
    if (m_hover != m_previousHover)
        update();
    m_previousHover = m_hover;
}

void ClosedPagesDlg::mousePressEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // The chosen URL stays empty and the action stays kNone.
        if (hit < 0) {
            EndDialog(kIdCancel);
            return;
        }
        m_chosenUrl = m_list->Pages()[size_t(hit)].URL;
        m_action = kLeftClick;
        EndDialog(kIdOk);
    } else if (event->button() == Qt::MiddleButton && hit >= 0) {
        m_chosenUrl = m_list->Pages()[size_t(hit)].URL;
        m_action = kMiddleClick;
        EndDialog(kIdOk);
    }
}

void ClosedPagesDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_action = kRightClick;
        EndDialog(kIdCancel);
    }
}

// A notch of the wheel moves the grid 20 pixels, never past its top.
void ClosedPagesDlg::wheelEvent(QWheelEvent* event)
{
    m_verticalOffset = std::min(0, m_verticalOffset + event->angleDelta().y() / 6);
    // The maximum comes from the last Layout; it is 0 when the whole grid fits, which holds the
    // offset at 0.
    m_verticalOffset = std::max(m_verticalOffset, -m_scrollBar->maximum());
    Layout();
    update();
}

void ClosedPagesDlg::done(int result)
{
    // Read before the base class closes the window; ShowClosedPages keeps it for the next opening.
    m_windowRect = geometry();
    TemplateDialog::done(result);
}
