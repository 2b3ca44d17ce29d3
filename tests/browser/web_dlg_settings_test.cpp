/*
 * Checks how the web window's settings pass through an INI file: which defaults stand in for
 * missing keys, which values are forced into range, and which tabs and histories are kept. A test
 * either writes raw INI text and looks at the loaded members, or saves a filled settings object
 * and looks at the raw keys or at a second load. The fixture's helpers open a new profile on each
 * call, so the file in the temporary folder is all that links one step to the next. The
 * parameterized tests at the end run one line of INI text each through the same helpers.
 */
#include "browser/tab_model.h"
#include "browser/web_dlg_settings.h"
#include "platform/ini_profile.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include "tests/support/case_name.h"

namespace {

class WebDlgSettingsTest : public ::testing::Test {
protected:
    QString IniPath() const { return m_dir.File(QStringLiteral("Lorix.ini")); }

    // Replaces the whole file with one [WebDlg] section, so a second call would drop the first
    // call's keys. Lines need their own line ends. The file is closed when it goes out of scope,
    // before a profile reads it. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    void WriteIni(const std::string& webDlgLines)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = "[WebDlg]\r\n" + webDlgLines;
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Works without a preceding WriteIni as well, since opening a profile whose file does not
    // exist yet counts as success. EXPECT is used because ASSERT cannot return from a function
    // with a result.
    WebDlgSettings Load()
    {
        IniProfile profile;
        EXPECT_TRUE(profile.Open(IniPath()));
        WebDlgSettings settings;
        settings.Load(profile);
        return settings;
    }

    bool Save(WebDlgSettings& settings, const TabModel& tabs)
    {
        IniProfile profile;
        EXPECT_TRUE(profile.Open(IniPath()));
        return settings.Save(profile, tabs);
    }

    // The fallback text comes back for an absent key and equally for one written empty, so a test
    // that sees it cannot tell the two apart.
    std::string IniValue(const char* key)
    {
        IniProfile profile;
        EXPECT_TRUE(profile.Open(IniPath()));
        return profile.GetString("WebDlg", key, "<missing>");
    }

    TempProgramDir m_dir;
};

// Gives the tabs serials from 1 and uses the address as title too. The current tab is set last,
// because its index refers to the finished list.
TabModel MakeTabs(const std::vector<std::pair<std::string, bool>>& tabs, int current)
{
    TabModel model;
    int serial = 0;
    for (const auto& [url, locked] : tabs)
        model.Insert({++serial, -1, locked, url, url}, true, false);
    model.ActivateTab(current);
    return model;
}

}  // namespace

TEST_F(WebDlgSettingsTest, MissingKeysGiveTheDefaults)
{
    // No file has been written here, so this covers a first start as well as single missing keys.
    const WebDlgSettings s = Load();
    EXPECT_EQ(s.SplitX, 286);
    EXPECT_EQ(s.SavedSplitX, 286);
    EXPECT_EQ(s.SplitY, 300);
    EXPECT_EQ(s.Url, "about:blank");
    EXPECT_EQ(s.Query, "");
    EXPECT_EQ(s.NaviRect.top, 500);
    EXPECT_EQ(s.NaviRect.bottom, 800);
    EXPECT_EQ(s.NaviRect.left, 10);
    EXPECT_EQ(s.NaviRect.right, 120);
    EXPECT_EQ(s.LatWinRect.top, 80);
    EXPECT_EQ(s.VisWinRect.right, 610);
    EXPECT_EQ(s.m_NaviDlg, 0);  // a first start opens no graph window
    EXPECT_EQ(s.CaptureSize, 512);
    EXPECT_TRUE(s.m_CHECK_MOUSE_GESTURE);
    EXPECT_EQ(s.m_CHECK_MOUSE_GESTURE_SENSE, 30);
    EXPECT_TRUE(s.m_CHECK_RSS);
    EXPECT_FALSE(s.m_CHECK_RSS_AUTOLOAD);
    EXPECT_EQ(s.m_CHECK_RSS_INTERVAL, 30);
    EXPECT_EQ(s.m_CHECK_RSS_DINTERVAL, 15);
    EXPECT_EQ(s.m_TICKER_SPEED, 3);
    EXPECT_EQ(s.m_TICKER_SPAN, 450);
    EXPECT_EQ(s.ThePaneMode, 1);
    EXPECT_EQ(s.TAB_MIN_WIDTH, 140);
    EXPECT_EQ(s.TAB_HEIGHT, 28);
    EXPECT_FALSE(s.bBigImage);
    EXPECT_EQ(s.m_TC_AB_NEW, 0);
    EXPECT_EQ(s.m_TC_FV_NEW, 1);
    EXPECT_EQ(s.m_TC_QB_ACTIVE, 1);
    EXPECT_EQ(s.m_TC_QL_NEW, 1);
    EXPECT_EQ(s.SavedHtmlIndex, -1);
    EXPECT_TRUE(s.SavedTabs.empty());
    EXPECT_TRUE(s.PopupBlockList.empty());
}

TEST_F(WebDlgSettingsTest, RunTimeSwitchesStartFromFixedValues)
{
    // For the favicon, capture, animation and graph window keys the file says the opposite of what
    // is expected, so a load that obeyed any of them would fail.
    WriteIni("bHtmlDraw=0\r\nbMasterFavicon=0\r\nbCapture=0\r\nm_NaviMasterAnimate=0\r\n"
             "bNaviDocking=1\r\nm_NaviDlg=1\r\n");
    const WebDlgSettings s = Load();
    EXPECT_TRUE(s.bWebPaneShown);
    EXPECT_TRUE(s.bMasterFavicon);
    EXPECT_TRUE(s.bCapture);
    EXPECT_EQ(s.m_NaviMasterAnimate, 1);
    EXPECT_TRUE(s.bNaviDocking);
    EXPECT_EQ(s.m_NaviDlg, 0);  // a graph window docked at exit waits for the user
}

TEST_F(WebDlgSettingsTest, RoundTripsValuesTabsAndHistories)
{
    WebDlgSettings out;
    out.SplitX = 321;
    out.SplitY = 123;
    out.SearchEngineIndex = 4;
    out.Url = "http://news.example/";
    out.Query = "\x8c\x9f\x8d\xf5";  // a kanji query
    // Set as one comma-separated text, but read back below as the split PopupBlockList.
    out.PopupBlockURLs = "ads.,banner";
    // The order is left, top, right, bottom. All twelve numbers in the three rectangles differ, so
    // a swapped side or rectangle shows up.
    out.NaviRect = {1, 2, 3, 4};
    out.LatWinRect = {5, 6, 7, 8};
    out.VisWinRect = {9, 10, 11, 12};
    out.CaptureSize = 256;
    out.tabMode = 2;
    out.m_CHECK_MOUSE_GESTURE = false;
    out.m_CHECK_RSS = false;
    out.m_CHECK_RSS_AUTOLOAD = true;
    out.m_CHECK_RSS_INTERVAL = 45;
    out.m_TICKER_SPAN = 300;
    out.ThePaneMode = 2;
    out.TAB_MIN_WIDTH = 90;
    out.TAB_HEIGHT = 20;
    out.bBigImage = true;
    out.m_COMBO_EXIT_WITH_DELETE_HIST = 1;
    out.m_CHECK_GET_HTML_TEXT = true;
    out.m_TC_AB_NEW = 1;
    out.m_TC_QL_ACTIVE = 0;
    out.QueryHistory = {"first query", "\x8c\x9f"};
    out.UrlHistory = {" literal", "http://a.example/"};
    const TabModel tabs = MakeTabs({{"http://a.example/", false}, {"https://b.example/", true}}, 1);
    ASSERT_TRUE(Save(out, tabs));

    // The raw keys are checked before loading, because a matching mistake in Save and Load would
    // cancel out in the round trip. The leading blank of the first address is stored as an
    // exclamation mark.
    EXPECT_EQ(IniValue("U_0"), "!literal");
    EXPECT_EQ(IniValue("URL_1L"), "1");
    EXPECT_EQ(IniValue("htmlIndex"), "1");

    const WebDlgSettings in = Load();
    EXPECT_EQ(in.SplitX, 321);
    // Only SplitX was set above; the single SplitX key fills both members on load.
    EXPECT_EQ(in.SavedSplitX, 321);
    EXPECT_EQ(in.SplitY, 123);
    EXPECT_EQ(in.SearchEngineIndex, 4);
    EXPECT_EQ(in.Url, out.Url);
    EXPECT_EQ(in.Query, out.Query);
    EXPECT_EQ(in.PopupBlockList, (std::vector<std::string>{"ads.", "banner"}));
    EXPECT_EQ(in.NaviRect.left, 1);
    EXPECT_EQ(in.NaviRect.bottom, 4);
    EXPECT_EQ(in.LatWinRect.top, 6);
    EXPECT_EQ(in.VisWinRect.right, 11);
    EXPECT_EQ(in.CaptureSize, 256);
    EXPECT_EQ(in.tabMode, 2);
    EXPECT_FALSE(in.m_CHECK_MOUSE_GESTURE);
    EXPECT_FALSE(in.m_CHECK_RSS);
    EXPECT_TRUE(in.m_CHECK_RSS_AUTOLOAD);
    EXPECT_EQ(in.m_CHECK_RSS_INTERVAL, 45);
    EXPECT_EQ(in.m_TICKER_SPAN, 300);
    EXPECT_EQ(in.ThePaneMode, 2);
    EXPECT_EQ(in.TAB_MIN_WIDTH, 90);
    EXPECT_EQ(in.TAB_HEIGHT, 20);
    EXPECT_TRUE(in.bBigImage);
    EXPECT_EQ(in.m_COMBO_EXIT_WITH_DELETE_HIST, 1);
    EXPECT_TRUE(in.m_CHECK_GET_HTML_TEXT);
    EXPECT_EQ(in.m_TC_AB_NEW, 1);
    EXPECT_EQ(in.m_TC_QL_ACTIVE, 0);
    EXPECT_EQ(in.QueryHistory, out.QueryHistory);
    EXPECT_EQ(in.UrlHistory, out.UrlHistory);
    ASSERT_EQ(in.SavedTabs.size(), 2u);
    EXPECT_EQ(in.SavedTabs[1].URL, "https://b.example/");
    EXPECT_TRUE(in.SavedTabs[1].bLocked);
    EXPECT_EQ(in.SavedHtmlIndex, 1);
}

TEST_F(WebDlgSettingsTest, ReopensOnlyWebTabsEachWithItsLockAndGraphSlot)
{
    // Slots 0 and 2 are dropped for not being web addresses, and the gap at 3 does not end the
    // scan. The scheme matches in capitals too, slot 29 is the last one read and slot 30 is
    // ignored.
    WriteIni("URL_0=ftp://files.example/\r\nURL_0L=1\r\n"
             "URL_1=http://a.example/\r\n"
             "URL_2=about:blank\r\nURL_2L=1\r\n"
             "URL_4=HTTPS://b.example/\r\nURL_4L=1\r\n"
             "URL_29=http://last.example/\r\nURL_30=http://beyond.example/\r\n"
             "htmlIndex=4\r\n");
    const WebDlgSettings s = Load();
    ASSERT_EQ(s.SavedTabs.size(), 3u);
    EXPECT_EQ(s.SavedTabs[0].URL, "http://a.example/");
    EXPECT_FALSE(s.SavedTabs[0].bLocked);
    EXPECT_EQ(s.SavedTabs[0].Slot, 1);
    EXPECT_EQ(s.SavedTabs[1].URL, "HTTPS://b.example/");
    EXPECT_TRUE(s.SavedTabs[1].bLocked);
    EXPECT_EQ(s.SavedTabs[1].Slot, 4);
    EXPECT_EQ(s.SavedTabs[2].Slot, 29);
    EXPECT_EQ(s.SavedHtmlIndex, 1);  // the tab saved current, found among the reopened ones
}

TEST_F(WebDlgSettingsTest, ACurrentTabThatIsNotReopenedLeavesNoSavedIndex)
{
    // The saved index points at the ftp slot, which is dropped. The result is -1 and not the
    // remaining tab's position.
    WriteIni("URL_0=http://a.example/\r\nURL_1=ftp://files.example/\r\nhtmlIndex=1\r\n");
    EXPECT_EQ(Load().SavedHtmlIndex, -1);
}

TEST_F(WebDlgSettingsTest, FiltersHistoriesAndUnescapesLeadingBlanks)
{
    // The one-byte entries Q_0 and U_1 are dropped while two bytes are enough for a query. The
    // missing Q_2 does not end the list, and Q_39 is the last query read.
    WriteIni("Q_0=a\r\nQ_1=\x8c\x9f\r\nQ_3=ab\r\nQ_39=end\r\nQ_40=beyond\r\n"
             "U_0=!http://literal/\r\nU_1=x\r\nU_2=http://a.example/\r\n");
    const WebDlgSettings s = Load();
    EXPECT_EQ(s.QueryHistory, (std::vector<std::string>{"\x8c\x9f", "ab", "end"}));
    EXPECT_EQ(s.UrlHistory, (std::vector<std::string>{" http://literal/", "http://a.example/"}));
}

TEST_F(WebDlgSettingsTest, ExitChoicesEmptyTabsAndHistories)
{
    WebDlgSettings s;
    s.Url = "http://a.example/";
    s.Query = "query";
    s.QueryHistory = {"query"};
    s.UrlHistory = {"http://a.example/"};
    s.m_CHECK_EXIT_WITH_CLOSE_TABS = true;
    s.m_CHECK_EXIT_WITH_DELQUERY = true;
    // The tab is locked to show that a lock does not save it from being emptied at exit; its lock
    // flag is written as 0 as well.
    ASSERT_TRUE(Save(s, MakeTabs({{"http://a.example/", true}}, 0)));
    EXPECT_EQ(IniValue("URL_0"), "<missing>");  // written empty
    EXPECT_EQ(IniValue("URL_0L"), "0");
    EXPECT_EQ(IniValue("htmlIndex"), "0");
    EXPECT_EQ(IniValue("Url"), "<missing>");
    EXPECT_EQ(IniValue("Query"), "<missing>");
    EXPECT_EQ(IniValue("Q_0"), "<missing>");
    EXPECT_EQ(IniValue("U_0"), "<missing>");
    EXPECT_TRUE(Load().SavedTabs.empty());
}

TEST_F(WebDlgSettingsTest, SavesOnlyThirtyTabsAndClearsClosedOnes)
{
    WriteIni("URL_3=http://closed.example/\r\n");
    std::vector<std::pair<std::string, bool>> urls;
    // Indexes 0 to 30 make 31 tabs, one more than is saved. Slot 3 gets an ftp address to show
    // that Save writes any scheme; the filter for web addresses works only on load.
    for (int i = 0; i < 31; ++i)
        urls.push_back({i == 3 ? std::string("ftp://x/") : "http://t" + std::to_string(i) + ".example/", false});
    WebDlgSettings s;
    ASSERT_TRUE(Save(s, MakeTabs(urls, 0)));
    EXPECT_EQ(IniValue("URL_29"), "http://t29.example/");
    EXPECT_EQ(IniValue("URL_30"), "<missing>");
    EXPECT_EQ(IniValue("URL_3"), "ftp://x/");

    // Slot 3 still holds the address from the first save. Saving a single tab has to blank the
    // higher slots, or closed tabs would come back at the next start.
    WebDlgSettings few;
    ASSERT_TRUE(Save(few, MakeTabs({{"http://only.example/", false}}, 0)));
    EXPECT_EQ(IniValue("URL_3"), "<missing>");
}

TEST_F(WebDlgSettingsTest, QuickTabSizesAreNeverSaved)
{
    // While bQuickTab is set, the live sizes 40 and 12 are temporary, and Save must write the
    // Saved members, 140 and 28, in their place. The empty tab model gives the index -1.
    WebDlgSettings s;
    s.bQuickTab = true;
    s.TAB_MIN_WIDTH = 40;
    s.TAB_HEIGHT = 12;
    s.bBigImage = true;
    s.SavedTabMinWidth = 140;
    s.SavedTabHeight = 28;
    s.SavedBigImage = false;
    ASSERT_TRUE(Save(s, TabModel()));
    EXPECT_EQ(IniValue("TAB_MIN_WIDTH"), "140");
    EXPECT_EQ(IniValue("TAB_HEIGHT"), "28");
    EXPECT_EQ(IniValue("bBigImage"), "0");
    EXPECT_EQ(IniValue("htmlIndex"), "-1");
}

TEST_F(WebDlgSettingsTest, ReportsAFileThatCannotBeWritten)
{
    // Opening succeeds although the folder does not exist, so the failure appears only in the
    // result of Save.
    IniProfile profile;
    ASSERT_TRUE(profile.Open(m_dir.File(QStringLiteral("missing/Lorix.ini"))));
    WebDlgSettings s;
    EXPECT_FALSE(s.Save(profile, TabModel()));
}

// One INI line and the value expected in one member. The pointer to member lets a single test body
// check any int setting.
struct ClampCase {
    const char* line;
    int WebDlgSettings::*member;
    int expected;
    const char* into = nullptr;  // named where the line alone is read into more than one member
    // GoogleTest finds this friend through its argument type and uses it to print the parameter.
    // The suffix keeps the two SplitX=-20 cases apart, whose lines are the same.
    friend void PrintTo(const ClampCase& c, std::ostream* os)
    {
        case_name::PrintText(c.line, os);
        if (c.into != nullptr)
            *os << " into " << c.into;
    }
};

class WebDlgClampTest : public WebDlgSettingsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(WebDlgClampTest, BringsValuesIntoRangeOnRead)
{
    WriteIni(std::string(GetParam().line) + "\r\n");
    const WebDlgSettings s = Load();
    EXPECT_EQ(s.*GetParam().member, GetParam().expected) << GetParam().line;
}

// Values beyond a limit take the nearest limit, so a ticker speed of 12 becomes 11, while 31 for
// the tab width stays as it is. Text that is no number ends at the lower limit, 10 for the tab
// height, and not at the default of 28. SplitX=0 is a real value and does not bring back the
// default of 286.
INSTANTIATE_TEST_SUITE_P(Values, WebDlgClampTest, ::testing::Values(
    ClampCase{"TAB_MIN_WIDTH=0", &WebDlgSettings::TAB_MIN_WIDTH, 30},
    ClampCase{"TAB_MIN_WIDTH=31", &WebDlgSettings::TAB_MIN_WIDTH, 31},
    ClampCase{"TAB_HEIGHT=-4", &WebDlgSettings::TAB_HEIGHT, 10},
    ClampCase{"TAB_HEIGHT=abc", &WebDlgSettings::TAB_HEIGHT, 10},
    ClampCase{"m_CHECK_RSS_INTERVAL=0", &WebDlgSettings::m_CHECK_RSS_INTERVAL, 10},
    ClampCase{"m_CHECK_RSS_INTERVAL=3601", &WebDlgSettings::m_CHECK_RSS_INTERVAL, 3600},
    ClampCase{"m_CHECK_RSS_DINTERVAL=-15", &WebDlgSettings::m_CHECK_RSS_DINTERVAL, 5},
    ClampCase{"m_CHECK_RSS_DINTERVAL=61", &WebDlgSettings::m_CHECK_RSS_DINTERVAL, 60},
    ClampCase{"m_TICKER_SPAN=0", &WebDlgSettings::m_TICKER_SPAN, 1},
    ClampCase{"m_TICKER_SPAN=5001", &WebDlgSettings::m_TICKER_SPAN, 5000},
    ClampCase{"m_TICKER_SPEED=0", &WebDlgSettings::m_TICKER_SPEED, 1},
    ClampCase{"m_TICKER_SPEED=12", &WebDlgSettings::m_TICKER_SPEED, 11},
    ClampCase{"SplitX=-20", &WebDlgSettings::SplitX, 0},
    ClampCase{"SplitX=-20", &WebDlgSettings::SavedSplitX, 0, "SavedSplitX"},
    ClampCase{"SplitX=0", &WebDlgSettings::SplitX, 0}));
