// The picture window's mouse and keys: a press chooses the mouse mode, the moves
// carry it out, the release ends it; right clicks open the context menus.
#include "app/globals.h"
#include "app/lorix_app.h"
#include "app/main_frame.h"
#include "app/ui_strings.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/pointer_rules.h"
#include "picture_view/title_strip_dlg.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/wait_cursor.h"
#include "resources/cursors.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kUiDropInFrame = 62121;
constexpr int kUiDropOutside = 62120;
constexpr int kUiDropDidNothing = 62122;
constexpr int kUiDropOnKeywordPane = 62058;

constexpr int kEmptySpacePopup = 0;
constexpr int kListItemPopup = 1;
constexpr int kFreeItemPopup = 2;
constexpr int kFolderPopup = 0;
constexpr int kFolderEmptyPopup = 1;
constexpr int kKeywordPanePopup = 1;

constexpr int kCursorRotate = 131;
constexpr int kCursorScale = 132;
constexpr int kCursorDepth = 146;
constexpr int kCursorDragCopy = 155;
constexpr int kCursorDragMove = 156;
constexpr int kCursorCopyMoveMode = 163;
constexpr int kCursorPan = 188;
constexpr int kCursorScroll = 190;

bool IsFolderRegion(int region)
{
    return region == 1 || region == 4 || region == 7;
}

bool IsKeywordRegion(int region)
{
    return region == 3 || region == 6 || region == 9;
}

bool IsToolMode(int mode)
{
    return mode == kMouseScaleTool || mode == kMouseRotateTool || mode == kMouseDepthTool;
}

void Message(int uiString)
{
    Prompter().MessageBox(UiString(uiString), PromptButtons::kOk, PromptIcon::kNone);
}

}  // namespace

bool PictureWnd::IsFolderColumn(const QPoint& point) const
{
    return IsFolderRegion(FreeCamera.HitRegion(point.x(), point.y()));
}

bool PictureWnd::IsKeywordColumn(const QPoint& point) const
{
    return IsKeywordRegion(FreeCamera.HitRegion(point.x(), point.y()));
}

void PictureWnd::HideHoverPreviewIfOn()
{
    if (!UseOpenGL && m_webWindow && m_webWindow->HoverPreviewOn())
        HideHoverPreview();
}

void PictureWnd::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (event->button() == Qt::MiddleButton)
        OnMButtonDown(event->position().toPoint());
    if (!left && event->button() != Qt::RightButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    HideHoverPreviewIfOn();
    bDragged = false;
    PressPoint = point;
    m_openedAtRelease = -1;
    setFocus();
    if (left)
        HandleLButtonDown(event->modifiers(), point);
    else
        OnRButtonDown(point);
    event->accept();
}

void PictureWnd::HandleLButtonDown(Qt::KeyboardModifiers keys, const QPoint& point)
{
    SurveySeconds = -1.0;
    setFocus();
    if (IsFolderColumn(point)) {
        FolderPaneButtonDown(point, true);
        return;
    }
    if (IsKeywordColumn(point)) {
        OnKeywordPaneMouseDown(keys, point);
        return;
    }
    HotItem = -1;
    LastHotItem = -2;
    LastPoint = point;
    if (IsToolMode(MouseMode))
        return;
    const int item = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
    SetMouseAnchor(true, point);
    if (item < 0) {
        SetViewTitle(std::string());
        MouseMode = kMouseBand;
        BandStartX = BandEndX = FreeCamera.PixelToWorldX(point.x());
        BandStartY = BandEndY = FreeCamera.PixelToWorldY(point.y());
        BandRect = BandCorners{point.x(), point.y(), point.x(), point.y()};
        if (!(keys & Qt::ControlModifier))
            Selection.clear();
    } else {
        PictureRecord record;
        if (Db.GetRecord(item, record) && (record.entry.kind == kKindPicture || record.entry.kind == kKindFile))
            ShowItemTitle(item);
        else
            SetViewTitle(std::string());
        const bool dragsOut = ViewMode() != kViewFree || bCopyMoveMode;
        if (dragsOut) {
            DragOffsetX = 0.0;
            DragOffsetY = 0.0;
        }
        const bool ctrl = keys & Qt::ControlModifier;
        const bool shift = (keys & Qt::ShiftModifier) && !ctrl;
        const bool drags = ApplyItemPress(Selection, item, ctrl, shift);
        MouseMode = drags ? (dragsOut ? kMouseDragItems : kMouseMoveItems) : kMouseIdle;
        if (Selection.size() == 1)
            bAnchorSet = false;
    }
    // Both buttons in the colour-similar view look again from the new selection.
    if (ViewMode() == kViewColorSimilar && (QGuiApplication::mouseButtons() & Qt::RightButton))
        ChangeViewMode(kViewColorSimilar);
    MarkSelectionKeywords();
    if (bReady)
        UpdateBarStates();
    ShowCountStatus(false);
    update();
    UpdateScrollBar();
}

void PictureWnd::OnRButtonDown(const QPoint& point)
{
    SurveySeconds = -1.0;
    setFocus();
    if (IsFolderColumn(point)) {
        FolderPaneButtonDown(point, false);
    } else if (IsKeywordColumn(point)) {
        LastPoint = point;
        NextKeywordY = int(point.y() + FreeCamera.keywordPaneY);
        MouseMode = kMouseKeywordScroll;
        update();
    } else {
        HotItem = -1;
        LastHotItem = -2;
        LastPoint = point;
        MouseMode = kMousePan;
        bAnchorSet = false;
    }
    FreeCamera.Update();
}

void PictureWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!(m_titleStrip && m_titleStrip->IsEditingCaption()) && ViewMode() != kViewSearch && !hasFocus())
        setFocus();
    const Qt::MouseButtons buttons = event->buttons();
    const bool rightModes = MouseMode == kMousePan || MouseMode == kMouseFolderScroll || MouseMode == kMouseKeywordScroll;
    if ((buttons & Qt::LeftButton) || ((buttons & Qt::RightButton) && rightModes)) {
        if (LastPoint.x() == -1 || LastPoint.y() == -1)
            return;
        if (point == LastPoint)
            return;
        MoveByMode(event->modifiers(), point);
        if (!bDragged)
            OnSetCursor();
    } else if (MouseMode == kMouseIdle) {
        if (!UseOpenGL && m_webWindow && m_webWindow->HoverPreviewOn())
            ShowHoverPreview(point);
        if (IsFolderColumn(point))
            setCursor(HitTestFolderPane(point.x(), point.y()) == kFolderHitSplitter ? Qt::SizeHorCursor
                                                                                    : Qt::ArrowCursor);
        else
            OnSetCursor();
        TrackHotItem(point);
    }
    if (std::abs(PressPoint.x() - point.x()) > kDragThreshold || std::abs(PressPoint.y() - point.y()) > kDragThreshold)
        bDragged = true;
    event->accept();
}

void PictureWnd::MoveByMode(Qt::KeyboardModifiers keys, const QPoint& point)
{
    const int dx = point.x() - LastPoint.x();
    const int dy = point.y() - LastPoint.y();
    LastPoint = point;
    switch (MouseMode) {
    case kMousePan:
        if (ViewMode() == kViewFree) {
            FreeCamera.centerX -= FreeCamera.PixelsToWorldWidth(dx);
            FreeCamera.centerY += FreeCamera.PixelsToWorldWidth(dy);
            UpdateVisibleItems();
        }
        update();
        UpdateScrollBar();
        break;
    case kMouseMoveItems:
        MoveSelectedItems(dx, dy, keys & Qt::ShiftModifier);
        update();
        break;
    case kMouseBand: {
        BandEndX = FreeCamera.PixelToWorldX(point.x());
        BandEndY = FreeCamera.PixelToWorldY(point.y());
        BandRect.x2 = point.x();
        BandRect.y2 = point.y();
        const QPoint start(FreeCamera.WorldToPixelX(BandStartX), FreeCamera.WorldToPixelY(BandStartY));
        SetMouseAnchor(true, QPoint((point.x() + start.x()) / 2, (point.y() + start.y()) / 2));
        update();
        break;
    }
    case kMouseFolderScroll:
        FreeCamera.folderPaneY -= dy;
        update();
        break;
    case kMouseFolderSplitter:
        m_settings.windowPoint1_x =
            DragFolderSplitter(m_settings.windowPoint1_x, dx, m_settings.windowPoint2_x, FreeCamera.clientWidth);
        ApplyPaneMargins();
        UpdateScrollBar();
        update();
        break;
    case kMouseDragItems:
        DragItemsOver(point, dx, dy);
        break;
    case kMouseKeywordScroll:
        FreeCamera.keywordPaneY -= dy;
        update();
        break;
    case kMouseKeywordBand:
        KeywordBand.x2 = int(point.x() + FreeCamera.keywordPaneX);
        KeywordBand.y2 = int(point.y() + FreeCamera.keywordPaneY);
        break;
    case kMouseScaleTool:
    case kMouseRotateTool:
    case kMouseDepthTool:
        MoveSelectionByTool(dx, dy, keys);
        break;
    default:
        break;
    }
}

// Records the database cannot hand out are skipped.
void PictureWnd::MoveSelectedItems(int dx, int dy, bool dominantOnly)
{
    const double worldDx = FreeCamera.PixelsToWorldWidth(dx);
    const double worldDy = -FreeCamera.PixelsToWorldWidth(dy);
    for (int index : Selection) {
        PictureRecord record;
        if (!Db.GetRecord(index, record))
            continue;
        if (MoveFreeRecord(record, worldDx, worldDy, dominantOnly))
            Db.SetRecord(index, record);
    }
}

// Leaving the window hands the drag to the system, with the mode already idle.
void PictureWnd::DragItemsOver(const QPoint& point, int dx, int dy)
{
    if (rect().contains(point)) {
        DragOffsetX += FreeCamera.PixelsToWorldWidth(dx);
        DragOffsetY -= FreeCamera.PixelsToWorldWidth(dy);
        if (IsFolderColumn(point) && !UseOpenGL) {
            const int code = HitTestFolderPane(point.x(), point.y());
            if (code >= 0) {
                const int node = code / 2;
                if (code % 2 == 0) {
                    Folders.ExpandNode(node);
                    Folders.MarkAncestors(node);
                }
                FolderPaneNode = node;
            }
        }
    } else {
        MouseMode = kMouseIdle;
        m_actions.dragOutSelection(point);
    }
    update();
}

void PictureWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(event->modifiers(), event->buttons(), point);
    } else if (event->button() == Qt::RightButton) {
        setFocus();
        EndMouseMode(event->modifiers(), point);
    } else {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void PictureWnd::OnLButtonUp(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, const QPoint& point)
{
    setFocus();
    switch (MouseMode) {
    case kMousePan:
    case kMouseMoveItems:
    case kMouseBand:
    case kMouseScaleTool:
    case kMouseRotateTool:
    case kMouseDepthTool:
    case kMouseKeywordBand:
        EndMouseMode(keys, point);
        return;
    case kMouseFolderSplitter:
        MouseMode = kMouseIdle;
        update();
        return;
    default:
        break;
    }
    if (MouseMode == kMouseDragItems && !rect().contains(point)) {
        const bool inFrame = theApp.IsPointInMainFrame(mapToGlobal(point));
        MouseMode = kMouseIdle;
        update();
        Message(inFrame ? kUiDropInFrame : kUiDropOutside);
        return;
    }
    if (MouseMode == kMouseDragItems && !bDragged) {
        MouseMode = kMouseIdle;
        const int item = HitTestItem(point.x(), point.y());
        if (keys == Qt::NoModifier && buttons == Qt::NoButton && item >= 0) {
            m_openedAtRelease = item;
            m_actions.openSelection(item);
        }
        return;
    }
    if (IsFolderColumn(point))
        DropOnFolderPane(keys, point);
    else if (IsKeywordColumn(point)) {
        if (MouseMode == kMouseDragItems)
            Message(kUiDropOnKeywordPane);
        MouseMode = kMouseIdle;
        update();
    } else if (FreeCamera.HitRegion(point.x(), point.y()) == 5)
        EndMouseMode(keys, point);
}

void PictureWnd::EndMouseMode(Qt::KeyboardModifiers keys, const QPoint& point)
{
    switch (MouseMode) {
    case kMousePan:
        if (!bDragged) {
            const int item = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
            if (item < 0)
                ShowEmptySpaceMenu(point);
            else
                ShowItemMenu(item, point);
        }
        break;
    case kMouseBand:
        EndBand(keys);
        break;
    case kMouseScaleTool:
    case kMouseRotateTool:
    case kMouseDepthTool:
        if (!bDragged) {
            MouseMode = kMouseIdle;
            OnSetCursor();
        }
        return;
    case kMouseFolderScroll:
        if (!bDragged)
            TrackPopup(kFolderPaneMenu, kFolderEmptyPopup, QCursor::pos());
        break;
    case kMouseKeywordScroll:
        TrackPopup(kKeywordPaneMenu, kKeywordPanePopup, QCursor::pos());
        break;
    case kMouseKeywordBand:
        // No view draws the tags, so the band hits none: only the marks made by
        // the press decide the selection.
        SelectPicturesByMarkedKeywords(false);
        update();
        break;
    case kMouseDragItems:
        MouseMode = kMouseIdle;
        OnSetCursor();
        update();
        break;
    default:
        break;
    }
    MouseMode = kMouseIdle;
    if (bReady)
        UpdateBarStates();
}

void PictureWnd::EndBand(Qt::KeyboardModifiers keys)
{
    const int x1 = FreeCamera.WorldToPixelX(BandStartX);
    const int y1 = FreeCamera.WorldToPixelY(BandStartY);
    const int x2 = FreeCamera.WorldToPixelX(BandEndX);
    const int y2 = FreeCamera.WorldToPixelY(BandEndY);
    const int centerX = (x1 + x2) / 2;
    const int centerY = (y1 + y2) / 2;
    SetMouseAnchor(true, QPoint(centerX, centerY));
    std::vector<int> collected;
    CollectBandItems(collected, centerX, centerY, std::abs(x2 - x1), std::abs(y2 - y1));
    ApplyBandRelease(Selection, collected, keys & (Qt::ControlModifier | Qt::ShiftModifier));
    if (Selection.size() == 1)
        bAnchorSet = false;
    MarkSelectionKeywords();
    ShowCountStatus(false);
    update();
}

// Only a folder's label takes the drop; anywhere else in the pane nothing moves.
void PictureWnd::DropOnFolderPane(Qt::KeyboardModifiers keys, const QPoint& point)
{
    if (MouseMode != kMouseDragItems)
        return;
    const int code = UseOpenGL ? kFolderHitNothing : HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    if (code >= 0 && code % 2 == 1 && Folders.GetNode(code / 2, node)) {
        FolderPaneNode = code / 2;
        MouseMode = kMouseIdle;
        m_actions.transferToFolder(node.path, keys & Qt::ControlModifier);
    } else {
        Message(kUiDropDidNothing);
    }
    MouseMode = kMouseIdle;
    if (bReady)
        UpdateBarStates();
    OnSetCursor();
    update();
}

void PictureWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        setFocus();
        event->accept();
        return;
    }
    const QPoint point = event->position().toPoint();
    setFocus();
    if (IsFolderColumn(point)) {
        FolderPaneDoubleClick(point);
    } else if (!IsKeywordColumn(point)) {
        const int item = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
        if (item < 0) {
            FreeCamera.centerX = FreeCamera.PixelToWorldX(point.x());
            FreeCamera.centerY = FreeCamera.PixelToWorldY(point.y());
            FreeCamera.Update();
            if (ViewMode() == kViewFree)
                UpdateVisibleItems();
            SetMouseAnchor(true, point);
            update();
            UpdateScrollBar();
        } else if (item != m_openedAtRelease) {
            PictureRecord record;
            const uint8_t kind = Db.GetRecord(item, record) ? record.entry.kind : 0;
            // The note editor is modal: the wait cursor would stand over it all along.
            if (kind == kKindFusen) {
                m_actions.editFusen(item);
            } else if (kind == kKindFile) {
                WaitCursor wait;
                m_actions.openSelection(item);
            }
        }
    }
    event->accept();
}

void PictureWnd::SetMouseAnchor(bool set, const QPoint& point)
{
    FreeCamera.Update();
    AnchorX = FreeCamera.PixelToWorldX(point.x());
    AnchorY = FreeCamera.PixelToWorldY(point.y());
    bAnchorSet = set;
}

// Qt's mouse tracking and the leave event stand where the capture over an item let
// the window see the pointer go.
void PictureWnd::TrackHotItem(const QPoint& point)
{
    const int hot = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
    HotItem = hot;
    if (hot == LastHotItem)
        return;
    repaint();
    LastHotItem = hot;
}

void PictureWnd::leaveEvent(QEvent* event)
{
    if (MouseMode == kMouseIdle && HotItem != -1) {
        HotItem = -1;
        LastHotItem = -1;
        update();
    }
    QFrame::leaveEvent(event);
}

void PictureWnd::OnSetCursor()
{
    switch (MouseMode) {
    case kMousePan: setCursor(ProgramCursor(ViewMode() == kViewFree ? kCursorPan : kCursorScroll)); break;
    case kMouseBand: setCursor(Qt::CrossCursor); break;
    case kMouseScaleTool: setCursor(ProgramCursor(kCursorScale)); break;
    case kMouseRotateTool: setCursor(ProgramCursor(kCursorRotate)); break;
    case kMouseDepthTool: setCursor(ProgramCursor(kCursorDepth)); break;
    case kMouseFolderScroll:
    case kMouseKeywordScroll: setCursor(ProgramCursor(kCursorScroll)); break;
    case kMouseFolderSplitter: setCursor(Qt::SizeHorCursor); break;
    case kMouseDragItems: {
        const bool copy = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        setCursor(ProgramCursor(copy ? kCursorDragCopy : kCursorDragMove));
        break;
    }
    default:
        if (bCopyMoveMode && ViewMode() == kViewFree)
            setCursor(ProgramCursor(kCursorCopyMoveMode));
        else
            setCursor(Qt::ArrowCursor);
        break;
    }
}

void PictureWnd::FolderPaneButtonDown(const QPoint& point, bool left)
{
    if (!left)
        FolderPaneMenuPath.clear();
    if (UseOpenGL)
        return;
    const int code = HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    const bool onRow = code >= 0 && Folders.GetNode(code / 2, node);
    if (!left) {
        if (!onRow) {
            MouseMode = kMouseFolderScroll;
            LastPoint = point;
            return;
        }
        FolderPaneNode = code / 2;
        FolderPaneMenuPath = node.path;
        Folders.MarkAncestors(FolderPaneNode);
        repaint();
        TrackPopup(kFolderPaneMenu, kFolderPopup, QCursor::pos() + QPoint(8, 8));
        return;
    }
    if (code == kFolderHitSplitter) {
        MouseMode = kMouseFolderSplitter;
        LastPoint = point;
        setCursor(Qt::SizeHorCursor);
        return;
    }
    if (!onRow)
        return;
    FolderPaneNode = code / 2;
    if (code % 2 == 1) {
        Folders.MarkAncestors(FolderPaneNode);
        OpenFolderView(node.path);
    } else if (!node.children.empty()) {
        Folders.CollapseNode(FolderPaneNode);
        Folders.MarkAncestors(FolderPaneNode);
    } else {
        WaitCursor wait;
        Folders.ExpandNode(FolderPaneNode);
        Folders.MarkAncestors(FolderPaneNode);
    }
    update();
}

void PictureWnd::FolderPaneDoubleClick(const QPoint& point)
{
    if (UseOpenGL)
        return;
    const int code = HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    if (code < 0 || !Folders.GetNode(code / 2, node))
        return;
    const int index = code / 2;
    if (!node.children.empty())
        Folders.CollapseNode(index);
    else
        Folders.ExpandNode(index);
    Folders.MarkAncestors(index);
    FolderPaneNode = index;
    update();
}

void PictureWnd::ShowEmptySpaceMenu(const QPoint& point)
{
    MenuPoint = point;
    TrackPopup(kPictureContextMenu, kEmptySpacePopup, mapToGlobal(point));
}

// The item under the pointer becomes the current item for the command the menu runs.
void PictureWnd::ShowItemMenu(int item, const QPoint& point)
{
    ShowItemTitle(item);
    if (std::find(Selection.begin(), Selection.end(), item) == Selection.end())
        Selection.assign(1, item);
    repaint();
    if (bReady)
        UpdateBarStates();
    CurrentItem = item;
    TrackPopup(kPictureContextMenu, ViewMode() == kViewFree ? kFreeItemPopup : kListItemPopup, mapToGlobal(point));
}

void PictureWnd::TrackPopup(int resource, int popup, const QPoint& screenPoint)
{
    const Menu* menu = CurrentResources().FindMenu(resource);
    if (!menu || popup >= int(menu->items.size()) || menu->items[size_t(popup)].kind != MenuItemKind::Popup)
        return;
    QMenu tracked(this);
    m_menuRouter.AddMenuItems(&tracked, menu->items[size_t(popup)].items);
    tracked.exec(screenPoint);
}

// The right release opens the menus; Qt's own context-menu event must not reach the
// windows beneath.
void PictureWnd::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

// Keys scroll the list as the scroll bar does; Enter opens the selection. In a drag
// of items, Ctrl switches between the copy and the move cursor.
void PictureWnd::keyPressEvent(QKeyEvent* event)
{
    if (MouseMode == kMouseDragItems)
        OnSetCursor();
    int code = -1;
    switch (event->key()) {
    case Qt::Key_Up: code = kScrollLineUp; break;
    case Qt::Key_Down: code = kScrollLineDown; break;
    case Qt::Key_PageUp: code = kScrollPageUp; break;
    case Qt::Key_PageDown: code = kScrollPageDown; break;
    case Qt::Key_Home: code = kScrollTop; break;
    case Qt::Key_End: code = kScrollBottom; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Selection.empty())
            m_actions.openSelection(Selection.front());
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    OnVScroll(code, 0);
    event->accept();
}

void PictureWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (MouseMode == kMouseDragItems)
        OnSetCursor();
    QFrame::keyReleaseEvent(event);
}
