// The picture window's mouse and keys: a press chooses the mouse mode, the moves
// carry it out, the release ends it; right clicks open the context menus.
#include "common/globals.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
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

// Turns mouse and key events into a state machine held in m_mouseMode. A press picks the mode from
// the column under the pointer, the button and the selection; MoveByMode applies each pixel step
// to it; the release carries out the result and ends it. m_lastPoint carries the previous position
// from move to move, and m_dragged tells a drag from a click. Tool modes differ: a command sets
// them, they outlast a drag, and a click ends them. Opening, dragging out and transferring items
// are handed to m_actions.
constexpr int kUiDropInFrame = 62121;
constexpr int kUiDropOutside = 62120;
constexpr int kUiDropDidNothing = 62122;
constexpr int kUiDropOnKeywordPane = 62058;

// These are positions inside a menu resource, so the numbers repeat: the first three belong to
// kPictureContextMenu, the next two to kFolderPaneMenu and the last to kKeywordPaneMenu.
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

// Region codes grow by three down a column, as in a three by three grid, so 1, 4 and 7 are the
// folder column at any height. Code 5 is the middle cell, which OnLButtonUp tests for.
bool IsFolderRegion(int region)
{
    return region == 1 || region == 4 || region == 7;
}

bool IsKeywordRegion(int region)
{
    return region == 3 || region == 6 || region == 9;
}

// These modes come from a command and not from a press, so both the press and the release must
// leave them out of their usual handling.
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
    return IsFolderRegion(m_freeCamera.HitRegion(point.x(), point.y()));
}

bool PictureWnd::IsKeywordColumn(const QPoint& point) const
{
    return IsKeywordRegion(m_freeCamera.HitRegion(point.x(), point.y()));
}

// The web window may be missing, so the pointer is tested before its preview state is asked for.
void PictureWnd::HideHoverPreviewIfOn()
{
    if (!UseOpenGL && m_webWindow && m_webWindow->HoverPreviewOn())
        HideHoverPreview();
}

void PictureWnd::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    // The middle button is handled here and then still reaches the base class, since it is neither
    // left nor right.
    if (event->button() == Qt::MiddleButton)
        OnMButtonDown(event->position().toPoint());
    if (!left && event->button() != Qt::RightButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    if (m_creditsPlaying) {
        // The press only asks the running credits loop to stop; it starts no mode and selects
        // nothing.
        m_creditsStop = true;
        return;
    }
    const QPoint point = event->position().toPoint();
    HideHoverPreviewIfOn();
    // The press state is reset before either button's handler runs. Qt sends the second press of a
    // double click to mouseDoubleClickEvent and not here, so m_openedAtRelease survives from the
    // first release until then.
    m_dragged = false;
    m_pressPoint = point;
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
    m_surveySeconds = -1.0;
    setFocus();
    if (IsFolderColumn(point)) {
        FolderPaneButtonDown(point, true);
        return;
    }
    if (IsKeywordColumn(point)) {
        OnKeywordPaneMouseDown(keys, point);
        return;
    }
    m_hotItem = -1;
    // The value -2 is neither an item nor the -1 of empty space, so the next TrackHotItem sees a
    // change and repaints whatever it finds.
    m_lastHotItem = -2;
    m_lastPoint = point;
    // With a tool running, the press only stores the point from which the first step is measured.
    // The mode and the selection stay as they are.
    if (IsToolMode(m_mouseMode))
        return;
    const int item = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
    // The anchor is set before the selection is settled and is dropped again below if exactly one
    // item ends up selected.
    SetMouseAnchor(true, point);
    if (item < 0) {
        SetViewTitle(std::string());
        m_mouseMode = kMouseBand;
        // The band is kept twice: in world coordinates, from which EndBand selects, and in pixels,
        // which the free view's painting uses.
        m_bandStartX = m_bandEndX = m_freeCamera.PixelToWorldX(point.x());
        m_bandStartY = m_bandEndY = m_freeCamera.PixelToWorldY(point.y());
        m_bandRect = BandCorners{point.x(), point.y(), point.x(), point.y()};
        // Without Ctrl the old selection goes at the press and not at the release. With Ctrl,
        // ApplyBandRelease still has the old items to combine with the new ones.
        if (!(keys & Qt::ControlModifier))
            m_selection.clear();
    } else {
        PictureRecord record;
        if (m_db.GetRecord(item, record) && (record.entry.kind == kKindPicture || record.entry.kind == kKindFile))
            ShowItemTitle(item);
        else
            SetViewTitle(std::string());
        // In the list views, and in the free view's copy-move mode, the drag carries items to a
        // folder or out of the window. Otherwise a free view drag moves the items within the view.
        const bool dragsOut = ViewMode() != kViewFree || m_copyMoveMode;
        if (dragsOut) {
            m_dragOffsetX = 0.0;
            m_dragOffsetY = 0.0;
        }
        const bool ctrl = keys & Qt::ControlModifier;
        // Ctrl wins when both keys are down, so ApplyItemPress gets at most one of the two flags.
        const bool shift = (keys & Qt::ShiftModifier) && !ctrl;
        const bool drags = ApplyItemPress(m_selection, item, ctrl, shift);
        // ApplyItemPress changes the selection and answers whether the press may start a drag. On
        // false the mode is idle, and the moves that follow carry nothing.
        m_mouseMode = drags ? (dragsOut ? kMouseDragItems : kMouseMoveItems) : kMouseIdle;
        if (m_selection.size() == 1)
            m_anchorSet = false;
    }
    // Both buttons in the colour-similar view look again from the new selection.
    if (ViewMode() == kViewColorSimilar && (QGuiApplication::mouseButtons() & Qt::RightButton))
        ChangeViewMode(kViewColorSimilar);
    // The keyword marks, the bars and the count depend on the selection, so they are refreshed
    // after its last change.
    MarkSelectionKeywords();
    if (m_ready)
        UpdateBarStates();
    ShowCountStatus(false);
    update();
    UpdateScrollBar();
}

void PictureWnd::OnRButtonDown(const QPoint& point)
{
    m_surveySeconds = -1.0;
    setFocus();
    if (IsFolderColumn(point)) {
        FolderPaneButtonDown(point, false);
    } else if (IsKeywordColumn(point)) {
        m_lastPoint = point;
        // Adding the scroll turns a window position into one within the pane: a press at 50 in a
        // pane scrolled by 120 gives 170.
        m_nextKeywordY = int(point.y() + m_freeCamera.keywordPaneY);
        m_mouseMode = kMouseKeywordScroll;
        update();
    } else {
        m_hotItem = -1;
        m_lastHotItem = -2;
        m_lastPoint = point;
        // A right press starts a pan and opens no menu yet; EndMouseMode opens one if the press
        // never became a drag. A running tool ends here too, because its mode is overwritten.
        m_mouseMode = kMousePan;
        m_anchorSet = false;
    }
    m_freeCamera.Update();
}

void PictureWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Moving over the window takes the keyboard focus, except while a caption is being edited,
    // where that would pull the focus out of the text, and in the search view.
    if (!(m_titleStrip && m_titleStrip->IsEditingCaption()) && ViewMode() != kViewSearch && !hasFocus())
        setFocus();
    const Qt::MouseButtons buttons = event->buttons();
    // With only the right button down, just the modes that a right press can start are carried on;
    // the left button carries on whatever mode is set.
    const bool rightModes =
        m_mouseMode == kMousePan || m_mouseMode == kMouseFolderScroll || m_mouseMode == kMouseKeywordScroll;
    if ((buttons & Qt::LeftButton) || ((buttons & Qt::RightButton) && rightModes)) {
        // A coordinate of -1 is taken as no starting point, so no step can be measured and the
        // drag test below is skipped too.
        if (m_lastPoint.x() == -1 || m_lastPoint.y() == -1)
            return;
        if (point == m_lastPoint)
            return;
        MoveByMode(event->modifiers(), point);
        // m_dragged is set further down, after the move is applied, so the cursor is set during
        // the first steps and left alone once the drag is under way.
        if (!m_dragged)
            OnSetCursor();
    } else if (m_mouseMode == kMouseIdle) {
        if (!UseOpenGL && m_webWindow && m_webWindow->HoverPreviewOn())
            ShowHoverPreview(point);
        if (IsFolderColumn(point))
            setCursor(HitTestFolderPane(point.x(), point.y()) == kFolderHitSplitter ? Qt::SizeHorCursor
                                                                                    : Qt::ArrowCursor);
        else
            OnSetCursor();
        TrackHotItem(point);
    }
    // The flag is only ever raised here, so returning to the press point does not turn a drag back
    // into a click. Moves without a button can raise it too, which is why each left or right press
    // clears it.
    if (LeftThePress(point))
        m_dragged = true;
    event->accept();
}

// One axis is enough, and the comparison is strict: a move of exactly kDragThreshold pixels still
// counts as a click.
bool PictureWnd::LeftThePress(const QPoint& point) const
{
    return std::abs(m_pressPoint.x() - point.x()) > kDragThreshold ||
           std::abs(m_pressPoint.y() - point.y()) > kDragThreshold;
}

void PictureWnd::MoveByMode(Qt::KeyboardModifiers keys, const QPoint& point)
{
    const int dx = point.x() - m_lastPoint.x();
    const int dy = point.y() - m_lastPoint.y();
    // Advanced before the switch, so a case that opens a message, whose loop may bring further
    // moves, does not have the same step applied twice.
    m_lastPoint = point;
    switch (m_mouseMode) {
    case kMousePan:
        if (ViewMode() == kViewFree) {
            // The picture follows the pointer, so the centre moves the other way. The signs differ
            // because pixel y grows downwards and world y upwards. Outside the free view a pan
            // moves nothing and only repaints.
            m_freeCamera.centerX -= m_freeCamera.PixelsToWorldWidth(dx);
            m_freeCamera.centerY += m_freeCamera.PixelsToWorldWidth(dy);
            UpdateVisibleItems();
        }
        update();
        UpdateScrollBar();
        break;
    case kMouseMoveItems:
        // Read only, the items stay where they lie, and a drag past a click's wobble is
        // refused once: the mode ends before the message's own loop brings more moves.
        if (m_db.IsReadOnly()) {
            if (LeftThePress(point)) {
                m_mouseMode = kMouseIdle;
                MayChangeLibrary();
            }
            break;
        }
        MoveSelectedItems(dx, dy, keys & Qt::ShiftModifier);
        update();
        break;
    case kMouseBand: {
        m_bandEndX = m_freeCamera.PixelToWorldX(point.x());
        m_bandEndY = m_freeCamera.PixelToWorldY(point.y());
        m_bandRect.x2 = point.x();
        m_bandRect.y2 = point.y();
        // The start corner is computed again from its world position, and the anchor keeps to the
        // middle of the band: a start at 100 and a pointer at 300 put it at 200.
        const QPoint start(m_freeCamera.WorldToPixelX(m_bandStartX), m_freeCamera.WorldToPixelY(m_bandStartY));
        SetMouseAnchor(true, QPoint((point.x() + start.x()) / 2, (point.y() + start.y()) / 2));
        update();
        break;
    }
    case kMouseFolderScroll:
        // The rows follow the pointer: with the pane scrolled by 40, a move of 15 down leaves 25,
        // and each row is drawn 15 pixels lower.
        m_freeCamera.folderPaneY -= dy;
        update();
        break;
    case kMouseFolderSplitter:
        // The new splitter position goes into the settings first; the margins, the scroll bar and
        // the repaint come after it in that order.
        m_settings.windowPoint1_x =
            DragFolderSplitter(m_settings.windowPoint1_x, dx, m_settings.windowPoint2_x, m_freeCamera.clientWidth);
        ApplyPaneMargins();
        UpdateScrollBar();
        update();
        break;
    case kMouseDragItems:
        DragItemsOver(point, dx, dy);
        break;
    case kMouseKeywordScroll:
        m_freeCamera.keywordPaneY -= dy;
        update();
        break;
    case kMouseKeywordBand:
        // The keyword band is kept in pane coordinates, so the scroll is added to the pointer
        // position.
        m_keywordBand.x2 = int(point.x() + m_freeCamera.keywordPaneX);
        m_keywordBand.y2 = int(point.y() + m_freeCamera.keywordPaneY);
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
    const double worldDx = m_freeCamera.PixelsToWorldWidth(dx);
    const double worldDy = -m_freeCamera.PixelsToWorldWidth(dy);
    for (int index : m_selection) {
        PictureRecord record;
        if (!m_db.GetRecord(index, record))
            continue;
        // A record is written back only if MoveFreeRecord reports a change, so the others cost no
        // write.
        if (MoveFreeRecord(record, worldDx, worldDy, dominantOnly))
            m_db.SetRecord(index, record);
    }
}

// Leaving the window hands the drag to the system, with the mode already idle.
void PictureWnd::DragItemsOver(const QPoint& point, int dx, int dy)
{
    if (rect().contains(point)) {
        m_dragOffsetX += m_freeCamera.PixelsToWorldWidth(dx);
        m_dragOffsetY -= m_freeCamera.PixelsToWorldWidth(dy);
        if (IsFolderColumn(point) && !UseOpenGL) {
            const int code = HitTestFolderPane(point.x(), point.y());
            // Codes from 0 up stand for rows, two to a row: 6 is the opener of node 3 and 7 is its
            // label. Holding a drag over an opener expands the folder, so that a folder inside it
            // can be reached, and either part makes the row the selected one.
            if (code >= 0) {
                const int node = code / 2;
                if (code % 2 == 0) {
                    m_folders.ExpandNode(node);
                    m_folders.MarkAncestors(node);
                }
                m_folderPaneNode = node;
            }
        }
    } else {
        m_mouseMode = kMouseIdle;
        m_actions.dragOutSelection(point);
    }
    update();
}

void PictureWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A right release ends whatever mode is running. A left release must first sort out drops and
    // plain clicks, so it has its own method.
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
    // These modes end in the same way wherever the button comes up, even over a pane, so they are
    // settled before the place matters. An item drag goes on below, because its outcome depends on
    // where it is dropped.
    switch (m_mouseMode) {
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
        m_mouseMode = kMouseIdle;
        update();
        return;
    default:
        break;
    }
    // Catches a release outside the window that comes while the drag is still on, before a move
    // has let DragItemsOver pass it to the system. Without a shell the point counts as outside the
    // frame.
    if (m_mouseMode == kMouseDragItems && !rect().contains(point)) {
        const bool inFrame = m_shell && m_shell->IsPointInFrame(mapToGlobal(point));
        // The drag ends before the message opens, so moves that arrive during the message's loop
        // find an idle window.
        m_mouseMode = kMouseIdle;
        update();
        Message(inFrame ? kUiDropInFrame : kUiDropOutside);
        return;
    }
    if (m_mouseMode == kMouseDragItems && !m_dragged) {
        m_mouseMode = kMouseIdle;
        const int item = HitTestItem(point.x(), point.y());
        // A plain click opens the item. Qt's buttons() no longer holds the button just released,
        // so NoButton means that no other one is down. The item is remembered, so that a double
        // click does not open it a second time.
        if (keys == Qt::NoModifier && buttons == Qt::NoButton && item >= 0) {
            m_openedAtRelease = item;
            m_actions.openSelection(item);
        }
        return;
    }
    if (IsFolderColumn(point))
        DropOnFolderPane(keys, point);
    else if (IsKeywordColumn(point)) {
        if (m_mouseMode == kMouseDragItems)
            Message(kUiDropOnKeywordPane);
        m_mouseMode = kMouseIdle;
        update();
    } else if (m_freeCamera.HitRegion(point.x(), point.y()) == 5)
        EndMouseMode(keys, point);
}

void PictureWnd::EndMouseMode(Qt::KeyboardModifiers keys, const QPoint& point)
{
    const int ended = m_mouseMode;
    if (IsToolMode(ended)) {
        // In rotate mode a release after a drag keeps the tool for the next drag, while a release
        // within the threshold returns to idle and restores the cursor.
        if (!m_dragged) {
            m_mouseMode = kMouseIdle;
            OnSetCursor();
        }
        return;
    }
    // The mode ends before anything runs: a command chosen from a menu opened here may
    // start a tool, and that tool is the one the next drag must use.
    m_mouseMode = kMouseIdle;
    switch (ended) {
    case kMousePan:
        if (!m_dragged) {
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
    case kMouseFolderScroll:
        if (!m_dragged)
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
        OnSetCursor();
        update();
        break;
    default:
        break;
    }
    if (m_ready)
        UpdateBarStates();
}

void PictureWnd::EndBand(Qt::KeyboardModifiers keys)
{
    // The world corners are turned back into pixels with the camera as it stands now. They may lie
    // in any order, hence the absolute sizes: from x 300 to x 100 the centre is 200 and the width
    // 200.
    const int x1 = m_freeCamera.WorldToPixelX(m_bandStartX);
    const int y1 = m_freeCamera.WorldToPixelY(m_bandStartY);
    const int x2 = m_freeCamera.WorldToPixelX(m_bandEndX);
    const int y2 = m_freeCamera.WorldToPixelY(m_bandEndY);
    const int centerX = (x1 + x2) / 2;
    const int centerY = (y1 + y2) / 2;
    SetMouseAnchor(true, QPoint(centerX, centerY));
    std::vector<int> collected;
    CollectBandItems(collected, centerX, centerY, std::abs(x2 - x1), std::abs(y2 - y1));
    // Ctrl and Shift count alike at the release: either one passes true.
    ApplyBandRelease(m_selection, collected, keys & (Qt::ControlModifier | Qt::ShiftModifier));
    if (m_selection.size() == 1)
        m_anchorSet = false;
    MarkSelectionKeywords();
    ShowCountStatus(false);
    update();
}

// Only a folder's label takes the drop; anywhere else in the pane nothing moves.
void PictureWnd::DropOnFolderPane(Qt::KeyboardModifiers keys, const QPoint& point)
{
    // A plain click in the pane also reaches this point on release, but its work was done at the
    // press, so only an item drag goes on.
    if (m_mouseMode != kMouseDragItems)
        return;
    const int code = UseOpenGL ? kFolderHitNothing : HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    // The sign is tested first, because negative codes are not rows. An odd code is a label, and
    // GetNode both confirms the row and fills in the path.
    if (code >= 0 && code % 2 == 1 && m_folders.GetNode(code / 2, node)) {
        m_folderPaneNode = code / 2;
        // Set to idle before the transfer starts, so that no event arriving meanwhile carries the
        // drag on. Ctrl is passed along as the choice of copying, matching the cursor shown during
        // the drag.
        m_mouseMode = kMouseIdle;
        m_actions.transferToFolder(node.path, keys & Qt::ControlModifier);
    } else {
        Message(kUiDropDidNothing);
    }
    m_mouseMode = kMouseIdle;
    if (m_ready)
        UpdateBarStates();
    OnSetCursor();
    update();
}

void PictureWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click with another button is accepted and dropped, so its second press starts no
    // pan.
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
            // A double click on empty space makes that spot the centre. Update must follow before
            // the visible set and the anchor are worked out, since both go by the camera.
            m_freeCamera.centerX = m_freeCamera.PixelToWorldX(point.x());
            m_freeCamera.centerY = m_freeCamera.PixelToWorldY(point.y());
            m_freeCamera.Update();
            if (ViewMode() == kViewFree)
                UpdateVisibleItems();
            SetMouseAnchor(true, point);
            update();
            UpdateScrollBar();
        } else if (item != m_openedAtRelease) {
            PictureRecord record;
            const uint8_t kind = m_db.GetRecord(item, record) ? record.entry.kind : 0;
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

// The anchor is a world position, so it stays on the same spot while the view moves. It is stored
// even when set is false; only m_anchorSet says whether it counts.
void PictureWnd::SetMouseAnchor(bool set, const QPoint& point)
{
    m_freeCamera.Update();
    m_anchorX = m_freeCamera.PixelToWorldX(point.x());
    m_anchorY = m_freeCamera.PixelToWorldY(point.y());
    m_anchorSet = set;
}

// Qt's mouse tracking and the leave event stand where the capture over an item let
// the window see the pointer go.
void PictureWnd::TrackHotItem(const QPoint& point)
{
    const int hot = UseOpenGL ? -1 : HitTestItem(point.x(), point.y());
    m_hotItem = hot;
    // Moving about within one item causes no repaint. m_hotItem already holds the new item when
    // the repaint runs, so the drawing shows it.
    if (hot == m_lastHotItem)
        return;
    repaint();
    m_lastHotItem = hot;
}

// A preview still waiting for its delay would otherwise pop up beside a pointer that
// is no longer over the window.
void PictureWnd::leaveEvent(QEvent* event)
{
    HideHoverPreviewIfOn();
    if (m_mouseMode == kMouseIdle && m_hotItem != -1) {
        // Both go to -1 and not to the -2 of a press: the repaint is already asked for, so coming
        // back over empty space needs no other.
        m_hotItem = -1;
        m_lastHotItem = -1;
        update();
    }
    QFrame::leaveEvent(event);
}

// The cursor follows from the mode and the view as they are now, so callers change m_mouseMode
// before they call this.
void PictureWnd::OnSetCursor()
{
    switch (m_mouseMode) {
    case kMousePan: setCursor(ProgramCursor(ViewMode() == kViewFree ? kCursorPan : kCursorScroll)); break;
    case kMouseBand: setCursor(Qt::CrossCursor); break;
    case kMouseScaleTool: setCursor(ProgramCursor(kCursorScale)); break;
    case kMouseRotateTool: setCursor(ProgramCursor(kCursorRotate)); break;
    case kMouseDepthTool: setCursor(ProgramCursor(kCursorDepth)); break;
    case kMouseFolderScroll:
    case kMouseKeywordScroll: setCursor(ProgramCursor(kCursorScroll)); break;
    case kMouseFolderSplitter: setCursor(Qt::SizeHorCursor); break;
    case kMouseDragItems: {
        // There is no event to read the modifiers from, so the keyboard itself is asked. The key
        // handlers call this too, so Ctrl changes the cursor without a mouse move.
        const bool copy = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        setCursor(ProgramCursor(copy ? kCursorDragCopy : kCursorDragMove));
        break;
    }
    default:
        if (m_copyMoveMode && ViewMode() == kViewFree)
            setCursor(ProgramCursor(kCursorCopyMoveMode));
        else
            setCursor(Qt::ArrowCursor);
        break;
    }
}

void PictureWnd::FolderPaneButtonDown(const QPoint& point, bool left)
{
    // Cleared ahead of the early returns, so a right press that hits no row does not leave the
    // path from an earlier menu behind.
    if (!left)
        m_folderPaneMenuPath.clear();
    if (UseOpenGL)
        return;
    const int code = HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    const bool onRow = code >= 0 && m_folders.GetNode(code / 2, node);
    if (!left) {
        if (!onRow) {
            // A right press beside the rows starts a scroll; if it never becomes a drag,
            // EndMouseMode opens the pane's empty-space menu.
            m_mouseMode = kMouseFolderScroll;
            m_lastPoint = point;
            return;
        }
        m_folderPaneNode = code / 2;
        m_folderPaneMenuPath = node.path;
        m_folders.MarkAncestors(m_folderPaneNode);
        // repaint draws at once, while update would only queue the drawing, so the chosen row
        // shows before the menu's own loop takes over.
        repaint();
        TrackPopup(kFolderPaneMenu, kFolderPopup, QCursor::pos() + QPoint(8, 8));
        return;
    }
    // The splitter is tested before the row check because its code names no row. m_lastPoint is
    // set here, since HandleLButtonDown returns for the folder column before it stores the point.
    if (code == kFolderHitSplitter) {
        m_mouseMode = kMouseFolderSplitter;
        m_lastPoint = point;
        setCursor(Qt::SizeHorCursor);
        return;
    }
    if (!onRow)
        return;
    m_folderPaneNode = code / 2;
    // The label opens the folder's view and the opener toggles the row: a node with children
    // loaded is collapsed, one without is expanded. The marks are renewed after the tree has
    // changed.
    if (code % 2 == 1) {
        m_folders.MarkAncestors(m_folderPaneNode);
        OpenFolderView(node.path);
    } else if (!node.children.empty()) {
        m_folders.CollapseNode(m_folderPaneNode);
        m_folders.MarkAncestors(m_folderPaneNode);
    } else {
        WaitCursor wait;
        m_folders.ExpandNode(m_folderPaneNode);
        m_folders.MarkAncestors(m_folderPaneNode);
    }
    update();
}

void PictureWnd::FolderPaneDoubleClick(const QPoint& point)
{
    if (UseOpenGL)
        return;
    const int code = HitTestFolderPane(point.x(), point.y());
    FolderNode node;
    // Label and opener act alike on a double click: codes 6 and 7 both toggle node 3.
    if (code < 0 || !m_folders.GetNode(code / 2, node))
        return;
    const int index = code / 2;
    if (!node.children.empty())
        m_folders.CollapseNode(index);
    else
        m_folders.ExpandNode(index);
    m_folders.MarkAncestors(index);
    m_folderPaneNode = index;
    update();
}

void PictureWnd::ShowEmptySpaceMenu(const QPoint& point)
{
    // The point is kept in window coordinates for the command chosen from the menu, while the menu
    // itself needs screen coordinates.
    m_menuPoint = point;
    TrackPopup(kPictureContextMenu, kEmptySpacePopup, mapToGlobal(point));
}

// The item under the pointer becomes the current item for the command the menu runs.
void PictureWnd::ShowItemMenu(int item, const QPoint& point)
{
    ShowItemTitle(item);
    // A right click on an item outside the selection replaces the selection with that item; on a
    // selected item the whole selection stays, so the command can act on all of it.
    if (std::find(m_selection.begin(), m_selection.end(), item) == m_selection.end())
        m_selection.assign(1, item);
    repaint();
    if (m_ready)
        UpdateBarStates();
    m_currentItem = item;
    TrackPopup(kPictureContextMenu, ViewMode() == kViewFree ? kFreeItemPopup : kListItemPopup, mapToGlobal(point));
}

void PictureWnd::TrackPopup(int resource, int popup, const QPoint& screenPoint)
{
    const Menu* menu = CurrentResources().FindMenu(resource);
    // The popup number indexes the top entries of the resource. A missing menu, a number past the
    // end or an entry that is not a popup shows no menu and reports nothing.
    if (!menu || popup >= int(menu->items.size()) || menu->items[size_t(popup)].kind != MenuItemKind::Popup)
        return;
    QMenu tracked(this);
    m_menuRouter.AddMenuItems(&tracked, menu->items[size_t(popup)].items);
    // exec returns only when the menu closes, so the mode and the selection must be settled before
    // this method is called.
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
    if (m_mouseMode == kMouseDragItems)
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
        // Only the first selected item is opened. The key counts as handled even when nothing is
        // selected.
        if (!m_selection.empty())
            m_actions.openSelection(m_selection.front());
        event->accept();
        return;
    default:
        // Other keys go to the base class and return, so no scroll code of -1 reaches OnVScroll.
        QFrame::keyPressEvent(event);
        return;
    }
    OnVScroll(code, 0);
    event->accept();
}

void PictureWnd::keyReleaseEvent(QKeyEvent* event)
{
    // Without this the copy cursor would stay after Ctrl is let go, because once a drag is under
    // way the moves no longer set the cursor.
    if (m_mouseMode == kMouseDragItems)
        OnSetCursor();
    QFrame::keyReleaseEvent(event);
}
