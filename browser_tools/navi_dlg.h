#pragma once
// The graph window: the current tab's navigation graph, floating as a small tool
// window or docked over the page area. The user pans it, drags nodes (a node with
// the nodes below it that hang from it, or alone with Ctrl), opens a node's page with
// a click and expands or clears the graph from its context menu.
//
// What it needs of the web window comes through GraphHost; what the user asks of the
// web window goes to the owner's callback with a code and a URL.
#include "browser_tools/colour_field.h"
#include "platform/command_router.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Graph;
class HoverPreview;
class WindowTimers;

// Codes of the owner's callback.
enum GraphCallbackCode {
    kGraphClosing = 0,
    kGraphOpenHere = 1,
    kGraphOpenBehind = 2,
    kGraphResized = 3,
    kGraphDockingChanged = 4,
};
using GraphCallback = std::function<bool(int code, const std::string& url)>;

// What HitTest finds on the dock button; a node gives its index, empty space -1.
constexpr int kHitDockButton = -2;

class GraphHost {
public:
    virtual ~GraphHost() = default;
    virtual Graph* TabGraph(int tabIndex) = 0;
    virtual int CurrentTabIndex() const = 0;
    virtual std::string CurrentTabUrl() const = 0;
    virtual bool GetTabTitleByURL(const std::string& url, std::string& title) const = 0;
    virtual bool Animate() const = 0;
    virtual HoverPreview* Preview() const = 0;  // null while the preview is off
    // The page area in the web window's client coordinates.
    virtual QRect PageRect() const = 0;
    // The current page's links, absolute, sorted and without repeats.
    virtual std::vector<std::string> PageLinks(int kind) = 0;
    // The address the address bar shows.
    virtual std::string AddressUrl() const = 0;
    virtual void UpdateBarButtons() = 0;
};

class NaviDlg : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    // The window belongs to the web window: floating it is a tool window over it,
    // docked a child covering its page area. englishUi: the English texts are in
    // force, and the graph draws in their font.
    NaviDlg(QWidget* webWindow, GraphHost& host, GraphCallback ownerCallback, bool docked, const QRect& floatingRect,
            bool englishUi = false);
    ~NaviDlg() override;

    const CommandTable& Commands() const override { return m_commands; }

    bool SelectTab(int index);
    bool ScrollToCurrentNode();
    int HitTest(const QPoint& point) const;
    void ApplyDocking();
    // Tells the owner and goes; the owner then holds no graph window.
    void CloseWindow();
    // Over the page area again, after the web window moved or laid out its panes.
    void PlaceDocked();
    bool PanStep();
    void OnTimer(int id);
    int ExpandLinks(int kind);
    void OnExpandHtmlLinks();
    void OnExpandImageLinks();
    void OnClearAll();

    bool IsDocked() const { return docked; }
    QRect FloatingRect() const { return floatingRect; }
    QRect DockButtonRect() const { return dockButtonRect; }
    // The help's lines as the last paint placed them, each with its place.
    const std::vector<std::pair<QRect, QString>>& HelpLines() const { return helpLines; }
    int CurrentNode() const { return currentNode; }
    int PanX() const { return panX; }
    int PanY() const { return panY; }
    // The box of a node in window coordinates; empty when there is no such node.
    QRect NodeBox(int node) const;

    std::string currentUrl;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Graph* ShownGraph() const;
    void CentreView();
    void PlaceFloating();
    void KeepViewFor(const QSize& oldSize);
    void DrawGraph(QPainter& painter);
    void DrawColourMap(QPainter& painter);
    void DrawOverview(QPainter& painter, const Graph& graph);
    void DrawLinks(QPainter& painter, const Graph& graph);
    void DrawNodes(QPainter& painter, const Graph& graph);
    void DrawHelpLines(QPainter& painter);
    void DrawDockButton(QPainter& painter);
    void OnLeftDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void OnRightUp(const QPoint& point);
    void OnMiddleDown(const QPoint& point);
    void OpenNode(int node, int code);
    void ShowContextMenu(int popup, const QPoint& point);
    void HidePreview();
    void BindCommands();

    GraphHost& m_host;
    GraphCallback ownerCallback;
    CommandTable m_commands;
    WindowTimers* m_timers;
    int panX = 0, panY = 0;
    int tabIndex = -1;
    int currentNode = -1;
    QPoint panAtPress;
    QPoint panPressPoint;
    int dragMode = 0;
    int selectedNode = -1;
    int paintedNodeCount = -1;
    QPoint nodePressPoint;
    int nodePressX = 0, nodePressY = 0;
    int hoverNode = -1, lastHoverNode = -1;
    std::vector<int32_t> dragSet;
    QPoint lastDragPoint;
    QRect dockButtonRect;
    std::vector<std::pair<QRect, QString>> helpLines;
    ColourField colourField;
    int panTargetX = 0, panTargetY = 0;
    bool docked = false;
    QRect floatingRect;
    bool atRest = true;
    bool m_closing = false;
};
