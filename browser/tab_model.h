#pragma once
// The web window's tab list in strip order with its current tab, without widgets.
// The window keeps one view per entry, found by the entry's serial.
//
// Opener links give the list a tree: a tab remembers the tab it was opened from,
// closing it returns there, and back and forward fall back along the links.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TabEntry {
    int Serial = 0;         // the view's identity, never reused
    int OpenerSerial = -1;  // the tab this one was opened from, -1 for none
    bool bLocked = false;   // cannot be closed; links followed in it open new tabs
    std::string URL;
    std::string Title;
};

class TabModel {
public:
    // Told of each tab the close commands close, with the position it stood at, right
    // after it left the list and before the next one goes.
    using ClosedTabObserver = std::function<void(int index, const TabEntry& tab)>;
    void SetClosedTabObserver(ClosedTabObserver observer) { m_onClosed = std::move(observer); }

    int Count() const { return static_cast<int>(m_tabs.size()); }
    bool Empty() const { return m_tabs.empty(); }
    // The current index, -1 exactly when there is no tab.
    int Current() const { return m_current; }
    // Null for -1 or an index out of range.
    TabEntry* GetTab(int index);
    const TabEntry* GetTab(int index) const;
    TabEntry* CurrentTab() { return GetTab(m_current); }
    const TabEntry* CurrentTab() const { return GetTab(m_current); }
    // No current tab counts as unlocked.
    bool CurrentLocked() const;

    // Inserts right after the current tab, or at the end when append is set or there
    // is no current tab. The new tab becomes current when activate is set or no tab
    // was current. Returns its index.
    int Insert(TabEntry tab, bool append, bool activate);

    // Closes the current tab unless it is locked and chooses the next current tab:
    // the closed tab's opener wherever it stands, else the right neighbour, else the
    // left one when it was the last. Returns the closed entry.
    std::optional<TabEntry> CloseTab();
    // The close commands close every unlocked tab they mean, in strip order, and
    // return the closed entries. The tab current before stays current when it stays open.
    std::vector<TabEntry> CloseRight();
    std::vector<TabEntry> CloseOthers();
    std::vector<TabEntry> CloseAll();

    // Each returns whether the current tab changed; nothing happens at the ends.
    bool SelectLeftTab();
    bool SelectRightTab();
    // Makes an existing tab current; false for -1 or an index out of range.
    bool ActivateTab(int index);
    // Moves a tab to the drop position, counted after its removal, or to the end for
    // -1; the moved tab becomes current. Returns its new index, -1 when from names no tab.
    int MoveTab(int from, int drop);
    // Flips the lock of the current tab; false without one.
    bool ToggleTabLock();

    // The first index whose tab has the serial, -1 for none.
    int FindTabBySerial(int serial) const;
    // The first index whose tab was opened from the serial, -1 for none.
    int FindTabByOpener(int serial) const;
    // The title of the first tab whose URL equals the URL byte for byte.
    bool GetTabTitleByURL(const std::string& url, std::string* title) const;

private:
    std::vector<TabEntry> CloseSerials(const std::vector<int>& serials, int keepSerial);
    void ForgetClosedOpeners();

    std::vector<TabEntry> m_tabs;
    int m_current = -1;
    ClosedTabObserver m_onClosed;
};
