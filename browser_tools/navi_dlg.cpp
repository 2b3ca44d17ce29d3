/*
 * Shows one tab's pages as a graph that can be panned, dragged and expanded, either floating as a
 * tool window or docked over the page. The graph comes from the host; the window holds the view
 * state: pan offsets, drag mode and node indexes, which have meaning for one graph only. A 50 ms
 * timer notices a change of tab or URL, glides the view and advances node moves. Mouse handlers
 * find nodes through HitTest and report opening, docking and closing to the owner through
 * ownerCallback.
 */
#include "browser_tools/navi_dlg.h"

#include "common/hover_preview.h"
#include "resources/command_ids.h"
#include "common/ui_strings.h"
#include "common/window_placement.h"
#include "browser/tab_strip.h"
#include "browser_tools/graph.h"
#include "browser_tools/graph_motion.h"
#include "browser_tools/link_expansion.h"
#include "browser_tools/page_cache.h"
#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "platform/window_timers.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>

#include <ctime>

namespace {

constexpr int kTimerGraph = 130;
constexpr int kGraphTimerMs = 50;
constexpr int kNodeMenuPopup = 0;   // "rightclick1": expansion
constexpr int kSpaceMenuPopup = 1;  // "rightclick2": clearing
constexpr int kStringNoLinks = 62034;
constexpr int kStringNoPictures = 62035;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The pan that puts the first node's place, (20, 5), in the middle of a window this size.
QPoint CentredPan(const QSize& size) { return QPoint(size.width() / 2 - 87, size.height() / 2 - 31); }

}  // namespace

NaviDlg::NaviDlg(QWidget* webWindow, GraphHost& host, GraphCallback callback, bool dock, const QRect& floating,
                 bool englishUi)
    : QWidget(webWindow, Qt::Tool),
      m_host(host),
      ownerCallback(std::move(callback)),
      m_timers(new WindowTimers([this](int id) { OnTimer(id); }, this)),
      docked(dock),
      floatingRect(floating)
{
    setWindowTitle(FromCp932(CurrentResources().String(kGraphCaptionString)));
    // Qt no longer erases the background with this attribute, so painting has to cover the whole
    // window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and hovering would find
    // no node.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    QFont font(englishUi ? QStringLiteral("Tahoma") : QStringLiteral("MS UI Gothic"));
    font.setPixelSize(12);
    setFont(font);
    BindCommands();
    if (docked)
        setGeometry(m_host.PageRect());
    else
        PlaceFloating();
    // Centred for the size the window shows with: centred for a size it never has, the
    // first node could start cut off at an edge.
    CentreView();
    m_timers->SetTimer(kTimerGraph, kGraphTimerMs);
    // Docked from the start, the window still floats back to its saved place.
    if (docked) {
        ApplyDocking();
        floatingRect = floating;
    }
}

// Covers destruction that does not pass through CloseWindow, such as deletion by the parent
// widget.
NaviDlg::~NaviDlg() { m_timers->KillTimer(kTimerGraph); }

void NaviDlg::BindCommands()
{
    m_commands.On(kCmdExpandHtmlLinks, [this] { OnExpandHtmlLinks(); });
    m_commands.On(kCmdExpandImageLinks, [this] { OnExpandImageLinks(); });
    m_commands.On(kCmdClearGraph, [this] { OnClearAll(); });
}

void NaviDlg::CentreView()
{
    panX = panY = 0;
    if (m_host.Animate()) {
        // A window of 800 by 600 gets the pan (313, 269), which draws a node at (20, 5) from (333,
        // 274). The targets are set to the same values so that no glide starts from here.
        const QPoint pan = CentredPan(size());
        panX = panTargetX = pan.x();
        panY = panTargetY = pan.y();
    }
}

// Looked up anew at each call from tabIndex, and null when the host has no graph for that tab;
// callers test for it.
Graph* NaviDlg::ShownGraph() const { return m_host.TabGraph(tabIndex); }

QRect NaviDlg::NodeBox(int node) const
{
    const Graph* graph = ShownGraph();
    if (!graph || !graph->HasNode(node))
        return {};
    const GraphNode& n = graph->nodes[size_t(node)];
    return QRect(n.x + panX, n.y + panY, NodeWidth, NodeHeight);
}

void NaviDlg::ApplyDocking()
{
    // Qt hides a widget when its window flags change, so the visibility is noted first and
    // restored with show() below.
    const bool shown = isVisible();
    if (docked) {
        // The floating place must be taken before setGeometry overwrites it with the page's
        // rectangle; PlaceFloating uses it on the way back.
        floatingRect = geometry();
        setWindowFlags(Qt::Widget);
        setGeometry(m_host.PageRect());
    } else {
        setWindowFlags(Qt::Tool);
        PlaceFloating();
    }
    if (shown)
        show();
    raise();
    update();
    m_host.UpdateBarButtons();
}

// A saved place from another screen setup, or a default made for a larger screen,
// would leave the window partly beyond the screen's edge, its title bar out of reach.
void NaviDlg::PlaceFloating()
{
    const QWidget* frame = parentWidget() ? parentWidget()->window() : this;
    const QScreen* frameScreen = frame->screen();
    if (!frameScreen)
        return setGeometry(floatingRect);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // The title bar and borders the window manager adds around the client area: the
    // frame's, which it has decorated already, else the style's guess.
    QMargins decoration = MarginsBetween(frame->frameGeometry(), frame->geometry());
    if (decoration.isNull()) {
        const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        decoration = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border,
                              border, border);
    }
    // setGeometry takes the client area without its frame. The rectangle is therefore grown by the
    // decoration for the fit and shrunk by the same margins afterwards, which keeps the title bar
    // on the screen too.
    const QRect outer = FitOntoScreens(floatingRect.marginsAdded(decoration), screens,
                                       frameScreen->availableGeometry());
    setGeometry(outer.marginsRemoved(decoration));
}

void NaviDlg::PlaceDocked()
{
    if (!docked)
        return;
    setGeometry(m_host.PageRect());
    raise();
    update();
}

void NaviDlg::CloseWindow()
{
    if (m_closing)
        return;
    // Set before the callback, so that a second call made from inside it returns at once and
    // resizeEvent stops reporting.
    m_closing = true;
    m_timers->KillTimer(kTimerGraph);
    if (ownerCallback)
        ownerCallback(kGraphClosing, {});
    hide();
    // Deletion waits for the event loop, because this is called from the window's own event
    // handlers, which still have to return.
    deleteLater();
}

bool NaviDlg::SelectTab(int index)
{
    if (index != tabIndex) {
        // tabIndex has to change before the lookup, since ShownGraph reads it. The caller sets
        // currentUrl beforehand for the same reason.
        tabIndex = index;
        const Graph* graph = ShownGraph();
        currentNode = graph ? graph->FindNodeExact(currentUrl) : -1;
    }
    // These indexes belong to the node list shown before and could name unrelated nodes in the new
    // one.
    hoverNode = lastHoverNode = -1;
    const bool result = ScrollToCurrentNode();
    tabIndex = index;
    currentNode = -1;
    return result;
}

bool NaviDlg::ScrollToCurrentNode()
{
    // The result tells whether the current page has a node; atRest tells whether the view still
    // has to glide to it. A node that needs no scrolling therefore returns true with atRest left
    // true.
    atRest = true;
    const Graph* graph = ShownGraph();
    if (!graph)
        return false;
    currentNode = graph->FindNodeExact(currentUrl);
    if (currentNode == -1)
        return false;
    int x = graph->nodes[size_t(currentNode)].x;
    int y = graph->nodes[size_t(currentNode)].y;
    // While a node move is under way, the view aims at the place where the move ends, so it need
    // not follow each step.
    if (graph->movingNode != -1) {
        x = graph->moveTargetX;
        y = graph->moveTargetY;
    }
    const ClientRect client{0, 0, width(), height()};
    if (!ScrollTargetsFor(x, y, client, panX, panY, panTargetX, panTargetY))
        return true;
    atRest = false;
    return true;
}

// Panning waits while the mouse is over the window: the user is looking at it.
bool NaviDlg::PanStep()
{
    const Graph* graph = ShownGraph();
    if (currentNode == -1 || !graph || !graph->HasNode(currentNode))
        return false;
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return false;
    // Both axes are stepped before the results are combined: calling them inside the || would skip
    // the vertical step whenever the horizontal one moved.
    const bool xMoving = PanStepAxis(panX, panTargetX);
    const bool yMoving = PanStepAxis(panY, panTargetY);
    return xMoving || yMoving;
}

void NaviDlg::OnTimer(int)
{
    // Another tab or page is shown: the next paint finds its node before the view
    // glides towards it.
    if (tabIndex != m_host.CurrentTabIndex() || currentUrl != m_host.CurrentTabUrl()) {
        currentUrl = m_host.CurrentTabUrl();
        SelectTab(m_host.CurrentTabIndex());
        update();
        return;
    }
    if (m_host.Animate() && !atRest) {
        const bool moved = PanStep();
        // The first tick without movement ends the glide; ScrollToCurrentNode clears the flag
        // again when another is needed.
        atRest = !moved;
        if (moved)
            update();
    }
    Graph* graph = ShownGraph();
    // HasNode also turns away -1, the value for no moving node. This part runs whether or not the
    // host wants animation.
    if (graph && graph->HasNode(graph->movingNode)) {
        graph->AdvanceMove(graph->TickCount());
        update();
    }
}

int NaviDlg::HitTest(const QPoint& point) const
{
    const Graph* graph = ShownGraph();
    if (!graph)
        return -1;
    // The dock button is tested before the nodes, so a node beneath it cannot take the click.
    // Among overlapping nodes the one later in the list wins.
    if (dockButtonRect.contains(point))
        return kHitDockButton;
    for (int i = static_cast<int>(graph->nodes.size()) - 1; i >= 0; --i) {
        if (NodeBox(i).contains(point))
            return i;
    }
    return -1;
}

void NaviDlg::HidePreview()
{
    if (HoverPreview* preview = m_host.Preview())
        preview->Hide();
}

void NaviDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLeftDown(point, event->modifiers());
    } else if (event->button() == Qt::MiddleButton) {
        OnMiddleDown(point);
    } else if (event->button() == Qt::RightButton) {
        HidePreview();
        // The grab keeps move and release events coming when the pointer leaves the window during
        // the drag.
        grabMouse();
        // Mode 1 pans the view, mode 2 drags nodes and 0 is idle. The right button pans from
        // anywhere, even from a node; a release at the press point opens the menu instead.
        dragMode = 1;
        panPressPoint = point;
        panAtPress = QPoint(panX, panY);
    }
}

void NaviDlg::OnLeftDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    HidePreview();
    selectedNode = HitTest(point);
    if (selectedNode == -1) {
        grabMouse();
        dragMode = 1;
        panPressPoint = point;
        panAtPress = QPoint(panX, panY);
        return;
    }
    if (selectedNode == kHitDockButton) {
        docked = !docked;
        ApplyDocking();
        if (ownerCallback)
            ownerCallback(kGraphDockingChanged, {});
        return;
    }
    repaint();
    Graph* graph = ShownGraph();
    // repaint() runs paintEvent immediately, and that clears selectedNode if the number of nodes
    // has changed since the last paint. The index is therefore checked again before use.
    if (!graph || !graph->HasNode(selectedNode)) {
        dragMode = 0;
        return;
    }
    dragMode = 2;
    nodePressPoint = point;
    GraphNode& node = graph->nodes[size_t(selectedNode)];
    if (node.title == node.url)
        m_host.GetTabTitleByURL(node.url, node.title);
    nodePressX = node.x;
    nodePressY = node.y;
    grabMouse();
    dragSet.clear();
    // With Ctrl held the set stays empty, and mouseMoveEvent then moves the pressed node alone.
    // Otherwise BuildDragSet chooses the nodes that move together.
    if (!(modifiers & Qt::ControlModifier)) {
        BuildDragSet(*graph, selectedNode, node.y, dragSet);
        lastDragPoint = point;
    }
    if (HoverPreview* preview = m_host.Preview())
        preview->HideIfShowing(CurrentResources().String(kGraphCaptionString) + " - " + node.url);
}

void NaviDlg::OnMiddleDown(const QPoint& point)
{
    selectedNode = HitTest(point);
    Graph* graph = ShownGraph();
    const bool onNode = graph && graph->HasNode(selectedNode);
    if (onNode) {
        repaint();
        // Docked, the window covers the page, so it is hidden before the owner opens the link and
        // closed only after the callback has returned.
        if (docked)
            hide();
        graph->nodes[size_t(selectedNode)].visitTime = Now();
        ownerCallback(kGraphOpenBehind, graph->nodes[size_t(selectedNode)].url);
    }
    dragMode = 0;
    if (docked && onNode)
        CloseWindow();
}

void NaviDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    Graph* graph = ShownGraph();
    if (dragMode == 1) {
        if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton)))
            return;
        HidePreview();
        // The pan is worked out from the press, not added up step by step. Pressed at (100, 80)
        // with pan (10, 0), a pointer at (130, 70) gives (40, -10).
        panX = panAtPress.x() + (point.x() - panPressPoint.x());
        panY = panAtPress.y() + (point.y() - panPressPoint.y());
        update();
        return;
    }
    if (dragMode == 2) {
        HidePreview();
        if (!graph)
            return;
        if (!dragSet.empty()) {
            // Start positions are not kept for a whole set, so its nodes move by the distance
            // since the last event. lastDragPoint must follow each time, or the same distance
            // would be added again.
            const QPoint delta = point - lastDragPoint;
            for (int32_t index : dragSet) {
                if (graph->HasNode(index)) {
                    graph->nodes[size_t(index)].x += delta.x();
                    graph->nodes[size_t(index)].y += delta.y();
                }
            }
            lastDragPoint = point;
        } else if (graph->HasNode(selectedNode)) {
            graph->nodes[size_t(selectedNode)].x = nodePressX + point.x() - nodePressPoint.x();
            graph->nodes[size_t(selectedNode)].y = nodePressY + point.y() - nodePressPoint.y();
        }
        update();
        return;
    }
    hoverNode = HitTest(point);
    if (graph && graph->HasNode(hoverNode)) {
        GraphNode& node = graph->nodes[size_t(hoverNode)];
        // A title that is empty or equal to the URL is a placeholder; the host is asked on each
        // hover until it knows a better one.
        if ((node.title.empty() || node.title == node.url) && m_host.GetTabTitleByURL(node.url, node.title))
            update();
    }
    if (hoverNode != lastHoverNode) {
        update();
        lastHoverNode = hoverNode;
    }
    HoverPreview* preview = m_host.Preview();
    if (!preview)
        return;
    if (graph && graph->HasNode(hoverNode) && graph->nodes[size_t(hoverNode)].hasCapture) {
        const GraphNode& node = graph->nodes[size_t(hoverNode)];
        preview->ShowImage(node.url, node.capture, CurrentResources().String(kGraphCaptionString) + " - " + node.url, 48, -32);
    } else if (!graph || !graph->HasNode(hoverNode)) {
        preview->Hide();
    }
}

void NaviDlg::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        dragMode = 0;
        releaseMouse();
        // Only a release on the very pixel of the press counts as a click; one pixel of movement
        // makes it a pan. The grab is released first, so the menu can receive the mouse.
        if (point == panPressPoint)
            OnRightUp(point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Closing is put off until the drag mode is reset and the mouse released below.
    bool opened = false;
    const Graph* graph = ShownGraph();
    if (dragMode == 2 && point == nodePressPoint && graph && graph->HasNode(selectedNode)) {
        if (docked)
            hide();
        // Shift at the moment of the release asks for a new tab: the web window reads it.
        ownerCallback(kGraphOpenHere, graph->nodes[size_t(selectedNode)].url);
        opened = true;
    }
    dragMode = 0;
    releaseMouse();
    if (docked && opened)
        CloseWindow();
}

void NaviDlg::OnRightUp(const QPoint& point)
{
    const int hit = HitTest(point);
    if (hit == kHitDockButton)
        return;
    if (hit == -1) {
        selectedNode = -1;
        ShowContextMenu(kSpaceMenuPopup, point);
        return;
    }
    selectedNode = hit;
    HidePreview();
    Graph* graph = ShownGraph();
    // Expansion reads the links of the page the tab shows, so a node other than the current one is
    // opened before its menu appears.
    if (graph && graph->HasNode(hit) && hit != currentNode) {
        graph->nodes[size_t(hit)].visitTime = Now();
        repaint();
        ownerCallback(kGraphOpenHere, graph->nodes[size_t(hit)].url);
        PumpMessages();
    }
    ShowContextMenu(kNodeMenuPopup, point);
}

void NaviDlg::ShowContextMenu(int popup, const QPoint& point)
{
    const Menu* menu = CurrentResources().FindMenu(kGraphMenu);
    if (!menu || int(menu->items.size()) <= popup)
        return;
    QMenu context(this);
    FillCommandMenu(&context, menu->items[size_t(popup)].items, [this](int id) {
        CommandUi ui(id);
        // An entry is enabled only if BindCommands gave its id a handler.
        ui.Enable(m_commands.FindHandler(id) != nullptr);
        return ui;
    });
    // exec runs its own event loop: timer ticks and paints go on while the menu is open and can
    // clear selectedNode, which is why ExpandLinks checks it again. Dismissing the menu returns
    // null.
    const QAction* chosen = context.exec(mapToGlobal(point) - QPoint(5, 5));
    if (!chosen)
        return;
    if (const CommandTable::Handler* handler = m_commands.FindHandler(chosen->data().toInt()))
        (*handler)();
}

void NaviDlg::wheelEvent(QWheelEvent* event)
{
    HidePreview();
    // A usual wheel notch of 120 pans by 20 pixels; turning away from the user moves the nodes
    // down.
    panY += event->angleDelta().y() / 6;
    update();
}

void NaviDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (docked) {
        CloseWindow();
        return;
    }
    // A second press that closes nothing is a press like any other.
    mousePressEvent(event);
}

void NaviDlg::keyPressEvent(QKeyEvent* event)
{
    if (docked && event->key() == Qt::Key_G) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NaviDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KeepViewFor(event->oldSize());
    update();
    if (ownerCallback && !m_closing)
        ownerCallback(kGraphResized, {});
}

// The glide towards the current node waits while the pointer is over the window, and a
// docked window opens right under it: a view laid out for the old size is laid out for
// the new one at once. A view still centred for the old size is centred again.
void NaviDlg::KeepViewFor(const QSize& oldSize)
{
    // The first resize brings an invalid old size, for which no view can have been centred.
    // Centring comes before the scroll below because that one measures from the current pan.
    if (m_host.Animate() && oldSize.isValid() && QPoint(panX, panY) == CentredPan(oldSize))
        CentreView();
    if (ScrollToCurrentNode() && !atRest) {
        panX = panTargetX;
        panY = panTargetY;
        atRest = true;
    }
}

void NaviDlg::closeEvent(QCloseEvent* event)
{
    // Qt must not close the widget itself: CloseWindow tells the owner, then hides the window and
    // deletes it later.
    event->ignore();
    CloseWindow();
}

int NaviDlg::ExpandLinks(int kind)
{
    Graph* graph = ShownGraph();
    // A failed precondition returns 0 just as a page without fitting links does, so both lead to
    // the same message.
    if (!graph || !graph->HasNode(selectedNode) || !ownerCallback || m_host.CurrentTabIndex() == -1)
        return 0;
    const std::string folder = ProgramDir() + "GraphCache\\";
    const std::vector<std::string> links = FilterExpandLinks(m_host.PageLinks(kind), kind);
    for (const std::string& link : links) {
        std::string storedUrl, title;
        LorixImage picture;
        int64_t time = 0;
        // A cached page brings its title, time and picture along. Any other link becomes a node
        // with an empty title and time 0, and hovering over it can fill in the title later.
        if (ReadGraphCache(folder, link, storedUrl, title, picture, time, false)) {
            graph->AddPage(link, title, currentUrl, time, false);
            graph->SetNodeCapture(link, picture, false);
        } else {
            graph->AddPage(link, std::string(), currentUrl, 0, false);
        }
        // Repainting inside the loop shows each node as it arrives. Once the count grows,
        // paintEvent clears selectedNode, so the loop must not rely on it.
        repaint();
    }
    return static_cast<int>(links.size());
}

void NaviDlg::OnExpandHtmlLinks()
{
    WaitCursor wait;
    if (ExpandLinks(kExpandPages) == 0)
        Prompter().MessageBox(UiString(kStringNoLinks), PromptButtons::kOk, PromptIcon::kNone);
}

void NaviDlg::OnExpandImageLinks()
{
    WaitCursor wait;
    if (ExpandLinks(kExpandPictures) == 0)
        Prompter().MessageBox(UiString(kStringNoPictures), PromptButtons::kOk, PromptIcon::kNone);
}

// The pictures go to the page cache first, so the visited pages and later expansions
// still have them.
void NaviDlg::OnClearAll()
{
    Graph* graph = ShownGraph();
    if (!graph)
        return;
    graph->WriteGraphCache();
    graph->Clear();
    graph->AddPage(m_host.AddressUrl(), std::string(), std::string(), 0, true);
    update();
}

void NaviDlg::paintEvent(QPaintEvent*)
{
    const Graph* graph = ShownGraph();
    const int count = graph ? static_cast<int>(graph->nodes.size()) : 0;
    // An empty graph keeps the view centred, so the first node to arrive appears in the middle.
    if (count == 0)
        CentreView();
    // After nodes were added or removed the old index may name a different node, so the selection
    // is dropped.
    if (count != paintedNodeCount)
        selectedNode = -1;
    paintedNodeCount = count;
    QPainter painter(this);
    DrawGraph(painter);
}
