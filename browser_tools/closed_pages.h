#pragma once
// The tabs closed during the run, newest first, so that a closed page can be had back.
// The list lives in memory only.
#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ClosedPage {
    std::string URL;
    std::string title;
    QImage capture;
    int64_t closeTime = 0;  // seconds since 1970
    QRect cell;             // where the closed pages window draws it
    QImage favicon;
    bool hasFavicon = false;
};

class ClosedPageList {
public:
    static constexpr size_t kMaxPages = 40;

    // The clock gives seconds since 1970; tests hand in their own.
    explicit ClosedPageList(std::function<int64_t()> clock = {});

    // The page goes to the front; an earlier record of the same URL goes away, and
    // beyond the limit the oldest drops. Always true.
    bool Add(const std::string& url, const std::string& title, const QImage& capture);
    // False when the list is empty; else the newest URL, whose record is removed.
    bool PopNewest(std::string& url);

    const std::vector<ClosedPage>& Pages() const { return m_pages; }
    std::vector<ClosedPage>& Pages() { return m_pages; }
    bool Empty() const { return m_pages.empty(); }

private:
    std::function<int64_t()> m_clock;
    std::vector<ClosedPage> m_pages;
};
