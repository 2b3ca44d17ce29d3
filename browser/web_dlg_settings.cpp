#include "browser/web_dlg_settings.h"

#include "common/sjis_text.h"
#include "browser/popup_block.h"
#include "browser/tab_model.h"
#include "platform/ini_profile.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace {

constexpr char kSection[] = "WebDlg";
constexpr int kSavedTabSlots = 30;
constexpr int kHistorySlots = 40;

std::string Numbered(const char* prefix, int i)
{
    return prefix + std::to_string(i);
}

std::string TabKey(int slot)
{
    return Numbered("URL_", slot);
}

std::string LockKey(int slot)
{
    return TabKey(slot) + "L";
}

// Only web addresses come back: anything else saved in a tab (a file, a script
// address, the blank page) has nothing worth reopening.
bool IsReopenable(const std::string& url)
{
    return SjisToLower(url).rfind("http", 0) == 0;
}

// A single byte is a stray keystroke, not a search worth keeping; a single
// double-byte character is a real word.
bool IsHistoryEntry(const std::string& text)
{
    return text.size() > 1;
}

// A leading blank in the address bar forces a literal address; the ini value would
// lose it, so it is saved as "!".
std::string EscapeLeadingBlank(std::string text)
{
    if (!text.empty() && text[0] == ' ')
        text[0] = '!';
    return text;
}

std::string UnescapeLeadingBlank(std::string text)
{
    if (!text.empty() && text[0] == '!')
        text[0] = ' ';
    return text;
}

WebDlgRect ReadRect(const IniProfile& profile, const char* prefix, WebDlgRect def)
{
    const std::string name = prefix;
    return {profile.GetInt(kSection, name + "Left", def.left), profile.GetInt(kSection, name + "Top", def.top),
            profile.GetInt(kSection, name + "Right", def.right),
            profile.GetInt(kSection, name + "Bottom", def.bottom)};
}

void WriteRect(IniProfile& profile, const char* prefix, const WebDlgRect& rect)
{
    const std::string name = prefix;
    profile.WriteInt(kSection, name + "Top", rect.top);
    profile.WriteInt(kSection, name + "Bottom", rect.bottom);
    profile.WriteInt(kSection, name + "Left", rect.left);
    profile.WriteInt(kSection, name + "Right", rect.right);
}

// A scalar key of the section: read over its default, clamped to its floor, and
// written as 0 or 1 for a flag, and brought into its range. A fixed key is written for other versions of the
// program but never read back: this version always runs with its default.
enum KeyUse { kRead, kFixed };
struct SettingsKey {
    const char* key;
    std::variant<int WebDlgSettings::*, bool WebDlgSettings::*> member;
    int def;
    KeyUse use = kRead;
    int floor = INT_MIN;
    int ceiling = INT_MAX;
};

// Written between the graph window's rectangle and the two dialogs' rectangles. A first
// start has no graph to show: the window waits until the user opens it.
const SettingsKey kNaviKeys[] = {
    {"m_NaviDlg", &WebDlgSettings::m_NaviDlg, 0},
    {"bMasterFavicon", &WebDlgSettings::bMasterFavicon, 1, kFixed},
    {"CaptureSize", &WebDlgSettings::CaptureSize, 512},
    {"bCapture", &WebDlgSettings::bCapture, 1, kFixed},
    {"m_NaviMasterAnimate", &WebDlgSettings::m_NaviMasterAnimate, 1, kFixed},
    {"bNaviDocking", &WebDlgSettings::bNaviDocking, 0},
};

// A zero-width tab, a zero-height strip or a zero feed period would hang or hide
// the window: those keys have floors. The feed and ticker keys keep to the ranges the
// RSS settings dialog accepts, so a hand-edited value cannot run the ticker or the
// downloads faster than the user could set them. The gesture sensitivity keeps to its
// dialog's range: 0 would make every jitter a stroke, a huge value no stroke at all.
const SettingsKey kSwitchKeys[] = {
    {"tabMode", &WebDlgSettings::tabMode, 0},
    {"m_CHECK_MOUSE_GESTURE", &WebDlgSettings::m_CHECK_MOUSE_GESTURE, 1},
    {"m_CHECK_MOUSE_GESTURE_SENSE", &WebDlgSettings::m_CHECK_MOUSE_GESTURE_SENSE, 30, kRead, 5, 200},
    {"m_CHECK_RSS", &WebDlgSettings::m_CHECK_RSS, 1},
    {"m_CHECK_RSS_AUTOLOAD", &WebDlgSettings::m_CHECK_RSS_AUTOLOAD, 0},
    {"m_CHECK_RSS_INTERVAL", &WebDlgSettings::m_CHECK_RSS_INTERVAL, 30, kRead, 10, 3600},
    {"m_CHECK_RSS_DINTERVAL", &WebDlgSettings::m_CHECK_RSS_DINTERVAL, 15, kRead, 5, 60},
    {"m_TICKER_SPEED", &WebDlgSettings::m_TICKER_SPEED, 3, kRead, 1, 11},
    {"m_TICKER_SPAN", &WebDlgSettings::m_TICKER_SPAN, 450, kRead, 1, 5000},
    {"ThePaneMode", &WebDlgSettings::ThePaneMode, 1},
    {"TAB_MIN_WIDTH", &WebDlgSettings::TAB_MIN_WIDTH, 140, kRead, 30},
    {"TAB_HEIGHT", &WebDlgSettings::TAB_HEIGHT, 28, kRead, 10},
    {"bBigImage", &WebDlgSettings::bBigImage, 0},
    {"m_CHECK_EXIT_WITH_CLOSE_TABS", &WebDlgSettings::m_CHECK_EXIT_WITH_CLOSE_TABS, 0},
    {"m_CHECK_EXIT_WITH_DELQUERY", &WebDlgSettings::m_CHECK_EXIT_WITH_DELQUERY, 0},
    {"m_CHECK_GET_HTML_TEXT", &WebDlgSettings::m_CHECK_GET_HTML_TEXT, 0},
    {"m_COMBO_EXIT_WITH_DELETE_HIST", &WebDlgSettings::m_COMBO_EXIT_WITH_DELETE_HIST, 0},
    {"m_TC_AB_ACTIVE", &WebDlgSettings::m_TC_AB_ACTIVE, 0},
    {"m_TC_AB_NEW", &WebDlgSettings::m_TC_AB_NEW, 0},
    {"m_TC_FV_ACTIVE", &WebDlgSettings::m_TC_FV_ACTIVE, 1},
    {"m_TC_FV_NEW", &WebDlgSettings::m_TC_FV_NEW, 1},
    {"m_TC_QB_ACTIVE", &WebDlgSettings::m_TC_QB_ACTIVE, 1},
    {"m_TC_QB_NEW", &WebDlgSettings::m_TC_QB_NEW, 1},
    {"m_TC_QL_ACTIVE", &WebDlgSettings::m_TC_QL_ACTIVE, 1},
    {"m_TC_QL_NEW", &WebDlgSettings::m_TC_QL_NEW, 1},
};

void LoadKeys(WebDlgSettings& settings, const IniProfile& profile, std::span<const SettingsKey> keys)
{
    for (const SettingsKey& entry : keys) {
        const int value = entry.use == kFixed ? entry.def : profile.GetInt(kSection, entry.key, entry.def);
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), bool WebDlgSettings::*>)
                    settings.*member = value != 0;
                else
                    settings.*member = value;
            },
            entry.member);
    }
}

void SaveKeys(const WebDlgSettings& settings, IniProfile& profile, std::span<const SettingsKey> keys)
{
    for (const SettingsKey& entry : keys)
        std::visit([&](auto member) { profile.WriteInt(kSection, entry.key, int(settings.*member)); }, entry.member);
}

void ClampKeys(WebDlgSettings& settings, std::span<const SettingsKey> keys)
{
    for (const SettingsKey& entry : keys) {
        if (auto* member = std::get_if<int WebDlgSettings::*>(&entry.member))
            settings.**member = std::clamp(settings.**member, entry.floor, entry.ceiling);
    }
}

}  // namespace

void WebDlgSettings::Load(const IniProfile& profile)
{
    PopupBlockURLs = profile.GetString(kSection, "PopupBlockURLs", "");
    PopupBlockList = SplitPopupBlockURLs(PopupBlockURLs);
    SplitX = profile.GetInt(kSection, "SplitX", 286);
    SavedSplitX = SplitX;
    SplitY = profile.GetInt(kSection, "SplitY", 300);
    LoadRects(profile);
    LoadSwitches(profile);
    SearchEngineIndex = profile.GetInt(kSection, "SearchEngineIndex", 0);
    Url = profile.GetString(kSection, "Url", "about:blank");
    Query = profile.GetString(kSection, "Query", "");
    LoadTabs(profile);
    LoadHistories(profile);
    bWebPaneShown = true;
    bSideBySide = true;
    Clamp();
}

void WebDlgSettings::LoadRects(const IniProfile& profile)
{
    NaviRect = ReadRect(profile, "navi", {10, 500, 120, 800});
    LoadKeys(*this, profile, kNaviKeys);
    // Docked, the graph window would cover the page and grey the browser's buttons
    // from the start; it waits for the next Ctrl+G, which opens it docked again.
    if (bNaviDocking)
        m_NaviDlg = 0;
    LatWinRect = ReadRect(profile, "latWin", {20, 80, 610, 630});
    VisWinRect = ReadRect(profile, "visWin", {20, 80, 610, 630});
}

void WebDlgSettings::LoadSwitches(const IniProfile& profile)
{
    LoadKeys(*this, profile, kSwitchKeys);
}

// "htmlIndex" counts the saved slots; the tab it names is found again among the
// reopened ones, since the slots before it may have been dropped.
void WebDlgSettings::LoadTabs(const IniProfile& profile)
{
    const int savedIndex = profile.GetInt(kSection, "htmlIndex", -1);
    SavedTabs.clear();
    SavedHtmlIndex = -1;
    for (int slot = 0; slot < kSavedTabSlots; ++slot) {
        std::string url = profile.GetString(kSection, TabKey(slot), "");
        if (!IsReopenable(url))
            continue;
        if (slot == savedIndex)
            SavedHtmlIndex = static_cast<int>(SavedTabs.size());
        SavedTabs.push_back({std::move(url), profile.GetInt(kSection, LockKey(slot), 0) != 0, slot});
    }
}

void WebDlgSettings::LoadHistories(const IniProfile& profile)
{
    QueryHistory.clear();
    UrlHistory.clear();
    for (int i = 0; i < kHistorySlots; ++i) {
        std::string query = profile.GetString(kSection, Numbered("Q_", i), "");
        if (IsHistoryEntry(query))
            QueryHistory.push_back(std::move(query));
    }
    for (int i = 0; i < kHistorySlots; ++i) {
        std::string url = profile.GetString(kSection, Numbered("U_", i), "");
        if (IsHistoryEntry(url))
            UrlHistory.push_back(UnescapeLeadingBlank(std::move(url)));
    }
}

// A zero-width tab, a zero-height strip or a zero timer period would hang or hide
// the window; a negative split would put the page off the window.
void WebDlgSettings::Clamp()
{
    SplitX = std::max(SplitX, 0);
    SavedSplitX = std::max(SavedSplitX, 0);
    ClampKeys(*this, kSwitchKeys);
}

bool WebDlgSettings::Save(IniProfile& profile, const TabModel& tabs)
{
    {
        IniProfile::Batch batch(profile);
        profile.WriteInt(kSection, "SplitX", SplitX);
        profile.WriteInt(kSection, "SplitY", SplitY);
        profile.WriteInt(kSection, "bHtmlDraw", bWebPaneShown ? 1 : 0);
        profile.WriteInt(kSection, "SearchEngineIndex", SearchEngineIndex);
        profile.WriteString(kSection, "Url", m_CHECK_EXIT_WITH_DELQUERY ? std::string() : Url);
        profile.WriteString(kSection, "Query", m_CHECK_EXIT_WITH_DELQUERY ? std::string() : Query);
        profile.WriteInt(kSection, "htmlIndex", tabs.Current());
        profile.WriteString(kSection, "PopupBlockURLs", PopupBlockURLs);
        SaveRects(profile);
        LeaveQuickTabSizes();
        SaveSwitches(profile);
        SaveTabs(profile, tabs);
        SaveHistories(profile);
    }
    return profile.Flush();
}

void WebDlgSettings::SaveRects(IniProfile& profile) const
{
    WriteRect(profile, "navi", NaviRect);
    SaveKeys(*this, profile, kNaviKeys);
    WriteRect(profile, "latWin", LatWinRect);
    WriteRect(profile, "visWin", VisWinRect);
}

// The quick-tab sizes belong to the run; the normal ones are what the next start shows.
void WebDlgSettings::LeaveQuickTabSizes()
{
    if (!bQuickTab)
        return;
    TAB_MIN_WIDTH = SavedTabMinWidth;
    TAB_HEIGHT = SavedTabHeight;
    bBigImage = SavedBigImage;
}

void WebDlgSettings::SaveSwitches(IniProfile& profile) const
{
    SaveKeys(*this, profile, kSwitchKeys);
}

// Every slot is written, so tabs closed since the last save do not come back.
void WebDlgSettings::SaveTabs(IniProfile& profile, const TabModel& tabs) const
{
    for (int slot = 0; slot < kSavedTabSlots; ++slot) {
        const TabEntry* tab = m_CHECK_EXIT_WITH_CLOSE_TABS ? nullptr : tabs.GetTab(slot);
        profile.WriteString(kSection, TabKey(slot), tab ? tab->URL : std::string());
        profile.WriteInt(kSection, LockKey(slot), tab && tab->bLocked ? 1 : 0);
    }
}

void WebDlgSettings::SaveHistories(IniProfile& profile) const
{
    const auto entry = [this](const std::vector<std::string>& list, int i) {
        const bool kept = !m_CHECK_EXIT_WITH_DELQUERY && i < static_cast<int>(list.size());
        return kept ? list[i] : std::string();
    };
    for (int i = 0; i < kHistorySlots; ++i)
        profile.WriteString(kSection, Numbered("Q_", i), entry(QueryHistory, i));
    for (int i = 0; i < kHistorySlots; ++i)
        profile.WriteString(kSection, Numbered("U_", i), EscapeLeadingBlank(entry(UrlHistory, i)));
}
