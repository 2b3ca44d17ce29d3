/*
 * Keeps the quick-link chips as one vector whose order decides which chip lies on top, which gets
 * the first choice of place in Arrange, and which slot each is stored in. Every operation works
 * directly on the chips' rectangles and selection flags, so indexes held by a caller go stale
 * after Arrange, DeleteSelected or Load. Load and Save share the slot keys and must stay in step.
 */
#include "browser_tools/link_chip_list.h"

#include "platform/ini_profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr char kSection[] = "QuickLink";
constexpr int kTopRow = 3;
constexpr int kGridX = 5;
constexpr int kGridY = 20;
constexpr int kGridOffset = 2;
constexpr int kWheelNotch = 120;

std::string SlotKey(char letter, int slot)
{
    return letter + std::to_string(slot);
}

// The first grid column at or right of x.
int GridColumnFrom(int x)
{
    // The division is done in double so that ceil can round up: x = 23 gives ceil(4.2) = 5 and
    // column 27, while x = 22 is already a column and stays.
    return int(std::ceil(double(x - kGridOffset) / kGridX)) * kGridX + kGridOffset;
}

ChipRect MovedTo(const ChipRect& rect, int left, int top)
{
    return {left, top, left + rect.Width(), top + rect.Height()};
}

// The first place from the snapped one, along its row and then down the rows, that
// shares no pixel with a chip already placed; a pixel is left between neighbours so
// that their frames stay two.
ChipRect FreeSpot(const ChipRect& snapped, const std::vector<ChipRect>& placed, int paneWidth)
{
    // A chip whose snapped place is free stays there even if it reaches past the pane; the width
    // is tested only for a move to the right. Each pass goes past a placed chip or down a row, so
    // the search ends.
    ChipRect spot = snapped;
    for (;;) {
        const auto taken =
            std::find_if(placed.begin(), placed.end(), [&](const ChipRect& r) { return r.Intersects(spot); });
        if (taken == placed.end())
            return spot;
        const int left = GridColumnFrom(taken->right + 1);
        if (left + spot.Width() <= paneWidth)
            spot = MovedTo(spot, left, spot.top);
        else
            spot = MovedTo(spot, snapped.left, spot.top + kGridY);
    }
}

}  // namespace

int LinkChipList::HitTest(int x, int y) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (Chips[i].Rect.Contains(x, y))
            return i;
    }
    return -1;
}

void LinkChipList::DeselectAll()
{
    for (LinkChip& chip : Chips)
        chip.bSelected = false;
}

void LinkChipList::SelectAll()
{
    for (LinkChip& chip : Chips)
        chip.bSelected = true;
}

int LinkChipList::SelectedCount() const
{
    return static_cast<int>(std::count_if(Chips.begin(), Chips.end(), [](const LinkChip& c) { return c.bSelected; }));
}

void LinkChipList::SelectInBand(const ChipRect& band)
{
    for (LinkChip& chip : Chips) {
        if (chip.Rect.Intersects(band))
            chip.bSelected = true;
    }
}

void LinkChipList::MoveSelected(int dx, int dy)
{
    for (LinkChip& chip : Chips) {
        if (!chip.bSelected)
            continue;
        chip.Rect.left += dx;
        chip.Rect.right += dx;
        chip.Rect.top += dy;
        chip.Rect.bottom += dy;
    }
}

void LinkChipList::DeleteSelected()
{
    // The remaining chips keep their order but close up to lower indexes.
    std::erase_if(Chips, [](const LinkChip& chip) { return chip.bSelected; });
}

void LinkChipList::NormaliseTops()
{
    if (Chips.empty())
        return;
    int topmost = INT_MAX;
    for (const LinkChip& chip : Chips)
        topmost = std::min(topmost, chip.Rect.top);
    for (LinkChip& chip : Chips) {
        // Tops of 10 and 33 become 3 and 26: the distances between chips survive, only the heights
        // are made equal.
        chip.Rect.top += kTopRow - topmost;
        chip.Rect.bottom = chip.Rect.top + kChipHeight;
    }
}

void LinkChipList::Arrange(int paneWidth)
{
    // This comes first because it makes every top at least 3, so the row division below never
    // rounds a negative value the wrong way.
    NormaliseTops();
    // Earlier labels claim their places first; chips with equal labels keep their previous order.
    std::stable_sort(Chips.begin(), Chips.end(),
                     [](const LinkChip& a, const LinkChip& b) { return a.Label < b.Label; });
    std::vector<ChipRect> placed;
    placed.reserve(Chips.size());
    for (LinkChip& chip : Chips) {
        chip.bSelected = false;
        // Integer division drops to the grid line and the offset is added after it: left 14
        // becomes 12, top 3 becomes 2.
        const ChipRect snapped = MovedTo(chip.Rect, chip.Rect.left / kGridX * kGridX + kGridOffset,
                                         chip.Rect.top / kGridY * kGridY + kGridOffset);
        chip.Rect = FreeSpot(snapped, placed, paneWidth);
        placed.push_back(chip.Rect);
    }
}

void LinkChipList::Scroll(int delta)
{
    // Without this return a zero delta would count as a small turn upwards and move the chips by
    // -1.
    if (delta == 0)
        return;
    // A delta of 240 gives 2 pixels; 40 is less than a notch but still gives 1, so fine-grained
    // wheels are not ignored.
    const int step = (delta >= kWheelNotch || delta <= -kWheelNotch) ? delta / kWheelNotch : (delta > 0 ? 1 : -1);
    for (LinkChip& chip : Chips) {
        chip.Rect.top += step;
        chip.Rect.bottom += step;
    }
}

void LinkChipList::Load(const IniProfile& profile)
{
    Chips.clear();
    for (int slot = 0; slot < kMaxChips; ++slot) {
        const std::string url = profile.GetString(kSection, SlotKey('U', slot), "");
        if (url.empty())
            continue;
        LinkChip chip;
        chip.Address = url;
        chip.Label = profile.GetString(kSection, SlotKey('T', slot), "");
        chip.Colour = static_cast<ColorRef>(profile.GetInt(kSection, SlotKey('C', slot), 0));
        const int x = profile.GetInt(kSection, SlotKey('X', slot), 0);
        const int y = profile.GetInt(kSection, SlotKey('Y', slot), 0);
        // The width is not stored: it is worked out again from the label, so the label has to be
        // read before this line.
        chip.Rect = {x, y, x + ChipWidth(chip.Label, false), y + kChipHeight};
        chip.bFeed = IsFeedUrl(url);
        Chips.push_back(std::move(chip));
    }
}

bool LinkChipList::Save(IniProfile& profile) const
{
    {
        // The inner scope ends the batch before Flush is called. Blanking the unused slots keeps
        // deleted chips from returning at the next Load.
        IniProfile::Batch batch(profile);
        for (int slot = 0; slot < kMaxChips; ++slot) {
            const LinkChip* chip = Valid(slot) ? &Chips[slot] : nullptr;
            profile.WriteString(kSection, SlotKey('U', slot), chip ? chip->Address : "");
            profile.WriteString(kSection, SlotKey('T', slot), chip ? chip->Label : "");
            profile.WriteInt(kSection, SlotKey('C', slot), chip ? static_cast<int>(chip->Colour) : 0);
            profile.WriteInt(kSection, SlotKey('X', slot), chip ? chip->Rect.left : 0);
            profile.WriteInt(kSection, SlotKey('Y', slot), chip ? chip->Rect.top : 0);
        }
    }
    return profile.Flush();
}
