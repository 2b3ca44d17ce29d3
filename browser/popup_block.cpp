/*
 * Splits the saved block list at its commas and looks for each non-empty entry as a case-sensitive
 * substring of the address.
 */
#include "browser/popup_block.h"

#include "common/csv.h"

std::vector<std::string> SplitPopupBlockURLs(std::string_view popupBlockURLs)
{
    return SplitString(popupBlockURLs, ",");
}

bool IsPopupBlocked(std::string_view url, const std::vector<std::string>& popupBlockList)
{
    for (const std::string& entry : popupBlockList) {
        if (!entry.empty() && url.find(entry) != std::string_view::npos)
            return true;
    }
    return false;
}
