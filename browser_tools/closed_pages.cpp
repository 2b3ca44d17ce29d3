#include "browser_tools/closed_pages.h"

#include <algorithm>
#include <ctime>

ClosedPageList::ClosedPageList(std::function<int64_t()> clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

// Tabs closed within the same second share a close time: the new record goes in
// front and the sort is stable, so the later close still comes first.
bool ClosedPageList::Add(const std::string& url, const std::string& title, const QImage& capture)
{
    std::erase_if(m_pages, [&](const ClosedPage& page) { return page.URL == url; });
    ClosedPage page;
    page.URL = url;
    page.title = title;
    page.capture = capture.copy();
    page.closeTime = m_clock();
    m_pages.insert(m_pages.begin(), std::move(page));
    std::stable_sort(m_pages.begin(), m_pages.end(),
                     [](const ClosedPage& a, const ClosedPage& b) { return a.closeTime > b.closeTime; });
    if (m_pages.size() > kMaxPages)
        m_pages.resize(kMaxPages);
    return true;
}

bool ClosedPageList::PopNewest(std::string& url)
{
    if (m_pages.empty())
        return false;
    url = m_pages.front().URL;
    m_pages.erase(m_pages.begin());
    return true;
}
