#pragma once
// Where the skin's button frames lie. The bar numbers its buttons in the order
// its column scan meets their top-left corners, so the slots run left to right
// in the order of the picture window's button table.
#include <array>

namespace skin_art {

enum class Pictogram {
    kPictureOnly,
    kFolderPane,
    kSplit,
    kKeywordPane,
    kBrowserOnly,
    kDirectory,
    kNewest,
    kOldest,
    kColourSimilar,
    kSearch,
    kDetail,
    kBack,
    kForward,
    kNewTab,
    kRefresh,
    kQuickTab,
    kBookmark,
    kGraph,
    kClosedPages,
    kVisitedPages,
};

enum class Group { kLayout, kView, kBrowser };

// A frame in top-down pixel coordinates; width and height count the green
// outline itself.
struct FrameSlot {
    Pictogram pictogram;
    Group group;
    int left;
    int top;
    int width;
    int height;
};

constexpr int kSkinWidth = 506;
constexpr int kSkinHeight = 48;
constexpr int kFrameWidth = 22;
constexpr int kFrameHeight = 26;
constexpr int kFrameTop = 3;
constexpr int kMargin = 6;
// Two pixels between frames leave room for the one-pixel box a hot toggle
// draws around itself; groups stand further apart.
constexpr int kFrameGap = 2;
constexpr int kGroupGap = 10;
constexpr int kButtonCount = 20;

constexpr Group GroupOf(int index)
{
    return index <= 4 ? Group::kLayout : index <= 10 ? Group::kView : Group::kBrowser;
}

constexpr std::array<FrameSlot, kButtonCount> MakeSlots()
{
    std::array<FrameSlot, kButtonCount> table{};
    int left = kMargin;
    for (int i = 0; i < kButtonCount; ++i) {
        if (i > 0)
            left += GroupOf(i) == GroupOf(i - 1) ? kFrameGap : kGroupGap;
        table[i] = {static_cast<Pictogram>(i), GroupOf(i), left, kFrameTop, kFrameWidth, kFrameHeight};
        left += kFrameWidth;
    }
    return table;
}

constexpr std::array<FrameSlot, kButtonCount> kSlots = MakeSlots();

static_assert(kSlots.back().left + kFrameWidth + kMargin == kSkinWidth);
static_assert(kSkinWidth <= 520 && kSkinHeight <= 48);
static_assert(kFrameTop + kFrameHeight < kSkinHeight);

}  // namespace skin_art
