#include "picture_view/thumbnail_prefetch.h"

#include "library/picture_db.h"

#include <algorithm>

int PictureDbThumbnails::Count() const
{
    return m_db.Count();
}

bool PictureDbThumbnails::IsLoaded(int index) const
{
    return m_db.Record(index).Thumbnail() != nullptr;
}

void PictureDbThumbnails::Load(int index)
{
    m_db.LoadThumbnail(index);
}

void PictureDbThumbnails::Free(int index)
{
    m_db.FreeThumbnail(index);
}

int PictureDbThumbnails::LoadedCount() const
{
    return m_db.LoadedThumbnailCount();
}

ThumbnailPrefetch::ThumbnailPrefetch(ThumbnailStore& store, Clock clock, std::function<void()> loadedCountChanged)
    : m_store(store), m_clock(std::move(clock)), m_loadedCountChanged(std::move(loadedCountChanged))
{
}

// A load that reports a broken library opens a message box, whose own event loop
// keeps the timer ticking; a tick inside a tick would open the next box on top of it.
void ThumbnailPrefetch::OnTick(const PrefetchHold& hold, const std::vector<int>& drawn, int cacheLimit)
{
    if (hold.busy || hold.libraryClosed || hold.mouseOperation || m_inTick)
        return;
    m_inTick = true;
    if (++m_ticks > kPrefetchTicksPerEviction) {
        m_ticks = 0;
        EvictThumbnails(drawn, cacheLimit);
    } else {
        PrefetchThumbnails(drawn);
    }
    m_inTick = false;
}

// Every tick walks the whole window again from its start: what the last tick loaded
// is passed over at once, and a window that moved meanwhile is served as it is now.
bool ThumbnailPrefetch::PrefetchThumbnails(const std::vector<int>& drawn)
{
    if (drawn.size() < 2)
        return false;
    const auto deadline = m_clock() + kTickBudget;
    const int from = std::max(drawn.front() - kPrefetchMargin, 0);
    const int to = std::min(drawn.back() + kPrefetchMargin, m_store.Count() - 1);
    for (int i = from; i <= to; ++i) {
        if (m_store.IsLoaded(i))
            continue;
        m_store.Load(i);
        m_loadedCountChanged();
        if (m_clock() >= deadline)
            break;
    }
    return true;
}

// The far end of the list goes first, then its start; nothing within the margin of
// the drawn records is freed, even when that leaves more than the limit in memory.
bool ThumbnailPrefetch::EvictThumbnails(const std::vector<int>& drawn, int cacheLimit)
{
    if (m_store.LoadedCount() < cacheLimit || drawn.size() < 2)
        return false;
    const int first = drawn.front();
    const int last = drawn.back();
    for (int i = m_store.Count() - 1; i >= std::max(last + kEvictionMargin, 0); --i)
        if (FreeAndCheck(i, cacheLimit))
            return true;
    for (int i = 0; i <= std::min(first - kEvictionMargin, m_store.Count() - 1); ++i)
        if (FreeAndCheck(i, cacheLimit))
            return true;
    return true;
}

// True once the count has come below the limit.
bool ThumbnailPrefetch::FreeAndCheck(int index, int cacheLimit)
{
    if (m_store.IsLoaded(index)) {
        m_store.Free(index);
        m_loadedCountChanged();
    }
    return m_store.LoadedCount() < cacheLimit;
}
