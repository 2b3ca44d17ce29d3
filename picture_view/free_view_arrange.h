#pragma once
// The arrangement of the selected records on the time axis: column layout, lines on
// the axis and on their times, random places and tilts, scatter and gather, the resets
// and the lock. Every arrangement leaves locked records as they are, except the lock
// and unlock themselves; locked records still count for the centre, the mean scale and
// the bounds. T is the box side of an item at scale 1, in days.
#include "library/picture_db.h"

#include <functional>
#include <vector>

// Mean scale of the selection; 1 when it is empty.
double MeanScale(const PictureDb& db, const std::vector<int>& selection);

struct SelectionBoundsResult {
    double minDate = 0;
    double maxDate = 0;
    double maxY = 0;
    double minY = 0;
    int count = 0;
};
SelectionBoundsResult SelectionBounds(const PictureDb& db, const std::vector<int>& selection);

// Changes each selected record through change; locked ones only with includeLocked.
void ChangeSelection(PictureDb& db, const std::vector<int>& selection, bool includeLocked,
                     const std::function<void(PictureRecord&)>& change);

// Columns from the top left of the selection's box, in time order, each item as high
// as a 4:3 item of the mean scale. A source size with a zero side counts as 4:3.
void AlignInColumns(PictureDb& db, const std::vector<int>& selection, double timeStepDays);

// Within an hour either way of where each item is, never above -0.1.
void PlaceAtRandom(PictureDb& db, const std::vector<int>& selection);

// Each item further from (f > 0) or closer to (f < 0) the selection's centre by f.
void SpreadFromCentre(PictureDb& db, const std::vector<int>& selection, double f);

// Every record of the library in record order that is selected goes back to its time;
// items of one day of the month within T of their group's first item step down in a
// column under -0.2, and every other item starts a group of its own at -0.2.
void AlignToTimeStaggered(PictureDb& db, const std::vector<int>& selection, double timeStepDays);

// The day of the month of a record time in local time; 0 when it cannot be converted.
int LocalDayOfMonth(int32_t time);
