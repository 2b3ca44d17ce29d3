#pragma once
// What the pointer does to the library's state, apart from any widget: the selection
// by click and by band, the free-view move of the selected records and the folder
// pane's splitter. The picture window's event handlers call these with what they read
// off the event.
#include "library/picture_record.h"

#include <vector>

// Mouse modes of the picture window.
enum MouseModeCode : int {
    kMouseIdle = 0,
    kMousePan = 1,
    kMouseMoveItems = 2,
    kMouseBand = 3,
    kMouseScaleTool = 5,
    kMouseRotateTool = 6,
    kMouseDepthTool = 7,
    kMouseFolderScroll = 8,
    kMouseFolderSplitter = 9,
    kMouseDragItems = 10,
    kMouseKeywordScroll = 12,
    kMouseKeywordBand = 14,
};

// A press "more than" this many pixels away in either axis makes a drag.
inline constexpr int kDragThreshold = 7;

// A left press on an item. True when the press starts the drag mode; false when it
// took a selected item out of the selection (Ctrl or Shift), which ends at mode 0.
// The Shift range runs from the item to the selected index farthest from it; indices
// already selected are not appended again, so no record stands twice.
bool ApplyItemPress(std::vector<int>& selection, int item, bool ctrl, bool shift);

// The band's release: with toggle (Ctrl or Shift) each collected item changes its
// state, otherwise the collected items are added.
void ApplyBandRelease(std::vector<int>& selection, const std::vector<int>& collected, bool toggle);

// One step of the free-view move in world units (y upwards). A locked record stays;
// with dominantOnly only the larger of the two components moves it. A sticky note has
// no x offset of its own: the step goes into its time, whole seconds, saturated.
// False when the record was left alone.
bool MoveFreeRecord(PictureRecord& record, double worldDx, double worldDy, bool dominantOnly);

// The folder pane's width after a splitter step, or the old width when the step would
// leave the item area less than 100 pixels beside both panes.
int DragFolderSplitter(int folderWidth, int dx, int keywordWidth, int clientWidth);
