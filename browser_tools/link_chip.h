#pragma once
// One quick-link chip and the arithmetic of its label, geometry and ticker. Chip text
// is drawn one character to its cells of a fixed-pitch font, 6 pixels a cell, so every
// width and every ticker position here is cell arithmetic.
#include "common/color_helpers.h"
#include "browser_tools/title_link_list.h"
#include "image/lorix_image.h"

#include <string>
#include <string_view>

constexpr int kChipCellWidth = 6;   // pixels per cell of chip text
constexpr int kChipHeight = 18;
constexpr int kChipMinWidth = 18;   // a resized chip never gets narrower than its height
constexpr int kChipIconSide = 16;

// Right and bottom are exclusive, as the chips' stored positions have always been.
struct ChipRect {
    int left = 0;
    int top = 0;
    int right = 1;
    int bottom = 1;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // True when the two share at least one pixel.
    bool Intersects(const ChipRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    friend bool operator==(const ChipRect&, const ChipRect&) = default;
};

struct LinkChip {
    ColorRef Colour = 0xFFFFFF;
    ColorRef TextColour = 0;
    ChipRect Rect;
    std::string Label;
    std::string Address;
    bool bSelected = false;
    bool bFeed = false;
    std::string TickerText;
    TitleLinkList Items;
    int TickerOffset = 0;  // text position at the chip's left edge, less the hidden margin
    LorixImage Icon;
    bool bHasIcon = false;
};

// A character of chip text and the cells it takes. A CP932 character takes a cell a
// byte. A letter CP932 lacks, which the text holds as a character reference ("&#233;"),
// takes the cells of a letter of its width however long its reference is: two for a
// wide one (a kanji beyond CP932, an emoji), one for any other.
struct ChipCharacter {
    size_t bytes;
    int cells;
    bool reference;
};
ChipCharacter ChipCharacterAt(std::string_view text, size_t at);
int ChipTextCells(std::string_view text);
// The text from cell n on. A character that cell n cuts shows as a blank for each of
// its cells from n on. Empty when n >= cells - 1.
std::string ChipTextFromCell(std::string_view text, int n);

// A feed by its extension (".rdf", ".xml", ".rss", case-sensitive) or by "/rss/" in it.
bool IsFeedUrl(std::string_view url);

// The first word of the page title, full-width blanks counting as blanks; the URL when
// the title has no word.
std::string MakeChipLabel(std::string_view title, std::string_view url);

// 6 pixels a cell and a 3-pixel margin; a favicon adds its 18-pixel square.
int ChipWidth(std::string_view label, bool hasIcon);

// Black on light colours, white on dark ones; a mean of exactly 128 counts as dark.
ColorRef ChipTextColour(ColorRef colour);

// The text colour, and for a chip that is not a feed chip its height and width. A feed
// chip keeps the width it was given.
void UpdateChipGeometry(LinkChip& chip);

// Fills the chip's favicon from the favicon cache of the program folder, trying the
// page's folder first and then the site's root; never downloads.
void LoadChipFavicon(LinkChip& chip, const std::string& programDir);

// A chip made at (x, y) from a page: the label is the title's first word.
LinkChip MakeChip(std::string_view url, std::string_view title, int x, int y, ColorRef colour);

// Resizing a feed chip by its right or left edge; the chip stays at least kChipMinWidth
// wide so that it can still be grabbed.
void ResizeChipRight(LinkChip& chip, int startX, int startWidth, int x);
void ResizeChipLeft(LinkChip& chip, int x);
// A feed chip that would run past the pane's right edge ends at that edge, down to
// kChipMinWidth, and takes back the width its label gives it once the pane has room:
// its ticker runs in whatever width it has. Other chips are left alone.
void FitFeedChipToPane(LinkChip& chip, int paneWidth);
// At the end of a resize the label is made as long as the width shows, width / 6 + 1
// cells: cut on a character boundary, then padded with "_".
void FitLabelToWidth(LinkChip& chip);

// Turns the chip's received items into its ticker: two items (channel and one article)
// show the article's title standing still; three or more run every title, each with the
// separator, in a loop. Fewer than two make the chip a plain chip.
void ApplyFeedItems(LinkChip& chip, const std::string& separator);
// True for a chip whose ticker runs by itself.
bool TickerScrolls(const LinkChip& chip);
// One tick: the text moves left by step pixels and restarts just inside the chip once
// it has run out.
void StepTicker(LinkChip& chip, int step);
// The wheel moves the text by a cell a notch, wrapping at either end.
void WheelTicker(LinkChip& chip, int delta);

// The link of the item whose title lies under client x. A two-item chip shows only its
// article, so that is what it gives. sum receives the end of the segment found, 0 past
// the last. False when the chip is not a feed chip or has no items.
bool TickerLinkAt(const LinkChip& chip, int x, std::string* link, int* sum);
