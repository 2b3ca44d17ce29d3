/*
 * Runs the settings dialog from two tables, one for the reach of the arrows and one that ties each
 * number field to its member and accepted range. RunModal sets the arrows and loads the members
 * into the controls before it shows the dialog; OK sends the controls back through the same
 * Exchange. Other buttons never save.
 */
#include "browser_tools/rss_settings_dlg.h"

#include "platform/data_exchange.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/up_down_control.h"
#include "resources/resource_ids.h"

#include <cstdio>

namespace {

constexpr int kUiRangeMessage = 63430;

// What the arrows reach; the accepted values (kNumberFields) differ for the ticker
// period, which may be typed down to 1, and the interval, typed up to 3600.
struct SpinRange {
    int id;
    int lower;
    int upper;
};
constexpr SpinRange kSpinRanges[] = {
    {kRssIntervalSpin, 10, 240},
    {kRssDisplaySpin, 5, 60},
    {kRssTickerSpanSpin, 5, 5000},
    {kRssTickerStepSpin, 1, 11},
};

// The member pointer lets one loop in Exchange move every number in both directions, and
// RangeMessage reads the same limits, so the range shown is the one that was checked.
struct NumberField {
    int id;
    int RssSettingsDlg::*member;
    int min;
    int max;
};
constexpr NumberField kNumberFields[] = {
    {kRssDisplaySeconds, &RssSettingsDlg::m_CHECK_RSS_DINTERVAL, 5, 60},
    {kRssTickerSpan, &RssSettingsDlg::m_TICKER_SPAN, 1, 5000},
    {kRssTickerStep, &RssSettingsDlg::m_TICKER_SPEED, 1, 11},
    {kRssIntervalMinutes, &RssSettingsDlg::m_CHECK_RSS_INTERVAL, 10, 3600},
};

std::string RangeMessage(int failedId)
{
    for (const NumberField& field : kNumberFields) {
        if (field.id != failedId)
            continue;
        char text[256];
        // The resource string is the format and must take two ints, lower limit first: a bad
        // ticker period fills in 1 and 5000.
        std::snprintf(text, sizeof text, CurrentResources().String(kUiRangeMessage).c_str(), field.min, field.max);
        return text;
    }
    // A failed control without a row in the table gives an empty message.
    return {};
}

}  // namespace

RssSettingsDlg::RssSettingsDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kRssSettingsDialog), parent) {}

int RssSettingsDlg::RunModal()
{
    OnInitDialog();
    Exchange(false);
    return TemplateDialog::RunModal();
}

void RssSettingsDlg::OnInitDialog()
{
    for (const SpinRange& range : kSpinRanges) {
        if (auto* spin = dynamic_cast<UpDownControl*>(Control(range.id)))
            spin->SetRange(range.lower, range.upper);
    }
}

bool RssSettingsDlg::Exchange(bool save)
{
    DataExchange dx(this, save ? DataExchange::kSave : DataExchange::kLoad);
    dx.Check(kRssShowCheck, m_CHECK_RSS);
    dx.Text(kRssFeedText, FeedText);
    for (const NumberField& field : kNumberFields)
        dx.Int(field.id, this->*field.member, field.min, field.max);
    dx.Check(kRssAutoLoadCheck, m_CHECK_RSS_AUTOLOAD);
    if (!dx.Ok() && save)
        Prompter().Warning(RangeMessage(dx.FailedControl()));
    return dx.Ok();
}

void RssSettingsDlg::OnButton(int id)
{
    if (id == kIdOk && !Exchange(true))
        return;
    TemplateDialog::OnButton(id);
}
