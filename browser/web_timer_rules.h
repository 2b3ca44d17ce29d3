#pragma once
// What one tick of the web window's timers decides, without widgets or clocks: the
// tab animation, the favicon retries and the feed receipt.

// One step of a tab's animation: the spinner counts down and a new tab grows in.
// Returns whether anything changed, so that the strip is repainted only then.
bool AdvanceTabAnimation(int* spinnerTicks, double* fadeAlpha);

// The feed receipt waits for no mouse button, so that a blocking download never
// starts in the middle of a drag.
struct FeedReceiptStep {
    bool receiveHeadlines = false;  // the feeds of the headline ticker
    bool receiveChipFeeds = false;  // the feed chips of the quick-link pane
    int nextPeriodMs = 0;           // 0 stops the timer
};
FeedReceiptStep FeedReceiptTick(bool mouseButtonDown, bool checkRss, bool autoLoad, int intervalMinutes);
