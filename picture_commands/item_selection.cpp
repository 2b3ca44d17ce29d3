/*
 * Plain functions on values: matching an item's URL to a page, and inverting a selection.
 */
#include "picture_commands/item_selection.h"

#include <algorithm>
#include <string_view>

bool UrlMatches(const std::string& itemUrl, const std::string& pageUrl)
{
    return itemUrl == pageUrl || (!itemUrl.empty() && std::string_view(pageUrl).starts_with(itemUrl));
}

std::vector<int> InvertedSelection(const std::vector<int>& selection, int count)
{
    // A negative count gives an empty result. With count 3, the selection {1, 7} gives {0, 2}.
    std::vector<bool> selected(size_t(std::max(count, 0)), false);
    for (int index : selection)
        if (index >= 0 && index < count)
            selected[size_t(index)] = true;
    std::vector<int> others;
    others.reserve(selected.size());
    for (int i = 0; i < count; ++i)
        if (!selected[size_t(i)])
            others.push_back(i);
    return others;
}
