#pragma once
// The free view's rules over the records, apart from any widget: which records the
// camera's time window shows, where an item lies on the screen and under the pointer,
// and what the rotate, scale and depth drags do to the selected records. A locked
// record is left alone by every drag.
#include "library/picture_db.h"
#include "picture_view/list_layout.h"
#include "picture_view/view_camera.h"

#include <vector>

// The drags hold the scale and the depth inside these.
inline constexpr float kMinScale = 0.1f;
inline constexpr float kMaxScale = 10.0f;
inline constexpr float kMinDepth = -90.0f;
inline constexpr float kMaxDepth = 90.0f;

// Whether the record's box meets the camera's world window. Across, one of the box's
// two edges must lie inside the window (both bounds inclusive), so a box wider than
// the window with both edges outside it is not shown. A sticky note keeps its pixel
// width at every zoom and is tested across only; kinds without a picture never show.
bool IsInTimeWindow(const PictureRecord& record, const ViewCamera& camera, double timeStepDays);

// Appends, in date order, the records of the date-ordered library whose box the window
// shows. Only records dated within a day of the window are looked at, so the cost
// follows what is in sight, not the size of the library.
void CollectVisibleItems(const PictureDb& db, const ViewCamera& camera, double timeStepDays, std::vector<int>& out);

// The visible set of the free view, refilled after the camera updated and the library
// was brought into date order, with the thumbnails of its items in memory. True when
// that order had to be restored: the record indices changed.
bool RefreshVisibleSet(PictureDb& db, ViewCamera& camera, double timeStepDays, std::vector<int>& visible);

// Width over height of the picture the thumbnail was made from. A side of 0 has no
// ratio: such an item is laid out as a 4:3 one rather than getting an infinite scale.
double SourceAspect(const PictureRecord& record);

// An item's rectangle at its picture's aspect, its width the scaled time step (a sticky
// note's the size it was measured at) on the screen: client centre, half sides in
// pixels and the counter-clockwise turn in degrees.
struct FreeItemQuad {
    double centerX = 0;
    double centerY = 0;
    double halfWidth = 0;
    double halfHeight = 0;
    double rotation = 0;
};
FreeItemQuad ItemQuad(const PictureRecord& record, const ViewCamera& camera, double timeStepDays);
// The upright rectangle around the turned item, in client coordinates.
ItemRect BoundingBox(const FreeItemQuad& quad);

// The items in drawing order: the lowest depth first, equal depths in the given order.
std::vector<int> DrawingOrder(const PictureDb& db, const std::vector<int>& items);
// The topmost of the items under the client point, -1 when none.
int HitTestFreeItems(const PictureDb& db, const std::vector<int>& items, const ViewCamera& camera,
                     double timeStepDays, double x, double y);

// The Shift snap of a rotation in degrees: near 0, 90, 180 or 270 it takes that angle
// (the angle truncated and brought into 0..359 decides); elsewhere it stays as it is.
double SnapRotation(double rotation);

// One pointer step of each tool on one record; false when the record was left alone
// (locked, or a sticky note for the rotation, which a note never has).
bool RotateRecord(PictureRecord& record, int dx, bool snap);
bool ScaleRecord(PictureRecord& record, int dx);
bool RestackRecord(PictureRecord& record, int dy);

// Mean date and mean vertical position of every selected record, locked ones and
// sticky notes included; (0, 0) for an empty selection. The count of records.
int SelectionCentre(const PictureDb& db, const std::vector<int>& selection, double& day, double& y);

// The group drags: the selection turns by degrees (one a pixel) or grows by steps of
// 0.05 about its centre. Locked records stay but count for the centre.
void RotateSelectionAboutCentre(PictureDb& db, const std::vector<int>& selection, int degrees);
void ScaleSelectionAboutCentre(PictureDb& db, const std::vector<int>& selection, int steps);
