/*
 * Keeps the tabs in one vector in strip order, with the index of the current one, and each edit
 * updates both together. Indexes shift as tabs come and go, so openers and batch closes are
 * tracked by serial and looked up again when needed. Removal runs through CloseTab, which acts on
 * the current tab; the batch commands collect the serials of unlocked tabs and CloseSerials makes
 * each current in turn. The model only reports results, through return values and the closed-tab
 * observer.
 */
#include "browser/tab_model.h"

#include <algorithm>

// The pointer leads into the vector, so an insert, a close or a move can leave it dangling; fetch
// it again after each of these.
TabEntry* TabModel::GetTab(int index)
{
    return index >= 0 && index < Count() ? &m_tabs[index] : nullptr;
}

const TabEntry* TabModel::GetTab(int index) const
{
    return index >= 0 && index < Count() ? &m_tabs[index] : nullptr;
}

bool TabModel::CurrentLocked() const
{
    const TabEntry* tab = CurrentTab();
    return tab && tab->bLocked;
}

int TabModel::Insert(TabEntry tab, bool append, bool activate)
{
    const int previous = m_current;
    int position = Count();
    // With four tabs and tab 1 current the new tab lands at 2. The place is never before the
    // current tab, so the old current index stays valid when the new tab is not activated.
    if (!append && previous != -1)
        position = previous + 1;
    m_tabs.insert(m_tabs.begin() + position, std::move(tab));
    m_current = activate || previous == -1 ? position : previous;
    return position;
}

std::optional<TabEntry> TabModel::CloseTab()
{
    if (!CurrentTab() || CurrentTab()->bLocked)
        return std::nullopt;
    // The entry is moved out first, so its opener link survives ForgetClosedOpeners and can still
    // choose the next tab.
    TabEntry closed = std::move(m_tabs[m_current]);
    m_tabs.erase(m_tabs.begin() + m_current);
    ForgetClosedOpeners();
    if (m_tabs.empty())
        m_current = -1;
    else if (const int opener = FindTabBySerial(closed.OpenerSerial); opener != -1)
        m_current = opener;
    else
        m_current = std::min(m_current, Count() - 1);
    return closed;
}

// A tab whose opener is gone falls back to no opener, so that closing it later
// does not jump to whatever tab happens to stand at a stale link.
void TabModel::ForgetClosedOpeners()
{
    for (TabEntry& tab : m_tabs) {
        if (tab.OpenerSerial != -1 && FindTabBySerial(tab.OpenerSerial) == -1)
            tab.OpenerSerial = -1;
    }
}

// Closing one tab may make its opener current anywhere in the strip, so the tabs
// to close are chosen up front by serial, and the kept tab is found again by its
// serial afterwards.
std::vector<TabEntry> TabModel::CloseSerials(const std::vector<int>& serials, int keepSerial)
{
    std::vector<TabEntry> closed;
    for (int serial : serials) {
        m_current = FindTabBySerial(serial);
        // CloseTab moves the current index on, so the position is noted before. Positions count
        // what is left at that moment: closing tabs 1 and 2 of three reports 1 twice.
        const int index = m_current;
        if (std::optional<TabEntry> tab = CloseTab()) {
            // The observer runs while the entry is still whole, before it is moved into the
            // result.
            if (m_onClosed)
                m_onClosed(index, *tab);
            closed.push_back(std::move(*tab));
        }
    }
    if (const int kept = FindTabBySerial(keepSerial); kept != -1)
        m_current = kept;
    return closed;
}

std::vector<TabEntry> TabModel::CloseRight()
{
    std::vector<int> serials;
    for (int i = m_current + 1; m_current != -1 && i < Count(); ++i) {
        if (!m_tabs[i].bLocked)
            serials.push_back(m_tabs[i].Serial);
    }
    return CloseSerials(serials, CurrentTab() ? CurrentTab()->Serial : -1);
}

std::vector<TabEntry> TabModel::CloseOthers()
{
    std::vector<int> serials;
    for (int i = 0; m_current != -1 && i < Count(); ++i) {
        if (i != m_current && !m_tabs[i].bLocked)
            serials.push_back(m_tabs[i].Serial);
    }
    return CloseSerials(serials, CurrentTab() ? CurrentTab()->Serial : -1);
}

std::vector<TabEntry> TabModel::CloseAll()
{
    std::vector<int> serials;
    for (const TabEntry& tab : m_tabs) {
        if (!tab.bLocked)
            serials.push_back(tab.Serial);
    }
    return CloseSerials(serials, -1);
}

bool TabModel::SelectLeftTab()
{
    if (Count() < 2 || m_current < 1)
        return false;
    --m_current;
    return true;
}

bool TabModel::SelectRightTab()
{
    if (m_current == -1 || m_current >= Count() - 1)
        return false;
    ++m_current;
    return true;
}

bool TabModel::ActivateTab(int index)
{
    if (!GetTab(index))
        return false;
    m_current = index;
    return true;
}

int TabModel::MoveTab(int from, int drop)
{
    if (!GetTab(from))
        return -1;
    TabEntry tab = std::move(m_tabs[from]);
    m_tabs.erase(m_tabs.begin() + from);
    // Count is taken after the removal. With A B C D, moving 0 to 2 gives B C A D; a drop beyond
    // the three left goes to the end.
    const int position = drop < 0 || drop > Count() ? Count() : drop;
    m_tabs.insert(m_tabs.begin() + position, std::move(tab));
    m_current = position;
    return position;
}

bool TabModel::ToggleTabLock()
{
    TabEntry* tab = CurrentTab();
    if (!tab)
        return false;
    tab->bLocked = !tab->bLocked;
    return true;
}

int TabModel::FindTabBySerial(int serial) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_tabs[i].Serial == serial)
            return i;
    }
    return -1;
}

int TabModel::FindTabByOpener(int serial) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_tabs[i].OpenerSerial == serial)
            return i;
    }
    return -1;
}

// The title must not be null; it is left untouched when no tab matches.
bool TabModel::GetTabTitleByURL(const std::string& url, std::string* title) const
{
    for (const TabEntry& tab : m_tabs) {
        if (tab.URL == url) {
            *title = tab.Title;
            return true;
        }
    }
    return false;
}
