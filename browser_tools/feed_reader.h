#pragma once
// The web window's RSS headlines: the feed list, the receipt of every listed feed, the
// headline that turns in the menu bar every few seconds and opens in a new tab when
// chosen, the forced receipt and the RSS settings dialog.
#include "browser_tools/title_link_list.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WebDlg;

class FeedReader : public QObject {
    Q_OBJECT
public:
    // Reads the feed list; an empty one gets the news site's feed and is written back.
    explicit FeedReader(WebDlg& web);

    // Refills Headlines from every entry of FeedUrls, showing the progress in the menu
    // bar, and shows the first headline once the last feed has answered or failed.
    void ReceiveAllFeeds();
    // Timer 132: the next pair's title in the menu bar; after the last, the first again.
    void ShowNextHeadline();
    // kCmdOpenHeadline: the headline's page in a new tab after the current one.
    void OpenHeadline();
    // kCmdReceiveFeedsNow: everything received now, the timers re-armed.
    void OnForceReceiveRss();
    // kCmdRssSettings: the settings dialog, applied on OK.
    void OnRssSettings();

    // The quick-link pane's part, which lives with the pane: receiving its feed chips
    // (kCmdReceiveFeedsNow asks for it whatever the headline switch says) and the ticker's
    // period and step, set again when the settings are confirmed.
    std::function<void()> ReceiveChipFeeds;
    std::function<void(int periodMs, int stepPixels)> SetTickerTiming;

    TitleLinkList Headlines;  // the pairs of all listed feeds, feed after feed
    int HeadlineIndex = 0;    // the pair whose title shows next
    std::string HeadlineLink;  // the link of the headline shown; empty for none
    std::vector<std::string> FeedUrls;

private:
    void ReadFeedsOrDefault();
    void ReceiveFeedFrom(size_t index, uint64_t receipt);
    void ShowHeadline(const std::string& text, bool grey);
    void RestartHeadlineTimer();
    void RestartReceiptTimer();

    WebDlg& m_web;
    uint64_t m_receipt = 0;  // the receipt running; an answer for an older one is dropped
};
