/*
 * Both functions are stateless: the caller passes in the current values and acts on the result.
 */
#include "browser/web_timer_rules.h"

#include "browser/tab_strip_layout.h"

bool AdvanceTabAnimation(int* spinnerTicks, double* fadeAlpha)
{
    bool changed = false;
    if (*spinnerTicks != 0) {
        --*spinnerTicks;
        changed = true;
    }
    if (*fadeAlpha < 1.0) {
        *fadeAlpha = AdvanceFade(*fadeAlpha);
        changed = true;
    }
    return changed;
}

FeedReceiptStep FeedReceiptTick(bool mouseButtonDown, bool checkRss, bool autoLoad, int intervalMinutes)
{
    FeedReceiptStep step;
    if (!mouseButtonDown) {
        step.receiveHeadlines = checkRss;
        step.receiveChipFeeds = true;
    }
    // Without autoLoad the period stays 0 and the timer stops; 30 minutes give 1,800,000 ms.
    if (autoLoad)
        step.nextPeriodMs = intervalMinutes * 60000;
    return step;
}
