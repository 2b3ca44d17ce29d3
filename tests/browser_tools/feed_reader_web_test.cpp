#include "common/frame_panes.h"
#include "common/shell_services.h"
#include "common/ui_strings.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/feed_list.h"
#include "browser_tools/feed_reader.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/codepage.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/dialog_builder.h"
#include "platform/window_timers.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

std::string FeedOf(const std::string& channel, const std::string& channelLink,
                   const std::vector<std::pair<std::string, std::string>>& items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>\n<title>" + channel +
                       "</title>\n<link>" + channelLink + "</link>\n";
    for (const auto& [title, link] : items)
        feed += "<item>\n<title>" + title + "</title>\n<link>" + link + "</link>\n</item>\n";
    return feed + "</channel></rss>\n";
}

std::string FileBytes(const std::string& stored)
{
    QFile file(NativePath(stored));
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The program's frame with the real web window and its browser tools; the feed list and
// the "WebDlg" settings are written before the frame is made.
class FeedReaderTest : public ToolsFrameTest {
protected:
    void Start(const std::string& webDlgLines, std::vector<std::string> feeds)
    {
        ASSERT_TRUE(WriteFeedList(FeedListPath(), feeds));
        const QString path = WebTestProgramDir().File(QStringLiteral("Lorix.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[WebDlg]\r\nThePaneMode=2\r\nm_NaviDlg=0\r\nm_CHECK_RSS_AUTOLOAD=0\r\n" + webDlgLines +
                   "[QuickLink]\r\n" + std::string(kLoopbackChip))
                      .c_str());
        ini.close();
        ASSERT_TRUE(Profile().Open(path));
        ASSERT_TRUE(StartToolsFrame(frame, web));
        reader = web->findChild<FeedReader*>();
        ASSERT_NE(reader, nullptr);
    }

    QAction* Headline() const { return frame->menuBar()->actions().value(7); }
    // The text as shown: the menu doubles a "&" so that it is no mnemonic.
    std::string HeadlineText() const
    {
        return ToCp932(Headline()->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    }

    bool ShowsHeadline(const std::string& text, int timeoutMs)
    {
        return WaitFor([&] { return HeadlineText() == text; }, timeoutMs);
    }

    void ClickHeadline()
    {
        QMenuBar* bar = frame->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Headline()).center());
    }

    // Walks the Tools menu to the entry with the mouse on the bar and the keyboard in the popup.
    void ChooseFromTools(const char* entry)
    {
        QMenuBar* bar = frame->menuBar();
        QAction* tools = FindAction(bar->actions(), "ツール(&T)");
        ASSERT_NE(tools, nullptr);
        ChooseFromNextMenu(frame, {QString::fromUtf8(entry)});
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools).center());
    }

    LoopbackHttpServer server;
    FeedReader* reader = nullptr;
};

// The feed is received one second after start; its channel heads the menu bar and a
// click opens the channel's page; the next period shows the item, whose page opens the same way.
TEST_F(FeedReaderTest, HeadlineInTheMenuBarOpensItsPageInANewTab)
{
    server.Serve("/home.html", "<html><head><title>Home</title></head><body>h</body></html>");
    server.Serve("/one.html", "<html><head><title>One</title></head><body>1</body></html>");
    server.Serve("/news.rdf", FeedOf("Loopback News &amp; More", server.Url("/home.html"),
                                     {{"First &#039;item&#039;", server.Url("/one.html")}}),
                 "application/rss+xml");
    Start("m_CHECK_RSS=1\r\nm_CHECK_RSS_DINTERVAL=5\r\n", {server.Url("/news.rdf")});
    ASSERT_TRUE(ShowsHeadline("Loopback News & More", 10000)) << HeadlineText();
    EXPECT_EQ(Headline()->text(), QStringLiteral("Loopback News && More"));  // never a mnemonic
    EXPECT_TRUE(Headline()->isEnabled());
    const int tabs = web->Tabs().Count();

    ClickHeadline();
    EXPECT_TRUE(Shows(server.Url("/home.html")));
    EXPECT_EQ(web->Tabs().Count(), tabs + 1);

    ASSERT_TRUE(ShowsHeadline("First 'item'", 8000)) << HeadlineText();
    ClickHeadline();
    EXPECT_TRUE(Shows(server.Url("/one.html")));
    EXPECT_EQ(web->Tabs().Count(), tabs + 2);
}

// The forced receipt from the Tools menu walks the list with its progress greyed in the
// menu bar, a failing feed and a switched-off one included, then heads with the first
// channel; the headlines then turn through every pair and start again.
TEST_F(FeedReaderTest, ForcedReceiptShowsItsProgressThenTheHeadlines)
{
    server.Serve("/a.rdf", FeedOf("A", "http://a/", {{"A1", "http://a/1"}}), "text/xml");
    server.Serve("/c.rdf", FeedOf("C", "http://c/", {}), "text/xml");
    const std::vector<std::string> feeds{server.Url("/a.rdf"), server.Url("/missing.rdf"), "#http://off/",
                                         server.Url("/c.rdf")};
    Start("m_CHECK_RSS=1\r\n", feeds);
    ASSERT_TRUE(ShowsHeadline("A", 10000));
    std::vector<std::pair<std::string, bool>> shown;
    QObject::connect(Headline(), &QAction::changed, frame,
                     [&] { shown.emplace_back(HeadlineText(), Headline()->isEnabled()); });

    ChooseFromTools("RSS強制受信");
    ASSERT_TRUE(WaitFor([&] { return !shown.empty() && shown.back().first == "A"; }, 60000));

    std::vector<std::pair<std::string, bool>> expected;
    for (size_t i = 0; i < feeds.size(); ++i)
        expected.emplace_back("Receving RSS...(" + std::to_string(i + 1) + "/4) " + feeds[i], false);
    expected.emplace_back("", true);
    expected.emplace_back("A", true);
    // The text and the grey state change one after the other: each text's last state counts.
    std::vector<std::pair<std::string, bool>> distinct;
    for (const auto& step : shown) {
        if (!distinct.empty() && distinct.back().first == step.first)
            distinct.back() = step;
        else
            distinct.push_back(step);
    }
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(server.RequestCount("/missing.rdf"), 2);

    std::vector<std::string> turns;
    for (int i = 0; i < 4; ++i) {
        reader->ShowNextHeadline();
        turns.push_back(HeadlineText());
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"A1", "C", "A", "A1"}));
}

// A site whose favicon and feed never answer costs the user nothing but the icon and
// the headline: a typed address loads and titles the frame, and a menu opens while the
// favicon request still hangs.
TEST_F(FeedReaderTest, AHungFaviconAndFeedNeverHoldTheWindow)
{
    server.Hold("/favicon.ico");
    server.Hold("/news.rdf");
    server.Serve("/page.html", "<html><head><title>Typed Page</title></head><body>p</body></html>");
    Start("m_CHECK_RSS=1\r\n", {server.Url("/news.rdf")});
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/news.rdf") == 1; }, 60000));

    QLineEdit* address = web->GetAddressBar()->UrlBox()->lineEdit();
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(address, QString::fromStdString(server.Url("/page.html")));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return frame->windowTitle().contains(QStringLiteral("Typed Page")); }, 60000))
        << frame->windowTitle().toStdString();

    ASSERT_TRUE(WaitFor([&] { return server.HeldOpen() > 0 && server.RequestCount("/favicon.ico") > 0; },
                                15000));
    QMenuBar* bar = frame->menuBar();
    QAction* tools = FindAction(bar->actions(), "ツール(&T)");
    ASSERT_NE(tools, nullptr);
    QMenu* menu = ClickOpen(bar, bar->actionGeometry(tools), tools);
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(server.HeldOpen(), 0);  // the menu did not wait for the download to give up
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(HeadlineText().empty() || HeadlineText().rfind("Receving RSS", 0) == 0) << HeadlineText();
}

void TypeInto(QWidget* control, const QString& text)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(control, Qt::Key_Return);
        QTest::keyClicks(control, lines[i]);
    }
}

// The settings edited as a user does: an out-of-range period is refused with its range
// and the dialog stays; switching the headlines off clears the menu bar at once, and
// the feed list lands on disk one address a line with CR LF.
TEST_F(FeedReaderTest, SettingsDialogWritesTheFeedListAndSwitchesTheHeadlinesOff)
{
    server.Serve("/a.rdf", FeedOf("A", "http://a/", {}), "text/xml");
    Start("m_CHECK_RSS=1\r\n", {server.Url("/a.rdf")});
    ASSERT_TRUE(ShowsHeadline("A", 10000));
    std::vector<std::pair<int, int>> tickerTimings;
    reader->SetTickerTiming = [&](int period, int step) { tickerTimings.emplace_back(period, step); };
    int chipReceipts = 0;
    reader->ReceiveChipFeeds = [&] { ++chipReceipts; };
    ScriptedPrompter prompter;
    int hoverState = -1;
    bool stayedOpen = false;
    WhenDialogOpens([&](QDialog* dialog) {
        hoverState = frame->PageHoverState();
        auto* feeds = qobject_cast<QPlainTextEdit*>(ControlById(dialog, kRssFeedText));
        auto* seconds = ControlById(dialog, kRssDisplaySeconds);
        auto* show = qobject_cast<QAbstractButton*>(ControlById(dialog, kRssShowCheck));
        auto* ok = ControlById(dialog, kIdOk);
        if (!feeds || !seconds || !show || !ok) {
            dialog->reject();
            return;
        }
        TypeInto(feeds, QStringLiteral(" http://127.0.0.1:1/b.rdf\n\n#http://off/"));
        TypeInto(seconds, QStringLiteral("61"));
        QTest::mouseClick(ok, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        TypeInto(seconds, QStringLiteral("20"));
        QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(3, show->height() / 2));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ChooseFromTools("RSS受信設定...");
    ASSERT_TRUE(WaitFor([&] { return FileBytes(FeedListPath()).find("b.rdf") != std::string::npos; }, 60000));

    EXPECT_EQ(hoverState, kPageHoverModalDialog);
    EXPECT_EQ(frame->PageHoverState(), 0);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("5"), std::string::npos) << prompter.Messages()[0];
    EXPECT_NE(prompter.Messages()[0].find("60"), std::string::npos) << prompter.Messages()[0];
    EXPECT_EQ(FileBytes(FeedListPath()), "http://127.0.0.1:1/b.rdf\r\n#http://off/\r\n");
    EXPECT_EQ(web->Settings().m_CHECK_RSS_DINTERVAL, 20);
    EXPECT_FALSE(web->Settings().m_CHECK_RSS);
    EXPECT_EQ(HeadlineText(), "");
    EXPECT_TRUE(reader->HeadlineLink.empty());
    EXPECT_FALSE(web->Timers()->IsRunning(132));
    EXPECT_EQ(tickerTimings, (std::vector<std::pair<int, int>>{{450, 3}}));

    // With the headlines off, the forced receipt still serves the quick-link chips.
    const int requests = server.RequestCount("/a.rdf");
    ChooseFromTools("RSS強制受信");
    ASSERT_TRUE(WaitFor([&] { return chipReceipts == 1; }, 60000));
    EXPECT_EQ(server.RequestCount("/a.rdf"), requests);
    EXPECT_EQ(HeadlineText(), "");
}

}  // namespace
