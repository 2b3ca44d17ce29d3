/*
 * Turns mouse events on the strip into calls to its owner and paints the strip from the owner's
 * snapshot. The drag state links the events: a left press on a tab starts a tab drag or, in the
 * first tab's corner, a size drag; moves follow it and the release ends it. Tabs are not cached
 * here, so each hit test and each paint asks for a fresh scene. The splitter bar and the menu
 * filler work on their own and report through the functions given to them.
 */
#include "browser/tab_strip.h"

#include "platform/codepage.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr QPoint kMenuOffset(5, 5);

}  // namespace

TabStrip::TabStrip(TabStripOwner* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // Without tracking Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Qt no longer clears the background, so the paint has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TabStripGeometry TabStrip::Geometry(const TabStripScene& scene) const
{
    TabStripGeometry strip;
    strip.left = 0;
    strip.right = width();
    strip.tabWidth = scene.tabWidth;
    strip.tabHeight = scene.tabHeight;
    strip.tabCount = static_cast<int>(scene.tabs.size());
    strip.hasCurrent = scene.current != -1;
    return strip;
}

int TabStrip::TabAt(const QPoint& point) const
{
    return TabFromPoint(Geometry(m_owner->StripScene()), point);
}

void TabStrip::paintEvent(QPaintEvent*)
{
    TabStripScene scene = m_owner->StripScene();
    // The owner's snapshot is a copy; the pointer state kept here is laid over it just for this
    // paint.
    scene.hoverTab = m_hoverTab;
    scene.dragState = m_dragState;
    scene.dragSource = m_dragSource;
    scene.dropTab = m_dropTab;
    scene.dragOffset = m_dragOffset;
    QPainter painter(this);
    PaintTabStrip(painter, QPoint(0, 0), size(), scene, m_look);
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        LeftPress(point);
        break;
    case Qt::RightButton:
        // Ends a running drag, so a later left release drops nothing.
        m_dragState = kDragIdle;
        m_owner->HidePreview();
        break;
    case Qt::MiddleButton:
        m_owner->HidePreview();
        m_owner->MiddleClickTab(TabAt(point));
        break;
    default:
        break;
    }
}

void TabStrip::LeftPress(const QPoint& point)
{
    const int tab = TabAt(point);
    if (tab == -1) {
        m_dragState = kDragIdle;
        return;
    }
    m_owner->HidePreview();
    // The drag is set up and painted at once, before the owner acts on the press. The drop tab
    // starts as the source, so a press without a move counts as no drop.
    m_dragSource = m_dropTab = tab;
    m_dragState = kDragTab;
    m_pressPoint = point;
    m_dragOffset = QPoint();
    repaint();
    // When the press left quick-tab mode the tabs have changed size, so it does not go on as a tab
    // drag.
    if (m_owner->PressTab(tab))
        m_dragState = kDragIdle;
    // Leaving quick-tab mode gave the tabs their normal size: the corner is looked for there.
    const TabStripScene scene = m_owner->StripScene();
    QRect first;
    if (!scene.quickTab && tab == 0 && GetTabRect(Geometry(scene), 0, &first) && InSizeHandle(first, point)) {
        m_sizeStart = point;
        // The drag starts from the minimum width, the value ResizeTabs sets, not from the width
        // the tab is drawn with.
        m_sizeStartTab = QSize(scene.tabMinWidth, scene.tabHeight);
        m_dragState = kDragTabSize;
        setCursor(Qt::SizeFDiagCursor);
    }
}

void TabStrip::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A repeated report of the same point would only cost another repaint or layout.
    if (point == m_lastPoint)
        return;
    m_lastPoint = point;
    const bool leftDown = event->buttons() & Qt::LeftButton;
    if (leftDown && m_dragState == kDragTab) {
        m_dragOffset = point - m_pressPoint;
        // This is -1 in a gap or outside the strip, which stands for a drop at the end.
        m_dropTab = TabAt(point);
        repaint();
    } else if (leftDown && m_dragState == kDragTabSize) {
        setCursor(Qt::SizeFDiagCursor);
        const QSize size = DraggedTabSize(m_sizeStartTab, m_sizeStart, point);
        m_owner->ResizeTabs(size.width(), size.height());
    } else if (m_dragState != kDragIdle) {
        // The left button is up but its release never arrived here: the drag is given up without
        // telling the owner, and hovering resumes with the next move.
        m_dragState = kDragIdle;
    } else {
        IdleMove(point);
    }
}

void TabStrip::IdleMove(const QPoint& point)
{
    const TabStripScene scene = m_owner->StripScene();
    const int tab = TabFromPoint(Geometry(scene), point);
    QRect first;
    const bool inCorner = tab == 0 && GetTabRect(Geometry(scene), 0, &first) && InSizeCursorSquare(first, point);
    setCursor(inCorner ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    SetHoverTab(tab);
    m_dragState = kDragIdle;
}

// The hover tab is stored before the repaint because the paint reads it. Moves within one tab
// neither repaint nor call the owner.
void TabStrip::SetHoverTab(int tab)
{
    m_hoverTab = tab;
    if (m_hoverTab != m_lastHoverTab) {
        repaint();
        m_owner->HoverTabChanged(m_hoverTab);
    }
    m_lastHoverTab = m_hoverTab;
}

// Qt tells the pointer leaving the strip, where the window had to hold the capture.
void TabStrip::leaveEvent(QEvent*)
{
    if (m_dragState == kDragIdle)
        SetHoverTab(-1);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        LeftRelease(point);
    } else if (event->button() == Qt::RightButton) {
        // The menu position lies up and left of the pointer: a release at (20, 10) passes on (15,
        // 5), in screen coordinates.
        m_owner->ShowTabMenu(TabAt(point), mapToGlobal(point - kMenuOffset));
        m_dragState = kDragIdle;
    }
}

void TabStrip::LeftRelease(const QPoint& point)
{
    if (m_dragState == kDragTab) {
        const int drop = TabAt(point);
        // Cleared before the owner is called, so a repaint during the drop no longer shows a drag.
        m_dragState = kDragIdle;
        // Back on its own tab nothing moves, but the strip still has to be redrawn without the
        // drag offset.
        if (drop == m_dragSource) {
            update();
            return;
        }
        m_owner->DropTab(m_dragSource, drop);
    }
    m_dragState = kDragIdle;
    setCursor(Qt::ArrowCursor);
    update();
}

// Qt sends this in place of the second press, so the second click starts no drag.
void TabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_owner->HidePreview();
    m_owner->DoubleClickTab(TabAt(event->position().toPoint()));
}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    // A purely horizontal wheel gives 0 here and is ignored.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    m_owner->HidePreview();
    m_owner->WheelTabs(delta);
}

SplitterBar::SplitterBar(std::function<void(int)> onDrag, QWidget* parent)
    : QWidget(parent), m_onDrag(std::move(onDrag))
{
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The frame's top and bottom lie outside, so only the two side lines show.
void SplitterBar::paintEvent(QPaintEvent*)
{
    QImage buffer(size(), QImage::Format_RGB32);
    {
        QPainter bufferPainter(&buffer);
        // The outline's horizontal lines fall on y = -1 and y = height, just outside the buffer.
        // The adjustment below is needed because Qt draws a rectangle's outline one pixel past its
        // width and height.
        const QRect bar(0, -1, width(), height() + 2);
        FillHorizontalGradient(bufferPainter, bar, MakeColorRef(200, 200, 200), MakeColorRef(255, 255, 255));
        bufferPainter.setPen(Qt::black);
        bufferPainter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer);
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button during a drag ends it.
    m_dragging = event->button() == Qt::LeftButton;
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || !parentWidget())
        return;
    // The bar itself may move with the split, so its own x would shift under the pointer; the
    // parent's coordinates stay put.
    m_onDrag(parentWidget()->mapFromGlobal(event->globalPosition().toPoint()).x());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void FillCommandMenu(QMenu* menu, const std::vector<MenuItem>& items, const std::function<CommandUi(int)>& query)
{
    BuildMenuItems(menu, items, [&query](QMenu* parent, const MenuItem& item) {
        QAction* action = parent->addAction(FromCp932(item.text));
        action->setData(item.command);
        // Asked once per item, so all three flags come from the same answer.
        const CommandUi ui = query(item.command);
        action->setEnabled(ui.IsEnabled());
        action->setCheckable(ui.HasCheck());
        action->setChecked(ui.IsChecked());
    });
}
