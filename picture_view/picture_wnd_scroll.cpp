// The picture window's zoom, wheel and vertical scroll bar.
#include "common/globals.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "resources/command_ids.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kItemRegion = 5;
constexpr int kSliderTop = 100;

bool StrictlyInside(const ViewCamera& camera, double x, double y)
{
    return camera.worldLeft < x && x < camera.worldRight && camera.worldBottom < y && y < camera.worldTop;
}

}  // namespace

void PictureWnd::BindZoomCommands()
{
    m_commands.On(kCmdZoomIn, [this] { ZoomBy(kWheelNotch); });
    m_commands.On(kCmdZoomOut, [this] { ZoomBy(-kWheelNotch); });
}

bool PictureWnd::ZoomBy(int delta)
{
    const int mode = ViewMode();
    if (mode == kViewFree)
        PullCentreBeforeZoom();
    m_freeCamera.zoom = ZoomAfterStep(mode, m_freeCamera.zoom, delta);
    if (IsListView(mode))
        m_picStartOffset = 0.0;
    m_freeCamera.Update();
    if (mode == kViewFree)
        UpdateVisibleItems();
    update();
    UpdateScrollBar();
    return SyncZoomSlider();
}

// The one selected item pulls a fifth of the way while it is in sight; without one,
// the last clicked point pulls, and snaps when it is already close.
void PictureWnd::PullCentreBeforeZoom()
{
    if (m_selection.size() == 1) {
        PictureRecord record;
        if (!m_db.GetRecord(m_selection.front(), record))
            return;
        const double x = record.entry.time / 86400.0 + double(record.entry.dayOffset);
        const double y = record.entry.y;
        if (StrictlyInside(m_freeCamera, x, y)) {
            m_freeCamera.centerX += (x - m_freeCamera.centerX) * 0.2;
            m_freeCamera.centerY += (y - m_freeCamera.centerY) * 0.2;
        }
    } else if (m_anchorSet && StrictlyInside(m_freeCamera, m_anchorX, m_anchorY)) {
        const double snap = m_settings.TimeStepDays / 100.0;
        m_freeCamera.centerX = PullTowardsAnchor(m_freeCamera.centerX, m_anchorX, snap);
        m_freeCamera.centerY = PullTowardsAnchor(m_freeCamera.centerY, m_anchorY, snap);
    }
    m_freeCamera.Update();
}

// The slider's lowest position is the compact list.
bool PictureWnd::SyncZoomSlider()
{
    const int position = std::clamp(ZoomSliderPosition(m_freeCamera.zoom), 0, kSliderTop);
    if (SortSearchBarDlg* bar = SortSearchBar())
        bar->SetZoomSliderPos(position);
    m_compactList = position == 0;
    return m_compactList;
}

void PictureWnd::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPoint angle = event->angleDelta();
    // Some platforms turn the wheel sideways while Alt is held.
    const int raw = (event->modifiers() & Qt::AltModifier) && angle.y() == 0 ? angle.x() : angle.y();
    const int delta = m_wheelNotches.Add(raw);
    if (delta == 0)
        return;
    const QPoint point = event->position().toPoint();
    if (IsFolderColumn(point)) {
        m_freeCamera.folderPaneY -= delta / 8;
        update();
    } else if (IsKeywordColumn(point)) {
        m_freeCamera.keywordPaneY -= delta / 8;
        update();
    } else if (m_freeCamera.HitRegion(point.x(), point.y()) == kItemRegion) {
        HideHoverPreviewIfOn();
        m_lastHotItem = -2;
        TrackHotItem(point);
        const int notch = delta > 0 ? kWheelNotch : -kWheelNotch;
        for (int n = std::abs(delta) / kWheelNotch; n > 0; --n)
            WheelInView(event->modifiers(), notch, point);
    }
}

void PictureWnd::WheelInView(Qt::KeyboardModifiers keys, int delta, const QPoint&)
{
    const int mode = ViewMode();
    if ((keys & Qt::AltModifier) || m_settings.m_WHEEL_SCROLL != 1) {
        ZoomBy(delta);
    } else if (IsListView(mode)) {
        int rows = int(m_freeCamera.WorldWidthToPixels(delta / double(kWheelNotch) * m_settings.TimeStepDays) * 0.5);
        // Only the sign counts; in a very narrow pane the step rounds to 0, which
        // would scroll up whichever way the wheel turned.
        if (rows == 0)
            rows = delta;
        m_view.ScrollOneRow(rows);
        // The row step stops only past the last record, where the list would be
        // empty; the last row stays in sight instead.
        m_settings.PicStartIndex = std::min(m_settings.PicStartIndex, std::max(0, m_db.Count() - 1));
        m_view.AlignStartToRow();
        update();
        UpdateScrollBar();
        HideHoverPreviewIfOn();
    } else if (mode == kViewFree || mode == 1 || mode == 3) {
        ZoomBy(delta);
    }
}

void PictureWnd::CreateScrollBar()
{
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollBarAction(action); });
}

void PictureWnd::OnScrollBarAction(int action)
{
    int code = kScrollEnd;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = kScrollLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = kScrollLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kScrollPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kScrollPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = kScrollTop; break;
    case QAbstractSlider::SliderToMaximum: code = kScrollBottom; break;
    case QAbstractSlider::SliderMove: code = kScrollThumbTrack; break;
    default: return;
    }
    OnVScroll(code, m_scrollBar->sliderPosition());
}

// Like a window's own scroll bar, a shown bar takes its width from the item area.
void PictureWnd::FitCameraToClient()
{
    const bool barShown = m_scrollBar && !m_scrollBar->isHidden();
    const int barWidth = barShown ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBar) : 0;
    m_freeCamera.SetClientSize(width() - barWidth, height());
    if (barShown)
        m_scrollBar->setGeometry(width() - barWidth, ClientTop(), barWidth, height() - ClientTop());
}

// The range is the library, the page the records that fit from the start index. The
// bar shows only while there is somewhere to scroll: above the start, or below the
// area. A list held back from drawing leaves the bar as it is.
void PictureWnd::UpdateScrollBar()
{
    if (!m_scrollBar || UseOpenGL || m_busy || m_view.bSuppressDrawing || m_settings.PicStartIndex == -1)
        return;
    // The free view moves along its time axis, never down a list.
    if (ViewMode() == kViewFree) {
        if (!m_scrollBar->isHidden()) {
            m_scrollBar->hide();
            FitCameraToClient();
        }
        return;
    }
    const int count = m_db.Count();
    const bool needed = count > 0 && (m_settings.PicStartIndex > 0 || !LayOutItems(false).complete);
    if (needed == m_scrollBar->isHidden()) {
        m_scrollBar->setVisible(needed);
        FitCameraToClient();
        LayOutItems(false);
    }
    const int page = std::max(1, m_view.DrawnCount);
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, std::max(0, count - page));
    m_scrollBar->setPageStep(page);
    m_scrollBar->setSingleStep(std::max(1, m_view.Columns));
    m_scrollBar->setValue(m_settings.PicStartIndex);
}

void PictureWnd::OnVScroll(int code, int position)
{
    if (UseOpenGL || code == kScrollEnd)
        return;
    HideHoverPreviewIfOn();
    m_settings.PicStartIndex = StartAfterScroll(code, m_settings.PicStartIndex, position, m_db.Count(), m_view.Columns,
                                                m_view.DrawnCount);
    m_view.AlignStartToRow();
    UpdateScrollBar();
    update();
}
