#pragma once
// The tab strip widget above the pages: it paints the strip from its owner's snapshot
// and turns the mouse into the owner's tab actions. It keeps the mouse state of the
// strip itself (hover, press, drag, size drag); what a tab action changes is the
// owner's.
#include "browser/tab_strip_layout.h"
#include "browser/tab_strip_paint.h"
#include "platform/command_router.h"
#include "platform/resource_tables.h"

#include <QWidget>

#include <functional>
#include <vector>

class QMenu;

class TabStripOwner {
public:
    virtual ~TabStripOwner() = default;
    // The tabs as they are now, with the sizes of the last layout and the close animation.
    virtual TabStripScene StripScene() const = 0;
    // A left press on a tab makes it current; true when that left quick-tab mode.
    virtual bool PressTab(int index) = 0;
    // The drop position counts after the dragged tab's removal; -1 appends it.
    virtual void DropTab(int source, int drop) = 0;
    virtual void ResizeTabs(int minWidth, int height) = 0;
    // index -1 for the strip's own menu.
    virtual void ShowTabMenu(int index, const QPoint& globalPos) = 0;
    virtual void MiddleClickTab(int index) = 0;
    // delta > 0 wheels towards the left tab.
    virtual void WheelTabs(int delta) = 0;
    virtual void DoubleClickTab(int index) = 0;
    // The tab under the mouse changed (-1 for none), for the page preview.
    virtual void HoverTabChanged(int index) = 0;
    // A button or the wheel was used on the strip: the preview gets out of the way.
    virtual void HidePreview() = 0;
};

class TabStrip : public QWidget {
public:
    TabStrip(TabStripOwner* owner, QWidget* parent);

    void SetLook(TabStripLook look) { m_look = std::move(look); }

    // The strip's geometry in its own coordinates for a snapshot.
    TabStripGeometry Geometry(const TabStripScene& scene) const;
    int TabAt(const QPoint& point) const;

    int HoverTab() const { return m_hoverTab; }
    int DragState() const { return m_dragState; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LeftPress(const QPoint& point);
    void LeftRelease(const QPoint& point);
    void IdleMove(const QPoint& point);
    void SetHoverTab(int tab);

    TabStripOwner* m_owner;
    TabStripLook m_look;
    int m_dragState = kDragIdle;
    int m_dragSource = -1;
    int m_dropTab = -1;
    QPoint m_pressPoint;
    QPoint m_dragOffset;
    QPoint m_lastPoint;
    int m_hoverTab = -1;
    int m_lastHoverTab = -1;
    QPoint m_sizeStart;
    QSize m_sizeStartTab;
};

// The splitter bar between the picture window and the browser side. Dragging it
// reports the pointer's x in the parent's coordinates as the new split.
class SplitterBar : public QWidget {
public:
    SplitterBar(std::function<void(int)> onDrag, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> m_onDrag;
    bool m_dragging = false;
};

// Fills a context menu from a popup of the menu resources. Each item asks query for its
// state as the menu is filled, so fill it right before it shows. An action's data is
// its command id.
void FillCommandMenu(QMenu* menu, const std::vector<MenuItem>& items, const std::function<CommandUi(int)>& query);
