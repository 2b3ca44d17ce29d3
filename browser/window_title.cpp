/*
 * Builds the main window's title; a missing current tab and an empty text share one fallback.
 */
#include "browser/window_title.h"

#include "browser/tab_model.h"

std::string WindowTitleText(std::string_view text)
{
    if (text.empty())
        return "WebView - Lorix";
    return std::string(text) + " - Lorix";
}

std::string TitleSetText(const TabModel& tabs)
{
    const TabEntry* tab = tabs.CurrentTab();
    if (!tab)
        return WindowTitleText({});
    // A tab with neither title nor URL gets the fallback too.
    return WindowTitleText(tab->Title.empty() ? tab->URL : tab->Title);
}
