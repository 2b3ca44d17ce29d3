/*
 * Decides which records are in sight, where they lie on the screen, which one a point hits, and
 * how turning, scaling and restacking change them. RefreshVisibleSet brings camera, sort order,
 * visible indices and thumbnails up to date in that order. ItemQuad then turns a record and the
 * camera into screen geometry for painting and hit testing alike, so a change to it moves both
 * together. The edits leave locked records alone; those working on a selection still count them in
 * its centre.
 */
#include "picture_view/free_view_rules.h"

#include "library/db_format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool EdgeInside(double edge, const ViewCamera& camera)
{
    return camera.worldLeft <= edge && edge <= camera.worldRight;
}

bool IsStickyNote(const PictureRecord& record)
{
    return record.entry.kind == kKindFusen;
}

float ClampedScale(float scale)
{
    return std::clamp(scale, kMinScale, kMaxScale);
}

// Whole days of the record's own time, the part of its date that no drag changes.
double TimeDays(const PictureRecord& record)
{
    return record.entry.time / 86400.0;
}

}  // namespace

// A picture needs a side edge inside the window and must also overlap it vertically, where its
// half width stands in for its half height, whatever its aspect or turn. A sticky note is tested
// on time alone, and other kinds are not shown.
bool IsInTimeWindow(const PictureRecord& record, const ViewCamera& camera, double timeStepDays)
{
    const double date = record.Date();
    if (HasJpegPayload(record.entry.kind)) {
        const double half = record.entry.scale * timeStepDays * 0.5;
        const bool across = EdgeInside(date - half, camera) || EdgeInside(date + half, camera);
        return across && record.entry.y + half >= camera.worldBottom && record.entry.y - half <= camera.worldTop;
    }
    if (IsStickyNote(record)) {
        // A note's source size is in screen pixels, so its width in days depends on the zoom.
        const double half = camera.PixelsToWorldWidth(record.entry.sourceWidth) * record.entry.scale * 0.5;
        return EdgeInside(date - half, camera) || EdgeInside(date + half, camera);
    }
    return false;
}

void CollectVisibleItems(const PictureDb& db, const ViewCamera& camera, double timeStepDays, std::vector<int>& out)
{
    std::vector<int> candidates;
    candidates.reserve(256);
    // The extra day on either side brings in items centred outside the view that may still reach
    // into it; IsInTimeWindow makes the final choice.
    db.QueryDateRange(camera.worldLeft - 1.0, camera.worldRight + 1.0, candidates);
    for (int index : candidates)
        if (IsInTimeWindow(db.Record(index), camera, timeStepDays))
            out.push_back(index);
}

bool RefreshVisibleSet(PictureDb& db, ViewCamera& camera, double timeStepDays, std::vector<int>& visible)
{
    // The camera's world edges are read by the collection, so it is updated first. Sorting also
    // comes before collecting, so that the indices gathered match the order the records now have.
    camera.Update();
    visible.clear();
    const bool sorted = db.SortByDateIfNeeded();
    CollectVisibleItems(db, camera, timeStepDays, visible);
    for (int index : visible)
        db.LoadThumbnail(index);
    return sorted;
}

double SourceAspect(const PictureRecord& record)
{
    constexpr double kFourToThree = 4.0 / 3.0;
    // The fallback also keeps the aspect above zero, which matters because ItemQuad divides by it.
    if (record.entry.sourceWidth == 0 || record.entry.sourceHeight == 0)
        return kFourToThree;
    return double(record.entry.sourceWidth) / double(record.entry.sourceHeight);
}

FreeItemQuad ItemQuad(const PictureRecord& record, const ViewCamera& camera, double timeStepDays)
{
    FreeItemQuad quad;
    const double date = record.Date();
    // Linear map of worldLeft..worldRight onto the view's width, which requires a range that is
    // not empty. Positions stay fractional here; BoundingBox does the rounding.
    quad.centerX = camera.marginLeft + (date - camera.worldLeft) * camera.viewWidth / (camera.worldRight - camera.worldLeft);
    // World y runs up and screen y down, hence the 1 minus: worldTop lands on marginTop and
    // worldBottom viewHeight below it.
    quad.centerY = camera.marginTop +
                   (1.0 - (record.entry.y - camera.worldBottom) / (camera.worldTop - camera.worldBottom)) * camera.viewHeight;
    if (IsStickyNote(record)) {
        // Notes keep their pixel size at every zoom, and their rotation is left at the quad's
        // default.
        quad.halfWidth = record.entry.sourceWidth * record.entry.scale * 0.5;
        quad.halfHeight = record.entry.sourceHeight * record.entry.scale * 0.5;
    } else {
        // A picture's width is a span of time. At scale 1 with T = 1/6 day and 600 pixels per day
        // the half width is 50, and a 4:3 source gives a half height of 37.5.
        quad.halfWidth = camera.WorldWidthToPixels(record.entry.scale * timeStepDays) * 0.5;
        quad.halfHeight = quad.halfWidth / SourceAspect(record);
        quad.rotation = record.entry.rotation;
    }
    return quad;
}

ItemRect BoundingBox(const FreeItemQuad& quad)
{
    const double theta = quad.rotation / 180.0 * std::numbers::pi;
    const double c = std::fabs(std::cos(theta));
    const double s = std::fabs(std::sin(theta));
    // Each half extent is the sum of both sides' projections: 50 by 37.5 turned 90 degrees becomes
    // about 37.5 by 50. Rounding goes outward below, so the box covers the whole item.
    const double halfX = c * quad.halfWidth + s * quad.halfHeight;
    const double halfY = s * quad.halfWidth + c * quad.halfHeight;
    return ItemRect{int(std::floor(quad.centerX - halfX)), int(std::floor(quad.centerY - halfY)),
                    int(std::ceil(quad.centerX + halfX)), int(std::ceil(quad.centerY + halfY))};
}

std::vector<int> DrawingOrder(const PictureDb& db, const std::vector<int>& items)
{
    std::vector<int> order = items;
    // Low depth values come first and end up underneath. The stable sort keeps items of equal
    // depth in their given order, so painting and hit testing can agree on which is on top.
    std::stable_sort(order.begin(), order.end(),
                     [&db](int a, int b) { return db.Record(a).entry.depth < db.Record(b).entry.depth; });
    return order;
}

int HitTestFreeItems(const PictureDb& db, const std::vector<int>& items, const ViewCamera& camera,
                     double timeStepDays, double x, double y)
{
    const std::vector<int> order = DrawingOrder(db, items);
    // Walks the drawing order backwards, so the topmost item under the point wins.
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        const FreeItemQuad quad = ItemQuad(db.Record(*at), camera, timeStepDays);
        // Into the item's own axes: the screen's y runs down, so its turn runs clockwise there.
        const double theta = quad.rotation / 180.0 * std::numbers::pi;
        const double dx = x - quad.centerX;
        const double dy = quad.centerY - y;
        // Turns the offset back by the item's angle. For an item turned 90 degrees, a point 10
        // pixels above the centre gives u = 10 and v = 0, so it is measured along the item's
        // width. Points on the border count as hits.
        const double u = std::cos(theta) * dx + std::sin(theta) * dy;
        const double v = -std::sin(theta) * dx + std::cos(theta) * dy;
        if (std::fabs(u) <= quad.halfWidth && std::fabs(v) <= quad.halfHeight)
            return *at;
    }
    return -1;
}

double SnapRotation(double rotation)
{
    int r = int(std::trunc(rotation));
    // Adds just enough full turns to reach 0..359: -5 becomes 355, and -361 becomes 359.
    if (r < 0)
        r += 360 * ((-r + 359) / 360);
    r %= 360;
    if (r < 10)
        return 0;
    // Whole degrees from 81 to 99 snap to 90, and likewise around 180 and 270; 10 and 350
    // themselves stay free.
    for (int angle : {90, 180, 270})
        if (std::abs(r - angle) < 10)
            return angle;
    if (r > 350)
        return 0;
    // Outside the snap ranges the angle goes back unchanged, with its fraction and full turns: 400
    // stays 400.
    return rotation;
}

bool RotateRecord(PictureRecord& record, int dx, bool snap)
{
    if (record.IsLocked() || IsStickyNote(record))
        return false;
    record.entry.rotation += float(dx);
    // The snapped angle is what gets stored, so a single step of less than 10 degrees from a right
    // angle falls back to it.
    if (snap)
        record.entry.rotation = float(SnapRotation(record.entry.rotation));
    return true;
}

bool ScaleRecord(PictureRecord& record, int dx)
{
    if (record.IsLocked())
        return false;
    // Each unit of dx adds 0.05, so 4 units add 0.2. The result is true even when the clamp holds
    // the scale where it was.
    record.entry.scale = ClampedScale(float(record.entry.scale + dx * 0.05));
    return true;
}

bool RestackRecord(PictureRecord& record, int dy)
{
    if (record.IsLocked())
        return false;
    record.entry.depth = std::clamp(record.entry.depth + float(dy), kMinDepth, kMaxDepth);
    return true;
}

int SelectionCentre(const PictureDb& db, const std::vector<int>& selection, double& day, double& y)
{
    day = 0;
    y = 0;
    int count = 0;
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record))
            continue;
        day += record.Date();
        y += record.entry.y;
        ++count;
    }
    // Without a readable record the centre stays at 0, 0, and the count of 0 tells the caller.
    if (count > 0) {
        day /= count;
        y /= count;
    }
    return count;
}

void RotateSelectionAboutCentre(PictureDb& db, const std::vector<int>& selection, int degrees)
{
    double c = 0;
    double e = 0;
    SelectionCentre(db, selection, c, e);
    const double theta = degrees / 180.0 * std::numbers::pi;
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record) || record.IsLocked() || IsStickyNote(record))
            continue;
        record.entry.rotation += float(degrees);
        // Both float casts round the date; near day 20000 a float steps by 1/512 day, just under
        // three minutes.
        const double h = double(float(record.Date())) - c;
        const double k = record.entry.y - e;
        // Days serve as the unit on both axes, so the group turns rigidly and counter-clockwise
        // for positive degrees. At 90 degrees an item one day right of the centre ends one day
        // above it.
        const double date = std::cos(theta) * h - std::sin(theta) * k + c;
        record.entry.y = float(std::sin(theta) * h + std::cos(theta) * k + e);
        record.entry.dayOffset = float(double(float(date)) - TimeDays(record));
        db.SetRecord(index, record);
    }
}

// The positions move away from the centre by (1 + f) also when the scale is held at a
// clamp, so a group keeps spreading at the largest size.
void ScaleSelectionAboutCentre(PictureDb& db, const std::vector<int>& selection, int steps)
{
    double c = 0;
    double e = 0;
    SelectionCentre(db, selection, c, e);
    const double f = steps * 0.05;
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record) || record.IsLocked())
            continue;
        record.entry.scale = ClampedScale(float(record.entry.scale + f));
        // The bracket is the centre minus the item's date, so subtracting it moves the item
        // outward for positive f. Two steps give f = 0.1, and an item 3 days from the centre moves
        // to 3.3 while its scale grows by 0.1.
        record.entry.dayOffset = float(record.entry.dayOffset - (c - TimeDays(record) - record.entry.dayOffset) * f);
        record.entry.y = float(record.entry.y - (e - record.entry.y) * f);
        db.SetRecord(index, record);
    }
}
