#pragma once
// The web window's settings, its open tabs and the histories of its two bars: the
// section "WebDlg" of the ini file. Read once at the window's creation, written
// whole when it goes and on the manual flush.
#include <string>
#include <vector>

class IniProfile;
class TabModel;

// A window rectangle as the settings keep it, edges in screen pixels.
struct WebDlgRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A tab to reopen. Slot is the "URL_%d" number it was saved under, which is also the
// number of its graph file: saved tabs that are not reopened leave gaps, and a
// reopened tab must still read its own graph.
struct SavedTab {
    std::string URL;
    bool bLocked = false;
    int Slot = 0;
};

struct WebDlgSettings {
    // Reads the section and clamps what it read.
    void Load(const IniProfile& profile);
    // Writes the section with the tabs of the list; false when the file could not be written.
    bool Save(IniProfile& profile, const TabModel& tabs);
    // Brings values that would break the layout or the timers into range.
    void Clamp();

    int SplitX = 500;
    int SavedSplitX = 500;  // the last non-zero SplitX
    int SplitY = 300;
    bool bWebPaneShown = false;  // written, never read: the pane mode decides it
    bool bSideBySide = true;
    int SearchEngineIndex = 0;
    std::string Url = "about:blank";
    std::string Query;
    std::string PopupBlockURLs;
    std::vector<std::string> PopupBlockList;
    WebDlgRect NaviRect;
    int m_NaviDlg = 0;
    bool bNaviDocking = false;
    bool m_CHECK_GET_HTML_TEXT = false;
    // Written but never read back, so a change lasts for the run only.
    bool bMasterFavicon = false;
    bool bCapture = true;
    int m_NaviMasterAnimate = 0;
    int CaptureSize = 512;
    WebDlgRect LatWinRect;
    WebDlgRect VisWinRect;
    int tabMode = 0;
    bool m_CHECK_MOUSE_GESTURE = false;
    int m_CHECK_MOUSE_GESTURE_SENSE = 0;
    bool m_CHECK_RSS = true;
    bool m_CHECK_RSS_AUTOLOAD = false;
    int m_CHECK_RSS_INTERVAL = 30;   // minutes
    int m_CHECK_RSS_DINTERVAL = 15;  // seconds
    int m_TICKER_SPEED = 3;          // pixels
    int m_TICKER_SPAN = 450;         // milliseconds
    int ThePaneMode = 1;
    int TAB_MIN_WIDTH = 140;
    int TAB_HEIGHT = 28;
    bool bBigImage = true;
    bool m_CHECK_EXIT_WITH_CLOSE_TABS = false;
    bool m_CHECK_EXIT_WITH_DELQUERY = false;
    int m_COMBO_EXIT_WITH_DELETE_HIST = 0;
    int m_TC_AB_ACTIVE = 0;
    int m_TC_AB_NEW = 0;
    int m_TC_FV_ACTIVE = 0;
    int m_TC_FV_NEW = 0;
    int m_TC_QB_ACTIVE = 0;
    int m_TC_QB_NEW = 0;
    int m_TC_QL_ACTIVE = 0;
    int m_TC_QL_NEW = 0;

    // Quick-tab mode shrinks the tabs for the run; the normal sizes are kept here
    // and are the ones saved.
    bool bQuickTab = false;
    int SavedTabMinWidth = 0;
    int SavedTabHeight = 0;
    bool SavedBigImage = false;

    // Read: the tabs to reopen, and the position among them of the tab that was
    // current (-1 when it is not reopened).
    std::vector<SavedTab> SavedTabs;
    int SavedHtmlIndex = -1;
    // The search bar's query list and the address bar's URL list, in list order.
    std::vector<std::string> QueryHistory;
    std::vector<std::string> UrlHistory;

private:
    void LoadRects(const IniProfile& profile);
    void LoadSwitches(const IniProfile& profile);
    void LoadTabs(const IniProfile& profile);
    void LoadHistories(const IniProfile& profile);
    void SaveRects(IniProfile& profile) const;
    void SaveSwitches(IniProfile& profile) const;
    void SaveTabs(IniProfile& profile, const TabModel& tabs) const;
    void SaveHistories(IniProfile& profile) const;
    void LeaveQuickTabSizes();
};
