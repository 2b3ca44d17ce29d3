// The picture window's free view: the visible set on the time axis, its drawing and
// hit tests, the tool drags, the arrangement commands and the time navigation.
#include "common/globals.h"
#include "common/math_helpers.h"
#include "common/ui_strings.h"
#include "library/db_format.h"
#include "picture_view/free_view_arrange.h"
#include "picture_view/free_view_painter.h"
#include "picture_view/glyph_atlas.h"
#include "picture_view/free_view_rules.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/pointer_rules.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <ctime>

namespace {

// Runs the free view, where items lie on a time axis and the camera's centre is a date counted in
// days. Bound commands work on m_selection: a tool command only sets m_mouseMode and the drag that
// follows ends up in MoveSelectionByTool, while an arrangement changes the records at once and
// then refreshes the view. Painting, hit testing and the band each collect the items in sight
// afresh from the database and the camera. Selection and drawn items are record indexes, valid
// only until a sort renumbers the records, so painting restores the date order first and carries
// the selection over.
constexpr int kUiNothingSelected = 62136;

// Each tool and arrangement command has a second id that runs the same handler.
constexpr int kRotateModeCommands[] = {kCmdRotateMode, kCmdRotateModeButton};
constexpr int kScaleModeCommands[] = {kCmdScaleMode, kCmdScaleModeButton};
constexpr int kDepthModeCommands[] = {kCmdDepthMode, kCmdDepthModeButton};
constexpr int kAlignCommands[] = {kCmdAlign, kCmdAlignButton};
constexpr int kAlignOnAxisCommands[] = {kCmdAlignOnAxis, kCmdAlignOnAxisButton};
constexpr int kRandomPlaceCommands[] = {kCmdRandomPlace, kCmdRandomPlaceButton};
constexpr int kRandomTiltCommands[] = {kCmdRandomTilt, kCmdRandomTiltButton};
constexpr int kScatterCommands[] = {kCmdScatter, kCmdScatterButton};
constexpr int kGatherCommands[] = {kCmdGather, kCmdGatherButton};
constexpr int kAlignToTimeCommands[] = {kCmdAlignToTime, kCmdAlignToTimeButton};
constexpr int kAlignToTimeStaggeredCommands[] = {kCmdAlignToTimeStaggered, kCmdAlignToTimeStaggeredButton};
constexpr int kLockCommands[] = {kCmdLock, kCmdLockButton};
constexpr int kUnlockCommands[] = {kCmdUnlock, kCmdUnlockButton};
constexpr int kStepBackCommands[] = {kCmdStepBack, kCmdStepBackButton};
constexpr int kStepForwardCommands[] = {kCmdStepForward, kCmdStepForwardButton};

// Months and years have a fixed length, 30 and 365 days, whatever the calendar says: twelve month
// steps move the view by 360 days, one year step by 365.
constexpr int kWeekSeconds = 604800;
constexpr int kMonthSeconds = 2592000;
constexpr int kYearSeconds = 31536000;
constexpr int kDaySeconds = 86400;

constexpr float kAxisRow = -0.2f;

}  // namespace

// Every tool and arrangement places, turns, sizes or locks items: each is a change
// of the library.
void PictureWnd::BindFreeViewCommands()
{
    // The lambdas outlive this call, so mode is captured by value. Taking the ids as a reference
    // to an array of two keeps the length in the type, which the range loop and ids[1] rely on.
    const auto bindTool = [this](const int (&ids)[2], int mode) {
        for (int id : ids) {
            BindLibraryChange(id, [this, mode] { OnToolMode(mode); });
            m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(CanArrange()); });
        }
        // Only the second id shows the running tool.
        m_commands.OnUpdate(ids[1], [this, mode](CommandUi& ui) {
            // The enabling rule is repeated here, so this updater gives the button both of its
            // states by itself.
            ui.Enable(CanArrange());
            ui.SetCheck(m_mouseMode == mode);
        });
    };
    bindTool(kRotateModeCommands, kMouseRotateTool);
    bindTool(kScaleModeCommands, kMouseScaleTool);
    bindTool(kDepthModeCommands, kMouseDepthTool);

    // The member pointer is captured by value and called on this window when the command fires, so
    // an arrangement needs just one line below.
    const auto bind = [this](int id, void (PictureWnd::*handler)()) {
        BindLibraryChange(id, [this, handler] { (this->*handler)(); });
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(CanArrange()); });
    };
    const auto bindPair = [&bind](const int (&ids)[2], void (PictureWnd::*handler)()) {
        for (int id : ids)
            bind(id, handler);
    };
    bind(kCmdResetRotation, &PictureWnd::OnResetRotation);
    bind(kCmdResetScale, &PictureWnd::OnResetScale);
    bind(kCmdResetRotationAndScale, &PictureWnd::OnResetRotationAndScale);
    bind(kCmdResetDepth, &PictureWnd::OnResetDepth);
    bindPair(kAlignCommands, &PictureWnd::OnAlign);
    bindPair(kAlignOnAxisCommands, &PictureWnd::OnAlignOnAxis);
    bindPair(kRandomPlaceCommands, &PictureWnd::OnRandomPlace);
    bindPair(kRandomTiltCommands, &PictureWnd::OnRandomTilt);
    bindPair(kScatterCommands, &PictureWnd::OnScatter);
    bindPair(kGatherCommands, &PictureWnd::OnGather);
    bindPair(kAlignToTimeCommands, &PictureWnd::OnAlignToTime);
    bindPair(kAlignToTimeStaggeredCommands, &PictureWnd::OnAlignToTimeStaggered);
    bindPair(kLockCommands, &PictureWnd::OnLock);
    bindPair(kUnlockCommands, &PictureWnd::OnUnlock);

    // These steps move the view and write no record, so they are bound directly and not through
    // BindLibraryChange.
    m_commands.On(kCmdTimeBackYear, [this] { TimeScrollBySeconds(-kYearSeconds); });
    m_commands.On(kCmdTimeBackMonth, [this] { TimeScrollBySeconds(-kMonthSeconds); });
    m_commands.On(kCmdTimeBackWeek, [this] { TimeScrollBySeconds(-kWeekSeconds); });
    m_commands.On(kCmdTimeForwardWeek, [this] { TimeScrollBySeconds(kWeekSeconds); });
    m_commands.On(kCmdTimeForwardMonth, [this] { TimeScrollBySeconds(kMonthSeconds); });
    m_commands.On(kCmdTimeForwardYear, [this] { TimeScrollBySeconds(kYearSeconds); });
    // The day steps go through StepToNeighbour, which in the free view lands on an item and does
    // not move by a fixed time.
    for (int id : kStepBackCommands)
        m_commands.On(id, [this] { StepToNeighbour(-kDaySeconds); });
    for (int id : kStepForwardCommands)
        m_commands.On(id, [this] { StepToNeighbour(kDaySeconds); });
    m_commands.On(kCmdToday, [this] { OnToday(); });
}

// Decides only whether the commands are enabled. The handlers test the selection again through
// RequireSelection.
bool PictureWnd::CanArrange() const
{
    return ViewMode() == kViewFree && !m_selection.empty();
}

// The visible set follows the camera; a re-sort renumbers the records, so the
// selection, which names them by index, goes.
void PictureWnd::UpdateVisibleItems()
{
    // While the window is busy or the library is empty the old visible set stays as it is; the
    // next paint clears it before it draws.
    if (m_busy || m_db.Count() == 0)
        return;
    if (RefreshVisibleSet(m_db, m_freeCamera, m_settings.TimeStepDays, m_drawnItems))
        m_selection.clear();
}

// Both sizes are held at zero or more, because margins or a top strip larger than the window would
// give a negative rectangle: a client height of 20 under a top of 30 yields 0, not -10.
QRect PictureWnd::FreeItemArea() const
{
    const int top = ClientTop();
    return QRect(m_freeCamera.marginLeft, top, std::max(0, ItemAreaWidth()),
                 std::max(0, m_freeCamera.clientHeight - top));
}

// The date query needs the date order; a paint that has to restore it carries the
// selection across by the select marks, as the list views do.
void PictureWnd::KeepDateOrder()
{
    // Both tests are needed: the sort key may still be the date while the order has gone stale,
    // and a fresh order may follow another key.
    if (!m_db.IsOrderStale() && m_db.CurrentSortKey() == kSortDate)
        return;
    // Only indexes inside the database are marked, so an out-of-range entry drops out of the
    // selection here.
    std::vector<int> selected;
    for (int index : m_selection)
        if (index >= 0 && index < m_db.Count())
            selected.push_back(index);
    // The marks travel with the records, so reading them back after the sort gives the new
    // positions: a picture selected at 7 that sorts to 2 comes back as 2.
    m_db.Setselectmarkvector(selected);
    m_db.SortByDate();
    m_db.GetSelectMarks(m_selection);
    // These two also name records by their old index but are not carried over, so they go back to
    // none. The next idle pointer move finds the hot item again.
    m_currentItem = -1;
    m_hotItem = -1;
}

// The drawing takes the records in sight again, so items a drag moved show where they went.
void PictureWnd::PaintFreeView(QPainter& painter)
{
    // Cleared before the early return as well, because the prefetch timer reads this list and
    // should not be told of items that are no longer drawn.
    m_drawnItems.clear();
    if (m_busy || m_db.Count() == 0 || m_view.bSuppressDrawing) {
        painter.fillRect(FreeItemArea(), ToQColor(ListBackgroundColor(m_whiteBackground)));
        return;
    }
    // The order counts: KeepDateOrder may renumber the records and Update brings the camera up to
    // date, so both must come before the query whose indexes the rest of the paint uses.
    KeepDateOrder();
    m_freeCamera.Update();
    CollectVisibleItems(m_db, m_freeCamera, m_settings.TimeStepDays, m_drawnItems);
    for (int index : m_drawnItems)
        m_db.LoadThumbnail(index);
    FreeViewPaintState state;
    state.items = DrawingOrder(m_db, m_drawnItems);
    // The state holds a pointer to the selection and no copy, so the selection must not change
    // until the paint call returns.
    state.selection = &m_selection;
    state.hotItem = m_hotItem;
    state.timeStepDays = m_settings.TimeStepDays;
    state.whiteBackground = m_whiteBackground;
    // The corners keep their last values after a release; it is this flag that takes the band off
    // the screen.
    state.showBand = m_mouseMode == kMouseBand;
    state.band = m_bandRect;
    state.area = FreeItemArea();
    state.font = m_fontNormal;
    state.noteFont = GlyphAtlas::Font(m_englishUi);
    state.noteBack = ColorRef(m_settings.m_RGB_FUSEN_BKCOL);
    state.noteText = ColorRef(m_settings.m_RGB_FUSEN_FRCOL);
    ::PaintFreeView(painter, m_db, m_freeCamera, state);
}

// The hit rectangles hold each item's upright bounding box in item-area coordinates,
// in drawing order, for the callers that look items up by their rectangles.
int PictureWnd::HitTestFreeView(int x, int y)
{
    // The rectangles are rebuilt on each call, even when the point lies outside the item area and
    // the answer is -1. With a left margin of 200, a box that starts at window x 250 is stored
    // with left 50. A busy window or an empty library leaves the list empty.
    m_hitRects.clear();
    if (m_busy || m_db.Count() == 0)
        return -1;
    m_freeCamera.Update();
    // A local list is used so that a hit test does not disturb m_drawnItems.
    std::vector<int> items;
    CollectVisibleItems(m_db, m_freeCamera, m_settings.TimeStepDays, items);
    const int top = ClientTop();
    for (int index : DrawingOrder(m_db, items)) {
        const ItemRect box = BoundingBox(ItemQuad(m_db.Record(index), m_freeCamera, m_settings.TimeStepDays));
        m_hitRects.push_back(HitRect{ItemRect{box.left - m_freeCamera.marginLeft, box.top - top,
                                            box.right - m_freeCamera.marginLeft, box.bottom - top},
                                   index});
    }
    // The point is still in window coordinates here, unlike the stored rectangles. The left and
    // top edges belong to the area and the right edge does not: with a margin of 200, x = 200 can
    // hit an item and x = 199 cannot.
    if (x < m_freeCamera.marginLeft || y < top || x >= m_freeCamera.RightEdge())
        return -1;
    return HitTestFreeItems(m_db, items, m_freeCamera, m_settings.TimeStepDays, x, y);
}

// The band takes the items whose box it meets, as in the lists.
void PictureWnd::CollectFreeItemsInRect(std::vector<int>& out, int centerX, int centerY, int width, int height)
{
    // Appends to out without clearing it. The band and the boxes are both in window pixels, so no
    // margin is taken off, and a tilted item counts by its upright box.
    m_freeCamera.Update();
    std::vector<int> items;
    CollectVisibleItems(m_db, m_freeCamera, m_settings.TimeStepDays, items);
    const ItemRect band = BandAroundCenter(centerX, centerY, width, height);
    for (int index : items)
        if (BoundingBox(ItemQuad(m_db.Record(index), m_freeCamera, m_settings.TimeStepDays)).Intersects(band))
            out.push_back(index);
}

// Called for each step of a tool drag with the pixels moved since the step before, so the changes
// add up over the drag. Any other mode returns before the repaint.
void PictureWnd::MoveSelectionByTool(int dx, int dy, Qt::KeyboardModifiers keys)
{
    switch (m_mouseMode) {
    case kMouseRotateTool: RotateSelection(dx, dy, keys); break;
    case kMouseScaleTool: ScaleSelection(dx, dy, keys); break;
    case kMouseDepthTool: DragTilt(dx, dy, keys); break;
    default: return;
    }
    update();
}

// Two or more items turn as a group about their centre; Ctrl makes each turn by itself, as a
// single item does. Shift's snapping belongs to the second path, so it does nothing for a group
// turned without Ctrl.
void PictureWnd::RotateSelection(int dx, int, Qt::KeyboardModifiers keys)
{
    if (m_selection.size() >= 2 && !(keys & Qt::ControlModifier)) {
        RotateSelectionAboutCentre(m_db, m_selection, dx);
        return;
    }
    const bool snap = keys & Qt::ShiftModifier;
    // The false is the same includeLocked flag that ArrangeSelection passes on; only the lock and
    // unlock commands set it to true.
    ChangeSelection(m_db, m_selection, false, [dx, snap](PictureRecord& record) { RotateRecord(record, dx, snap); });
}

// Makes the same choice between group and single items as RotateSelection, but Shift plays no
// part.
void PictureWnd::ScaleSelection(int dx, int, Qt::KeyboardModifiers keys)
{
    if (m_selection.size() >= 2 && !(keys & Qt::ControlModifier)) {
        ScaleSelectionAboutCentre(m_db, m_selection, dx);
        return;
    }
    ChangeSelection(m_db, m_selection, false, [dx](PictureRecord& record) { ScaleRecord(record, dx); });
}

// Serves the depth tool, despite its name: it reads the vertical move only and restacks each
// record by the same dy, with no group form and no modifier keys.
void PictureWnd::DragTilt(int, int dy, Qt::KeyboardModifiers)
{
    ChangeSelection(m_db, m_selection, false, [dy](PictureRecord& record) { RestackRecord(record, dy); });
}

// Callers ask this before they touch anything, so a refused command leaves the records and the
// mouse mode as they were.
bool PictureWnd::RequireSelection()
{
    if (!m_selection.empty())
        return true;
    Prompter().MessageBox(UiString(kUiNothingSelected), PromptButtons::kOk, PromptIcon::kError);
    return false;
}

void PictureWnd::OnToolMode(int mode)
{
    if (!RequireSelection())
        return;
    // The command of the running tool switches it off, and that of another tool replaces it: in
    // rotate mode, rotate gives kMouseIdle and scale gives kMouseScaleTool.
    m_mouseMode = m_mouseMode == mode ? kMouseIdle : mode;
    m_copyMoveMode = false;
    // The cursor is chosen from the mouse mode and the copy-move flag, so it is set after both.
    OnSetCursor();
    if (m_ready)
        UpdateBarStates();
    if (mode == kMouseDepthTool)
        update();
}

void PictureWnd::OnRotateMode() { OnToolMode(kMouseRotateTool); }
void PictureWnd::OnScaleMode() { OnToolMode(kMouseScaleTool); }
void PictureWnd::OnDepthMode() { OnToolMode(kMouseDepthTool); }

// The commands that change dates or heights rebuild the visible set; the others only
// change how the items in sight look.
void PictureWnd::ArrangeSelection(bool includeLocked, bool rebuildVisible,
                                  const std::function<void(PictureRecord&)>& change)
{
    // Changes that treat each record alone come through here. Those that need the whole selection
    // at once, such as its centre, call RequireSelection and FinishArrangement themselves.
    if (!RequireSelection())
        return;
    ChangeSelection(m_db, m_selection, includeLocked, change);
    FinishArrangement(rebuildVisible);
}

void PictureWnd::FinishArrangement(bool rebuildVisible)
{
    // A rebuild can end with an empty selection, since a re-sort clears it, so it must come after
    // the change has used the selection.
    if (rebuildVisible && ViewMode() == kViewFree)
        UpdateVisibleItems();
    update();
}

void PictureWnd::OnResetRotation()
{
    ArrangeSelection(false, true, [](PictureRecord& record) { record.entry.rotation = 0; });
}

void PictureWnd::OnResetScale()
{
    ArrangeSelection(false, true, [](PictureRecord& record) { record.entry.scale = 1.0f; });
}

void PictureWnd::OnResetRotationAndScale()
{
    ArrangeSelection(false, true, [](PictureRecord& record) {
        record.entry.scale = 1.0f;
        record.entry.rotation = 0;
    });
}

void PictureWnd::OnResetDepth()
{
    ArrangeSelection(false, false, [](PictureRecord& record) { record.entry.depth = 0; });
}

void PictureWnd::OnAlign()
{
    if (!RequireSelection())
        return;
    AlignInColumns(m_db, m_selection, m_settings.TimeStepDays);
    FinishArrangement(false);
}

void PictureWnd::OnAlignOnAxis()
{
    // Only the height is written, so the items keep their place in time.
    ArrangeSelection(false, true, [](PictureRecord& record) { record.entry.y = kAxisRow; });
}

void PictureWnd::OnRandomPlace()
{
    if (!RequireSelection())
        return;
    PlaceAtRandom(m_db, m_selection);
    FinishArrangement(true);
}

void PictureWnd::OnRandomTilt()
{
    // The lambda runs once per record, so each item gets its own angle. The value replaces the old
    // rotation, so repeated use does not build up beyond 30 either way.
    ArrangeSelection(false, true,
                     [](PictureRecord& record) { record.entry.rotation = float(RandomDouble(-30.0, 30.0)); });
}

void PictureWnd::OnScatter()
{
    if (!RequireSelection())
        return;
    // OnGather calls the same routine with the same amount and the opposite sign.
    SpreadFromCentre(m_db, m_selection, 0.05);
    FinishArrangement(false);
}

void PictureWnd::OnGather()
{
    if (!RequireSelection())
        return;
    SpreadFromCentre(m_db, m_selection, -0.05);
    FinishArrangement(false);
}

void PictureWnd::OnAlignToTime()
{
    // Dropping the day offset can change where an item falls on the time axis, hence the rebuild.
    ArrangeSelection(false, true, [](PictureRecord& record) { record.entry.dayOffset = 0; });
}

void PictureWnd::OnAlignToTimeStaggered()
{
    if (!RequireSelection())
        return;
    AlignToTimeStaggered(m_db, m_selection, m_settings.TimeStepDays);
    FinishArrangement(true);
}

void PictureWnd::OnLock()
{
    ArrangeSelection(true, false, [](PictureRecord& record) { record.SetLocked(true); });
}

void PictureWnd::OnUnlock()
{
    // Locked records must be included, since they are the ones to change; with false the command
    // would pass them over.
    ArrangeSelection(true, false, [](PictureRecord& record) { record.SetLocked(false); });
}

// The free view moves by the exact time, so 604800 seconds are 7.0 days. The folder view uses only
// the sign and moves one row, and the four list views let StartAfterTimeStep work out the new
// first index. An unknown view returns before the repaint.
bool PictureWnd::TimeScrollBySeconds(int seconds)
{
    m_anchorSet = false;
    switch (ViewMode()) {
    case kViewFree:
        m_freeCamera.centerX += seconds / 86400.0;
        UpdateVisibleItems();
        break;
    case kViewFolder:
        m_view.ScrollRows(seconds > 0 ? 1 : -1);
        break;
    case kViewNewest:
    case kViewOldest:
    case kViewSearch:
    case kViewColorSimilar:
        m_picStartOffset = 0.0;
        m_settings.PicStartIndex = StartAfterTimeStep(m_settings.PicStartIndex, m_db.Count(), m_view.Columns, seconds);
        break;
    default:
        return true;
    }
    update();
    UpdateScrollBar();
    return true;
}

// A forward step skips the items within a day of the centre and lands on the first
// one beyond; the list views take it as one row.
void PictureWnd::StepToNeighbour(int seconds)
{
    m_anchorSet = false;
    const int mode = ViewMode();
    if (IsListView(mode)) {
        TimeScrollBySeconds(seconds);
        return;
    }
    if (mode != kViewFree)
        return;
    // From a centre of 100.0, a day back searches from 99.0 and a day forward from 101.0. A
    // negative answer means there is no item that way, and the camera stays.
    const double x = m_freeCamera.centerX + seconds / 86400.0;
    const int k = seconds < 0 ? m_db.LowerBoundByDate(x) : m_db.UpperBoundByDate(x);
    if (k < 0)
        return;
    // The centre takes the found item's own date and not the searched time, so that item ends up
    // in the middle.
    m_freeCamera.centerX = m_db.Record(k).Date();
    UpdateVisibleItems();
    update();
    UpdateScrollBar();
}

// One command with two uses: with nothing selected it brings the free view to the present, and
// with a selection it opens the first selected item, or with Shift hands it to the associated
// program.
void PictureWnd::OnToday()
{
    m_anchorSet = false;
    if (m_selection.empty()) {
        if (ViewMode() != kViewFree)
            return;
        // Seconds since 1970 divided by 86400 give the camera's unit, days: 1728000000 becomes
        // 20000. The sort below may renumber freely, because this branch runs only with an empty
        // selection.
        m_freeCamera.centerX = double(std::time(nullptr)) / 86400.0;
        m_db.SortByDate();
        UpdateVisibleItems();
        update();
        UpdateScrollBar();
        return;
    }
    const int k = m_selection.front();
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        m_actions.openWithAssociatedApp(k);
        return;
    }
    PictureRecord record;
    if (!m_db.GetRecord(k, record))
        return;
    // A note returns before the wait cursor exists, so that cursor covers only the opening of a
    // file.
    if (record.entry.kind == kKindFusen) {
        m_actions.editFusen(k);
        return;
    }
    WaitCursor wait;
    if (record.entry.kind == kKindFile)
        m_actions.openSelection(k);
}

// Opens the file under the pointer and leaves the selection alone. Another kind of item only
// blanks the title, and a press on empty space changes nothing.
void PictureWnd::OnMButtonDown(const QPoint& point)
{
    if (UseOpenGL)
        return;
    const int item = HitTestItem(point.x(), point.y());
    if (item < 0)
        return;
    PictureRecord record;
    if (m_db.GetRecord(item, record) && record.entry.kind == kKindFile) {
        ShowItemTitle(item);
        m_actions.openPicture(item, false);
    } else {
        SetViewTitle(std::string());
    }
}
