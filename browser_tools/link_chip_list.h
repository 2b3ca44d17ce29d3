#pragma once
// The quick-link pane's chips in drawing order, with what the pane does to them as a
// whole: hit tests, selection, moving, arranging and the "QuickLink" section of the
// settings file, which holds exactly kMaxChips slots.
#include "browser_tools/link_chip.h"

#include <vector>

class IniProfile;

constexpr int kMaxChips = 100;

class LinkChipList {
public:
    std::vector<LinkChip> Chips;

    int Count() const { return static_cast<int>(Chips.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    bool Full() const { return Count() >= kMaxChips; }

    // The last chip containing the point: later chips lie on top.
    int HitTest(int x, int y) const;
    void DeselectAll();
    void SelectAll();
    int SelectedCount() const;
    // Selects every chip the band shares a pixel with; the others keep their state.
    void SelectInBand(const ChipRect& band);
    void MoveSelected(int dx, int dy);
    void DeleteSelected();

    // Moves every chip so that the topmost top is 3; every height becomes the chip height.
    void NormaliseTops();
    // Sorts by label (byte order) and snaps each chip to the 5 × 20 grid, deselected. A
    // chip that would land on one already placed moves right along its row, or down a
    // row where the pane's width ends, so that no chip hides under another.
    void Arrange(int paneWidth);
    // A wheel over empty space moves every chip one pixel a notch, down for a notch away
    // from the user.
    void Scroll(int delta);

    // Replaces the chips by the stored ones, in slot order with empty slots closed up.
    // Labels are taken as stored; favicons and text colours are left to the caller.
    void Load(const IniProfile& profile);
    // Writes all the slots, blank beyond the last chip; false when the file was not written.
    bool Save(IniProfile& profile) const;
};
