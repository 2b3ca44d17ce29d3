/*
 * Moves selected records about the free view by rewriting their day offset, vertical position and
 * scale, while each record's own time stays as it is. A record is read into a local copy, edited
 * and stored with SetRecord. ChangeSelection carries that loop for the scatter and the spread; the
 * two alignments run their own because they depend on an order. Mean scale, bounds and centre are
 * taken before the first write, since the writes would shift them.
 */
#include "picture_view/free_view_arrange.h"

#include "common/math_helpers.h"
#include "picture_view/free_view_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <utility>

namespace {

constexpr double kFourToThree = 1.3333333333333333;
constexpr double kOneHourOfDays = 3600.0 / 86400.0;

bool IsSelected(const std::vector<int>& selection, int index)
{
    return std::find(selection.begin(), selection.end(), index) != selection.end();
}

}  // namespace

// Records that cannot be read are left out of both the sum and the divisor.
double MeanScale(const PictureDb& db, const std::vector<int>& selection)
{
    double sum = 0;
    int count = 0;
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record))
            continue;
        sum += record.entry.scale;
        ++count;
    }
    return count == 0 ? 1.0 : sum / count;
}

SelectionBoundsResult SelectionBounds(const PictureDb& db, const std::vector<int>& selection)
{
    SelectionBoundsResult bounds;
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record))
            continue;
        const double date = record.Date();
        const double y = record.entry.y;
        // The first readable record sets all four limits, so the initial zeros never mix into the
        // bounds; a count of 0 marks them as meaningless.
        if (bounds.count == 0) {
            bounds.minDate = bounds.maxDate = date;
            bounds.minY = bounds.maxY = y;
        } else {
            bounds.minDate = std::min(bounds.minDate, date);
            bounds.maxDate = std::max(bounds.maxDate, date);
            bounds.minY = std::min(bounds.minY, y);
            bounds.maxY = std::max(bounds.maxY, y);
        }
        ++bounds.count;
    }
    return bounds;
}

void ChangeSelection(PictureDb& db, const std::vector<int>& selection, bool includeLocked,
                     const std::function<void(PictureRecord&)>& change)
{
    for (int index : selection) {
        PictureRecord record;
        if (!db.GetRecord(index, record) || (record.IsLocked() && !includeLocked))
            continue;
        change(record);
        db.SetRecord(index, record);
    }
}

void AlignInColumns(PictureDb& db, const std::vector<int>& selection, double timeStepDays)
{
    const double m = MeanScale(db, selection);
    const SelectionBoundsResult bounds = SelectionBounds(db, selection);
    // A flat selection runs down one single column.
    const double bottom = std::fabs(bounds.maxY - bounds.minY) < kOneHourOfDays ? bounds.maxY - 86400.0 : bounds.minY;
    std::vector<std::pair<int64_t, int>> byTime;
    for (int index : selection) {
        PictureRecord record;
        if (db.GetRecord(index, record))
            byTime.emplace_back(record.entry.time, index);
    }
    // Only times are compared, so records of equal time may come out in either order.
    std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double x = bounds.minDate;
    double y = bounds.maxY;
    double s = 0;
    for (const auto& [time, index] : byTime) {
        PictureRecord record;
        db.GetRecord(index, record);
        if (record.IsLocked())
            continue;
        record.entry.rotation = 0;
        // An item's date is its time in days plus its offset, so taking the time off puts it at x
        // + s. The growing s sets each item T/1000 to the right of the one above.
        record.entry.dayOffset = float(x - double(time) / 86400.0 + s);
        record.entry.y = float(y);
        // Height is width divided by aspect, so scaling by aspect over 4:3 gives equal heights: a
        // 16:9 picture gets 1.33 m. That height is also the row step below.
        record.entry.scale = float(SourceAspect(record) / kFourToThree * m);
        // The test follows the placing, so a column's last item may lie below bottom. From -0.2 to
        // -0.4 with a step of 0.125, items land at -0.2, -0.325 and -0.45, then the next column
        // starts.
        if (bottom > y) {
            s = 0;
            y = bounds.maxY;
            x += m * timeStepDays;
        } else {
            y -= m * timeStepDays / kFourToThree;
        }
        s += timeStepDays / 1000.0;
        db.SetRecord(index, record);
    }
}

void PlaceAtRandom(PictureDb& db, const std::vector<int>& selection)
{
    ChangeSelection(db, selection, false, [](PictureRecord& record) {
        record.entry.dayOffset = float(record.entry.dayOffset + RandomDouble(-1.0 / 24.0, 1.0 / 24.0));
        record.entry.y = float(record.entry.y + RandomDouble(-1.0 / 24.0, 1.0 / 24.0));
        if (record.entry.y > -0.1f)
            record.entry.y = -0.1f;
    });
}

void SpreadFromCentre(PictureDb& db, const std::vector<int>& selection, double f)
{
    double c = 0;
    double e = 0;
    SelectionCentre(db, selection, c, e);
    ChangeSelection(db, selection, false, [c, e, f](PictureRecord& record) {
        const double date = record.Date();
        // With f = 0.5 an item 2 days from the centre ends 3 days away; f = -1 gathers the items
        // on the centre.
        record.entry.dayOffset = float(record.entry.dayOffset + (date - c) * f);
        record.entry.y = float(record.entry.y + (record.entry.y - e) * f);
    });
}

int LocalDayOfMonth(int32_t time)
{
    const std::time_t seconds = time;
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return local.tm_mday;
}

void AlignToTimeStaggered(PictureDb& db, const std::vector<int>& selection, double timeStepDays)
{
    int previousDay = -1;
    double groupEnd = 0;
    double y = 0;
    // Walking the library instead of the selection makes the groups follow record order, not the
    // order of selecting.
    for (int index = 0; index < db.Count(); ++index) {
        if (!IsSelected(selection, index))
            continue;
        PictureRecord record;
        if (!db.GetRecord(index, record) || record.IsLocked())
            continue;
        const int day = LocalDayOfMonth(record.entry.time);
        const double t = record.entry.time / 86400.0;
        // The group's end is fixed by its first item. With T at 4 hours, items at 10:00 and 12:00
        // share a column, and one at 14:30 starts anew at -0.2. The time limit also keeps equal
        // day numbers of later months apart.
        if (day == previousDay && t <= groupEnd) {
            y -= 0.625 * timeStepDays;
        } else {
            y = -0.2;
            groupEnd = t + timeStepDays;
        }
        previousDay = day;
        record.entry.dayOffset = 0;
        record.entry.y = float(y);
        db.SetRecord(index, record);
    }
}
