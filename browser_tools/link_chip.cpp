/*
 * Computes what a quick-link chip shows and where: its label, its rectangle, its colours and the
 * ticker of a feed chip. Texts are measured in cells by walking whole characters, and widths, cuts
 * and hit tests are built on that one walk, so they agree with each other. MakeChip starts a chip,
 * and UpdateChipGeometry settles its text colour and, for a plain chip, its size. ApplyFeedItems
 * turns received items into ticker text, which StepTicker and WheelTicker move by changing the
 * offset and TickerLinkAt maps back to an item.
 */
#include "browser_tools/link_chip.h"

#include "common/sjis_text.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

constexpr int kStaticTickerStart = -12;   // 5 pixels inside the chip
constexpr int kRunningTickerStart = -36;  // 29 pixels inside the chip
// The first cell of the ticker text lies this far left of the chip's edge at offset 0.
constexpr int kTickerHiddenMargin = 7;
// A wheel notch of 120 gives -6, one cell back; a delta smaller than 20 divides to 0 and moves
// nothing.
constexpr int kWheelDivisor = -20;

// The letters East Asian text gives two columns: the wide and full-width ones and the
// emoji. What else CP932 lacks (accented and other alphabets, dashes, symbols) is narrow.
bool IsWideLetter(std::uint32_t c)
{
    // U+303F is left out because it is a half-width character inside an otherwise wide range.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// The first characters of a text that fit whole into so many cells: their bytes and
// the cells they take.
struct ChipTextSpan {
    size_t bytes = 0;
    int cells = 0;
};

// Stops at the first character that does not fit, so the cells used can fall one short: two
// double-width characters in 3 cells give 2 cells. Callers fill or blank the difference
// themselves.
ChipTextSpan WholeCharactersIn(std::string_view text, int cells)
{
    ChipTextSpan span;
    while (span.bytes < text.size()) {
        const ChipCharacter character = ChipCharacterAt(text, span.bytes);
        if (span.cells + character.cells > cells)
            break;
        span.bytes += character.bytes;
        span.cells += character.cells;
    }
    return span;
}

int TickerWidth(const LinkChip& chip)
{
    return kChipCellWidth * ChipTextCells(chip.TickerText);
}

// The separator after each title is a UI string, of another length in each language:
// it is whatever the joined text holds beyond the titles and the two closing blanks.
int SeparatorCells(const LinkChip& chip)
{
    // Titles of 4, 6 and 5 cells with a 3-cell separator make a text of 26 cells: (26 - 15 - 2) /
    // 3 = 3. The item count divides here, so the list must not be empty; TickerLinkAt rules that
    // out first.
    int titles = 0;
    for (const TitleLink& item : chip.Items.Pairs)
        titles += ChipTextCells(item.Title);
    const int text = ChipTextCells(chip.TickerText);
    return text > titles + 2 ? (text - titles - 2) / static_cast<int>(chip.Items.Pairs.size()) : 0;
}

}  // namespace

ChipCharacter ChipCharacterAt(std::string_view text, size_t at)
{
    if (const size_t reference = CharacterReferenceLength(text, at)) {
        std::uint32_t letter = 0;
        // Skips "&#" and leaves off the ";": "&#233;" is read as 233 and gives 6 bytes but one
        // cell.
        std::from_chars(text.data() + at + 2, text.data() + at + reference - 1, letter);
        return {reference, IsWideLetter(letter) ? 2 : 1, true};
    }
    const size_t length = SjisCharLength(text, at);
    return {length, static_cast<int>(length), false};
}

int ChipTextCells(std::string_view text)
{
    return WholeCharactersIn(text, std::numeric_limits<int>::max()).cells;
}

std::string ChipTextFromCell(std::string_view text, int n)
{
    // This also ensures that a character is left to cut further down, where the cells before it
    // fall short of n.
    if (n >= ChipTextCells(text) - 1)
        return {};
    const ChipTextSpan before = WholeCharactersIn(text, std::max(n, 0));
    if (before.cells >= n)
        return std::string(text.substr(before.bytes));
    // A double-width character followed by "abc", read from cell 1, gives one blank and then
    // "abc".
    const ChipCharacter cut = ChipCharacterAt(text, before.bytes);
    return std::string(static_cast<size_t>(before.cells + cut.cells - n), ' ') +
           std::string(text.substr(before.bytes + cut.bytes));
}

bool IsFeedUrl(std::string_view url)
{
    const size_t dot = url.rfind('.');
    // The extension runs from the last dot to the end of the URL, so "feed.xml?a=1" does not count
    // as ".xml".
    const std::string_view extension = dot == std::string_view::npos ? url : url.substr(dot);
    if (extension == ".rdf" || extension == ".xml" || extension == ".rss")
        return true;
    return url.find("/rss/") != std::string_view::npos;
}

std::string MakeChipLabel(std::string_view title, std::string_view url)
{
    std::string label(TrimAsciiSpace(title));
    // Steps by whole characters so that the trail byte of one character and the byte after it are
    // not taken for a full-width blank.
    for (size_t i = 0; i < label.size(); i += SjisCharLength(label, i)) {
        if (label.compare(i, 2, "\x81\x40") == 0)
            label.replace(i, 2, " ");
    }
    // A plain byte search is enough here: no CP932 trail byte is as low as a blank.
    label = label.substr(0, label.find(' '));
    return label.empty() ? std::string(url) : label;
}

int ChipWidth(std::string_view label, bool hasIcon)
{
    // A two-cell label takes 15 pixels, or 33 with an icon. An icon without a label gets just its
    // square.
    const int text = kChipCellWidth * ChipTextCells(label);
    if (!hasIcon)
        return text + 3;
    return label.empty() ? kChipHeight : text + kChipHeight + 3;
}

ColorRef ChipTextColour(ColorRef colour)
{
    const int mean = (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
    return mean > 128 ? 0 : 0xFFFFFF;
}

void UpdateChipGeometry(LinkChip& chip)
{
    chip.TextColour = ChipTextColour(chip.Colour);
    if (chip.bFeed)
        return;
    // Depends on Label and bHasIcon, so it has to run again after either changes; LoadChipFavicon
    // does not resize the chip itself.
    chip.Rect.bottom = chip.Rect.top + kChipHeight;
    chip.Rect.right = chip.Rect.left + ChipWidth(chip.Label, chip.bHasIcon);
}

void LoadChipFavicon(LinkChip& chip, const std::string& programDir)
{
    std::string key;
    chip.bHasIcon = FindCachedFavicon(programDir, chip.Address, key, chip.Icon);
}

LinkChip MakeChip(std::string_view url, std::string_view title, int x, int y, ColorRef colour)
{
    LinkChip chip;
    chip.Label = MakeChipLabel(title, url);
    chip.Address = std::string(url);
    chip.Rect = {x, y, x + ChipWidth(chip.Label, false), y + kChipHeight};
    chip.Colour = colour;
    chip.bFeed = IsFeedUrl(url);
    return chip;
}

void ResizeChipRight(LinkChip& chip, int startX, int startWidth, int x)
{
    // Measured from the start of the drag, so repeated moves do not add up: a width of 60 grabbed
    // at 100 and dragged to 70 becomes 30.
    chip.Rect.right = chip.Rect.left + std::max(startWidth - startX + x, kChipMinWidth);
}

void FitFeedChipToPane(LinkChip& chip, int paneWidth)
{
    if (!chip.bFeed)
        return;
    const int room = paneWidth - chip.Rect.left;
    // The minimum is applied last and wins over the room: a 63-pixel label gets 40 in a room of
    // 40, but 18 in a room of 5.
    chip.Rect.right = chip.Rect.left + std::max(std::min(ChipWidth(chip.Label, false), room), kChipMinWidth);
}

void ResizeChipLeft(LinkChip& chip, int x)
{
    chip.Rect.left = std::min(x, chip.Rect.right - kChipMinWidth);
}

void FitLabelToWidth(LinkChip& chip)
{
    // A width of 63 gives 11 cells. If a double-width character straddles the end it is dropped,
    // and one "_" fills its cell.
    const int cells = chip.Rect.Width() / kChipCellWidth + 1;
    const ChipTextSpan kept = WholeCharactersIn(chip.Label, cells);
    chip.Label.resize(kept.bytes);
    chip.Label.append(static_cast<size_t>(cells - kept.cells), '_');
}

void ApplyFeedItems(LinkChip& chip, const std::string& separator)
{
    const std::vector<TitleLink>& items = chip.Items.Pairs;
    if (items.size() < 2) {
        chip.bFeed = false;
        return;
    }
    if (items.size() == 2) {
        chip.TickerText = items[1].Title;
        chip.TickerOffset = kStaticTickerStart;
        return;
    }
    chip.TickerText.clear();
    for (const TitleLink& item : items)
        chip.TickerText += item.Title + separator;
    // SeparatorCells subtracts exactly these two blanks; change both together.
    chip.TickerText += "  ";
    chip.TickerOffset = kRunningTickerStart;
}

bool TickerScrolls(const LinkChip& chip)
{
    return chip.bFeed && !chip.TickerText.empty() && chip.Items.Pairs.size() >= 3;
}

// The restart does not repeat the first pass's deeper start.
void StepTicker(LinkChip& chip, int step)
{
    // An offset equal to the ticker width is still kept; the restart comes one pixel later at the
    // earliest.
    chip.TickerOffset += step;
    if (chip.TickerOffset > TickerWidth(chip))
        chip.TickerOffset = kStaticTickerStart;
}

void WheelTicker(LinkChip& chip, int delta)
{
    // Leaves the offset between 0 and the ticker width, so the negative starting positions are not
    // reached by the wheel.
    chip.TickerOffset += delta / kWheelDivisor;
    if (chip.TickerOffset > TickerWidth(chip))
        chip.TickerOffset = 0;
    else if (chip.TickerOffset < 0)
        chip.TickerOffset = TickerWidth(chip);
}

bool TickerLinkAt(const LinkChip& chip, int x, std::string* link, int* sum)
{
    const std::vector<TitleLink>& items = chip.Items.Pairs;
    // On false, link and sum are left as they were.
    if (!chip.bFeed || items.empty())
        return false;
    if (items.size() == 2) {
        *link = items[1].Link;
        *sum = 0;
        return true;
    }
    // Pixels from the start of the text: at offset -12, x five pixels inside the chip gives 0. To
    // the left of the text the value is negative and falls to the first item.
    const int position = chip.TickerOffset + kTickerHiddenMargin + x - chip.Rect.left;
    const int separator = SeparatorCells(chip);
    int end = 0;
    for (const TitleLink& item : items) {
        // A separator belongs to the title before it. With 4 and 6 cells and a 3-cell separator
        // the segments end at 42 and 96, and position 42 is already the second item.
        end += kChipCellWidth * (ChipTextCells(item.Title) + separator);
        if (position < end) {
            *link = item.Link;
            *sum = end;
            return true;
        }
    }
    *link = items.front().Link;
    *sum = 0;
    return true;
}
