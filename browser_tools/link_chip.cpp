#include "browser_tools/link_chip.h"

#include "common/sjis_text.h"
#include "library/favicon_lookup.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

constexpr int kStaticTickerStart = -12;   // 5 pixels inside the chip
constexpr int kRunningTickerStart = -36;  // 29 pixels inside the chip
// The first byte of the ticker text lies this far left of the chip's edge at offset 0.
constexpr int kTickerHiddenMargin = 7;
constexpr int kWheelDivisor = -20;

int TickerWidth(const LinkChip& chip)
{
    return kChipCellWidth * static_cast<int>(chip.TickerText.size());
}

// The separator after each title is a UI string, of another length in each language:
// it is whatever the joined text holds beyond the titles and the two closing blanks.
int SeparatorBytes(const LinkChip& chip)
{
    size_t titles = 0;
    for (const TitleLink& item : chip.Items.Pairs)
        titles += item.Title.size();
    const size_t text = chip.TickerText.size();
    return text > titles + 2 ? static_cast<int>((text - titles - 2) / chip.Items.Pairs.size()) : 0;
}

}  // namespace

bool IsFeedUrl(std::string_view url)
{
    const size_t dot = url.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? url : url.substr(dot);
    if (extension == ".rdf" || extension == ".xml" || extension == ".rss")
        return true;
    return url.find("/rss/") != std::string_view::npos;
}

std::string MakeChipLabel(std::string_view title, std::string_view url)
{
    std::string label(TrimAsciiSpace(title));
    for (size_t i = 0; i < label.size(); i += SjisCharLength(label, i)) {
        if (label.compare(i, 2, "\x81\x40") == 0)
            label.replace(i, 2, " ");
    }
    label = label.substr(0, label.find(' '));
    return label.empty() ? std::string(url) : label;
}

int ChipWidth(std::string_view label, bool hasIcon)
{
    const int text = kChipCellWidth * static_cast<int>(label.size());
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
    chip.Rect.right = chip.Rect.left + std::max(startWidth - startX + x, kChipMinWidth);
}

void FitFeedChipToPane(LinkChip& chip, int paneWidth)
{
    if (!chip.bFeed)
        return;
    const int room = paneWidth - chip.Rect.left;
    chip.Rect.right = chip.Rect.left + std::max(std::min(ChipWidth(chip.Label, false), room), kChipMinWidth);
}

void ResizeChipLeft(LinkChip& chip, int x)
{
    chip.Rect.left = std::min(x, chip.Rect.right - kChipMinWidth);
}

void FitLabelToWidth(LinkChip& chip)
{
    const size_t bytes = static_cast<size_t>(chip.Rect.Width() / kChipCellWidth + 1);
    chip.Label = SjisTruncate(chip.Label, bytes);
    chip.Label.resize(bytes, '_');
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
    chip.TickerOffset += step;
    if (chip.TickerOffset > TickerWidth(chip))
        chip.TickerOffset = kStaticTickerStart;
}

void WheelTicker(LinkChip& chip, int delta)
{
    chip.TickerOffset += delta / kWheelDivisor;
    if (chip.TickerOffset > TickerWidth(chip))
        chip.TickerOffset = 0;
    else if (chip.TickerOffset < 0)
        chip.TickerOffset = TickerWidth(chip);
}

bool TickerLinkAt(const LinkChip& chip, int x, std::string* link, int* sum)
{
    const std::vector<TitleLink>& items = chip.Items.Pairs;
    if (!chip.bFeed || items.empty())
        return false;
    if (items.size() == 2) {
        *link = items[1].Link;
        *sum = 0;
        return true;
    }
    const int position = chip.TickerOffset + kTickerHiddenMargin + x - chip.Rect.left;
    const int separator = SeparatorBytes(chip);
    int end = 0;
    for (const TitleLink& item : items) {
        end += kChipCellWidth * (static_cast<int>(item.Title.size()) + separator);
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
