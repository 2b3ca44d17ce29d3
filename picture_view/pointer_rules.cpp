/*
 * Turns pointer gestures into changes of what the caller passes in: a list of selected indices, a
 * record, a pane width. The list acts as a set in order of picking, since an index is appended
 * only when absent. Nothing is kept between calls.
 */
#include "picture_view/pointer_rules.h"

#include "library/db_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

bool Contains(const std::vector<int>& selection, int item)
{
    return std::find(selection.begin(), selection.end(), item) != selection.end();
}

void Remove(std::vector<int>& selection, int item)
{
    selection.erase(std::remove(selection.begin(), selection.end(), item), selection.end());
}

// The first of equally far indices wins.
int FarthestFrom(const std::vector<int>& selection, int item)
{
    // The selection must not be empty; ApplyItemPress handles that case before it calls.
    int far = selection.front();
    for (int index : selection)
        if (std::abs(index - item) > std::abs(far - item))
            far = index;
    return far;
}

int32_t SaturatedTime(int64_t seconds)
{
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ApplyItemPress(std::vector<int>& selection, int item, bool ctrl, bool shift)
{
    const bool selected = Contains(selection, item);
    if ((ctrl || shift) && selected) {
        Remove(selection, item);
        return false;
    }
    if (ctrl || (shift && selection.empty())) {
        selection.push_back(item);
    } else if (shift) {
        // With {2, 9} selected and 5 pressed, 9 is farther (4 against 3), so 5 to 8 are appended:
        // {2, 9, 5, 6, 7, 8}.
        const int far = FarthestFrom(selection, item);
        const std::vector<int> before = selection;
        for (int index = std::min(far, item); index <= std::max(far, item); ++index)
            if (!Contains(before, index))
                selection.push_back(index);
    } else if (!selected) {
        // A plain press on a selected item leaves the list whole, so a drag can carry the entire
        // selection.
        selection.assign(1, item);
    }
    return true;
}

void ApplyBandRelease(std::vector<int>& selection, const std::vector<int>& collected, bool toggle)
{
    for (int item : collected) {
        // The list is tested as it changes, so when toggling, an index collected twice would end
        // as it began.
        if (!Contains(selection, item))
            selection.push_back(item);
        else if (toggle)
            Remove(selection, item);
    }
}

bool MoveFreeRecord(PictureRecord& record, double worldDx, double worldDy, bool dominantOnly)
{
    if (record.IsLocked())
        return false;
    const float wx = float(worldDx);
    const float wy = float(worldDy);
    if (!dominantOnly) {
        record.entry.dayOffset += wx;
        record.entry.y += wy;
    } else if (std::fabs(wx) > std::fabs(wy)) {
        record.entry.dayOffset += wx;
    } else {
        record.entry.y += wy;
    }
    if (record.entry.kind == kKindFusen) {
        // An offset of 0.5 becomes 43200 seconds. The clamp precedes the cast because converting a
        // double outside the int64_t range is undefined.
        const double seconds = std::trunc(double(record.entry.dayOffset) * 86400.0);
        record.entry.time = SaturatedTime(int64_t(record.entry.time) +
                                          int64_t(std::clamp(seconds, -4.0e18, 4.0e18)));
        record.entry.dayOffset = 0;
    }
    return true;
}

int DragFolderSplitter(int folderWidth, int dx, int keywordWidth, int clientWidth)
{
    const int width = folderWidth + dx;
    // Folder 300, step 250 and keyword pane 200 make 850 with the reserve; in a client width of
    // 800 the pane stays at 300.
    if (width + keywordWidth + 100 >= clientWidth)
        return folderWidth;
    return std::clamp(width, 2, 640);
}
