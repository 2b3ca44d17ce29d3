/*
 * Drives the RSS settings dialog as a user would, with typed text, arrow keys and mouse clicks,
 * and checks what OK accepts and hands back. RunModal blocks until the dialog closes, so each test
 * first registers its actions with WhenDialogOpens and compares the results afterwards. The
 * dialog's members carry the values in and out, and a ScriptedPrompter records the messages a
 * refusal brings up.
 */
#include "browser_tools/rss_settings_dlg.h"

#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>

namespace {

struct FieldCase {
    const char* what;
    int id;
    const char* typed;
    bool accepted;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what << " " << c.typed; }
};

class RssSettingsFieldTest : public ::testing::TestWithParam<FieldCase> {
protected:
    static void SetUpTestSuite() { InstallBuiltInResources(); }

    void SetUp() override
    {
        // The dialog starts from values that OK accepts, so a refusal can only come from the text
        // typed into the field under test.
        dialog.m_CHECK_RSS = 1;
        dialog.FeedText = "http://a/x.rdf\n#http://off/\n";
        dialog.m_CHECK_RSS_INTERVAL = 30;
        dialog.m_CHECK_RSS_DINTERVAL = 15;
        dialog.m_TICKER_SPAN = 450;
        dialog.m_TICKER_SPEED = 3;
    }

    QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(dialog.Control(id)); }

    RssSettingsDlg dialog;
    ScriptedPrompter prompter;
};

// A value outside its field's range is refused with that range, and the dialog stays
// open; within it, OK ends the dialog with the value.
TEST_P(RssSettingsFieldTest, OkAcceptsTheFieldsRangeOnly)
{
    int result = -1;
    QLineEdit* field = nullptr;
    WhenDialogOpens([&](QDialog*) {
        field = Field(GetParam().id);
        // An ASSERT in here would leave only the lambda, with the dialog still open and RunModal
        // waiting. So the dialog is closed first and the null field is reported after the run.
        if (!field) {
            dialog.reject();
            return;
        }
        field->setText(QString::fromLatin1(GetParam().typed));
        QTest::mouseClick(dialog.Control(kIdOk), Qt::LeftButton);
        // Still visible means OK was refused. The reject then ends the run with kIdCancel, which
        // is how the check below tells a refusal from an accepted value.
        if (dialog.isVisible())
            dialog.reject();
    });
    result = dialog.RunModal();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(result, GetParam().accepted ? kIdOk : kIdCancel);
    if (GetParam().accepted) {
        EXPECT_TRUE(prompter.Messages().empty());
    } else {
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Records()[0].icon, PromptIcon::kWarning);
    }
}

// The cases sit on the edges: a period of 1 passes while 0 and 5001 do not, a step of 11 passes
// and 12 does not. Text that is no number is refused like a number out of range.
INSTANTIATE_TEST_SUITE_P(Fields, RssSettingsFieldTest, ::testing::Values(
    FieldCase{"display seconds", kRssDisplaySeconds, "5", true},
    FieldCase{"display seconds", kRssDisplaySeconds, "4", false},
    FieldCase{"display seconds", kRssDisplaySeconds, "61", false},
    FieldCase{"ticker period typed below its arrows", kRssTickerSpan, "1", true},
    FieldCase{"ticker period", kRssTickerSpan, "0", false},
    FieldCase{"ticker period", kRssTickerSpan, "5001", false},
    FieldCase{"ticker step", kRssTickerStep, "11", true},
    FieldCase{"ticker step", kRssTickerStep, "12", false},
    FieldCase{"interval typed above its arrows", kRssIntervalMinutes, "3600", true},
    FieldCase{"interval", kRssIntervalMinutes, "9", false},
    FieldCase{"interval", kRssIntervalMinutes, "3601", false},
    FieldCase{"interval", kRssIntervalMinutes, "ten", false}));

// The arrows reach less than may be typed: the interval stops at 240, the ticker
// period at 5. OK then hands back every value and the edited feed list.
TEST(RssSettingsDlgTest, ArrowsStopAtTheSpinRangesAndOkHandsBackTheValues)
{
    InstallBuiltInResources();
    ScriptedPrompter prompter;
    RssSettingsDlg dialog;
    dialog.m_CHECK_RSS = 1;
    dialog.FeedText = "http://a/x.rdf\n";
    // The interval and the ticker period start where their arrows end. One step too far would give
    // 241 or 4, which OK would accept as typed values, so the texts are read right after the keys.
    dialog.m_CHECK_RSS_INTERVAL = 240;
    dialog.m_CHECK_RSS_DINTERVAL = 15;
    dialog.m_TICKER_SPAN = 5;
    dialog.m_TICKER_SPEED = 3;
    QString interval, span;
    WhenDialogOpens([&](QDialog*) {
        auto* minutes = qobject_cast<QLineEdit*>(dialog.Control(kRssIntervalMinutes));
        auto* period = qobject_cast<QLineEdit*>(dialog.Control(kRssTickerSpan));
        auto* feeds = qobject_cast<QPlainTextEdit*>(dialog.Control(kRssFeedText));
        if (!minutes || !period || !feeds) {
            dialog.reject();
            return;
        }
        QTest::keyClick(minutes, Qt::Key_Up);
        QTest::keyClick(period, Qt::Key_Down);
        interval = minutes->text();
        span = period->text();
        // The preset text ends in a line feed, so typing at its end puts the new address on a line
        // of its own.
        feeds->moveCursor(QTextCursor::End);
        QTest::keyClicks(feeds, QStringLiteral("http://b/y.xml"));
        // Clicked near the left edge, where the box is, since the widget's centre may lie beyond
        // the label and miss the check box.
        QTest::mouseClick(dialog.Control(kRssAutoLoadCheck), Qt::LeftButton, {}, QPoint(3, 5));
        QTest::mouseClick(dialog.Control(kIdOk), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.RunModal(), kIdOk);
    EXPECT_EQ(interval, QStringLiteral("240"));
    EXPECT_EQ(span, QStringLiteral("5"));
    EXPECT_EQ(dialog.FeedText, "http://a/x.rdf\nhttp://b/y.xml");
    EXPECT_EQ(dialog.m_CHECK_RSS, 1);
    EXPECT_EQ(dialog.m_CHECK_RSS_AUTOLOAD, 1);
    EXPECT_EQ(dialog.m_CHECK_RSS_INTERVAL, 240);
    EXPECT_EQ(dialog.m_TICKER_SPAN, 5);
    EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
