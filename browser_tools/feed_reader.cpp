/*
 * Receives the listed RSS feeds and shows their headlines in the menu bar one at a time. A receipt
 * walks FeedUrls by index, each answer starting the next feed, and m_receipt tells the running
 * walk from those it replaced. The pairs gather in Headlines, from which ShowNextHeadline takes
 * one at each turn and leaves its link for OpenHeadline. The settings dialog rewrites the list and
 * the switches, then either starts a receipt or cancels the running one, and sets both timers
 * last.
 */
#include "browser_tools/feed_reader.h"

#include "common/read_only_run.h"
#include "common/csv.h"
#include "common/globals.h"
#include "resources/command_ids.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "browser/web_dlg.h"
#include "browser_tools/feed_list.h"
#include "browser_tools/rss_settings_dlg.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/window_timers.h"


namespace {

constexpr int kTimerHeadline = 132;
constexpr int kTimerFeeds = 133;
constexpr int kUiDefaultFeed = 62068;
constexpr int kUiFeedListNotSaved = 63431;

std::string ProgressText(size_t number, size_t count, const std::string& url)
{
    return "Receving RSS...(" + std::to_string(number) + "/" + std::to_string(count) + ") " + url;
}

}  // namespace

FeedReader::FeedReader(WebDlg& web) : QObject(&web), m_web(web)
{
    CommandTable& commands = m_web.ExtendCommands();
    commands.On(kCmdOpenHeadline, [this] { OpenHeadline(); });
    commands.On(kCmdRssSettings, ProgramFolderChange([this] { OnRssSettings(); }));
    commands.On(kCmdReceiveFeedsNow, [this] { OnForceReceiveRss(); });
    connect(&m_web, &WebDlg::HeadlineDue, this, &FeedReader::ShowNextHeadline);
    connect(&m_web, &WebDlg::HeadlineFeedsDue, this, &FeedReader::ReceiveAllFeeds);
    ReadFeedsOrDefault();
}

void FeedReader::ReadFeedsOrDefault()
{
    ReadFeedList(FeedListPath(), &FeedUrls);
    if (!FeedUrls.empty())
        return;
    FeedUrls.push_back(UiString(kUiDefaultFeed));
    // A program folder that cannot be written was named at the start, once.
    if (!WriteFeedList(FeedListPath(), FeedUrls) && LibraryReadOnlyCause.empty())
        Prompter().Error(CurrentResources().String(kUiFeedListNotSaved));
}

void FeedReader::ShowHeadline(const std::string& text, bool grey)
{
    if (ShellServices* shell = m_web.Shell())
        shell->SetMenuHeadline(text, grey);
}

// The feeds are received one after the other off the window's thread, each showing its
// progress in the menu bar meanwhile. A new receipt replaces one still running.
void FeedReader::ReceiveAllFeeds()
{
    // Raising the number is what stops an older walk: its next answer finds another number and
    // starts no further feed.
    ++m_receipt;
    HeadlineLink.clear();
    Headlines.Clear();
    ReceiveFeedFrom(0, m_receipt);
}

// Each call asks for one feed, and the answer calls again with the next index. With two feeds the
// walk runs 0, 1, then 2, which ends it; an empty list ends at once.
void FeedReader::ReceiveFeedFrom(size_t index, uint64_t receipt)
{
    if (index >= FeedUrls.size()) {
        ShowHeadline("", false);
        // The headline turn can also run during a receipt, over the pairs gathered so far, so the
        // index is set back to begin with the first pair.
        HeadlineIndex = 0;
        HeadlineLink.clear();
        ShowNextHeadline();
        return;
    }
    ShowHeadline(ProgressText(index + 1, FeedUrls.size(), FeedUrls[index]), true);
    ReceiveFeedLater(FeedUrls[index], this, [this, index, receipt](bool received, const std::string& raw) {
        if (receipt != m_receipt)
            return;
        if (received)
            Headlines.AddReceivedFeed(raw);
        ReceiveFeedFrom(index + 1, receipt);
    });
}

void FeedReader::ShowNextHeadline()
{
    if (!m_web.Settings().m_CHECK_RSS || Headlines.Pairs.empty())
        return;
    // Wraps after the last pair: with three pairs the index runs 0, 1, 2, and 3 becomes 0. This
    // also catches an index left over from a longer list.
    if (HeadlineIndex < 0 || HeadlineIndex >= static_cast<int>(Headlines.Pairs.size()))
        HeadlineIndex = 0;
    const TitleLink& pair = Headlines.Pairs[size_t(HeadlineIndex)];
    ShowHeadline(pair.Title, false);
    HeadlineLink = pair.Link;
    ++HeadlineIndex;
}

void FeedReader::OpenHeadline()
{
    if (!HeadlineLink.empty())
        m_web.NewTab(-1, HeadlineLink, {});
}

void FeedReader::RestartHeadlineTimer()
{
    // The setting is in seconds and the timer takes milliseconds: 5 becomes 5000.
    if (m_web.Settings().m_CHECK_RSS)
        m_web.Timers()->SetTimer(kTimerHeadline, m_web.Settings().m_CHECK_RSS_DINTERVAL * 1000);
    else
        m_web.Timers()->KillTimer(kTimerHeadline);
}

void FeedReader::RestartReceiptTimer()
{
    // This setting is in minutes, so 10 becomes 600000 milliseconds.
    if (m_web.Settings().m_CHECK_RSS_AUTOLOAD)
        m_web.Timers()->SetTimer(kTimerFeeds, m_web.Settings().m_CHECK_RSS_INTERVAL * 60000);
    else
        m_web.Timers()->KillTimer(kTimerFeeds);
}

void FeedReader::OnForceReceiveRss()
{
    if (m_web.Settings().m_CHECK_RSS)
        ReceiveAllFeeds();
    RestartHeadlineTimer();
    if (ReceiveChipFeeds)
        ReceiveChipFeeds();
    RestartReceiptTimer();
}

void FeedReader::OnRssSettings()
{
    WebDlgSettings& settings = m_web.Settings();
    m_web.SetPageHoverState(kPageHoverModalDialog);
    RssSettingsDlg dialog(m_web.window());
    dialog.m_CHECK_RSS = settings.m_CHECK_RSS ? 1 : 0;
    dialog.m_CHECK_RSS_AUTOLOAD = settings.m_CHECK_RSS_AUTOLOAD ? 1 : 0;
    dialog.m_CHECK_RSS_INTERVAL = settings.m_CHECK_RSS_INTERVAL;
    dialog.m_CHECK_RSS_DINTERVAL = settings.m_CHECK_RSS_DINTERVAL;
    dialog.m_TICKER_SPAN = settings.m_TICKER_SPAN;
    dialog.m_TICKER_SPEED = settings.m_TICKER_SPEED;
    // The file is read again, so FeedUrls may change even when the dialog is then cancelled.
    ReadFeedsOrDefault();
    for (const std::string& url : FeedUrls)
        dialog.FeedText += url + "\n";
    if (dialog.RunModal() == kIdOk) {
        settings.m_CHECK_RSS = dialog.m_CHECK_RSS != 0;
        settings.m_CHECK_RSS_AUTOLOAD = dialog.m_CHECK_RSS_AUTOLOAD != 0;
        settings.m_CHECK_RSS_INTERVAL = dialog.m_CHECK_RSS_INTERVAL;
        settings.m_CHECK_RSS_DINTERVAL = dialog.m_CHECK_RSS_DINTERVAL;
        settings.m_TICKER_SPAN = dialog.m_TICKER_SPAN;
        settings.m_TICKER_SPEED = dialog.m_TICKER_SPEED;
        if (SetTickerTiming)
            SetTickerTiming(settings.m_TICKER_SPAN, settings.m_TICKER_SPEED);
        // Empty lines stay in the list until the next read; the file holds none.
        FeedUrls = SplitString(dialog.FeedText, "\n");
        // Must come before the receipt below, because it trims the entries in place and the
        // receipt uses them as addresses.
        if (!WriteFeedList(FeedListPath(), FeedUrls))
            Prompter().Error(CurrentResources().String(kUiFeedListNotSaved));
        if (settings.m_CHECK_RSS) {
            ReceiveAllFeeds();
        } else {
            // Drops a running receipt without starting another. Headlines keeps its pairs, but
            // ShowNextHeadline shows none while the switch is off.
            ++m_receipt;
            HeadlineLink.clear();
            ShowHeadline("", false);
        }
        RestartHeadlineTimer();
        RestartReceiptTimer();
    }
    m_web.SetPageHoverState(0);
}
